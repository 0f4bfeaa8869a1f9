/*
 * Wraps SQLite's default VFS in one that passes every call through, so a test can replace xOpen
 * and, per file, the I/O methods. Each open file is a block holding the wrapper's Archivo header
 * with the system's own file right behind it; the Sistema helpers reach that file, or the system
 * VFS kept in pAppData. Abre opens the system file in place and installs the given method table
 * only once that has worked. Envuelve builds the VFS record, whose file size covers both parts.
 */
#include "tests/support/vfs_envoltorio.h"

#include <stdexcept>

namespace zvtest::vfs {

// The system's file starts right after the Archivo header, inside the block sized in Envuelve.
sqlite3_file* Sistema(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<Archivo*>(f) + 1); }
const char* Nombre(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->nombre; }
// pAppData holds the default VFS that Envuelve found.
sqlite3_vfs* Sistema(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

namespace {

// ---- our files: every call to the system's file -----------------------------

int Cierra(sqlite3_file* f) { return Sistema(f)->pMethods->xClose(Sistema(f)); }
// Each method forwards to the same method of the system's file, with the system's file in place of
// ours.
int Lee(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Sistema(f)->pMethods->xRead(Sistema(f), b, n, o); }
int Escribe(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return Sistema(f)->pMethods->xWrite(Sistema(f), b, n, o);
}
int Trunca(sqlite3_file* f, sqlite3_int64 n) { return Sistema(f)->pMethods->xTruncate(Sistema(f), n); }
int Sincroniza(sqlite3_file* f, int flags) { return Sistema(f)->pMethods->xSync(Sistema(f), flags); }
int Tamano(sqlite3_file* f, sqlite3_int64* n) { return Sistema(f)->pMethods->xFileSize(Sistema(f), n); }
int Bloquea(sqlite3_file* f, int l) { return Sistema(f)->pMethods->xLock(Sistema(f), l); }
int Desbloquea(sqlite3_file* f, int l) { return Sistema(f)->pMethods->xUnlock(Sistema(f), l); }
int Reservado(sqlite3_file* f, int* r) { return Sistema(f)->pMethods->xCheckReservedLock(Sistema(f), r); }
int Control(sqlite3_file* f, int op, void* arg) { return Sistema(f)->pMethods->xFileControl(Sistema(f), op, arg); }
int Sector(sqlite3_file* f) { return Sistema(f)->pMethods->xSectorSize(Sistema(f)); }
int Caracteristicas(sqlite3_file* f) { return Sistema(f)->pMethods->xDeviceCharacteristics(Sistema(f)); }
int MapaShm(sqlite3_file* f, int region, int tamano, int extiende, void volatile** p) {
    return Sistema(f)->pMethods->xShmMap(Sistema(f), region, tamano, extiende, p);
}
int CerrojoShm(sqlite3_file* f, int o, int n, int flags) { return Sistema(f)->pMethods->xShmLock(Sistema(f), o, n, flags); }
void BarreraShm(sqlite3_file* f) { Sistema(f)->pMethods->xShmBarrier(Sistema(f)); }
int SueltaShm(sqlite3_file* f, int borra) { return Sistema(f)->pMethods->xShmUnmap(Sistema(f), borra); }
int Trae(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;  // no memory map: every read goes through xRead
    return SQLITE_OK;
}
// Nothing was ever mapped, so there is nothing to release.
int Devuelve(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 makes the engine use the shared-memory methods for WAL and the fetch methods for
// memory mapping; the order follows sqlite3_io_methods.
const sqlite3_io_methods kPaso = {
    3,         Cierra, Lee,      Escribe,    Trunca,      Sincroniza, Tamano,    Bloquea, Desbloquea,
    Reservado, Control, Sector, Caracteristicas, MapaShm, CerrojoShm, BarreraShm, SueltaShm, Trae, Devuelve,
};

// ---- the VFS: every call but xOpen to the system's VFS ----------------------

int Borra(sqlite3_vfs* v, const char* n, int sync) { return Sistema(v)->xDelete(Sistema(v), n, sync); }
int Accede(sqlite3_vfs* v, const char* n, int flags, int* r) { return Sistema(v)->xAccess(Sistema(v), n, flags, r); }
int RutaCompleta(sqlite3_vfs* v, const char* n, int largo, char* out) {
    return Sistema(v)->xFullPathname(Sistema(v), n, largo, out);
}
void* AbreBiblioteca(sqlite3_vfs* v, const char* n) { return Sistema(v)->xDlOpen(Sistema(v), n); }
void ErrorBiblioteca(sqlite3_vfs* v, int n, char* out) { Sistema(v)->xDlError(Sistema(v), n, out); }
void (*Simbolo(sqlite3_vfs* v, void* h, const char* n))(void) { return Sistema(v)->xDlSym(Sistema(v), h, n); }
void CierraBiblioteca(sqlite3_vfs* v, void* h) { Sistema(v)->xDlClose(Sistema(v), h); }
int Azar(sqlite3_vfs* v, int n, char* out) { return Sistema(v)->xRandomness(Sistema(v), n, out); }
int Duerme(sqlite3_vfs* v, int us) { return Sistema(v)->xSleep(Sistema(v), us); }
int Hora(sqlite3_vfs* v, double* t) { return Sistema(v)->xCurrentTime(Sistema(v), t); }
int HoraEntera(sqlite3_vfs* v, sqlite3_int64* t) { return Sistema(v)->xCurrentTimeInt64(Sistema(v), t); }
int UltimoError(sqlite3_vfs* v, int n, char* out) { return Sistema(v)->xGetLastError(Sistema(v), n, out); }

}  // namespace

const sqlite3_io_methods& MetodosDePaso() { return kPaso; }

int Abre(sqlite3_vfs* v, const char* nombre, sqlite3_file* f, int flags, int* salida,
         const sqlite3_io_methods* metodos) {
    auto* archivo = reinterpret_cast<Archivo*>(f);
    // Null until the system's file opened, so that the engine never closes ours alone.
    archivo->base.pMethods = nullptr;
    // The engine keeps the name it passes valid until the file is closed.
    archivo->nombre = nombre;
    // Opens the system's file in place, in the space behind our header.
    const int rc = Sistema(v)->xOpen(Sistema(v), nombre, Sistema(f), flags, salida);
    // Ours is installed only over a system file that opened and has methods; otherwise xClose on
    // ours would reach a file with no methods.
    if (rc == SQLITE_OK && Sistema(f)->pMethods) archivo->base.pMethods = metodos;
    return rc;
}

sqlite3_vfs Envuelve(const char* nombre, Abridor abre) {
    // A null name asks SQLite for its default VFS.
    sqlite3_vfs* sistema = sqlite3_vfs_find(nullptr);
    if (!sistema) throw std::runtime_error("SQLite has no default VFS");
    sqlite3_vfs v{};
    // Version 2 adds xCurrentTimeInt64 but not the version 3 system-call overrides, which this
    // record does not fill.
    v.iVersion = 2;
    // Each file gets room for both parts: with a 24-byte Archivo and a 120-byte system file, the
    // engine allocates 144 bytes.
    v.szOsFile = static_cast<int>(sizeof(Archivo)) + sistema->szOsFile;
    v.mxPathname = sistema->mxPathname;
    v.zName = nombre;
    v.pAppData = sistema;
    v.xOpen = abre;
    v.xDelete = Borra;
    v.xAccess = Accede;
    v.xFullPathname = RutaCompleta;
    v.xDlOpen = AbreBiblioteca;
    v.xDlError = ErrorBiblioteca;
    v.xDlSym = Simbolo;
    v.xDlClose = CierraBiblioteca;
    v.xRandomness = Azar;
    v.xSleep = Duerme;
    v.xCurrentTime = Hora;
    v.xGetLastError = UltimoError;
    v.xCurrentTimeInt64 = HoraEntera;
    // Returned by value: SQLite keeps a pointer to a registered VFS, so the copy registered must
    // outlive its registration.
    return v;
}

}  // namespace zvtest::vfs

#include "tests/support/corte_luz.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zvtest {

namespace fs = std::filesystem;

struct CorteDeLuz::Disco {
    sqlite3_vfs* sistema = nullptr;
    bool activo = false;
    bool sinMemoriaCompartida = false;
    bool cortado = false;
    int flushes = 0;
    int cortarEn = 0;
    std::map<std::string, ino_t> nombres;      // the names kept for good, and the file each names
    std::map<ino_t, std::string> contenidos;   // each file's contents as of its last flush
    std::set<std::string> bases;               // the files the VFS opened
    std::set<std::string> memorias;            // their shared-memory files
    std::set<std::string> carpetas;            // the folders watched
};

namespace {

using Disco = CorteDeLuz::Disco;

Disco& D() {
    static Disco d;
    return d;
}

std::string LeeTodo(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Inodo(const std::string& ruta, ino_t& ino) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0) return false;
    ino = st.st_ino;
    return true;
}

// One more flush; false when it is the cut or comes after it (nothing kept).
bool Guarda() {
    Disco& d = D();
    if (d.cortado) return false;
    ++d.flushes;
    if (d.cortarEn > 0 && d.flushes >= d.cortarEn) {
        d.cortado = true;
        return false;
    }
    return true;
}

// The file under `ruta` is kept with what it holds now.
void GuardaArchivo(const std::string& ruta) {
    ino_t ino;
    if (!Inodo(ruta, ino)) return;
    D().nombres[ruta] = ino;
    D().contenidos[ino] = LeeTodo(ruta);
}

// The names a folder holds now are kept; the files they name keep the contents last flushed.
void GuardaCarpeta(const std::string& carpeta) {
    Disco& d = D();
    for (auto it = d.nombres.begin(); it != d.nombres.end();) {
        if (fs::path(it->first).parent_path() == carpeta) it = d.nombres.erase(it);
        else ++it;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(carpeta, ec)) {
        ino_t ino;
        if (e.is_regular_file(ec) && Inodo(e.path().string(), ino)) d.nombres[e.path().string()] = ino;
    }
}

// ---- the VFS --------------------------------------------------------------

struct Archivo {
    sqlite3_file base;
    const char* nombre;  // valid until xClose, as the engine promises
};

sqlite3_file* Sistema(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<Archivo*>(f) + 1); }
const char* Nombre(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->nombre; }

int Cierra(sqlite3_file* f) { return Sistema(f)->pMethods->xClose(Sistema(f)); }
int Lee(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Sistema(f)->pMethods->xRead(Sistema(f), b, n, o); }
int Escribe(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return Sistema(f)->pMethods->xWrite(Sistema(f), b, n, o);
}
int Trunca(sqlite3_file* f, sqlite3_int64 n) { return Sistema(f)->pMethods->xTruncate(Sistema(f), n); }
int Sincroniza(sqlite3_file* f, int flags) {
    const int rc = Sistema(f)->pMethods->xSync(Sistema(f), flags);
    if (rc == SQLITE_OK && Nombre(f) && Guarda()) GuardaArchivo(Nombre(f));
    return rc;
}
int Tamano(sqlite3_file* f, sqlite3_int64* n) { return Sistema(f)->pMethods->xFileSize(Sistema(f), n); }
int Bloquea(sqlite3_file* f, int l) { return Sistema(f)->pMethods->xLock(Sistema(f), l); }
int Desbloquea(sqlite3_file* f, int l) { return Sistema(f)->pMethods->xUnlock(Sistema(f), l); }
int Reservado(sqlite3_file* f, int* r) { return Sistema(f)->pMethods->xCheckReservedLock(Sistema(f), r); }
int Control(sqlite3_file* f, int op, void* arg) { return Sistema(f)->pMethods->xFileControl(Sistema(f), op, arg); }
int Sector(sqlite3_file* f) { return Sistema(f)->pMethods->xSectorSize(Sistema(f)); }
int Caracteristicas(sqlite3_file* f) { return Sistema(f)->pMethods->xDeviceCharacteristics(Sistema(f)); }
int MapaShm(sqlite3_file* f, int region, int tamano, int extiende, void volatile** p) {
    if (Nombre(f)) D().memorias.insert(std::string(Nombre(f)) + "-shm");
    return Sistema(f)->pMethods->xShmMap(Sistema(f), region, tamano, extiende, p);
}
int CerrojoShm(sqlite3_file* f, int o, int n, int flags) { return Sistema(f)->pMethods->xShmLock(Sistema(f), o, n, flags); }
void BarreraShm(sqlite3_file* f) { Sistema(f)->pMethods->xShmBarrier(Sistema(f)); }
int SueltaShm(sqlite3_file* f, int borra) { return Sistema(f)->pMethods->xShmUnmap(Sistema(f), borra); }
int Trae(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;  // no memory map: every read goes through xRead
    return SQLITE_OK;
}
int Devuelve(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMetodos = {
    3,         Cierra, Lee,      Escribe,    Trunca,      Sincroniza, Tamano,    Bloquea, Desbloquea,
    Reservado, Control, Sector, Caracteristicas, MapaShm, CerrojoShm, BarreraShm, SueltaShm, Trae, Devuelve,
};
// A file system without shared memory: the engine can hold no write-ahead log.
const sqlite3_io_methods kMetodosSinMemoria = {
    1,         Cierra,  Lee,    Escribe,         Trunca,  Sincroniza, Tamano, Bloquea, Desbloquea,
    Reservado, Control, Sector, Caracteristicas, nullptr, nullptr,    nullptr, nullptr, nullptr, nullptr,
};

int Abre(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    auto* archivo = reinterpret_cast<Archivo*>(f);
    archivo->base.pMethods = nullptr;
    archivo->nombre = nombre;
    Disco& d = D();
    // A file met for the first time that is already there was there before the test: kept as it is.
    if (nombre && !d.cortado && d.bases.insert(nombre).second && fs::exists(nombre)) GuardaArchivo(nombre);
    const int rc = d.sistema->xOpen(d.sistema, nombre, Sistema(f), flags, salida);
    if (rc == SQLITE_OK && Sistema(f)->pMethods)
        archivo->base.pMethods = d.sinMemoriaCompartida ? &kMetodosSinMemoria : &kMetodos;
    return rc;
}

// A removal lasts only when the engine flushes the folder after it.
int Borra(sqlite3_vfs*, const char* n, int sincronizaCarpeta) {
    const int rc = D().sistema->xDelete(D().sistema, n, sincronizaCarpeta);
    if (rc == SQLITE_OK && sincronizaCarpeta && Guarda()) D().nombres.erase(n);
    return rc;
}
int Accede(sqlite3_vfs*, const char* n, int flags, int* r) { return D().sistema->xAccess(D().sistema, n, flags, r); }
int RutaCompleta(sqlite3_vfs*, const char* n, int largo, char* out) {
    return D().sistema->xFullPathname(D().sistema, n, largo, out);
}
void* AbreBiblioteca(sqlite3_vfs*, const char* n) { return D().sistema->xDlOpen(D().sistema, n); }
void ErrorBiblioteca(sqlite3_vfs*, int n, char* out) { D().sistema->xDlError(D().sistema, n, out); }
void (*Simbolo(sqlite3_vfs*, void* h, const char* n))(void) { return D().sistema->xDlSym(D().sistema, h, n); }
void CierraBiblioteca(sqlite3_vfs*, void* h) { D().sistema->xDlClose(D().sistema, h); }
int Azar(sqlite3_vfs*, int n, char* out) { return D().sistema->xRandomness(D().sistema, n, out); }
int Duerme(sqlite3_vfs*, int us) { return D().sistema->xSleep(D().sistema, us); }
int Hora(sqlite3_vfs*, double* t) { return D().sistema->xCurrentTime(D().sistema, t); }
int HoraEntera(sqlite3_vfs*, sqlite3_int64* t) { return D().sistema->xCurrentTimeInt64(D().sistema, t); }
int UltimoError(sqlite3_vfs*, int n, char* out) { return D().sistema->xGetLastError(D().sistema, n, out); }

sqlite3_vfs& Vfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* sistema = sqlite3_vfs_find(nullptr);
        if (!sistema) throw std::runtime_error("SQLite has no default VFS");
        D().sistema = sistema;
        sqlite3_vfs v{};
        v.iVersion = 2;
        v.szOsFile = static_cast<int>(sizeof(Archivo)) + sistema->szOsFile;
        v.mxPathname = sistema->mxPathname;
        v.zName = "zvtest-corte-luz";
        v.xOpen = Abre;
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
        return v;
    }();
    return vfs;
}

void Reescribe(const std::string& ruta, const std::string& contenido) {
    std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
    out << contenido;
    if (!out) throw std::runtime_error("cannot put back " + ruta);
}

}  // namespace

CorteDeLuz::CorteDeLuz(bool sinMemoriaCompartida) {
    if (D().activo) throw std::logic_error("one CorteDeLuz at a time");
    sqlite3_initialize();
    sqlite3_vfs& vfs = Vfs();
    sqlite3_vfs* sistema = D().sistema;
    D() = Disco{};
    D().sistema = sistema;
    D().activo = true;
    D().sinMemoriaCompartida = sinMemoriaCompartida;
    sqlite3_vfs_register(&vfs, 1);
}

CorteDeLuz::~CorteDeLuz() {
    sqlite3_vfs_register(D().sistema, 1);
    D().activo = false;
}

void CorteDeLuz::Vigila(const fs::path& carpeta) {
    const std::string c = fs::canonical(carpeta).string();
    D().carpetas.insert(c);
    for (const auto& e : fs::directory_iterator(c))
        if (e.is_regular_file()) GuardaArchivo(e.path().string());
}

void CorteDeLuz::Corta() { D().cortado = true; }
void CorteDeLuz::CortaEn(int flush) { D().cortarEn = flush; }
bool CorteDeLuz::Cortado() const { return D().cortado; }
int CorteDeLuz::Flushes() const { return D().flushes; }

void CorteDeLuz::Restablece() {
    Disco& d = D();
    std::set<std::string> rutas(d.bases.begin(), d.bases.end());
    for (const auto& c : d.carpetas)
        for (const auto& e : fs::directory_iterator(c))
            if (e.is_regular_file() || e.is_symlink()) rutas.insert(e.path().string());
    for (const auto& [ruta, ino] : d.nombres) rutas.insert(ruta);
    for (const auto& ruta : rutas) {
        auto it = d.nombres.find(ruta);
        if (it == d.nombres.end()) {
            fs::remove(ruta);
            continue;
        }
        auto c = d.contenidos.find(it->second);
        Reescribe(ruta, c == d.contenidos.end() ? std::string() : c->second);
    }
    for (const auto& m : d.memorias) fs::remove(m);
    d.memorias.clear();
    d.cortado = false;
    d.cortarEn = 0;
}

int CorteDeLuz::Sync(int fd) {
    const int rc = ::fsync(fd);
    if (rc != 0 || !Guarda()) return rc;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return rc;
    const fs::path enlace = "/proc/self/fd/" + std::to_string(fd);
    std::error_code ec;
    const std::string ruta = fs::read_symlink(enlace, ec).string();
    if (ec) return rc;
    if (S_ISDIR(st.st_mode)) GuardaCarpeta(ruta);
    else D().contenidos[st.st_ino] = LeeTodo(ruta);
    return rc;
}

}  // namespace zvtest

#include "tests/support/disco_lleno.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/vfs_envoltorio.h"

namespace zvtest {

namespace {

struct Cuota {
    sqlite3_vfs* sistema = nullptr;       // the VFS everything goes to
    std::optional<std::int64_t> libres;   // bytes that still fit; none: unlimited
    int errnoPendiente = 0;               // what the engine reads as the system's error
    int rechazos = 0;
    bool activa = false;                  // a DiscoLleno lives
    bool libreTrasRechazo = false;        // space comes back after one refused write
};

Cuota& C() {
    static Cuota c;
    return c;
}

// Takes `bytes` of the space left; false (and nothing taken) when they do not fit.
bool Toma(std::int64_t bytes) {
    Cuota& c = C();
    if (!c.libres || bytes <= 0) return true;
    if (*c.libres < bytes) {
        ++c.rechazos;
        c.errnoPendiente = ENOSPC;
        if (c.libreTrasRechazo) c.libres.reset();
        return false;
    }
    *c.libres -= bytes;
    return true;
}

// ---- the VFS: the system's, but writes take space ------------------------

using vfs::Sistema;

int Escribe(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (!Toma(n)) return SQLITE_FULL;
    return Sistema(f)->pMethods->xWrite(Sistema(f), b, n, o);
}

// The shared-memory file lies beside the database as "<name>-shm"; growing
// it takes space like any write.
int MapaShm(sqlite3_file* f, int region, int tamano, int extiende, void volatile** p) {
    const char* nombre = vfs::Nombre(f);
    if (extiende && nombre) {
        struct stat st {};
        const std::int64_t actual = ::stat((std::string(nombre) + "-shm").c_str(), &st) == 0 ? st.st_size : 0;
        const std::int64_t necesario = static_cast<std::int64_t>(region + 1) * tamano;
        if (necesario > actual && !Toma(necesario - actual)) return SQLITE_IOERR_SHMSIZE;
    }
    return Sistema(f)->pMethods->xShmMap(Sistema(f), region, tamano, extiende, p);
}

const sqlite3_io_methods kMetodos = [] {
    sqlite3_io_methods m = vfs::MetodosDePaso();
    m.xWrite = Escribe;
    m.xShmMap = MapaShm;
    return m;
}();

int Abre(sqlite3_vfs* v, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    return vfs::Abre(v, nombre, f, flags, salida, &kMetodos);
}

// The engine asks it right after an I/O error: a refused growth is ENOSPC.
int UltimoError(sqlite3_vfs*, int n, char* out) {
    if (int e = C().errnoPendiente) {
        C().errnoPendiente = 0;
        return e;
    }
    return C().sistema->xGetLastError(C().sistema, n, out);
}

sqlite3_vfs Nuevo() {
    sqlite3_vfs v = vfs::Envuelve("zvtest-disco-lleno", Abre);
    v.xGetLastError = UltimoError;
    return v;
}

}  // namespace

DiscoLleno::DiscoLleno() {
    if (C().activa) throw std::logic_error("one DiscoLleno at a time");
    sqlite3_initialize();
    static sqlite3_vfs nuestro = Nuevo();
    C() = Cuota{vfs::Sistema(&nuestro), std::nullopt, 0, 0, true};
    sqlite3_vfs_register(&nuestro, 1);
}

DiscoLleno::~DiscoLleno() {
    // Connections opened through it keep it (registered, unlimited); new
    // ones go to the system's VFS again.
    C().libres.reset();
    C().activa = false;
    sqlite3_vfs_register(C().sistema, 1);
}

void DiscoLleno::Llena(std::int64_t bytesLibres) {
    C().libres = bytesLibres;
    C().libreTrasRechazo = false;
}

void DiscoLleno::LlenaHastaUnRechazo(std::int64_t bytesLibres) {
    C().libres = bytesLibres;
    C().libreTrasRechazo = true;
}

void DiscoLleno::Libera() { C().libres.reset(); }

int DiscoLleno::Rechazos() const { return C().rechazos; }

bool ArchivoDeDiscoLleno(const std::filesystem::path& ruta) {
    std::error_code ec;
    if (!std::filesystem::is_character_file("/dev/full", ec)) return false;
    std::filesystem::remove(ruta, ec);
    std::filesystem::create_symlink("/dev/full", ruta, ec);
    return !ec;
}

ssize_t EscriturasSinEspacio::Write(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

}  // namespace zvtest

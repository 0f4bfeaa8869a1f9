#include "tests/support/corte_luz.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "tests/support/vfs_envoltorio.h"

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

using vfs::Nombre;
using vfs::Sistema;

int Sincroniza(sqlite3_file* f, int flags) {
    const int rc = Sistema(f)->pMethods->xSync(Sistema(f), flags);
    if (rc == SQLITE_OK && Nombre(f) && Guarda()) GuardaArchivo(Nombre(f));
    return rc;
}
int MapaShm(sqlite3_file* f, int region, int tamano, int extiende, void volatile** p) {
    if (Nombre(f)) D().memorias.insert(std::string(Nombre(f)) + "-shm");
    return Sistema(f)->pMethods->xShmMap(Sistema(f), region, tamano, extiende, p);
}

const sqlite3_io_methods kMetodos = [] {
    sqlite3_io_methods m = vfs::MetodosDePaso();
    m.xSync = Sincroniza;
    m.xShmMap = MapaShm;
    return m;
}();
// A file system without shared memory: the engine can hold no write-ahead log.
const sqlite3_io_methods kMetodosSinMemoria = [] {
    sqlite3_io_methods m = kMetodos;
    m.iVersion = 1;
    m.xShmMap = nullptr;
    m.xShmLock = nullptr;
    m.xShmBarrier = nullptr;
    m.xShmUnmap = nullptr;
    m.xFetch = nullptr;
    m.xUnfetch = nullptr;
    return m;
}();

int Abre(sqlite3_vfs* v, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    Disco& d = D();
    // A file met for the first time that is already there was there before the test: kept as it is.
    if (nombre && !d.cortado && d.bases.insert(nombre).second && fs::exists(nombre)) GuardaArchivo(nombre);
    return vfs::Abre(v, nombre, f, flags, salida, d.sinMemoriaCompartida ? &kMetodosSinMemoria : &kMetodos);
}

// A removal lasts only when the engine flushes the folder after it.
int Borra(sqlite3_vfs*, const char* n, int sincronizaCarpeta) {
    const int rc = D().sistema->xDelete(D().sistema, n, sincronizaCarpeta);
    if (rc == SQLITE_OK && sincronizaCarpeta && Guarda()) D().nombres.erase(n);
    return rc;
}

sqlite3_vfs Nuevo() {
    sqlite3_vfs v = vfs::Envuelve("zvtest-corte-luz", Abre);
    v.xDelete = Borra;
    return v;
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
    static sqlite3_vfs nuestro = Nuevo();
    D() = Disco{};
    D().sistema = vfs::Sistema(&nuestro);
    D().activo = true;
    D().sinMemoriaCompartida = sinMemoriaCompartida;
    sqlite3_vfs_register(&nuestro, 1);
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

// A flush that fails once, for the built programs a test runs: preloaded into
// the program (LD_PRELOAD), this library makes one call of fsync or
// fdatasync on the files whose path holds ZVTEST_SYNC_ARCHIVO fail with EIO,
// as a failing disk answers: the call numbered ZVTEST_SYNC_FALLA (1-based,
// counting only those files' calls). When it fails, the file named by
// ZVTEST_SYNC_MARCA is created, so the test knows the fault was met. Every
// other call goes to the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> llamadas{0};

bool EsDelArchivo(int fd) {
    const char* archivo = std::getenv("ZVTEST_SYNC_ARCHIVO");
    if (!archivo || !*archivo) return false;
    char ruta[4096];
    const std::string enlace = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(enlace.c_str(), ruta, sizeof ruta - 1);
    if (n <= 0) return false;
    ruta[n] = '\0';
    return std::strstr(ruta, archivo) != nullptr;
}

// True when this call is the one that fails.
bool Falla(int fd) {
    const char* numero = std::getenv("ZVTEST_SYNC_FALLA");
    if (!numero || !EsDelArchivo(fd)) return false;
    if (++llamadas != std::atol(numero)) return false;
    if (const char* marca = std::getenv("ZVTEST_SYNC_MARCA")) {
        const int m = open(marca, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (m >= 0) close(m);
    }
    return true;
}

template <class F>
F Sistema(const char* nombre) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

}  // namespace

extern "C" int fsync(int fd) {
    if (Falla(fd)) {
        errno = EIO;
        return -1;
    }
    static const auto sistema = Sistema<int (*)(int)>("fsync");
    return sistema(fd);
}

extern "C" int fdatasync(int fd) {
    if (Falla(fd)) {
        errno = EIO;
        return -1;
    }
    static const auto sistema = Sistema<int (*)(int)>("fdatasync");
    return sistema(fd);
}

/*
 * Runs the test user program as a child process and drives it through two pipes and a file. The
 * constructor forks and execs the program, tying its standard input and output to pipes and its
 * standard error to stderr.txt. EsperaSuTurno reads output lines until "en espera", and
 * DaleSuTurno writes one line to let the program go on. Fin drains the output to its end and reaps
 * the exit code. The destructor kills only a child that Fin has not already reaped.
 */
#include "tests/concurrencia/usuario.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zvconcurrencia {

namespace fs = std::filesystem;

namespace {

// Only a hung program is waited for this long: the tests never wait on a
// clock, this bounds a failure.
constexpr int kLimiteMs = 60000;

// The program sits beside the running test binary, found through the Linux /proc/self/exe link.
fs::path Programa() { return fs::read_symlink("/proc/self/exe").parent_path() / "zv_usuario_prueba"; }

}  // namespace

Usuario::Usuario(const std::vector<std::string>& argumentos, const std::map<std::string, std::string>& entorno,
                 const fs::path& carpeta)
    : errores_(carpeta / "stderr.txt") {
    int entrada[2], salida[2];
    // O_CLOEXEC closes the original pipe ends at exec, while the dup2 copies on 0 and 1 stay open;
    // so the pipe reaches end of file only when the program ends.
    if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(salida, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string programa = Programa().string();
    std::vector<std::string> args{programa};
    args.insert(args.end(), argumentos.begin(), argumentos.end());
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        for (const auto& [nombre, valor] : entorno) ::setenv(nombre.c_str(), valor.c_str(), 1);
        int err = ::open(errores_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed open or chdir exits with 127, the same code as a failed execv, and Fin returns
        // it.
        if (err < 0 || ::chdir(carpeta.c_str()) != 0) ::_exit(127);
        ::dup2(entrada[0], 0);
        ::dup2(salida[1], 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(programa.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(entrada[0]);
    ::close(salida[1]);
    // The parent keeps the write end of the child's input and the read end of its output.
    entrada_ = entrada[1];
    salida_ = salida[0];
}

Usuario::~Usuario() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (entrada_ >= 0) ::close(entrada_);
    if (salida_ >= 0) ::close(salida_);
}

bool Usuario::LeeLinea(std::string& linea) {
    for (;;) {
        auto fin = leido_.find('\n');
        if (fin != std::string::npos) {
            linea = leido_.substr(0, fin);
            leido_.erase(0, fin + 1);
            return true;
        }
        pollfd p{salida_, POLLIN, 0};
        // A timeout or poll error returns false but leaves cerrada_ unset, which Fin reads as a
        // hung program.
        if (::poll(&p, 1, kLimiteMs) <= 0) return false;
        char bloque[256];
        ssize_t n = ::read(salida_, bloque, sizeof bloque);
        if (n <= 0) {
            // read returns 0 at end of file, once every writer of the pipe has closed, which here
            // means the program has ended.
            cerrada_ = true;  // it ended
            return false;
        }
        leido_.append(bloque, static_cast<std::size_t>(n));
    }
}

bool Usuario::EsperaSuTurno() {
    std::string linea;
    while (LeeLinea(linea))
        if (linea == "en espera") return true;
    return false;
}

void Usuario::DaleSuTurno() {
    const char linea[] = "sigue\n";
    if (::write(entrada_, linea, sizeof linea - 1) < 0) {
        // it has ended already: Fin tells how
    }
}

// If the output reached its end, the code is the exit status or 128 plus the signal, so a SIGKILL
// gives 137. Otherwise the program is killed and the result is -1. Resetting pid_ keeps the
// destructor from killing it again.
int Usuario::Fin() {
    std::string linea;
    while (LeeLinea(linea)) {
    }
    if (pid_ <= 0) return -1;
    int estado = 0;
    // Its standard output still open after the bound: it hangs.
    if (!cerrada_) ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &estado, 0);
    pid_ = -1;
    if (!cerrada_) return -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

// Returns an empty string if the child never created the file.
std::string Usuario::Mensajes() const {
    std::ifstream archivo(errores_);
    std::stringstream texto;
    texto << archivo.rdbuf();
    return texto.str();
}

}  // namespace zvconcurrencia

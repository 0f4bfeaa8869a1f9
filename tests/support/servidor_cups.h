#pragma once
// A CUPS scheduler of the test's own: cupsd listening only on a socket in a
// temporary folder, with its own configuration, spool, cache, state and logs,
// and CUPS_SERVER (and HOME, whose lpoptions would name a default printer)
// of the test process pointing at it while it lives. Several test programs
// may each run one side by side: nothing of one is shared with another or
// with the machine's own scheduler.
//
// Its queues send what they print nowhere (file:/dev/null), so a job is
// completed as soon as it is taken; the document each job received stays in
// the spool folder. libcups reads CUPS_SERVER once per process: make the
// server before anything of the process asks CUPS.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace zvtest {

class ServidorCups {
public:
    // Whether this machine can run one: cupsd and lpadmin installed, and the
    // test run as root (cupsd runs as root only).
    static bool Disponible();

    // Starts it and returns once it answers; throws when it will not.
    ServidorCups();
    ~ServidorCups();  // returns once cupsd has ended
    ServidorCups(const ServidorCups&) = delete;
    ServidorCups& operator=(const ServidorCups&) = delete;

    // A queue that takes jobs; `predeterminada`: the server's default.
    void CreaCola(const std::string& nombre, bool predeterminada = false);
    void Rechaza(const std::string& nombre);  // cupsreject
    void Detiene(const std::string& nombre);  // cupsdisable
    void Borra(const std::string& nombre);    // lpadmin -x
    // The queue accepts jobs as far as anyone asks, but its policy refuses
    // every job when it is sent.
    void NiegaEnvios(const std::string& nombre);
    // Every queue removed.
    void BorraTodas();

    struct Trabajo {
        int id = 0;
        std::string titulo;
        bool completado = false;
    };
    // The jobs of the queue, pending or done.
    std::vector<Trabajo> Trabajos(const std::string& cola) const;
    // Waits (bounded) until the queue has a completed job of that title.
    bool EsperaTrabajoCompletado(const std::string& cola, const std::string& titulo, int segundos = 30) const;
    // The first document the job received, as it lies in the spool folder.
    fs::path Documento(int id) const;
    // The scheduler's error log, for a failing test to show.
    std::string Bitacora() const;

    const fs::path& Socket() const { return socket_; }

private:
    void EscribeConfiguracion() const;
    void Arranca();
    bool Responde() const;
    void Ejecuta(const std::string& programa, const std::vector<std::string>& argumentos) const;

    TempDir carpeta_;
    fs::path socket_;
    ScopedEnv servidorEnv_;
    ScopedEnv homeEnv_;
    pid_t pid_ = -1;
};

}  // namespace zvtest

/*
 * Runs a private CUPS scheduler as a child process for tests. Its configuration, spool, logs and
 * Unix socket all live in carpeta_. The constructor writes the two configuration files, forks
 * cupsd and polls until it answers a request on the socket. The queue helpers run the CUPS admin
 * programs with CUPS_SERVER set to that socket. Job queries go through the CUPS library's default
 * connection. The destructor stops the scheduler, killing it after 30 seconds if needed.
 */
#include "tests/support/servidor_cups.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace zvtest {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
// This is the polling step. The destructor's 600 steps make 30 seconds.
constexpr auto kPaso = std::chrono::milliseconds(50);

// Anyone may do anything on the socket, which only this test reaches; one
// more policy, given to a queue by NiegaEnvios, lets the queue be asked
// about but refuses the jobs themselves to every user (the scheduler lets
// every local client pass host rules, so the refusal names a user nobody
// is).
constexpr const char* kCupsdConf = R"(LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy niega-envios>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit Create-Job Print-Job Print-URI Send-Document Send-URI>
    AuthType Default
    Require user nadie-puede-imprimir
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

void Escribe(const fs::path& archivo, const std::string& texto) {
    std::ofstream salida(archivo);
    salida << texto;
    if (!salida.flush()) throw std::runtime_error("cannot write " + archivo.string());
}

// The child is reaped without blocking; a result of 0 means it still runs. ECHILD means it was
// already reaped, so it also counts as finished.
bool Acabado(pid_t pid) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

}  // namespace

bool ServidorCups::Disponible() {
    return getuid() == 0 && access(kCupsd, X_OK) == 0 && access(kLpadmin, X_OK) == 0;
}

// socket_ is built from carpeta_'s path, so carpeta_ must already be set up when this runs.
ServidorCups::ServidorCups()
    : socket_(carpeta_.path() / "cups.sock"),
      servidorEnv_("CUPS_SERVER", socket_.string()),
      homeEnv_("HOME", (carpeta_.path() / "home").string()) {
    EscribeConfiguracion();
    Arranca();
}

ServidorCups::~ServidorCups() {
    // With no child, or one that already exited, there is nothing to stop.
    if (pid_ <= 0 || Acabado(pid_)) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 600; ++i) {
        if (Acabado(pid_)) return;
        std::this_thread::sleep_for(kPaso);
    }
    // The blocking wait after SIGKILL reaps the child, so it is not left as a zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void ServidorCups::EscribeConfiguracion() const {
    const fs::path& raiz = carpeta_.path();
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log", "home"}) fs::create_directory(raiz / sub);
    // The scheduler's filters run as lp, who must pass through the folder.
    fs::permissions(raiz, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    Escribe(raiz / "etc" / "cupsd.conf", "Listen " + socket_.string() + "\n" + kCupsdConf);
    // Every folder and log of the scheduler points into carpeta_. FileDevice Yes allows the
    // file:/dev/null device that CreaCola uses.
    Escribe(raiz / "etc" / "cups-files.conf",
            "ServerRoot " + (raiz / "etc").string() + "\nRequestRoot " + (raiz / "spool").string() +
                "\nCacheDir " + (raiz / "cache").string() + "\nStateDir " + (raiz / "state").string() +
                "\nTempDir " + (raiz / "tmp").string() + "\nAccessLog " + (raiz / "log" / "access_log").string() +
                "\nErrorLog " + (raiz / "log" / "error_log").string() +
                "\nPageLog " + (raiz / "log" / "page_log").string() +
                "\nPrintcap " + (raiz / "state" / "printcap").string() + "\nFileDevice Yes\n");
}

void ServidorCups::Arranca() {
    const fs::path& raiz = carpeta_.path();
    const std::string conf = (raiz / "etc" / "cupsd.conf").string();
    const std::string archivos = (raiz / "etc" / "cups-files.conf").string();
    const std::string salida = (raiz / "log" / "cupsd.out").string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test killed on its timeout takes its scheduler with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // stdin comes from /dev/null; stdout and stderr go to cupsd.out, which the start-failure
        // message includes.
        int nulo = open("/dev/null", O_RDONLY);
        int registro = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (nulo >= 0) dup2(nulo, 0);
        if (registro >= 0) {
            dup2(registro, 1);
            dup2(registro, 2);
        }
        // -f keeps cupsd in the foreground, so pid_ is the scheduler itself and waitpid can watch
        // it.
        execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", archivos.c_str(), static_cast<char*>(nullptr));
        // If exec fails, the child ends here and never runs the parent's code. The parent then
        // sees it through Acabado.
        _exit(127);
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limite) {
        if (Acabado(pid_)) {
            // This child is already reaped, so pid_ no longer names it.
            pid_ = -1;
            throw std::runtime_error("cupsd ended at its start: " + Bytes(salida) + Bitacora());
        }
        // The socket file can exist before the scheduler answers, so a real request is also
        // needed.
        if (fs::exists(socket_) && Responde()) return;
        std::this_thread::sleep_for(kPaso);
    }
    throw std::runtime_error("cupsd did not answer on " + socket_.string());
}

// The scheduler answers a request of its own socket.
bool ServidorCups::Responde() const {
    http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
    if (!http) return false;
    // Any response counts as an answer, even one that lists no printers.
    ipp_t* respuesta = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
    const bool responde = respuesta != nullptr;
    ippDelete(respuesta);
    httpClose(http);
    return responde;
}

void ServidorCups::Ejecuta(const std::string& programa, const std::vector<std::string>& argumentos) const {
    RunResult r = Run(programa, argumentos, {{"CUPS_SERVER", socket_.string()}}, {}, 60);
    if (r.exitCode != 0)
        throw std::runtime_error(programa + " failed (" + std::to_string(r.exitCode) + "): " + r.err + r.out);
}

void ServidorCups::CreaCola(const std::string& nombre, bool predeterminada) {
    // -E enables the queue and makes it accept jobs. The raw model with a /dev/null device
    // discards what is printed.
    Ejecuta(kLpadmin, {"-p", nombre, "-E", "-v", "file:/dev/null", "-m", "raw"});
    if (predeterminada) Ejecuta(kLpadmin, {"-d", nombre});
}

void ServidorCups::Rechaza(const std::string& nombre) { Ejecuta("/usr/sbin/cupsreject", {nombre}); }

// Jobs are still accepted but stay pending, unlike Rechaza, which refuses new jobs.
void ServidorCups::Detiene(const std::string& nombre) { Ejecuta("/usr/sbin/cupsdisable", {nombre}); }

void ServidorCups::Borra(const std::string& nombre) { Ejecuta(kLpadmin, {"-x", nombre}); }

void ServidorCups::NiegaEnvios(const std::string& nombre) {
    Ejecuta(kLpadmin, {"-p", nombre, "-o", "printer-op-policy=niega-envios"});
}

void ServidorCups::BorraTodas() {
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    std::vector<std::string> nombres;
    // The names are copied before cupsFreeDests frees the strings they point into.
    for (int i = 0; i < n; ++i) nombres.emplace_back(destinos[i].name);
    cupsFreeDests(n, destinos);
    for (const std::string& nombre : nombres) Borra(nombre);
}

std::vector<ServidorCups::Trabajo> ServidorCups::Trabajos(const std::string& cola) const {
    cups_job_t* trabajos = nullptr;
    // The 0 asks for every user's jobs, and CUPS_WHICHJOBS_ALL includes finished ones, which
    // PreserveJobHistory keeps.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, cola.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Trabajo> lista;
    for (int i = 0; i < n; ++i)
        lista.push_back({trabajos[i].id, trabajos[i].title ? trabajos[i].title : "",
                         trabajos[i].state == IPP_JSTATE_COMPLETED});
    cupsFreeJobs(n, trabajos);
    return lista;
}

bool ServidorCups::EsperaTrabajoCompletado(const std::string& cola, const std::string& titulo, int segundos) const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    for (;;) {
        for (const Trabajo& t : Trabajos(cola))
            if (t.titulo == titulo && t.completado) return true;
        // The deadline is checked after a query, so even segundos = 0 looks at the jobs once.
        if (std::chrono::steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(kPaso);
    }
}

fs::path ServidorCups::Documento(int id) const {
    char nombre[32];
    // For example, job 42 gives spool/d00042-001, its first document, which PreserveJobFiles keeps
    // after completion.
    std::snprintf(nombre, sizeof nombre, "d%05d-001", id);
    return carpeta_.path() / "spool" / nombre;
}

std::string ServidorCups::Bitacora() const { return Bytes(carpeta_.path() / "log" / "error_log"); }

}  // namespace zvtest

/*
 * Starts a private Xvfb on a display number taken from a fixed range, runs programs in the
 * background, and inspects or drives their windows over Xlib. ServidorX walks the range from a
 * point set by the test's pid: for each number it takes a lock file, checks no outside server
 * holds it, then forks Xvfb and waits for both its -displayfd answer and a real connection. The
 * window helpers each open a short-lived connection through ConDisplay, find windows by walking
 * the whole tree and matching titles, then act on the first match. ProcesoEnFondo reaps its child
 * once and keeps the exit code, so a reused pid is never waited on or signalled.
 */
#include "tests/support/servidor_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/support/support.h"

extern char** environ;

namespace zvtest {

namespace fs = std::filesystem;

namespace {

// On a failed open the descriptor is left as it was.
void Redirige(int fd, const char* ruta, int flags) {
    int nuevo = open(ruta, flags);
    if (nuevo >= 0) {
        dup2(nuevo, fd);
        close(nuevo);
    }
}

// The shell's convention: a normal exit gives its status, and a death by signal gives 128 plus the
// signal, so SIGKILL (9) gives 137.
std::optional<int> CodigoDe(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

// True once the child has ended and been reaped (now or before): its number
// may already belong to another process, so it is never signalled again.
bool Acabado(pid_t pid) {
    // WNOHANG returns 0 while the child runs; ECHILD means it was already reaped elsewhere.
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

// Asks the child to end, waits for it, and kills it when it will not.
void Termina(pid_t pid) {
    if (Acabado(pid)) return;
    kill(pid, SIGTERM);
    // At most 200 checks 50 ms apart, so the process has about 10 seconds to leave after SIGTERM.
    for (int i = 0; i < 200; ++i) {
        if (Acabado(pid)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    // The blocking wait reaps the process, so it leaves no zombie behind.
    waitpid(pid, nullptr, 0);
}

std::string Titulo(Display* d, Window w) {
    // The EWMH UTF-8 title is tried first, up to 1024 32-bit units; the legacy WM_NAME is only the
    // fallback.
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* datos = nullptr;
    std::string titulo;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &tipo, &formato, &n, &resto, &datos) ==
            Success &&
        datos) {
        titulo.assign(reinterpret_cast<char*>(datos), n);
        XFree(datos);
        return titulo;
    }
    char* nombre = nullptr;
    if (XFetchName(d, w, &nombre) && nombre) {
        titulo = nombre;
        XFree(nombre);
    }
    return titulo;
}

int IgnoraErrores(Display*, XErrorEvent*) { return 0; }  // windows may vanish during the walk

// Depth first, each window visited before its children, so every descendant of the root is seen,
// frames and clients alike; a window that vanished stops only its own branch.
void Recorre(Display* d, Window w, const std::function<void(Window)>& visita) {
    Window raiz, padre, *hijos = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &raiz, &padre, &hijos, &n)) return;
    for (unsigned int i = 0; i < n; ++i) {
        visita(hijos[i]);
        Recorre(d, hijos[i], visita);
    }
    if (hijos) XFree(hijos);
}

// The return type follows the callback, so a connection that cannot open gives its default value:
// false for the bool helpers and an empty list for the searches.
template <typename F>
auto ConDisplay(const std::string& display, F f) -> decltype(f(static_cast<Display*>(nullptr))) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return {};
    // Xlib's default handler ends the process on an error, and a window closing mid-walk would
    // take the test with it.
    auto anterior = XSetErrorHandler(IgnoraErrores);
    auto resultado = f(d);
    // The sync makes errors from queued requests arrive while IgnoraErrores is still installed.
    XSync(d, False);
    XSetErrorHandler(anterior);
    XCloseDisplay(d);
    return resultado;
}

}  // namespace

// Follows TMPDIR through temp_directory_path, so every test must see the same value to share
// locks.
std::string CarpetaCerrojosX() { return (fs::temp_directory_path() / "zvtest-x").string(); }

namespace {

// The folder is shared by every user's tests: anyone may add a lock file.
int AbreCerrojo(int numero) {
    std::string carpeta = CarpetaCerrojosX();
    // The umask can strip bits from mkdir's mode, so a folder this call created gets its sticky,
    // world-writable mode set again.
    if (mkdir(carpeta.c_str(), 01777) == 0) chmod(carpeta.c_str(), 01777);
    std::string ruta = carpeta + "/" + std::to_string(numero) + ".lock";
    // Umask 0 keeps the file at 0666, so another user's test can open it later and try the lock.
    mode_t antes = umask(0);
    int fd = open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    umask(antes);
    if (fd < 0) return -1;
    // Non-blocking: a number held by another test is skipped at once. The lock lasts as long as
    // the descriptor is open.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A server outside this scheme (a person's Xvfb, xvfb-run) may hold the
// number: its lock file names a live process. A stale one the server clears.
bool NumeroEnUsoFuera(int numero) {
    // The lock file Xvfb writes holds its pid as text; a missing or unreadable file counts as
    // free.
    std::ifstream in("/tmp/.X" + std::to_string(numero) + "-lock");
    long pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    // Signal 0 only probes. EPERM means the process exists but belongs to another user, so the
    // number is still in use.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Waits until a client connects (the server said it is ready, yet a
// connection is the proof), while the server still runs.
bool EsperaConexion(pid_t pid, const std::string& display, int segundos) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < limite) {
        if (Acabado(pid)) return false;
        // Each try opens a new connection, up to 300 tries at 100 ms apart within 30 seconds.
        if (Display* d = XOpenDisplay(display.c_str())) {
            XCloseDisplay(d);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Reads the number the server writes once it listens; "" when it ended first.
std::string LeeListo(int fd, int segundos) {
    std::string numero;
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    char c;
    while (std::chrono::steady_clock::now() < limite) {
        pollfd pfd{fd, POLLIN, 0};
        // A 200 ms poll keeps the deadline checked while the server is silent.
        if (poll(&pfd, 1, 200) <= 0) continue;
        // Once Xvfb exits, every write end is closed and read returns 0, so the loop ends early
        // with what it has read.
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        numero += c;
    }
    return numero;
}

}  // namespace

ServidorX::ServidorX(const std::string& pantalla) {
    const int rango = kUltimoDisplay - kPrimerDisplay + 1;
    // With 100 numbers, pid 12345 starts at :245, then :246 up to :299, then wraps to :200 through
    // :244.
    const int desde = static_cast<int>(getpid()) % rango;  // side-by-side tests start apart
    for (int i = 0; i < rango; ++i) {
        int numero = kPrimerDisplay + (desde + i) % rango;
        cerrojo_ = AbreCerrojo(numero);
        if (cerrojo_ < 0) continue;
        // Detiene closes the lock in both failure cases and, when one was started, stops that
        // server first.
        if (!NumeroEnUsoFuera(numero) && Arranca(numero, pantalla)) return;
        Detiene();
    }
    throw std::runtime_error("no X server could start on displays :" + std::to_string(kPrimerDisplay) + "-" +
                             std::to_string(kUltimoDisplay));
}

bool ServidorX::Arranca(int numero, const std::string& pantalla) {
    int tubo[2];
    // Close-on-exec keeps both pipe ends out of Xvfb except for the copy passed on purpose.
    if (pipe2(tubo, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string display = ":" + std::to_string(numero);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test killed on its timeout takes its server with it. -noreset:
        // a server resets when its last client leaves, and refuses
        // connections meanwhile (the program that comes next would fail).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        Redirige(0, "/dev/null", O_RDONLY);
        Redirige(1, "/dev/null", O_WRONLY);
        Redirige(2, "/dev/null", O_WRONLY);
        int listo = dup(tubo[1]);  // without close-on-exec
        std::string fd = std::to_string(listo);
        // -displayfd makes Xvfb write the display number and a newline to that descriptor once it
        // listens.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", pantalla.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Exec failed: the pipe closes unwritten, so the parent reads "" and treats the number as
        // failed.
        _exit(127);
    }
    // Without this the parent would still hold a write end, and the read would never see the
    // server's exit.
    close(tubo[1]);
    std::string dicho = LeeListo(tubo[0], 30);
    close(tubo[0]);
    // A failed start leaves pid_ set, so the constructor's Detiene still terminates that Xvfb.
    if (dicho != std::to_string(numero) || !EsperaConexion(pid_, display, 30)) return false;
    numero_ = numero;
    display_ = display;
    return true;
}

// The server first, then its number: the lock goes only once the server,
// its socket and its own lock file are gone.
void ServidorX::Detiene() {
    if (pid_ > 0) Termina(pid_);
    pid_ = -1;
    if (cerrojo_ >= 0) close(cerrojo_);
    cerrojo_ = -1;
}

ServidorX::~ServidorX() { Detiene(); }

ProcesoEnFondo::ProcesoEnFondo(const std::string& programa, const std::map<std::string, std::string>& env,
                               const std::string& carpeta) {
    // A bare name is looked up in BinDir(); a name with a slash is taken as the path.
    std::string exe = programa.find('/') == std::string::npos ? (BinDir() / programa).string() : programa;
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Runs only in the child: entries override the inherited environment, which the program
        // receives as it is otherwise.
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        Redirige(0, "/dev/null", O_RDONLY);
        // Standard error is kept, so the program's complaints reach the test's output.
        Redirige(1, "/dev/null", O_WRONLY);
        // 126 for a folder it cannot enter, 127 for a program that cannot be executed.
        if (!carpeta.empty() && chdir(carpeta.c_str()) != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

ProcesoEnFondo::~ProcesoEnFondo() {
    if (Corre()) Termina(pid_);
}

bool ProcesoEnFondo::Corre() {
    // After the one successful reap the pid is never waited on again; the code stays cached.
    if (codigo_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        codigo_ = CodigoDe(status);
        return false;
    }
    return true;
}

std::optional<int> ProcesoEnFondo::EsperaFin(int segundos) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (Corre()) {
        // The deadline is checked after each poll, so a process that ends at the limit still gives
        // its code.
        if (std::chrono::steady_clock::now() > limite) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return codigo_;
}

std::vector<VentanaX> VentanasConTitulo(const std::string& display, const std::string& titulo) {
    return ConDisplay(display, [&](Display* d) {
        std::vector<VentanaX> encontradas;
        Recorre(d, DefaultRootWindow(d), [&](Window w) {
            if (Titulo(d, w) != titulo) return;
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, w, &a)) return;
            int x = 0, y = 0;
            Window hijo;
            // The window's origin relative to the root, for turning window points into screen
            // points.
            XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &hijo);
            // IsViewable needs every ancestor mapped too, so a window inside an unmapped frame is
            // not visible.
            encontradas.push_back({w, x, y, a.width, a.height, a.map_state == IsViewable});
        });
        return encontradas;
    });
}

std::vector<VentanaX> MarcosConTitulo(const std::string& display, const std::string& titulo) {
    return ConDisplay(display, [&](Display* d) {
        std::vector<VentanaX> marcos;
        // VentanasConTitulo opens its own connection; this one only climbs the tree.
        for (const VentanaX& cliente : VentanasConTitulo(display, titulo)) {
            // Up from the client to the child of the root that holds it.
            Window w = cliente.id, raiz = 0, padre = 0, *hijos = nullptr;
            unsigned int n = 0;
            while (XQueryTree(d, w, &raiz, &padre, &hijos, &n)) {
                if (hijos) XFree(hijos);
                hijos = nullptr;
                // Stops when the parent is the root, leaving w as the root's direct child: the
                // frame, or the client itself with no manager.
                if (padre == raiz || padre == 0) break;
                w = padre;
            }
            // For a child of the root, x and y are its outer corner on the screen.
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, w, &a)) continue;
            // The frame's outer edge, its border included.
            marcos.push_back({w, a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width,
                              a.map_state == IsViewable});
        }
        return marcos;
    });
}

bool EsperaVentana(const std::string& display, const std::string& titulo, int segundos) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < limite) {
        for (const auto& v : VentanasConTitulo(display, titulo))
            if (v.visible) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool PulsaEn(const std::string& display, const std::string& titulo, int x, int y) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return false;
    return ConDisplay(display, [&](Display* d) {
        const Window w = ventanas.front().id;
        XEvent e{};
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.x = x;
        e.xbutton.y = y;
        // Screen coordinates derived from the window's place on the root, e.g. a window at (100,
        // 50) clicked at (10, 20) gives (110, 70).
        e.xbutton.x_root = ventanas.front().x + x;
        e.xbutton.y_root = ventanas.front().y + y;
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        e.xbutton.time = CurrentTime;
        e.xbutton.type = ButtonPress;
        // Propagate True lets a window that does not select button events pass the click up to an
        // ancestor that does, as a real click would.
        XSendEvent(d, w, True, ButtonPressMask, &e);
        e.xbutton.type = ButtonRelease;
        // The state lists the buttons down just before the event, so the release carries
        // Button1Mask and the press does not.
        e.xbutton.state = Button1Mask;
        XSendEvent(d, w, True, ButtonReleaseMask, &e);
        XFlush(d);
        return true;
    });
}

bool CierraVentana(const std::string& display, const std::string& titulo) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return false;
    return ConDisplay(display, [&](Display* d) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = ventanas.front().id;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        // The ICCCM WM_DELETE_WINDOW message: the client decides how to close, as with its
        // title-bar close box.
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        // An empty mask delivers the event to the client that created the window.
        XSendEvent(d, ventanas.front().id, False, NoEventMask, &e);
        XFlush(d);
        return true;
    });
}

namespace {

// Only one client may redirect the root's substructure: the manager's. The
// root's attributes show it without taking it: asking for the redirection
// here would, for the moment it is held, make a starting manager find the
// place taken and give up.
bool GestorPresente(const std::string& display) {
    return ConDisplay(display, [](Display* d) {
        XWindowAttributes atributos{};
        // all_event_masks is the union of every client's selections on the root.
        return XGetWindowAttributes(d, DefaultRootWindow(d), &atributos) != 0 &&
               (atributos.all_event_masks & SubstructureRedirectMask) != 0;
    });
}

long EstadoCliente(Display* d, Window w) {
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* datos = nullptr;
    // A window with no readable WM_STATE counts as withdrawn.
    long estado = WithdrawnState;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &tipo, &formato, &n, &resto, &datos) == Success &&
        datos && formato == 32 && n >= 1)
        estado = reinterpret_cast<long*>(datos)[0];
    if (datos) XFree(datos);
    return estado;
}

}  // namespace

bool EsperaGestorDeVentanas(const std::string& display, int segundos) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < limite) {
        if (GestorPresente(display)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool CambiaTamano(const std::string& display, const std::string& titulo, int ancho, int alto) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return false;
    return ConDisplay(display, [&](Display* d) {
        // Under a window manager the request is redirected to it as a ConfigureRequest, and the
        // manager decides the size.
        XResizeWindow(d, ventanas.front().id, ancho, alto);
        XFlush(d);
        return true;
    });
}

namespace {

// Waits up to the limit for the connection to have an event to read.
bool EsperaEvento(Display* d, std::chrono::steady_clock::time_point limite) {
    // XPending also flushes and reads what the socket holds, so an event already sent is found
    // without polling.
    while (!XPending(d)) {
        auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        if (resta.count() <= 0) return false;
        pollfd pfd{ConnectionNumber(d), POLLIN, 0};
        // Blocks until the X socket has data or the remaining time has run out, then XPending
        // checks again.
        poll(&pfd, 1, static_cast<int>(resta.count()));
    }
    return true;
}

}  // namespace

std::vector<std::pair<int, int>> CambiaTamanoYSigue(const std::string& display, const std::string& titulo,
                                                    int ancho, int alto, std::pair<int, int> vuelta,
                                                    int segundos) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return {};
    const Window w = ventanas.front().id;
    const std::pair pedido{ancho, alto};
    return ConDisplay(display, [&](Display* d) {
        // Selected before the request on the same connection: every change
        // the request brings is reported.
        XSelectInput(d, w, StructureNotifyMask);
        XResizeWindow(d, w, ancho, alto);
        XFlush(d);
        std::vector<std::pair<int, int>> vistos;
        bool tomado = false;
        auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
        while (EsperaEvento(d, limite)) {
            XEvent e;
            XNextEvent(d, &e);
            // Only the followed window's configure events count; others on the connection are
            // skipped.
            if (e.type != ConfigureNotify || e.xconfigure.window != w) continue;
            const std::pair tamano{e.xconfigure.width, e.xconfigure.height};
            vistos.push_back(tamano);
            // Asked 800x600 with vuelta 640x480: events 800x600 then 640x480 end the loop with
            // both recorded. If vuelta equals the asked size, the first match sets tomado and only
            // a second match ends it.
            if (tomado && tamano == vuelta) break;
            tomado = tomado || tamano == pedido;
        }
        return vistos;
    });
}

bool Minimiza(const std::string& display, const std::string& titulo, int segundos) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return false;
    const Window w = ventanas.front().id;
    // XIconifyWindow sends the ICCCM WM_CHANGE_STATE message to the root, for the manager to act
    // on.
    ConDisplay(display, [&](Display* d) { return XIconifyWindow(d, w, DefaultScreen(d)) != 0; });
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
    while (std::chrono::steady_clock::now() < limite) {
        bool hecho = ConDisplay(display, [&](Display* d) {
            XWindowAttributes a{};
            // Both must hold: the manager has set IconicState and has also unmapped the window.
            return EstadoCliente(d, w) == IconicState && XGetWindowAttributes(d, w, &a) && a.map_state != IsViewable;
        });
        if (hecho) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace zvtest

namespace zvtest {

std::map<std::string, std::string> EnPantalla(std::map<std::string, std::string> env, const ServidorX& x,
                                              const std::string& runtime) {
    // DISPLAY comes from the server's own answer, e.g. ":245".
    env["DISPLAY"] = x.Display();
    env["QT_QPA_PLATFORM"] = "xcb";
    env["XDG_RUNTIME_DIR"] = runtime;
    // The lock folder is the same runtime folder, so the programs' single-instance locks stay
    // private to this test.
    env["ZARVO_LOCKDIR"] = runtime;
    return env;
}

bool Xdotool(const std::string& display, const std::vector<std::string>& argumentos) {
    return Run("/usr/bin/xdotool", argumentos, {{"DISPLAY", display}}, {}, 30).exitCode == 0;
}

bool EnfocaVentana(const std::string& display, const std::string& titulo) {
    auto ventanas = VentanasConTitulo(display, titulo);
    if (ventanas.empty()) return false;
    // xdotool takes the window id in decimal; --sync waits until the focus has moved.
    return Xdotool(display, {"windowfocus", "--sync", std::to_string(ventanas.front().id)});
}

}  // namespace zvtest

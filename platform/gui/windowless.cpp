#include "platform/gui/windowless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/gui/gui_services.h"
#include "platform/msgbox.h"

namespace zv::gui {

namespace {

// A folder of the user's own that nobody else may enter: made when missing,
// its permissions closed when they were open. False when the name is taken
// by something else (another user's folder, a link, a file).
bool CarpetaPrivada(const std::string& carpeta) {
    if (mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    return (st.st_mode & 0777) == 0700 || chmod(carpeta.c_str(), 0700) == 0;
}

}  // namespace

std::string CommandLine(int argc, char** argv) {
    std::string linea;
    for (int i = 1; i < argc; ++i) linea += (i > 1 ? " " : "") + std::string(argv[i]);
    return linea;
}

WindowlessApplication::WindowlessApplication(int& argc, char** argv) {
    if (HasDisplay()) {
        PrepareRuntimeFolder();
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    InstallPlatformServices();
}

WindowlessApplication::~WindowlessApplication() {
    app_.reset();
    if (!privateRuntime_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(privateRuntime_, ec);
    }
}

void WindowlessApplication::PrepareRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return;
    // The folder a session would name, as scripts/run.sh makes it.
    const std::string usual = "/tmp/runtime-" + std::to_string(geteuid());
    if (CarpetaPrivada(usual)) {
        setenv("XDG_RUNTIME_DIR", usual.c_str(), 1);
        return;
    }
    // That name is taken by something that is not ours: a folder of this
    // run alone, removed at its end.
    std::string propia = "/tmp/zarvo-runtime-XXXXXX";
    if (!mkdtemp(propia.data())) return;
    privateRuntime_ = propia;
    setenv("XDG_RUNTIME_DIR", propia.c_str(), 1);
}

}  // namespace zv::gui

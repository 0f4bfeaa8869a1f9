#include "platform/gui/windowless.h"

#include <unistd.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/gui/gui_services.h"
#include "platform/msgbox.h"
#include "platform/private_folder.h"

namespace zv::gui {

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
    if (const int fd = OpenPrivateFolder(usual); fd >= 0) {
        close(fd);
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

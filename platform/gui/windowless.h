#pragma once
// The start of the programs without windows (zvsetup, zvcheck, zvreport).
#include <memory>
#include <string>

class QApplication;

namespace zv::gui {

// The arguments joined by one blank: the host passes the declaration key as
// one argument, and several are read as the one command line they make.
std::string CommandLine(int argc, char** argv);

// Message boxes need an application object; it is made only when there is a
// display to show them on (without one they go to standard error). Then the
// platform services are installed. Keep it for the whole run.
//
// These programs print nothing but their own messages. Started from a plain
// shell, without XDG_RUNTIME_DIR, Qt would print a warning of its own and
// fall back to a folder of /tmp: the program names that folder itself,
// /tmp/runtime-<uid>, made private to the user (or, when that name is
// another's, a folder of the run's own, removed at its end).
class WindowlessApplication {
public:
    WindowlessApplication(int& argc, char** argv);
    ~WindowlessApplication();
    WindowlessApplication(const WindowlessApplication&) = delete;
    WindowlessApplication& operator=(const WindowlessApplication&) = delete;

private:
    void PrepareRuntimeFolder();

    std::unique_ptr<QApplication> app_;
    std::string privateRuntime_;  // the run's own runtime folder, when one was made
};

}  // namespace zv::gui

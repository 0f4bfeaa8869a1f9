#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/private_folder.h"

namespace zv {

namespace {

std::string LockFileName(const std::string& programName) {
    std::string name;
    for (char c : programName) name += (c == '/' || c == '\0') ? '_' : c;
    return name + ".lock";
}

}  // namespace

std::filesystem::path InstanceLockFolder() {
    const char* chosen = std::getenv("ZARVO_LOCKDIR");
    if (chosen && *chosen) return chosen;
    return std::filesystem::path("/tmp") / ("zarvo-" + std::to_string(geteuid()));
}

SingleInstance::SingleInstance(const std::string& programName)
    : SingleInstance(programName, InstanceLockFolder()) {}

SingleInstance::SingleInstance(const std::string& programName, const std::filesystem::path& folder) {
    // Without a lock file nothing shows another instance: let it run.
    held_ = true;
    const int dir = OpenPrivateFolder(folder);
    if (dir < 0) return;
    // O_CLOEXEC: a program started from this one must not inherit the lock.
    fd_ = openat(dir, LockFileName(programName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    close(dir);
    if (fd_ < 0) return;
    int rc;
    do rc = flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {  // another instance holds it
        close(fd_);
        fd_ = -1;
        held_ = false;
    }
    // Locked, or locking unsupported here: nothing to refuse on.
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
}

}  // namespace zv

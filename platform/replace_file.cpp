/*
 * Replaces a file's contents by writing them to a new, uniquely named file beside it, flushing and
 * closing that file, renaming it over the target and flushing the folder, so the target's name
 * never points at a half-written file. NewFile keeps this state; its calls go in the order Create,
 * Write (any number of times), Finish, PlaceAs, and Discard removes a temporary file that was
 * never placed. Every system call goes through a SystemCalls object, so another implementation can
 * stand in for RealSystemCalls. CopyReplacing reads the whole source into memory first.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace zv::files {

namespace fs = std::filesystem;

int SystemCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int SystemCalls::Sync(int fd) { return ::fsync(fd); }
int SystemCalls::Close(int fd) { return ::close(fd); }
int SystemCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int SystemCalls::Unlink(const char* path) { return ::unlink(path); }

SystemCalls& RealSystemCalls() {
    static SystemCalls real;
    return real;
}

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// A new file beside path, opened for writing; -1 with ec set when none can be made.
int CreateBeside(const fs::path& path, fs::path& temp, SystemCalls& calls, std::error_code& ec) {
    // The counter is shared by every call in the process, so with the pid no two attempts reuse a
    // name: "a.db", pid 42, counter 7 gives "a.db.tmp42-7". O_EXCL refuses an existing name, and
    // EEXIST moves on to the next number, up to 100 tries.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path;
        temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    // errno still holds the failure of the last Open here.
    ec = LastError();
    return -1;
}

// A write that takes nothing has found the disk full: it sets no errno.
bool WriteAllTo(int fd, std::string_view bytes, SystemCalls& calls, std::error_code& ec) {
    while (!bytes.empty()) {
        ssize_t n = calls.Write(fd, bytes.data(), bytes.size());
        // An interrupted write is tried again, and a partial write only drops the bytes taken, so
        // the loop ends when the view is empty.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ec = LastError();
            return false;
        }
        if (n == 0) {
            ec = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file's contents on the disk, and the file closed; false with ec set
// when any of it failed (the file is closed all the same).
bool SyncAndClose(int fd, SystemCalls& calls, std::error_code& ec) {
    bool done = calls.Sync(fd) == 0;
    if (!done) ec = LastError();
    // A failed close sets ec only when the sync succeeded, so the first failure is the one
    // reported.
    if (calls.Close(fd) != 0 && done) {
        ec = LastError();
        done = false;
    }
    return done;
}

// The folder's record of its names on the disk. A file system that keeps
// no such record to flush says so with EINVAL.
bool SyncFolder(const fs::path& path, SystemCalls& calls, std::error_code& ec) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int fd = calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    bool done = calls.Sync(fd) == 0 || errno == EINVAL;
    if (!done) ec = LastError();
    if (calls.Close(fd) != 0 && done) {
        ec = LastError();
        done = false;
    }
    return done;
}


constexpr std::size_t kBlock = 1 << 16;

}  // namespace

bool NewFile::Create(const fs::path& beside, std::error_code& ec) {
    ec.clear();
    Discard();
    fd_ = CreateBeside(beside, temp_, *calls_, ec);
    if (fd_ < 0) temp_.clear();
    return fd_ >= 0;
}

bool NewFile::Write(std::string_view bytes, std::error_code& ec) {
    if (fd_ < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    buffer_.append(bytes);
    // Below 65536 bytes nothing reaches the disk. The buffer is emptied even when the write fails,
    // so those bytes are not written again.
    if (buffer_.size() < kBlock) return true;
    bool written = WriteAllTo(fd_, buffer_, *calls_, ec);
    buffer_.clear();
    return written;
}

bool NewFile::Finish(std::error_code& ec) {
    if (fd_ < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    // The rest of the buffer goes out first. When that fails, the file is closed without a sync.
    bool done = WriteAllTo(fd_, buffer_, *calls_, ec);
    buffer_.clear();
    if (!done) {
        calls_->Close(fd_);
        fd_ = -1;
        return false;
    }
    done = SyncAndClose(fd_, *calls_, ec);
    fd_ = -1;
    return done;
}

bool NewFile::PlaceAs(const fs::path& path, std::error_code& ec) {
    // The new file can be placed only once, after Finish has closed it, and never after a failed
    // Create.
    if (fd_ >= 0 || temp_.empty() || placed_) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    if (calls_->Rename(temp_.c_str(), path.c_str()) != 0) {
        ec = LastError();
        return false;
    }
    // This is set before the folder sync, so Discard never unlinks the renamed file, even when
    // PlaceAs returns false.
    placed_ = true;
    temp_.clear();
    return SyncFolder(path, *calls_, ec);
}

// Only a leftover beside the earlier file, which is whole.
void NewFile::Discard() noexcept {
    if (fd_ >= 0) calls_->Close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (!temp_.empty() && !placed_) calls_->Unlink(temp_.c_str());
    temp_.clear();
}

bool WriteReplacing(const fs::path& path, std::string_view bytes, std::error_code& ec, SystemCalls& calls) {
    NewFile file(calls);
    if (!file.Create(path, ec)) return false;
    if (!file.Write(bytes, ec) || !file.Finish(ec)) return false;  // the destructor removes it
    return file.PlaceAs(path, ec);
}

bool CopyReplacing(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
    int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    // A read of 0 bytes is the end of the file. An interrupted read is tried again.
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ec = LastError();
            close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return WriteReplacing(to, bytes, ec);
}

}  // namespace zv::files

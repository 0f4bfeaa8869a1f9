#pragma once
// Replacing a file whole: the new contents go to a file beside it, which is
// flushed to the disk, renamed over it, and then its folder is flushed, so
// that the new name survives a power cut too. A failure before the rename
// leaves the earlier file as it was (never empty, never half written); a
// failure of the folder's flush comes after the rename: the new contents are
// in place but may not survive a power cut, and that is reported as a
// failure as well. The new file is created afresh: it belongs to whoever
// writes it, with the usual permissions, so a file another user left behind
// is replaced as long as its folder allows.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zv::files {

// The system calls a replacement makes, each returning as its system call
// does (errno set on failure). The real ones by default; a test passes its
// own to see their order or to make one of them fail.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);  // the file's contents and what is needed to read them, to the disk
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

SystemCalls& RealSystemCalls();

bool WriteReplacing(const std::filesystem::path& path, std::string_view bytes, std::error_code& ec,
                    SystemCalls& calls = RealSystemCalls());

// A file written in pieces that takes its name only once it is whole on the
// disk: it is made under a temporary name beside a path of its folder, its
// pieces gathered and written in large blocks, then Finish writes the rest,
// flushes it to the disk and closes it, and PlaceAs renames it and flushes
// the folder. Until it is placed, no failure or kill leaves anything under
// the real name; a file not placed is removed by Discard (and by the
// destructor). Every step answers false with ec set when it failed.
class NewFile {
public:
    explicit NewFile(SystemCalls& calls = RealSystemCalls()) : calls_(&calls) {}
    ~NewFile() { Discard(); }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes the file beside `beside` (a path of the folder, existing or not).
    bool Create(const std::filesystem::path& beside, std::error_code& ec);
    bool Write(std::string_view bytes, std::error_code& ec);
    bool Finish(std::error_code& ec);
    // A false answer after the rename (the folder's flush failed) leaves the
    // file under its name: Placed() tells.
    bool PlaceAs(const std::filesystem::path& path, std::error_code& ec);
    void Discard() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    bool Created() const { return !temp_.empty(); }
    bool Placed() const { return placed_; }

private:
    SystemCalls* calls_;
    int fd_ = -1;
    std::filesystem::path temp_;
    std::string buffer_;
    bool placed_ = false;
};

// The bytes of from, as they are, replacing to; permissions are not copied.
bool CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

}  // namespace zv::files

#pragma once
// Makes a file or a folder refuse writes from this process for the length of a test, and undoes it.
//
// Taking the write bits away is enough for an ordinary user, but not for root, which writes through them.
// The guard checks with a probe write and, when the bits did not stop it, sets the file system's immutable
// flag (which stops root too; it needs CAP_LINUX_IMMUTABLE and a file system that has the flag). Where
// neither works, Ok() is false and the test must fall back on PrefStore::OpenReadOnly().

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace engine {

class Unwritable {
  public:
    explicit Unwritable(std::string path) : path_(std::move(path)) {
        struct stat info {};
        if (::stat(path_.c_str(), &info) != 0) return;
        folder_ = S_ISDIR(info.st_mode);
        mode_ = info.st_mode & 07777;
        chmodded_ = ::chmod(path_.c_str(), mode_ & ~static_cast<mode_t>(0222)) == 0;
        if (!Writable()) {
            how_ = "write bits removed";
            return;
        }
        immutable_ = SetImmutable(true);
        if (immutable_ && !Writable()) {
            how_ = "immutable flag set";
            return;
        }
        Restore();
    }
    ~Unwritable() { Restore(); }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    /// True when the path refuses writes now.
    bool Ok() const { return how_ != nullptr; }
    /// How it was done, for the test's log.
    const char* How() const { return how_ ? how_ : "not possible here"; }

  private:
    // A write the way SQLite would try it: open the file for writing, or create a file in the folder.
    bool Writable() const {
        if (!folder_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return false;
            ::close(fd);
            return true;
        }
        const std::string probe = path_ + "/.write-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    bool SetImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    void Restore() {
        if (immutable_) SetImmutable(false);
        if (chmodded_) ::chmod(path_.c_str(), mode_);
        immutable_ = false;
        chmodded_ = false;
        how_ = nullptr;
    }

    std::string path_;
    bool folder_ = false;
    mode_t mode_ = 0;
    bool chmodded_ = false;
    bool immutable_ = false;
    const char* how_ = nullptr;
};

}  // namespace engine

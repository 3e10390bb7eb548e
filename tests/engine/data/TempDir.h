#pragma once
// A fresh folder under /tmp for one test, removed with its contents.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/gh-prefs-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder; empty when it could not be made.
    const std::string& Path() const { return path_; }
    /// A path inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace engine

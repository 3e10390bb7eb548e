#include "engine/app/AppOptions.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
const AppOptions* g_current = nullptr;

bool Usable(const char* dir) {
    // Relative paths in these variables are to be ignored: they would depend on the working folder.
    return dir != nullptr && dir[0] == '/';
}
}  // namespace

std::string AppOptions::DefaultDataDir(const char* xdgDataHome, const char* home) {
    namespace fs = std::filesystem;
    if (Usable(xdgDataHome)) return (fs::path(xdgDataHome) / "gearhollow").string();
    if (Usable(home)) return (fs::path(home) / ".local/share/gearhollow").string();
    return "gearhollow-data";
}

std::string AppOptions::DefaultDataDir() {
    return DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string AppOptions::DataDir() const {
    return dataDir.empty() ? DefaultDataDir() : dataDir;
}

const AppOptions* AppOptions::Current() {
    return g_current;
}

void AppOptions::SetCurrent(const AppOptions* options) {
    g_current = options;
}

}  // namespace engine

/*
 * Works out per-user paths from the environment and creates folders on request. The path functions
 * only build strings, with a fallback when a variable is missing or not absolute; nothing is made
 * on disk until makeFolders is called.
 */
#include "host/desktop/user_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace host::desktop {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeFolder() {
    if (std::string home = absoluteEnv("HOME"); !home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

}   // namespace

std::string defaultStorePath() {
    std::string data = absoluteEnv("XDG_DATA_HOME");
    if (data.empty()) data = homeFolder() + "/.local/share";
    return data + "/tumbleroot/settings.json";
}

std::string runtimeFolder() {
    std::string runtime = absoluteEnv("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "/tmp/tumbleroot-" + std::to_string(::getuid());
    return runtime + "/tumbleroot";
}

// The case of slash 0 keeps the root: "/a" gives "/", where substr would give an empty string.
std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Tries each prefix in turn: "/a/b" makes "/a", then "/a/b". An empty path succeeds, which suits
// parentFolder's answer for a bare name.
bool makeFolders(const std::string& path) {
    if (path.empty()) return true;
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports for a plain file, so this confirms that the path ends in a
    // folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}   // namespace host::desktop

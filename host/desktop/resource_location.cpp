#include "host/desktop/resource_location.h"

#include <filesystem>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

std::string installedResourceDir(const std::string& executable) {
    if (executable.empty()) return {};
    std::error_code ec;
    const fs::path binary = fs::canonical(executable, ec);
    if (ec) return {};
    const fs::path share = binary.parent_path().parent_path() / "share" / "tumbleroot";
    // One file the game cannot start without tells an installation from a stray folder.
    if (!fs::is_regular_file(share / "Splash.png", ec)) return {};
    return share.string();
}

std::string defaultResourceDir() {
    std::string installed = installedResourceDir("/proc/self/exe");
    return installed.empty() ? std::string(TUMBLEROOT_DEFAULT_RESOURCES) : installed;
}

}   // namespace host

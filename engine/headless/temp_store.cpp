/*
 * Creates a uniquely named file and removes it in the destructor or, if a signal ends the process
 * first, in a handler. The handler can reach no object, so guard() copies the path into globals
 * before installing it. Those hold one path: a second object alive meanwhile gets a file without
 * signal cover.
 */
#include "engine/headless/temp_store.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace eng::headless {
namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler removes; plain arrays, since a handler may not allocate.
char gFile[4096];
// The longest accepted path is 4095 characters; ".tmp" and its terminator bring that to 4100 bytes
// of 4104.
char gTempFile[4096 + 8];
bool gGuarding = false;
struct sigaction gPrevious[3];

// Restoring the default action before raising again lets the process die by the same signal, so
// its parent sees the true cause.
void removeAndReRaise(int sig) {
    ::unlink(gFile);
    ::unlink(gTempFile);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool guard(const std::string& path) {
    if (gGuarding || path.size() >= sizeof gFile) return false;   // one run at a time is guarded
    std::memcpy(gFile, path.c_str(), path.size() + 1);
    std::memcpy(gTempFile, path.c_str(), path.size());
    std::memcpy(gTempFile + path.size(), ".tmp", 5);
    struct sigaction action {};
    action.sa_handler = removeAndReRaise;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &gPrevious[i]);
        // An ignored signal, such as SIGHUP under nohup, stays ignored.
        if (gPrevious[i].sa_handler == SIG_DFL) ::sigaction(kSignals[i], &action, nullptr);
    }
    gGuarding = true;
    return true;
}

void unguard() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction now {};
        ::sigaction(kSignals[i], nullptr, &now);
        // A handler installed since guard() is left in place.
        if (now.sa_handler == removeAndReRaise) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    }
    gGuarding = false;
}
}  // namespace

TempStoreFile::TempStoreFile() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    std::string pattern = (dir / "tumbleroot-store-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    ::close(fd);
    path_ = pattern;
    guarded_ = guard(path_);
}

TempStoreFile::~TempStoreFile() {
    if (path_.empty()) return;
    if (guarded_) unguard();
    std::error_code ec;
    // These overloads report errors without throwing, and a missing file is not an error.
    std::filesystem::remove(path_, ec);
    std::filesystem::remove(path_ + ".tmp", ec);
}

}  // namespace eng::headless

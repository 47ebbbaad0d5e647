/*
 * Hands a web address to a separate opener program and keeps its pid until that process has been
 * collected. Each openUrl call reaps first, then passes the kiosk switch and the address check
 * before spawning, so even a refused call clears finished children.
 */
#include "engine/sdl/desktop_platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/log.h"

extern char** environ;

namespace eng::sdl {

DesktopPlatform::DesktopPlatform(std::string opener) : opener_(std::move(opener)) {}

// Never waits: an opener still running when the game ends is handed to init with the process.
DesktopPlatform::~DesktopPlatform() { reap(); }

bool DesktopPlatform::isWebAddress(const std::string& address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
    return web && clean && address.size() > std::strlen("https://");
}

void DesktopPlatform::openUrl(const std::string& address) {
    reap();
    if (!opening_) {
        logLine("engine", "kiosk mode: not opening \"" + address + "\"");
        return;
    }
    if (!isWebAddress(address)) {
        logLine("engine", "not opening \"" + address + "\": only http and https addresses are opened");
        return;
    }
    // argv takes mutable char pointers, hence local copies.
    std::string program = opener_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets that and not errno.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        logLine("engine", "cannot start " + opener_ + " for " + address + ": " + std::strerror(error));
        return;
    }
    children_.push_back(pid);
}

void DesktopPlatform::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG a running child gives 0 and stays listed; ECHILD means there is nothing
        // left to wait for, so the pid is dropped too.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

}   // namespace eng::sdl

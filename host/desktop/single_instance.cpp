/*
 * Lets one process per folder hold a flock on a lock file and take requests to raise its window
 * over a UNIX socket beside it. start tries the lock: the winner replaces any old socket and
 * listens, the loser connects through askRunningCopyToRaise. The owner must keep the returned
 * object alive, since its destructor gives up socket and lock, and must keep calling
 * raiseRequested, the one place where connections are accepted and read. Failing to get the lock
 * yields no guard; failing at the socket still yields one that holds the lock but hears no
 * requests.
 */
#include "host/desktop/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "host/desktop/user_paths.h"

namespace host::desktop {
namespace {

constexpr const char kRaise[] = "raise\n";
// Seconds an accepted connection may stay silent before raiseRequested closes it, so a client that
// sends nothing cannot hold a descriptor for good.
constexpr double kPendingPatience = 2.0;

// Monotonic, so setting the system's date neither stretches nor cuts short the waits measured with
// it.
double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Uses lstat, so a symbolic link is refused even when it leads to a suitable folder. Others may
// read but not write: mode 0755 passes, 0775 does not.
bool privateFolderOfOurs(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The path needs room for its closing NUL, hence >=: with Linux's 108 bytes, 107 characters fit
// and 108 do not.
bool socketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}   // namespace

bool askRunningCopyToRaise(const std::string& folder, double patienceSeconds) {
    sockaddr_un address{};
    if (!socketAddress(folder + "/" + SingleInstance::kSocketName, address)) return false;
    const double giveUp = monotonicSeconds() + patienceSeconds;
    // The clock is looked at after the attempt, so even zero patience gives one try. Each try uses
    // a new socket, and the pause covers the gap in which the other copy holds the lock but does
    // not listen yet.
    do {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a
            // SIGPIPE, which would end the process by default. The NUL is left out, so six bytes
            // are sent.
            const bool sent = ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(sizeof kRaise - 1);
            ::close(fd);
            return sent;
        }
        ::close(fd);
        const timespec wait{0, 50 * 1000 * 1000};
        ::nanosleep(&wait, nullptr);
    } while (monotonicSeconds() < giveUp);
    return false;
}

std::unique_ptr<SingleInstance> SingleInstance::start(const std::string& folder, Role& role) {
    role = Role::Unguarded;
    if (!makeFolders(folder) || !privateFolderOfOurs(folder)) {
        eng::logLine("desktop", "no single-instance guard: " + folder + " is not a private folder of this user");
        return nullptr;
    }
    std::unique_ptr<SingleInstance> guard(new SingleInstance());
    const std::string lockPath = folder + "/" + kLockName;
    guard->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (guard->lockFd_ < 0) {
        eng::logLine("desktop", "no single-instance guard: cannot open " + lockPath + ": " + std::strerror(errno));
        return nullptr;
    }
    // LOCK_NB returns EWOULDBLOCK at once when the lock is held. That error alone means another
    // copy; others leave the role Unguarded, and the guard's destructor closes the descriptor.
    if (::flock(guard->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            eng::logLine("desktop", "no single-instance guard: cannot lock " + lockPath + ": " + std::strerror(errno));
            return nullptr;
        }
        // The lock alone decides the role: it stays Forwarded even when the other copy does not
        // answer.
        role = Role::Forwarded;
        if (!askRunningCopyToRaise(folder, 2.0)) {
            eng::logLine("desktop", "another copy holds " + lockPath + " but did not answer");
        }
        return nullptr;
    }
    // The lock is ours: a socket left by a copy that crashed is stale.
    guard->socketPath_ = folder + "/" + kSocketName;
    sockaddr_un address{};
    if (!socketAddress(guard->socketPath_, address)) {
        eng::logLine("desktop", "no single-instance socket: the path " + guard->socketPath_ + " is too long");
        role = Role::First;
        guard->socketPath_.clear();
        return guard;
    }
    ::unlink(guard->socketPath_.c_str());
    guard->listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (guard->listenFd_ < 0 ||
        ::bind(guard->listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(guard->listenFd_, 4) != 0) {
        eng::logLine("desktop", "no single-instance socket at " + guard->socketPath_ + ": " + std::strerror(errno));
        if (guard->listenFd_ >= 0) ::close(guard->listenFd_);
        // Clearing both fields keeps raiseRequested and the destructor away from a socket that
        // never came into service, while the lock stays held.
        guard->listenFd_ = -1;
        guard->socketPath_.clear();
    }
    role = Role::First;
    return guard;
}

// The socket's name is removed while the lock is still held. Were the lock released first, a new
// copy could bind its own socket there and have it unlinked here.
SingleInstance::~SingleInstance() {
    for (const Pending& p : pending_) ::close(p.fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);   // releases the lock
}

// Empties the accept queue into pending_, then gives each connection one read, since a client's
// text may arrive a little after its connection. Several requests found in one call merge into a
// single true.
bool SingleInstance::raiseRequested() {
    if (listenFd_ < 0) return false;
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        pending_.push_back({fd, monotonicSeconds()});
    }
    if (pending_.empty()) return false;
    bool raise = false;
    const double now = monotonicSeconds();
    std::erase_if(pending_, [&](const Pending& p) {
        char buffer[16];
        const ssize_t got = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // Only a read that would block, within the patience, keeps a connection. Data, end of
        // stream or another error closes it, and so does silence: accepted at 10.0 s, it is kept
        // at 11.9 and dropped at 12.0.
        const bool waiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && now - p.since < kPendingPatience;
        if (waiting) return false;
        if (got > 0 && std::string_view(buffer, static_cast<std::size_t>(got)).starts_with("raise")) raise = true;
        ::close(p.fd);
        return true;
    });
    return raise;
}

}   // namespace host::desktop

// One running copy of the desktop game per user session. The first copy holds a lock file and
// listens on a UNIX socket beside it; a second start finds the lock taken, sends "raise" on the
// socket and exits, and the first copy brings its window forward.
//
// Both live in the runtime folder (user_paths.h), which must belong to the user and be private;
// when it is not, or the lock cannot be made, the game runs without the single-instance guard
// rather than not at all. Lock and socket are close-on-exec, so a browser started from the game
// does not inherit them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host::desktop {

class SingleInstance {
public:
    enum class Role {
        First,       // this copy runs the game and answers later starts
        Forwarded,   // another copy runs; it was asked to come forward
        Unguarded,   // no guard could be set up; run anyway
    };

    // Takes the guard in `folder` (created when missing).
    static std::unique_ptr<SingleInstance> start(const std::string& folder, Role& role);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Whether another start asked for the window since the last call (never blocks).
    bool raiseRequested();

    static constexpr const char* kLockName = "instance.lock";
    static constexpr const char* kSocketName = "instance.sock";

private:
    SingleInstance() = default;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::string socketPath_;
    struct Pending {
        int fd;
        double since;
    };
    std::vector<Pending> pending_;
};

// Sends "raise" to the copy that listens in `folder`, retrying for up to `patienceSeconds` while
// that copy is still starting. False when nobody answered.
bool askRunningCopyToRaise(const std::string& folder, double patienceSeconds);

}   // namespace host::desktop

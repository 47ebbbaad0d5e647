// One running copy per session, and opening web addresses without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop_test_support.h"
#include "engine/sdl/desktop_platform.h"
#include "engine/sdl/sdl_session.h"
#include "engine/store.h"
#include "host/desktop/desktop_options.h"
#include "host/desktop/desktop_run.h"
#include "host/desktop/single_instance.h"

namespace {

using host::desktop::SingleInstance;

// Polls every 5 ms and returns as soon as a request is seen, since one may arrive a little after
// it was sent. The steady clock keeps the limit unaffected by changes to the system time. A true
// result uses the request up.
bool raisedWithin(SingleInstance& guard, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (guard.raiseRequested()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(SingleInstance, ASecondStartRaisesTheFirstAndStepsAside) {
    desktop_test::TempFolder temp;
    // Nothing here creates either level of this folder, so start() has to make both.
    const std::string folder = temp.file("runtime/tumbleroot");
    SingleInstance::Role role{};
    auto first = SingleInstance::start(folder, role);
    ASSERT_TRUE(first);
    EXPECT_EQ(role, SingleInstance::Role::First);
    EXPECT_FALSE(first->raiseRequested());

    // A null guard tells the caller not to run, and the role tells why. Here the second start has
    // itself passed the raise request on to the first.
    auto second = SingleInstance::start(folder, role);
    EXPECT_FALSE(second);
    EXPECT_EQ(role, SingleInstance::Role::Forwarded);
    EXPECT_TRUE(raisedWithin(*first, 2.0));
    EXPECT_FALSE(first->raiseRequested());   // one request, one raise

    // When the first copy ends, the next start runs the game (the old socket is replaced).
    first.reset();
    auto third = SingleInstance::start(folder, role);
    ASSERT_TRUE(third);
    EXPECT_EQ(role, SingleInstance::Role::First);
    // Asks directly, without a start() in between, to show that the replaced socket answers and
    // leads to the third guard.
    EXPECT_TRUE(host::desktop::askRunningCopyToRaise(folder, 1.0));
    EXPECT_TRUE(raisedWithin(*third, 2.0));
}

// Copies started with different runtime folders do not see each other's guard; the store's lock
// still keeps the second off the first's store, before it opens a window.
TEST(SingleInstance, ASecondCopyOnTheSameStoreStepsAsideWhateverItsRuntimeFolder) {
    desktop_test::PrivateWorld world;
    const std::string store = world.temp.file("settings.json");
    // Holds the store for the whole test; it has to outlive the runDesktopGame call below, or the
    // second copy would find the store free.
    eng::SettingsStore running(store);   // the first copy's store
    // A different runtime folder keeps the guard from noticing the first copy, which leaves the
    // store's lock as the only thing that can stop the second.
    desktop_test::ScopedEnv otherRuntime{"XDG_RUNTIME_DIR", world.temp.file("elsewhere")};
    desktop_test::ScopedEnv noDisplay{"SDL_VIDEODRIVER", "offscreen"};
    host::desktop::DesktopOptions options;
    options.storePath = store;
    host::desktop::RunExtras extras;
    bool ran = false;
    extras.hook = [&](eng::sdl::Session& s) {   // should it run after all, it ends at once
        ran = true;
        s.quit();
    };
    testing::internal::CaptureStderr();
    // Stepping aside counts as success, so the status is 0. These checks are EXPECT, not ASSERT:
    // an early return would leave stderr captured.
    EXPECT_EQ(host::desktop::runDesktopGame(options, extras), 0);
    EXPECT_FALSE(ran);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("another copy of the game is using " + store + "; not starting a second one"),
              std::string::npos)
        << said;
}

TEST(SingleInstance, AStaleSocketFromACrashedCopyDoesNotBlockTheNext) {
    desktop_test::TempFolder temp;
    // Mode 0700 matters, because start() refuses a folder that others can write to.
    ASSERT_EQ(::mkdir(temp.file("rt").c_str(), 0700), 0);
    // An ordinary file under the socket's name is enough to stand in the way: bind() fails on any
    // path that already exists, so start() must clear it first.
    std::ofstream(temp.file(std::string("rt/") + SingleInstance::kSocketName)) << "stale";
    SingleInstance::Role role{};
    auto guard = SingleInstance::start(temp.file("rt"), role);
    ASSERT_TRUE(guard);
    EXPECT_EQ(role, SingleInstance::Role::First);
    EXPECT_TRUE(host::desktop::askRunningCopyToRaise(temp.file("rt"), 1.0));
    EXPECT_TRUE(raisedWithin(*guard, 2.0));
}

TEST(SingleInstance, ASocketPathTooLongStillGuardsByTheLock) {
    desktop_test::TempFolder temp;
    // At over 160 characters the path exceeds the 108 bytes Linux gives a socket address, yet each
    // folder name stays below the usual limit of 255, so the folders can still be made.
    const std::string deep = temp.file(std::string(120, 'd') + "/" + std::string(40, 'e'));
    SingleInstance::Role role{};
    auto first = SingleInstance::start(deep, role);
    ASSERT_TRUE(first);
    EXPECT_EQ(role, SingleInstance::Role::First);
    EXPECT_FALSE(first->raiseRequested());
    // Both starts happen in one process, so the lock must also conflict there; POSIX record locks
    // taken through fcntl would not. The role is Forwarded even though no socket could carry a
    // request.
    EXPECT_FALSE(SingleInstance::start(deep, role));
    EXPECT_EQ(role, SingleInstance::Role::Forwarded);
}

TEST(SingleInstance, AFolderOthersCanWriteIsNotTrusted) {
    desktop_test::TempFolder temp;
    const std::string open = temp.file("shared");
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is reduced by the umask, so the open permissions are set in a separate step.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    SingleInstance::Role role{};
    // Null here as for a forwarded start; only the role tells the two apart.
    EXPECT_FALSE(SingleInstance::start(open, role));
    EXPECT_EQ(role, SingleInstance::Role::Unguarded);
}

TEST(OpenUrl, OnlyWebAddressesAreHandedOn) {
    using eng::sdl::DesktopPlatform;
    for (const char* ok : {"https://tumbleroot.example/privacy", "http://a.b/c?d=e&f=g"}) {
        EXPECT_TRUE(DesktopPlatform::isWebAddress(ok)) << ok;
    }
    for (const char* bad : {"", "https://", "file:///etc/passwd", "--help", "-a https://x.y", "javascript:alert(1)",
                            "https://x.y/\nrm", "ftp://x.y", "/usr/bin/xterm"}) {
        EXPECT_FALSE(DesktopPlatform::isWebAddress(bad)) << bad;
    }
}

TEST(OpenUrl, TheOpenerGetsTheAddressAsOneArgumentWithNoShell) {
    desktop_test::TempFolder temp;
    const std::string opener = temp.file("opener");
    const std::string seen = temp.file("seen");
    {
        std::ofstream script(opener);
        // The script records its argument count and first argument in a .part file, then renames
        // it. A rename within one folder is atomic, so the loop below never reads half a result.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << seen << ".part && mv " << seen << ".part " << seen
               << "\n";
    }
    ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);

    eng::sdl::DesktopPlatform platform(opener);
    // A shell would split this at the space and act on the semicolon, the $( ), the ampersand and
    // the quotes; passed as a plain argument it arrives unchanged.
    const std::string address = "https://tumbleroot.example/a b?x=1;touch $(echo pwned)&y='2'";
    platform.openUrl(address);
    platform.openUrl("file:///etc/passwd");   // refused: never started
    // The opener may already have finished, so 0 is as good as 1; a 2 would mean the file address
    // was started as well.
    EXPECT_LE(platform.runningOpeners(), 1u);

    std::string text;
    // Waits up to 400 × 5 ms = 2 s. Until the file exists the stream yields no text, and the loop
    // goes on.
    for (int i = 0; i < 400 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(seen);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // The leading 1 is the argument count, which shows the address was not split.
    EXPECT_EQ(text, "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp.file("pwned")));

    for (int i = 0; i < 400 && platform.runningOpeners() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Finished openers leave the count once reap() collects them, so it is called on each
        // turn.
        platform.reap();
    }
    EXPECT_EQ(platform.runningOpeners(), 0u);   // reaped, no zombie left
}

TEST(OpenUrl, AMissingOpenerIsALogLineNotACrash) {
    eng::sdl::DesktopPlatform platform("/nonexistent/opener-program");
    platform.openUrl("https://tumbleroot.example/");
    // The count is checked straight after openUrl, with no wait or reap, so a failed start must
    // leave nothing behind by the time the call returns.
    EXPECT_EQ(platform.runningOpeners(), 0u);
}

}   // namespace

// The game as a parent installs it: `cmake --install` into a fresh prefix gives a binary that runs
// from any folder on the resources beside it, and the Debian package holds every file an
// installation needs and passes the desktop's, AppStream's and Debian's validators.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "desktop_test_support.h"
#include "host/desktop/resource_location.h"
#include "title_picture.h"

namespace {

using desktop_test::Picture;
using desktop_test::TempFolder;
namespace fs = std::filesystem;

// Runs a shell command line; its exit status and what it printed (standard output and error).
struct Ran {
    // -1 means the command never started or did not exit by itself (a signal ended it, say). A
    // real exit status lies between 0 and 255, so it cannot be mistaken for one.
    int status = -1;
    std::string output;
};
// The shell applies the appended redirection to the last command of the line only: in "cd folder
// && game" it is the game's error output that joins the captured text. A pipe that cannot be
// opened leaves status at -1, so a check for 0 fails.
Ran run(const std::string& command) {
    Ran ran;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return ran;
    // A line longer than 4095 characters arrives in several pieces, which appending puts together
    // again. Reading goes on to the end of the output before pclose, so a talkative command cannot
    // block on a full pipe.
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) ran.output += buffer.data();
    // pclose waits for the shell and gives an encoded wait status, not the exit code: on Linux an
    // exit with 1 comes back as 256, which WEXITSTATUS turns into 1.
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Single quotes keep spaces and dollar signs in a path literal for the shell. The text must not
// contain a single quote itself, as that would end the quoting.
std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

// `command -v` looks the name up without running the tool, so nothing is started just to learn
// whether it is there.
bool haveTool(const std::string& name) { return run("command -v " + name).status == 0; }

// The files every installation has, relative to the prefix.
const char* const kInstalledFiles[] = {
    "bin/tumbleroot",
    "share/tumbleroot/Splash.png",
    "share/tumbleroot/mainscreen_Play.png",
    "share/tumbleroot/fonts.conf",
    "share/applications/tumbleroot.desktop",
    "share/metainfo/org.tumbleroot.Tumbleroot.metainfo.xml",
    "share/icons/hicolor/16x16/apps/tumbleroot.png",
    "share/icons/hicolor/48x48/apps/tumbleroot.png",
    "share/icons/hicolor/256x256/apps/tumbleroot.png",
    "share/icons/hicolor/512x512/apps/tumbleroot.png",
    "share/man/man6/tumbleroot.6.gz",
    "share/doc/tumbleroot/copyright",
    "share/doc/tumbleroot/README.md",
};

// Both steps install from the same build tree (which writes its install manifest there), so they
// run one after the other in one test.
void expectInstalledBinaryRunsFromAnyFolder() {
    // Two separate folders: the game is installed in one and started from the other, so a resource
    // path relative to the working directory could not work by luck.
    TempFolder prefix, elsewhere;
    const Ran installed =
        run("cmake --install " + shellQuoted(TEST_BINARY_DIR) + " --prefix " + shellQuoted(prefix.path()));
    // ASSERT_ leaves only this helper, not the test that calls it, so the package is still checked
    // after a failure here.
    ASSERT_EQ(installed.status, 0) << installed.output;
    for (const char* file : kInstalledFiles) EXPECT_TRUE(fs::exists(prefix.file(file))) << file;

    const std::string binary = prefix.file("bin/tumbleroot");
    // The expected path is made canonical because the temporary folder may itself be reached
    // through a symbolic link, and the text would then differ for the same folder.
    EXPECT_EQ(host::installedResourceDir(binary), fs::canonical(prefix.file("share/tumbleroot")).string());
    EXPECT_EQ(host::installedResourceDir(elsewhere.file("tumbleroot")), "") << "no installation there";

    const std::string shot = elsewhere.file("title.png");
    // The relative name title.png lands in `elsewhere` because of the cd before it. XDG_DATA_HOME
    // is set for this one command and points user data at the temporary folder.
    const Ran played =
        run("cd " + shellQuoted(elsewhere.path()) + " && XDG_DATA_HOME=" + shellQuoted(elsewhere.path()) + " " +
            shellQuoted(binary) + " --verbose --seed 7 --screenshot title.png --at 4");
    ASSERT_EQ(played.status, 0) << played.output;
    // The verbose line names the folder actually used, which tells the installed resources apart
    // from a copy in the source or build tree.
    EXPECT_NE(played.output.find("desktop: resources " + fs::canonical(prefix.file("share/tumbleroot")).string()),
              std::string::npos)
        << played.output;
    Picture picture(shot);
    // Loading and size are asserted first because the comparison with the title screen needs a
    // picture of the expected dimensions.
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 746);
    ASSERT_EQ(picture.height(), 1024);
    desktop_test::expectTitleScreen(picture, prefix.file("share/tumbleroot"));
}

void expectPackageHoldsTheInstallationAndPassesTheValidators() {
    // A missing tool fails the test rather than skipping it, so a validator cannot drop out
    // unnoticed.
    for (const char* tool : {"cpack", "dpkg-deb", "desktop-file-validate", "appstreamcli", "lintian"})
        ASSERT_TRUE(haveTool(tool)) << tool << " is missing: scripts/deps.sh installs it";
    TempFolder out;
    const Ran packed = run("cpack --config " + shellQuoted(std::string(TEST_BINARY_DIR) + "/CPackConfig.cmake") +
                           " -B " + shellQuoted(out.path()));
    ASSERT_EQ(packed.status, 0) << packed.output;
    // Stays empty when cpack reports success but leaves no package in the folder, which the
    // assertion after the loop catches.
    std::string deb;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << packed.output;

    // The listing shows paths as stored in the archive, so bin/tumbleroot is looked for as
    // ./usr/bin/tumbleroot.
    const Ran listing = run("dpkg-deb -c " + shellQuoted(deb));
    ASSERT_EQ(listing.status, 0) << listing.output;
    for (const char* file : kInstalledFiles)
        EXPECT_NE(listing.output.find("./usr/" + std::string(file)), std::string::npos) << file;
    const Ran depends = run("dpkg-deb -f " + shellQuoted(deb) + " Depends");
    EXPECT_NE(depends.output.find("libsdl2-2.0-0"), std::string::npos) << "dependencies come from the linked libraries";
    EXPECT_NE(depends.output.find("libmpg123-0"), std::string::npos) << "the sound decoder: " << depends.output;

    // Unpacking with -x neither installs the package nor runs its scripts, so it needs no root
    // rights and leaves the machine's package database alone.
    const Ran unpacked = run("dpkg-deb -x " + shellQuoted(deb) + " " + shellQuoted(out.file("root")));
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    const Ran desktop =
        run("desktop-file-validate " + shellQuoted(out.file("root/usr/share/applications/tumbleroot.desktop")));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The text is searched as well as the status being checked; warnings and hints without the
    // word "error" pass.
    EXPECT_EQ(desktop.output.find("error"), std::string::npos) << desktop.output;
    // --no-net keeps the validator from fetching the addresses in the metadata, so the result does
    // not depend on a connection.
    const Ran appstream = run("appstreamcli validate --no-net " +
                              shellQuoted(out.file("root/usr/share/metainfo/org.tumbleroot.Tumbleroot.metainfo.xml")));
    EXPECT_EQ(appstream.status, 0) << appstream.output;
    const Ran lint = run("lintian --allow-root " + shellQuoted(deb));
    std::istringstream lines(lint.output);
    // rfind with position 0 can match only at the start of the line, so this asks whether the line
    // begins with "E: ". Lintian's warnings, which begin with "W: ", pass.
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
}

TEST(Install, TheInstalledBinaryRunsFromAnyFolderAndThePackagePassesTheValidators) {
    {
        // The inner block ends this trace before the next begins, so a failure in the package half
        // is not labelled with both.
        SCOPED_TRACE("cmake --install");
        expectInstalledBinaryRunsFromAnyFolder();
    }
    SCOPED_TRACE("the Debian package");
    expectPackageHoldsTheInstallationAndPassesTheValidators();
}

}   // namespace

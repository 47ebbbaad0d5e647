/*
 * Turns the command-line words into a DesktopOptions in one pass from left to right, then checks
 * the rules that tie options to each other. Small parsers turn number texts into values and refuse
 * anything left over or out of range. A failure ends the parse at once with a message in the error
 * text, and the options set before it stay set, so the caller should use them only when the
 * outcome is Run.
 */
#include "host/desktop/desktop_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace host::desktop {
namespace {

// This limit and the next are repeated as plain numbers in the error messages further down, so a
// change here has to be made there too.
constexpr int kLargestWindow = 16384;
constexpr double kLongestScreenshotRun = 3600;

// The whole text must be a decimal number: "12px" stops at the p and fails the end test, and a
// leading space or plus sign is refused. A minus sign is accepted, so callers check the range
// themselves.
bool parseInt(const std::string& text, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x, so "800x600" gives 800 and 600, while "800x600x2" fails because "600x2"
// is not a number. The outputs are written only after both sides pass, so a refused size leaves
// the earlier ones in place.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    // Checked while the values are still long long, so the casts below can't cut off a large
    // number.
    if (w < 1 || h < 1 || w > kLargestWindow || h > kLargestWindow) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Fractions and exponents are accepted, so "1e3" is 1000 seconds. The output may be written even
// when the text is refused, which is why the caller passes a local variable.
bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", hence the test for a finite value. Comparing the end
    // pointer refuses trailing characters, as in "5s".
    return end == text.c_str() + text.size() && std::isfinite(seconds) && seconds > 0 &&
           seconds <= kLongestScreenshotRun;
}

}   // namespace

// The text is a string literal, so the caller must not free it. The default of 5 it gives for --at
// is not filled in by the parser, which leaves that option unset.
const char* desktopUsage() {
    return "usage: tumbleroot [options]\n"
           "       tumbleroot --headless [--seed N] [--store FILE] [--resources DIR] [--script FILE]\n"
           "\n"
           "  --fullscreen                 start fullscreen (F11 switches)\n"
           "  --kiosk                      for a small child at the keyboard: fullscreen, the desktop's\n"
           "                               shortcuts, Ctrl+Q, F11 and closing do nothing, no link opens;\n"
           "                               a parent leaves by holding Ctrl+Alt+Q for two seconds\n"
           "  --parent-gate                the settings screen opens only after a grown-up's question (always\n"
           "                               in kiosk mode; links and clearing scores always ask it)\n"
           "  --windowed WxH               window size in pixels (default: fit the display)\n"
           "  --store FILE                 settings file (default: $XDG_DATA_HOME/tumbleroot/settings.json)\n"
           "  --resources DIR              game resources (default: PREFIX/share/tumbleroot beside an installed\n"
           "                               binary, else the build's resources)\n"
           "  --seed N                     seed of the random source (default: from the clock)\n"
           "  --renderer auto|software|accelerated|gl\n"
           "                               how to draw (default auto: the GPU unless it draws on the CPU)\n"
           "  --screenshot FILE --at S     run S seconds offscreen (no display needed), save the frame as PNG\n"
           "  --script FILE                with --screenshot: play a driver script (advance, tap, back, ...) first\n"
           "  --record-draw-list FILE      write one frame's draw commands as text (at --at S, default 5)\n"
           "  --print-first-frame          print `first-frame EPOCH_SECONDS` when the first frame is shown\n"
           "  --verbose                    write the log to standard error\n"
           "  --help, --version\n"
           "\n"
           "Keys: Escape or Backspace is the back key; F11 fullscreen; Ctrl+Q quits (in kiosk mode: hold\n"
           "Ctrl+Alt+Q for two seconds).\n";
}

// Help and version win as soon as they are reached: "--help --bogus" gives Help, but "--bogus
// --help" gives Error. When an option is repeated, the last value stands.
ParseOutcome parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
    // Takes the index by reference and moves it onto the value, so the loop's own step then goes
    // on to the next option. The following word is taken whatever it looks like, even if it starts
    // with dashes.
    auto value = [&](std::size_t& i, std::string& out) {
        // An empty value counts as missing. An empty path in the options can therefore stand for
        // "not given", which the checks after the loop rely on.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = args[i] + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string text;
        if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
        if (arg == "--version") return ParseOutcome::Version;
        if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--kiosk") {
            // Sets its own flag only. Fullscreen and the parent gate, which kiosk mode implies,
            // are not switched on here, so code that reads those two has to look at this flag as
            // well.
            options.kiosk = true;
        } else if (arg == "--parent-gate") {
            options.parentGate = true;
        } else if (arg == "--print-first-frame") {
            options.printFirstFrame = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--windowed") {
            if (!value(i, text)) return ParseOutcome::Error;
            if (!parseSize(text, options.width, options.height)) {
                error = "--windowed wants WIDTHxHEIGHT in pixels (1 to 16384), not \"" + text + "\"";
                return ParseOutcome::Error;
            }
        } else if (arg == "--store") {
            if (!value(i, options.storePath)) return ParseOutcome::Error;
        } else if (arg == "--resources") {
            if (!value(i, options.resourceDir)) return ParseOutcome::Error;
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(i, text)) return ParseOutcome::Error;
            // The upper bound is the largest 32-bit unsigned value. Without it the cast would
            // wrap, and 4294967296 would become seed 0.
            if (!parseInt(text, seed) || seed < 0 || seed > 0xffffffffLL) {
                error = "--seed wants a whole number from 0 to 4294967295, not \"" + text + "\"";
                return ParseOutcome::Error;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--renderer") {
            if (!value(i, text)) return ParseOutcome::Error;
            if (text == "software") {
                options.renderer = eng::sdl::RendererChoice::Software;
            } else if (text == "accelerated") {
                options.renderer = eng::sdl::RendererChoice::Accelerated;
            } else if (text == "auto") {
                options.renderer = eng::sdl::RendererChoice::Automatic;
            } else if (text == "gl") {
                options.renderer = eng::sdl::RendererChoice::Gles;
            } else {
                error = "--renderer wants auto, software, accelerated or gl, not \"" + text + "\"";
                return ParseOutcome::Error;
            }
        } else if (arg == "--screenshot") {
            if (!value(i, options.screenshotPath)) return ParseOutcome::Error;
        } else if (arg == "--script") {
            if (!value(i, options.scriptPath)) return ParseOutcome::Error;
        } else if (arg == "--record-draw-list") {
            if (!value(i, options.recordDrawListPath)) return ParseOutcome::Error;
        } else if (arg == "--at") {
            double seconds = 0;
            if (!value(i, text)) return ParseOutcome::Error;
            if (!parseSeconds(text, seconds)) {
                error = "--at wants a number of seconds above 0 (at most 3600), not \"" + text + "\"";
                return ParseOutcome::Error;
            }
            options.at = seconds;
        } else {
            error = "unknown option \"" + arg + "\"";
            return ParseOutcome::Error;
        }
    }
    // These checks wait until every word is read, so the options may come in either order: "--at 3
    // --screenshot a.png" is as good as the reverse.
    if (!options.screenshotPath.empty() && !options.at) {
        error = "--screenshot needs --at SECONDS";
        return ParseOutcome::Error;
    }
    // Testing for the screenshot path is enough, since a screenshot without a time was already
    // refused above.
    if (!options.scriptPath.empty() && options.screenshotPath.empty()) {
        error = "--script goes with --screenshot FILE --at SECONDS";
        return ParseOutcome::Error;
    }
    // The reverse is allowed: --record-draw-list without --at passes, and the time stays unset.
    if (options.at && options.screenshotPath.empty() && options.recordDrawListPath.empty()) {
        error = "--at goes with --screenshot or --record-draw-list";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

}   // namespace host::desktop

/*
 * Turns script text into engine actions stamped with frame numbers, then plays them as a session's
 * frame count reaches each stamp. parse goes line by line: readLine turns the words into a
 * Reading, and parse adds up the advances and stores the steps. The running frame number never
 * goes down, so steps_ stays sorted and playUpTo can walk it with the single cursor next_. Parsing
 * touches no engine; a step acts only when it is run, on the engine passed in then.
 */
#include "host/desktop/screenshot_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/headless/driver.h"
#include "engine/sdl/sdl_session.h"
#include "shell/entry.h"

namespace host::desktop {
namespace {

constexpr double kFramesPerSecond = 60;
// Keeps one advance well inside what llround can return: 1e7 seconds come to 6e8 frames.
constexpr double kLongestAdvance = 1e7;

// The reading of one line: either a step to play, a move of the clock, the end, or a problem.
struct Reading {
    std::function<void(eng::Engine&)> step;
    double advance = 0;
    bool quit = false;
    std::string problem;
};

// Builds the step of a command that takes a position. The optional second phase is queued straight
// after the first at the same point, so a tap is Began and Ended in one frame, while down, move
// and up queue one phase each.
Reading point(const std::vector<std::string>& t, eng::TouchPhase first, std::optional<eng::TouchPhase> then) {
    Reading r;
    if (t.size() != 3) {
        r.problem = t[0] + " wants X Y";
        return r;
    }
    double x = 0, y = 0;
    // The range is checked while the numbers are still doubles, because converting a double beyond
    // float's range is undefined.
    if (!eng::headless::parseScriptNumber(t[1], x) || !eng::headless::parseScriptNumber(t[2], y) ||
        std::fabs(x) > std::numeric_limits<float>::max() || std::fabs(y) > std::numeric_limits<float>::max()) {
        r.problem = t[0] + ": bad number";
        return r;
    }
    const eng::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    r.step = [first, then, p](eng::Engine& engine) {
        engine.director().queueTouch(first, p);
        if (then) engine.director().queueTouch(*then, p);
    };
    return r;
}

// Needs at least one token, since t[0] is read unchecked. A Reading may hold both a problem and a
// step, as for "back" with an argument; parse looks at the problem first and drops the step.
Reading readLine(const std::vector<std::string>& t) {
    Reading r;
    const std::string& name = t[0];
    if (name == "advance") {
        if (t.size() != 2 || !eng::headless::parseScriptNumber(t[1], r.advance) || r.advance < 0 ||
            r.advance > kLongestAdvance)
            r.problem = "advance wants a number of seconds";
    } else if (name == "tap") {
        return point(t, eng::TouchPhase::Began, eng::TouchPhase::Ended);
    } else if (name == "down") {
        return point(t, eng::TouchPhase::Began, std::nullopt);
    } else if (name == "move") {
        return point(t, eng::TouchPhase::Moved, std::nullopt);
    } else if (name == "up") {
        return point(t, eng::TouchPhase::Ended, std::nullopt);
    } else if (name == "back") {
        if (t.size() != 1) r.problem = "back takes no argument";
        r.step = [](eng::Engine& engine) { engine.director().queueKey(eng::KeyCode::Back, true); };
    } else if (name == "host") {
        if (t.size() < 2) {
            r.problem = "host wants the name of a native callback";
            return r;
        }
        const std::string callback = t[1];
        const std::vector<std::string> args(t.begin() + 2, t.end());
        // Captures copies, because the tokens last for one pass of parse's loop and the step runs
        // long after it. The callback's result is discarded.
        r.step = [callback, args](eng::Engine&) {
            std::optional<std::string> result;
            shell::callNativeCallback(callback, args, result);
        };
    } else if (name == "random") {
        std::vector<std::uint32_t> values;
        for (std::size_t i = 1; i < t.size(); ++i) {
            std::uint32_t v = 0;
            // Reading into an unsigned 32-bit value refuses a minus sign and anything above
            // 4294967295. The pointer check refuses leftovers, so "12x" is a bad number and not
            // 12.
            const auto res = std::from_chars(t[i].data(), t[i].data() + t[i].size(), v);
            if (res.ec != std::errc{} || res.ptr != t[i].data() + t[i].size()) {
                r.problem = "random: bad number \"" + t[i] + "\"";
                return r;
            }
            values.push_back(v);
        }
        if (values.empty()) r.problem = "random wants at least one number";
        r.step = [values](eng::Engine& engine) { engine.random().inject(values); };
    } else if (name == "quit") {
        r.quit = true;
    } else if (name == "dump" || name == "store" || name == "background" || name == "foreground") {
        r.problem = name + " is not played in a screenshot run";
    } else {
        r.problem = "unknown command \"" + name + "\"";
    }
    return r;
}

}   // namespace

ScreenshotScript ScreenshotScript::parse(std::istream& text, std::vector<std::string>& problems) {
    ScreenshotScript script;
    std::uint64_t frame = 0;
    std::size_t number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> tokens;
        Reading r;
        if (!eng::headless::tokenize(line, tokens)) {
            r.problem = "unterminated quote";
        } else {
            r = readLine(tokens);
        }
        // A refused line leaves the clock alone, so later steps count on from the last good
        // advance.
        if (!r.problem.empty()) {
            problems.push_back("script line " + std::to_string(number) + ": " + r.problem);
            continue;
        }
        if (r.quit) break;
        // Each advance is rounded by itself, not the running total: two of 0.008 s are 0.48 frames
        // each and add 0, while one of 0.016 s is 0.96 and adds 1.
        frame += static_cast<std::uint64_t>(std::llround(r.advance * kFramesPerSecond));
        if (r.step) script.steps_.push_back({frame, std::move(r.step)});
    }
    return script;
}

// When the file cannot be opened, out stays as it was; otherwise it is replaced whole, cursor
// included. Refused lines do not make the result false.
bool ScreenshotScript::load(const std::string& path, ScreenshotScript& out, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) return false;
    out = parse(in, problems);
    return true;
}

void ScreenshotScript::play(eng::sdl::Session& session) { playUpTo(session.framesRun(), session.engine()); }

// Also catches up on frames already passed: with steps at 0, 30 and 30 and framesRun at 31, all
// three run in this call. next_ moves on before a step runs, so none is delivered twice without a
// rewind.
void ScreenshotScript::playUpTo(std::uint64_t framesRun, eng::Engine& engine) {
    while (next_ < steps_.size() && steps_[next_].frame <= framesRun) steps_[next_++].run(engine);
}

}   // namespace host::desktop

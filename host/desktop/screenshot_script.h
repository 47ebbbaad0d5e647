// A driver script played in a screenshot run: `tumbleroot --screenshot FILE --at S --script FILE`
// runs the script's commands on the real renderer before the picture is taken, so any screen,
// not only the title, can be pictured.
//
// The script is the headless driver's language (driver.md) and keeps its timing: `advance S`
// moves the script's clock on by S seconds rounded to whole frames, and every input command is
// delivered at the start of the frame the clock then shows, exactly as the driver delivers it, so a
// script that reaches a screen in the driver reaches it here too. Commands: advance, tap, down,
// move, up, back, host, random, quit (nothing after it is played); blank lines and # comments are
// skipped. Commands that read the game out (dump, store) or change its life (background,
// foreground) have no place in a picture and are refused. A line that cannot be read is reported
// as `script line N: message` and the rest still plays. What comes after the picture's moment
// never happens.
//
//   ScreenshotScript script;
//   if (!ScreenshotScript::load(path, script, problems)) ...   // unreadable file
//   hook = [&](eng::sdl::Session& s) { script.play(s); };
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace eng::sdl {
class Session;
}

namespace host::desktop {

class ScreenshotScript {
public:
    // Reads a script from a file; false when the file cannot be read. Lines that cannot be used are
    // reported in `problems`, one message each.
    static bool load(const std::string& path, ScreenshotScript& out, std::vector<std::string>& problems);
    // Reads a script from text already at hand.
    static ScreenshotScript parse(std::istream& text, std::vector<std::string>& problems);

    // Plays every step whose frame has come, in script order; call it once a loop turn, before the
    // frame runs (frames run so far = the frame about to run).
    void play(eng::sdl::Session& session);
    void playUpTo(std::uint64_t framesRun, eng::Engine& engine);
    // From the first step again, for a run that starts over.
    void rewind() { next_ = 0; }

    // The frame (counted from the first, at game time 0) at which each step is delivered.
    std::size_t stepCount() const { return steps_.size(); }
    std::uint64_t frameOf(std::size_t step) const { return steps_[step].frame; }

private:
    struct Step {
        std::uint64_t frame;
        std::function<void(eng::Engine&)> run;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}   // namespace host::desktop

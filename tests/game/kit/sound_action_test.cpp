// SoundAction: the effect plays when the action starts and stops when it ends, however it ends.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "kit/sound_action.h"
#include "tests/support/game_run.h"

namespace {

using gametest::BareRun;

// std::stod reads the leading number and ignores what follows it, so a harness line has to begin
// with its time in seconds; a line that begins with other text makes it throw.
double timeOf(const std::string& line) { return std::stod(line); }

TEST(SoundAction, PlaysFromItsStartAndStopsWhenItEnds) {
    struct Case {
        const char* name;
        int loop;
        std::function<void(eng::Node& node)> interrupt;   // at 0.5 s after the start, or nothing
        // Counted from the play line, not from runAction, so the delay ahead of the sound does not
        // enter into it.
        double expectedStop;                              // seconds after the start
    };
    const Case cases[] = {
        {"runs out", 0, nullptr, 1.2},
        {"loops until it runs out", 1, nullptr, 1.2},
        {"actions stopped", 0, [](eng::Node& n) { n.stopAllActions(); }, 0.5},
        {"node removed", 0, [](eng::Node& n) { n.removeFromParent(); }, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareRun run;
        auto node = eng::Sprite::create();
        run.layer().addChild(node);
        // The delay moves the start of the sound away from the runAction call, so the play line is
        // expected at 0.25 s and not at 0.
        node->runAction(eng::act::sequence({eng::act::delay(0.25), SoundAction::create("clip.mp3", 1.2, c.loop)}));
        // 0.25 s of delay and 0.5 s of sound: the interrupt lands 0.5 s after the start, which is
        // the expectedStop of the two rows that cut the sound.
        run.harness.advance(0.75);
        // A nullptr row holds an empty std::function, which tests false; calling it would throw.
        if (c.interrupt) c.interrupt(*node);
        // Brings the run to 2.25 s, past the natural end at 0.25 + 1.2 = 1.45 s, so the rows
        // without an interrupt reach their stop too.
        run.harness.advance(1.5);

        const auto& lines = run.harness.lines();
        std::string play, stop;
        for (const std::string& line : lines) {
            if (line.find("effect play \"clip.mp3\"") != std::string::npos) play = line;
            if (line.find("effect stop") != std::string::npos) stop = line;
        }
        // Both lines must exist before they are parsed: timeOf throws on an empty string.
        ASSERT_FALSE(play.empty());
        ASSERT_FALSE(stop.empty());
        EXPECT_NE(play.find(c.loop ? "loop=1" : "loop=0"), std::string::npos) << play;
        // Cuts from "id=" up to the blank before "loop", so "id=7 loop=0" gives "id=7". The stop
        // must name the same effect as the play.
        const std::string id = play.substr(play.find("id="), play.find(" loop") - play.find("id="));
        EXPECT_NE(stop.find(id), std::string::npos) << stop;
        EXPECT_NEAR(timeOf(play), 0.25, 1.0 / 60 + 1e-9);
        EXPECT_NEAR(timeOf(stop) - timeOf(play), c.expectedStop, 1.0 / 60 + 1e-9);
        EXPECT_TRUE(run.harness.audio().playingEffects().empty());
    }
}

// Run first — alone or first in its sequence, from a timer or from a tap — the effect sounds from
// the frame the action was run in, for exactly its duration ("Turtle tap in.mp3" lasts 1.2 s, not
// one frame less).
TEST(SoundAction, RunFirstItSoundsFromItsFrameForExactlyItsDuration) {
    struct Case {
        const char* name;
        bool inSequence;
        bool fromTap;
    };
    for (const Case c :
         {Case{"alone, from a timer", false, false}, Case{"first in a sequence, from a timer", true, false},
          Case{"alone, from a tap", false, true}, Case{"first in a sequence, from a tap", true, true}}) {
        SCOPED_TRACE(c.name);
        BareRun run;
        auto node = eng::Sprite::create();
        run.layer().addChild(node);
        // Stays negative until the action has been run, which ASSERT_GE below checks before the
        // times are compared.
        double ranAt = -1;
        const auto runSound = [&] {
            ranAt = run.harness.now();
            eng::ActionPtr sound = SoundAction::create("clip.mp3", 1.2, 0);
            // The trailing delay keeps the sequence going for 0.5 s after the sound, so the stop
            // has to come from the sound's own end and not from the end of the sequence.
            node->runAction(c.inSequence ? eng::act::sequence({sound, eng::act::delay(0.5)}) : sound);
        };
        if (c.fromTap) {
            auto listener = std::make_shared<eng::TouchListener>();
            listener->onBegan = [&](const eng::Touch&) {
                runSound();
                return true;
            };
            run.layer().addTouchListener(listener);
            run.harness.advance(0.5);
            run.harness.tap({100, 100});
        } else {
            run.layer().scheduleOnce([&](float) { runSound(); }, "sound", 0.5f);
        }
        // The timer fires at 0.5 s, which leaves about 1.5 s for the 1.2 s sound to finish.
        run.harness.advance(2.0);

        std::string play, stop;
        for (const std::string& line : run.harness.lines()) {
            if (line.find("effect play \"clip.mp3\"") != std::string::npos) play = line;
            // The blank after "stop" keeps an "effect stopall" line from matching.
            if (line.find("effect stop ") != std::string::npos) stop = line;
        }
        ASSERT_FALSE(play.empty());
        ASSERT_FALSE(stop.empty());
        ASSERT_GE(ranAt, 0.0);
        // A frame at 60 per second is about 16.7 ms, so a tolerance of 1 ms fails a start that
        // comes even one frame late.
        EXPECT_NEAR(timeOf(play), ranAt, 1e-3) << "sounds from the frame it was run in";
        EXPECT_NEAR(timeOf(stop) - timeOf(play), 1.2, 1.5e-3);
    }
}

TEST(SoundAction, KeepsItsFieldsThroughCloneAndReverse) {
    BareRun run;
    auto action = SoundAction::create("clip.mp3", 4.26, 1);
    EXPECT_EQ(action->getID(), 0u);
    for (const eng::ActionPtr& copy : {action->clone(), action->reverse()}) {
        auto* sound = dynamic_cast<SoundAction*>(copy.get());
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound, action.get());
        EXPECT_EQ(sound->getFileName(), "clip.mp3");
        EXPECT_DOUBLE_EQ(sound->getDuration(), 4.26);
        // getIDD gives back the third argument of create, the one the cases above pass as their
        // loop value.
        EXPECT_EQ(sound->getIDD(), 1);
    }
    run.harness.frames(1);   // the scene is running from the first frame on
    run.layer().runAction(action);
    run.harness.frames(1);
    EXPECT_NE(action->getID(), 0u);
    // The id taken on at the start is the key under which the audio lists the playing effect.
    EXPECT_EQ(run.harness.audio().playingEffects().count(action->getID()), 1u);
}

TEST(SoundAction, AMissingClipPlaysNothingAndStopsNothing) {
    BareRun run;
    run.layer().runAction(SoundAction::create("no such clip.mp3", 0.5, 0));
    // Runs past the 0.5 s duration, so the action has ended and a stop would already be among the
    // lines.
    run.harness.advance(1.0);
    EXPECT_TRUE(run.harness.hasLine("effect play \"no such clip.mp3\" id=0"));
    EXPECT_EQ(run.harness.countLines("effect stop"), 0u);
}

}   // namespace

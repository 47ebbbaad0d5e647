// The award streak and the praise voices of the Play scene.
//
// Turns completed one after another, each within its time limit, earn 1, 2, 4 and then 5 points
// each; a turn that runs past its limit puts the streak back to the start, so its award (if it is
// still completed) is 1 again.
#pragma once

#include <string>

namespace play {

struct AwardStreak {
    bool streakReset = true;   // the next award is +1
    int nextAward = 0;         // the award after the current one: 2, 4 or 5

    // The award of a completed turn, moving the streak on.
    int take();
    void reset() { streakReset = true; }
};

// The award label's text: "+1", "+2", "+4", "+5".
std::string awardText(int award);

inline constexpr int kPraiseCount = 12;
// The praise voice of a praise number 1 … 12 ("Sun_Claver.mp3" … "Sun_Well Done.mp3"); empty for
// any other number.
std::string praiseSound(int praiseNumber);

}   // namespace play

/*
 * Works out the points for each completed turn and supplies the award text and praise file. The
 * streak stores the award to give next, while a reset only raises a flag that the following take()
 * consumes.
 */
#include "play/award.h"

namespace play {

namespace {

constexpr const char* kPraise[kPraiseCount] = {
    "Sun_Claver.mp3",     "Sun_Correct.mp3",   "Sun_Fantastic.mp3",  "Sun_Good Job.mp3",
    "Sun_Intaligent.mp3", "Sun_Perfect.mp3",   "Sun_Smart.mp3",      "Sun_Superb.mp3",
    "Sun_To Good.mp3",    "Sun_Very Good.mp3", "Sun_Very Quick.mp3", "Sun_Well Done.mp3",
};

}   // namespace

int AwardStreak::take() {
    if (streakReset) {
        streakReset = false;
        nextAward = 2;
        return 1;
    }
    // Successive calls after a reset give 1, 2, 4, 5, 5: the default case leaves nextAward at 5.
    switch (nextAward) {
        case 2: nextAward = 4; return 2;
        case 4: nextAward = 5; return 4;
        default: return 5;
    }
}

std::string awardText(int award) {
    std::string text = "+";   // appended: GCC 12 warns falsely on "literal" + temporary
    text += std::to_string(award);
    return text;
}

std::string praiseSound(int praiseNumber) {
    if (praiseNumber < 1 || praiseNumber > kPraiseCount) return {};
    return kPraise[praiseNumber - 1];
}

}   // namespace play

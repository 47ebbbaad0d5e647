// The name label's letter case: rewritten and turned red only in language 13, and only by the
// two cases that change it.
#include <string>

#include <gtest/gtest.h>

#include "engine/label.h"
#include "kit/name_label.h"
#include "shell/globals.h"
#include "tests/support/game_run.h"

namespace {

TEST(NameLabel, TheLetterCaseRewritesAndReddensOnlyInLanguage13) {
    struct Case {
        int language;
        int letterCase;
        const char* text;
        const char* shown;
        bool red;
    };
    const Case cases[] = {
        {13, 1, "Note book", "Note book", false}, {13, 2, "Note book", "NOTE BOOK", true},
        {13, 3, "Apple", "apple", true},          {13, 3, "apple", "apple", true},
        {13, 7, "Apple", "Apple", false},   // a damaged setting leaves the name as written
        {5, 2, "Note book", "Note book", false},  {5, 3, "Apple", "Apple", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " / " + std::to_string(c.letterCase) + " / " + c.text);
        gametest::BareRun run;
        LanguageID = c.language;
        letter_case = c.letterCase;
        // Made black, as the Play scene makes its name label: the colour that shows is the text's
        // own colour tinted by the node's.
        eng::TextStyle black;
        black.font = "Aharoni";
        black.size = 30;
        black.color = eng::kBlack;
        auto label = eng::create<eng::Label>("", black);
        ASSERT_NE(label, nullptr);
        kit::writeName(*label, c.text);
        EXPECT_EQ(label->getString(), c.shown);
        const eng::Color3B text = label->style().color, tint = label->getColor();
        const eng::Color3B shown{static_cast<std::uint8_t>(text.r * tint.r / 255),
                                 static_cast<std::uint8_t>(text.g * tint.g / 255),
                                 static_cast<std::uint8_t>(text.b * tint.b / 255)};
        EXPECT_EQ(shown, c.red ? kit::kNameRed : eng::kBlack);
    }
}

}   // namespace

#include "kit/name_label.h"

#include <string>

#include "content/catalogue.h"
#include "shell/globals.h"

namespace kit {

void writeName(eng::Label& label, std::string_view text) {
    label.setString(std::string(text));
    convertCase(label);
}

void convertCase(eng::Label& label) {
    if (LanguageID != kLetterCaseLanguage) return;
    label.setString(content::applyLetterCase(label.getString(), letter_case));
    if (!content::letterCaseTurnsRed(letter_case)) return;
    // The node's colour tints the rendered text, so the text itself is rendered white: the label
    // then shows red whatever colour it was made with, and stays red for the rest of the scene.
    eng::TextStyle style = label.style();
    style.color = eng::kWhite;
    label.setStyle(style);
    label.setColor(kNameRed);
}

}   // namespace kit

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
    if (content::letterCaseTurnsRed(letter_case)) label.setColor(kNameRed);
}

}  // namespace kit

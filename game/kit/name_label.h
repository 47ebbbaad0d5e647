// The written name of an Item in a label, as the Learn and Play scenes show it: the text as the
// catalogue writes it, rewritten for the `letter_case` setting and turned red by the rewrite, but
// only in language 13 (the only language whose names the letter-case rule is written for).
//
//   kit::writeName(*nameLabel_, content::VexMultiLanguageString(name));
#pragma once

#include <string_view>

#include "engine/label.h"

namespace kit {

inline constexpr int kLetterCaseLanguage = 13;
inline constexpr eng::Color3B kNameRed{255, 0, 0};

// Sets the label's text, then applies the letter case when `LanguageID` is 13.
void writeName(eng::Label& label, std::string_view text);
// Only the letter-case step, on the label's current text (a no-op in other languages).
void convertCase(eng::Label& label);

}   // namespace kit

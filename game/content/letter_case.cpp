// The letter-case rule for written names. It assumes the catalogue's form (a capital first letter,
// lower-case rest) and works character by character on plain ASCII, so it treats the first
// character apart from the rest.
#include "content/catalogue.h"
#include "content/range_check.h"

namespace content {

namespace {

constexpr char raised(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}   // namespace

std::string applyLetterCase(std::string_view text, int letterCase) {
    std::string result(text);
    if (result.empty()) return result;
    switch (letterCase) {
        case kCapitalized: break;
        case kUppercase:
            // The first character is left as written; only the rest is raised. Anything that is not
            // a lower-case letter (spaces, capitals) stays as it is.
            for (std::size_t i = 1; i < result.size(); ++i) result[i] = raised(result[i]);
            break;
        case kLowercase: result[0] = lowered(result[0]); break;
        default: detail::checkRange("applyLetterCase", "letter case", letterCase, kCapitalized, kLowercase); break;
    }
    return result;
}

bool letterCaseTurnsRed(int letterCase) { return letterCase == kUppercase || letterCase == kLowercase; }

}   // namespace content

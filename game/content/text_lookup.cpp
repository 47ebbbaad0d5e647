// The text lookup every shown text passes through. The game ships in one language, so it is the
// identity; a translation table would be consulted here and nowhere else.
#include "content/catalogue.h"

namespace content {

std::string VexMultiLanguageString(std::string_view text) { return std::string(text); }

}   // namespace content

// Argument checks shared by the catalogue's lookups. Each check that fails writes exactly one line
// under the log tag "content", naming the lookup and the bad value, so a caller fed a bad number
// by saved state or a host callback can be found in the log; the lookup then returns its empty
// value. The checks are internal to the catalogue's sources.
#pragma once

#include <string_view>

namespace content::detail {

// 1 … 10.
bool checkCategory(std::string_view lookup, int category);
// A Category and 1 … N.
bool checkItem(std::string_view lookup, int category, int item);
// Categories 1 and 2 with a letter 1 … 26.
bool checkLetterItem(std::string_view lookup, int category, int item);
// first … last.
bool checkRange(std::string_view lookup, std::string_view what, int value, int first, int last);

}   // namespace content::detail

// The engine's event trace: one line per observable event (a scene change, a sound, a store
// write, a host call, a log line), in the form "KIND DETAILS". The headless driver prefixes each
// with the virtual time and prints it; the desktop runs with no sink. Formatting helpers give the
// exact written forms: texts in double quotes with \" and \\ escaped, reals in the shortest form
// that reads back exactly, booleans as true/false.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void traceLine(std::string_view line) = 0;
};

namespace trace {
// Installs the process's sink (null for none). The Engine sets it from its config.
void setSink(TraceSink* sink);
TraceSink* sink();
bool enabled();
// Emits "KIND DETAILS" (or "KIND" when details is empty) when a sink is installed.
void emit(std::string_view kind, std::string_view details = {});

std::string quoted(std::string_view text);   // "a \"b\"" form (a line break is written \n, keeping one event a line)
// 1, 0.5, 0.91: the shortest form that reads back exactly, never with an exponent. A value that
// is exactly a float (the engine's reals are floats) is written at float precision: 0.91f → 0.91.
std::string real(double v);
std::string realf(float v);     // shortest form that reads back as the same float
std::string boolean(bool b);    // true / false
std::string fixed3(double v);   // at most three decimals, trailing zeros dropped ("1.5", "-0.25", "3")
}   // namespace trace

}   // namespace eng

#include "engine/trace.h"

#include <charconv>
#include <cmath>
#include <string>

namespace eng::trace {
namespace {
TraceSink* gSink = nullptr;

// Shortest round-trip digits in plain decimal notation (never an exponent, so the log reads
// "0.00001" rather than "1e-05"). Negative zero is written as 0.
template <class T>
std::string shortestPlain(T v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == 0) return "0";
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc{}) return "0";
    return std::string(buf, res.ptr);
}
}   // namespace

void setSink(TraceSink* sink) { gSink = sink; }
TraceSink* sink() { return gSink; }
bool enabled() { return gSink != nullptr; }

void emit(std::string_view kind, std::string_view details) {
    if (!gSink) return;
    if (details.empty()) {
        gSink->traceLine(kind);
        return;
    }
    std::string line;
    line.reserve(kind.size() + 1 + details.size());
    line.append(kind).push_back(' ');
    line.append(details);
    gSink->traceLine(line);
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            // A line break would split one event over two log lines.
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string real(double v) {
    // The engine's reals are floats: a value that is exactly a float is written at float
    // precision, so a volume of 0.91f reads "0.91" and not "0.9100000262260437".
    if (std::isfinite(v) && std::fabs(v) <= 3.4e38) {
        auto f = static_cast<float>(v);
        if (static_cast<double>(f) == v) return shortestPlain(f);
    }
    return shortestPlain(v);
}

std::string realf(float v) { return shortestPlain(v); }

std::string boolean(bool b) { return b ? "true" : "false"; }

std::string fixed3(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    // Room for the largest double written out in full (309 digits), so nothing is cut off.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    if (res.ec != std::errc{}) return "0";
    std::string s(buf, res.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

}   // namespace eng::trace

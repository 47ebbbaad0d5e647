// Searching a log's lines, written once for every test: the harness's and the driver's event log,
// a trace capture's lines, a stub engine's. A line "contains" a needle when the needle is a
// substring of it; the engine's log lines read `log TAG "MESSAGE"` (after a time stamp in the
// harness's and the driver's log).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using LogLines = std::vector<std::string>;

inline bool contains(std::string_view line, std::string_view needle) {
    return line.find(needle) != std::string_view::npos;
}

// The lines containing `needle`, in log order.
inline LogLines linesWith(const LogLines& lines, std::string_view needle) {
    LogLines out;
    for (const std::string& line : lines)
        if (contains(line, needle)) out.push_back(line);
    return out;
}

// How many lines contain `needle`.
inline std::size_t countWith(const LogLines& lines, std::string_view needle) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return contains(line, needle); }));
}

// How many lines begin with `prefix`.
inline std::size_t countStartingWith(const LogLines& lines, std::string_view prefix) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::string_view(line).starts_with(prefix);
    }));
}

inline bool anyWith(const LogLines& lines, std::string_view needle) { return countWith(lines, needle) > 0; }

// Index of the first line at or after `from` containing `needle`; -1 when there is none.
inline long indexWith(const LogLines& lines, std::string_view needle, long from = 0) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lines.size(); ++i)
        if (contains(lines[i], needle)) return static_cast<long>(i);
    return -1;
}

// The first line containing `needle`; empty when there is none.
inline std::string firstWith(const LogLines& lines, std::string_view needle) {
    const long i = indexWith(lines, needle);
    return i < 0 ? std::string() : lines[static_cast<std::size_t>(i)];
}

// A line without its time stamp ("1.000 scene Main_Screen none 0" → "scene Main_Screen none 0").
inline std::string withoutTime(const std::string& line) { return line.substr(line.find(' ') + 1); }

// The lines logged under `tag`: those that begin with `log TAG ` (a trace sink's lines, which carry
// no time stamp).
inline LogLines taggedLines(const LogLines& lines, std::string_view tag) {
    const std::string prefix = "log " + std::string(tag) + " ";
    LogLines out;
    for (const std::string& line : lines)
        if (std::string_view(line).starts_with(prefix)) out.push_back(line);
    return out;
}

// Whether a line logged under `tag` contains `needle`.
inline bool logged(const LogLines& lines, std::string_view tag, std::string_view needle) {
    return anyWith(taggedLines(lines, tag), needle);
}

}   // namespace test_support

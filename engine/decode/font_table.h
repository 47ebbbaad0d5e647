// Which font file stands for a face a label names, read from the game's font table (a text file,
// resources/fonts/font_table.txt) instead of fontconfig, for platforms that have no fontconfig.
// The table says what the desktop's fonts.conf says for every face the game names; a test holds
// the two to the same answers.
//
// Rules, one a line, `FACE | WEIGHT | FILE`: FACE a name (compared without case or blanks) or *,
// WEIGHT bold, regular or *; the first rule that matches wins. `fallback` rules name the face used
// when the chosen file is missing. Files are relative paths, looked up in the folders given, in
// order. A line that cannot be read is reported and skipped.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace eng::decode {

class FontTable {
public:
    // Reads a table; false (and an empty table) when the file cannot be read. Problems with lines
    // go to `problems`, one message each.
    static bool load(const std::string& path, FontTable& out, std::vector<std::string>& problems);
    static FontTable parse(std::istream& text, std::vector<std::string>& problems);

    // The relative file of the first rule for (face, bold); empty when none matches.
    std::string fileFor(const std::string& face, bool bold) const;
    std::string fallbackFor(bool bold) const;

    // The first existing file for (face, bold) under `folders`; failing that the fallback's (with
    // a log line naming the missing file, once per file); empty when neither exists.
    std::string locate(const std::string& face, bool bold, const std::vector<std::string>& folders) const;

    bool empty() const { return rules_.empty(); }

private:
    struct Rule {
        std::string face;   // normalised; "*" any; "fallback" the last resort
        int weight = -1;    // -1 any, 0 regular, 1 bold
        std::string file;
    };
    const Rule* match(const std::string& normalisedFace, bool bold, bool fallback) const;
    std::vector<Rule> rules_;
};

// A face name as the table compares it: lower case, without blanks.
std::string normalisedFace(const std::string& face);

// The font files a platform without fontconfig draws with: the table `resourceDir`/fonts/
// font_table.txt (lines it cannot read are logged), its files looked up in `resourceDir`/fonts
// and then in `systemFolder`. For TextRasteriser's FontFinder.
std::function<std::string(const std::string& face, bool bold)> tableFontFinder(
    const std::string& resourceDir, const std::string& systemFolder = "/usr/share/fonts/truetype");

}   // namespace eng::decode

/*
 * Turns a text table of face, weight and file rules into paths of font files that exist. Parsing
 * keeps the good rules in the order of their lines and collects a message for each bad one. A
 * lookup takes the first rule that fits, then searches the folders in order, and turns to the
 * fallback rules when that gives no file. The finder loads the table once and keeps it for all its
 * lookups.
 */
#include "engine/decode/font_table.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/log.h"

namespace eng::decode {
namespace {

std::string trimmed(const std::string& s) {
    // The carriage return is stripped as well, so a table with Windows line ends parses the same.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string firstExisting(const std::string& file, const std::vector<std::string>& folders) {
    if (file.empty()) return {};
    for (const std::string& folder : folders) {
        std::string path = folder + "/" + file;
        if (isRegularFile(path)) return path;
    }
    return {};
}

// A missing file is named once, not once per label.
void logMissingOnce(const std::string& file, const std::string& instead) {
    // One set serves the whole process, and the lock lets several threads share it. The key is the
    // missing file alone, so a later miss with another substitute stays silent.
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> lock(mutex);
    if (!logged.insert(file).second) return;
    logLine("fonts", "the font file " + file + " is missing; " +
                         (instead.empty() ? std::string("no fallback face either") : "using " + instead));
}

}   // namespace

std::string normalisedFace(const std::string& face) {
    std::string out;
    // The character is unsigned because the ctype functions are undefined for negative values
    // other than EOF. "Marker Felt" becomes "markerfelt".
    for (unsigned char c : face)
        if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

FontTable FontTable::parse(std::istream& text, std::vector<std::string>& problems) {
    FontTable table;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(content);
        for (std::string field; std::getline(split, field, '|');) fields.push_back(trimmed(field));
        const auto problem = [&](const std::string& what) {
            problems.push_back("font table line " + std::to_string(number) + ": " + what);
        };
        // An empty weight passes here and is reported by the weight check below.
        if (fields.size() != 3 || fields[0].empty() || fields[2].empty()) {
            problem("expected FACE | WEIGHT | FILE");
            continue;
        }
        Rule rule;
        rule.face = fields[0] == "*" ? "*" : normalisedFace(fields[0]);
        if (fields[1] == "bold") rule.weight = 1;
        else if (fields[1] == "regular") rule.weight = 0;
        else if (fields[1] != "*") {
            problem("the weight is bold, regular or *, not \"" + fields[1] + "\"");
            continue;
        }
        // Two dots are refused anywhere, even within a name such as a..ttf.
        if (fields[2].find("..") != std::string::npos || fields[2][0] == '/') {
            problem("the file must be a path inside the font folders");
            continue;
        }
        rule.file = fields[2];
        table.rules_.push_back(std::move(rule));
    }
    return table;
}

bool FontTable::load(const std::string& path, FontTable& out, std::vector<std::string>& problems) {
    std::ifstream in(path);
    // Cleared first, so a failed load leaves an empty table. Bad lines do not make the load fail.
    out = FontTable{};
    if (!in || !isRegularFile(path)) return false;
    out = parse(in, problems);
    return true;
}

// The face must already be normalised. Order decides: with "* | * | a.ttf" above "arial | bold |
// b.ttf", the second rule is never reached. Fallback rules and ordinary ones never answer for each
// other, and a weight of -1 fits both weights.
const FontTable::Rule* FontTable::match(const std::string& face, bool bold, bool fallback) const {
    for (const Rule& rule : rules_) {
        if ((rule.face == "fallback") != fallback) continue;
        if (!fallback && rule.face != "*" && rule.face != face) continue;
        if (rule.weight != -1 && rule.weight != (bold ? 1 : 0)) continue;
        return &rule;
    }
    return nullptr;
}

std::string FontTable::fileFor(const std::string& face, bool bold) const {
    const Rule* rule = match(normalisedFace(face), bold, false);
    return rule ? rule->file : std::string();
}

std::string FontTable::fallbackFor(bool bold) const {
    const Rule* rule = match({}, bold, true);
    return rule ? rule->file : std::string();
}

// Only the first fitting rule's file is looked for; if no folder has it, later rules for the face
// are not tried. The result is empty when no fallback exists either.
std::string FontTable::locate(const std::string& face, bool bold, const std::vector<std::string>& folders) const {
    const std::string file = fileFor(face, bold);
    if (std::string path = firstExisting(file, folders); !path.empty()) return path;
    std::string fallback = firstExisting(fallbackFor(bold), folders);
    // A bold request settles for the regular fallback when the bold one has no file.
    if (fallback.empty()) fallback = firstExisting(fallbackFor(false), folders);
    // With no rule for the face, the quoted face name stands in for the file, both in the message
    // and as the key that limits it to once.
    logMissingOnce(file.empty() ? "for \"" + face + "\"" : file, fallback);
    return fallback;
}

std::function<std::string(const std::string&, bool)> tableFontFinder(const std::string& resourceDir,
                                                                     const std::string& systemFolder) {
    // Shared, so copies of the returned function use one table.
    auto table = std::make_shared<FontTable>();
    std::vector<std::string> problems;
    const std::string path = resourceDir + "/fonts/font_table.txt";
    if (!FontTable::load(path, *table, problems)) logLine("fonts", "cannot read the font table " + path);
    for (const std::string& problem : problems) logLine("fonts", path + ": " + problem);
    // The resource folder comes first, so its fonts win over system files of the same name.
    const std::vector<std::string> folders = {resourceDir + "/fonts", systemFolder};
    return [table, folders](const std::string& face, bool bold) { return table->locate(face, bold, folders); };
}

}   // namespace eng::decode

/*
 * Parses atlas text into pages and regions, looks regions up by name and computes their texture
 * coordinates. readAtlas checks the size and hands the text to AtlasReader, which walks it line by
 * line: a page name opens a page, a line without a colon opens a region, and property lines fill
 * whichever is open. A region is gathered in pending_ and reaches the atlas only through
 * finishRegion, which checks it and fills in defaults. Faults go to the report and reading carries
 * on with the next line.
 */
#include "skeleton/atlas.h"

#include <charconv>
#include <cmath>

namespace skel {

namespace {

// Returns a view into the same text without copying. The carriage return is stripped at the back
// only, which is where lines ending in CRLF leave it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits "a, b, c" into up to `max` trimmed numbers; false when one is not a number.
bool parseNumbers(std::string_view value, float* out, int count) {
    // Demands exactly count numbers: for 2, "10, 20" passes while "10" and "10, 20, 30" fail. A
    // failure may leave the first elements of out already written, so callers read them only after
    // true.
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = value.find(',');
        std::string_view part = trim(value.substr(0, comma));
        if (i + 1 < count && comma == std::string_view::npos) return false;
        if (i + 1 == count && comma != std::string_view::npos) return false;
        float v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The end check refuses trailing text such as "12px", and the finite check is needed
        // because from_chars accepts "inf" and "nan".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(v)) return false;
        out[i] = v;
        if (comma != std::string_view::npos) value.remove_prefix(comma + 1);
    }
    return true;
}

bool safeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find(':') != std::string_view::npos) return false;   // drive letters, URLs
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        // Compares whole segments between slashes of either kind, so "a/../b.png" is refused while
        // "a..b.png" passes.
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Region properties as read, before the two forms are reconciled.
struct PendingRegion {
    AtlasRegion region;
    bool hasPosition = false, hasSize = false, hasOriginal = false;
};

// Holds the state that spans lines: pending_ is the region being gathered, and inRegion_ tells
// whether there is one. Both references must outlive the reader.
class AtlasReader {
public:
    AtlasReader(Atlas& atlas, LoadReport& report) : atlas_(atlas), report_(report) {}

    void read(std::string_view text) {
        bool expectPage = true;
        int lineNumber = 0;
        while (!text.empty()) {
            const std::size_t newline = text.find('\n');
            std::string_view raw = text.substr(0, newline);
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
            ++lineNumber;
            const std::string_view line = trim(raw);
            // A blank line closes the region and the page together, so the next line with text is
            // taken as a page name. Several blank lines in a row do no more than one.
            if (line.empty()) {
                finishRegion();
                expectPage = true;
                continue;
            }
            // Tested before the colon, so a page name that contains one goes to startPage instead
            // of being taken for a property.
            if (expectPage) {
                startPage(line, lineNumber);
                expectPage = false;
                continue;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                // The previous region has to be stored before pending_ is overwritten for the new
                // one.
                finishRegion();
                pending_ = PendingRegion{};
                pending_.region.name = std::string(line);
                pending_.region.page = static_cast<int>(atlas_.pages.size()) - 1;
                inRegion_ = true;
                continue;
            }
            const std::string_view key = trim(line.substr(0, colon));
            const std::string_view value = trim(line.substr(colon + 1));
            if (inRegion_) regionProperty(key, value, lineNumber);
            else pageProperty(key, value, lineNumber);
        }
        // The text may end without a blank line, and the last region would then still be pending.
        finishRegion();
    }

private:
    void startPage(std::string_view name, int lineNumber) {
        AtlasPage page;
        if (safeRelativePath(name)) {
            page.name = std::string(name);
        } else {
            report_.problem("line " + std::to_string(lineNumber) + ": page image '" + std::string(name) +
                            "' is not a plain relative path; refused");
        }
        // A refused page is still added, with an empty name, because regions refer to pages by
        // position and the later ones would otherwise shift.
        atlas_.pages.push_back(std::move(page));
        inRegion_ = false;
    }

    void badValue(std::string_view key, std::string_view value, int lineNumber) {
        report_.problem("line " + std::to_string(lineNumber) + ": bad value '" + std::string(value) + "' for '" +
                        std::string(key) + "'");
    }

    void pageProperty(std::string_view key, std::string_view value, int lineNumber) {
        // There is always a page here: the first line with text goes to startPage before any
        // property can be read.
        AtlasPage& page = atlas_.pages.back();
        if (key == "size") {
            float v[2];
            // Both numbers must be positive; otherwise the page keeps the size it had, which is 0
            // by default.
            if (parseNumbers(value, v, 2) && v[0] > 0 && v[1] > 0) {
                page.width = v[0];
                page.height = v[1];
            } else {
                badValue(key, value, lineNumber);
            }
        } else if (key == "pma") {
            page.premultipliedAlpha = value == "true";
        } else if (key == "scale") {
            float v[1];
            if (parseNumbers(value, v, 1) && v[0] > 0) page.scale = v[0];
            else badValue(key, value, lineNumber);
        } else if (key == "format" || key == "filter" || key == "repeat") {
            // Sampling details the engine's backends choose themselves.
        } else {
            report_.problem("line " + std::to_string(lineNumber) + ": unknown page field '" + std::string(key) + "'");
        }
    }

    void regionProperty(std::string_view key, std::string_view value, int lineNumber) {
        AtlasRegion& r = pending_.region;
        float v[4];
        if (key == "rotate") {
            if (value == "true") r.degrees = 90;
            else if (value == "false") r.degrees = 0;
            else if (parseNumbers(value, v, 1) && std::fmod(v[0], 90.0f) == 0.0f)
                r.degrees = (static_cast<int>(std::fmod(v[0], 360.0f)) + 360) % 360;
            else badValue(key, value, lineNumber);
        } else if (key == "xy") {
            if (parseNumbers(value, v, 2)) {
                r.x = v[0];
                r.y = v[1];
                pending_.hasPosition = true;
            } else badValue(key, value, lineNumber);
        } else if (key == "size") {
            if (parseNumbers(value, v, 2)) {
                r.width = v[0];
                r.height = v[1];
                pending_.hasSize = true;
            } else badValue(key, value, lineNumber);
        } else if (key == "orig") {
            if (parseNumbers(value, v, 2)) {
                r.originalWidth = v[0];
                r.originalHeight = v[1];
                pending_.hasOriginal = true;
            } else badValue(key, value, lineNumber);
        } else if (key == "offset") {
            if (parseNumbers(value, v, 2)) {
                r.offsetX = v[0];
                r.offsetY = v[1];
            } else badValue(key, value, lineNumber);
        } else if (key == "bounds") {
            if (parseNumbers(value, v, 4)) {
                r.x = v[0];
                r.y = v[1];
                r.width = v[2];
                r.height = v[3];
                // One newer-form line stands for both xy and size, so it sets both flags that
                // finishRegion asks for.
                pending_.hasPosition = pending_.hasSize = true;
            } else {
                badValue(key, value, lineNumber);
            }
        } else if (key == "offsets") {
            if (parseNumbers(value, v, 4)) {
                r.offsetX = v[0];
                r.offsetY = v[1];
                r.originalWidth = v[2];
                r.originalHeight = v[3];
                pending_.hasOriginal = true;
            } else {
                badValue(key, value, lineNumber);
            }
        } else if (key == "index") {
            // The limit keeps the conversion within int range, and a fraction is cut off, so 2.7
            // becomes 2.
            if (parseNumbers(value, v, 1) && std::fabs(v[0]) < 1e9f) r.index = static_cast<int>(v[0]);
            else badValue(key, value, lineNumber);
        } else if (key == "split" || key == "pad") {
            // Nine-patch data: not used for skeleton parts.
        } else {
            report_.problem("line " + std::to_string(lineNumber) + ": unknown field '" + std::string(key) +
                            "' in region '" + r.name + "'");
        }
    }

    void finishRegion() {
        if (!inRegion_) return;
        // Cleared before the checks so that a skipped region is closed as well and is not reported
        // again by the next call.
        inRegion_ = false;
        AtlasRegion& r = pending_.region;
        if (!pending_.hasPosition || !pending_.hasSize || !(r.width > 0) || !(r.height > 0)) {
            report_.problem("region '" + r.name + "' has no position or size; skipped");
            return;
        }
        // Without an original size the image counts as untrimmed, and the packed size serves as
        // the original.
        if (!pending_.hasOriginal) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        // linkAttachments divides by these sizes, so a region with a zero or negative one must not
        // get into the atlas.
        if (!(r.originalWidth > 0) || !(r.originalHeight > 0)) {
            report_.problem("region '" + r.name + "' has an empty original size; skipped");
            return;
        }
        // Leaves pending_ moved from, which does no harm because the next region line assigns a
        // fresh one before any property is stored.
        atlas_.regions.push_back(std::move(r));
    }

    Atlas& atlas_;
    LoadReport& report_;
    PendingRegion pending_;
    bool inRegion_ = false;
};

}   // namespace

const AtlasRegion* Atlas::find(std::string_view name) const {
    const AtlasRegion* found = nullptr;
    for (const AtlasRegion& r : regions) {
        if (r.name != name) continue;
        // A region without a frame index wins at once, even after indexed ones. Otherwise the
        // lowest index is kept, so 3, 1, 2 gives 1, and the earlier region wins a tie.
        if (r.index < 0) return &r;
        if (!found || r.index < found->index) found = &r;
    }
    return found;
}

Atlas readAtlas(std::string_view text, LoadReport& report) {
    Atlas atlas;
    // Oversized text yields an empty atlas and a single report line, with nothing parsed.
    if (text.size() > kMaxAtlasBytes) {
        report.problem("larger than " + std::to_string(kMaxAtlasBytes) + " bytes; not read");
        return atlas;
    }
    AtlasReader(atlas, report).read(text);
    return atlas;
}

void regionTextureCoordinates(const AtlasRegion& region, float pageWidth, float pageHeight, eng::Vec2 out[4]) {
    // At a quarter turn the footprint swaps its sides: an image packed as 30 by 10 covers 10 by 30
    // page pixels.
    const bool sideways = region.degrees == 90 || region.degrees == 270;
    const float footprintW = sideways ? region.height : region.width;
    const float footprintH = sideways ? region.width : region.height;
    // A page of unknown size gives 0 for the coordinates along that axis instead of dividing by
    // zero. With a width of 256, a footprint 32 wide at x = 64 runs from 0.25 to 0.375.
    const float sx = pageWidth > 0 ? 1.0f / pageWidth : 0.0f;
    const float sy = pageHeight > 0 ? 1.0f / pageHeight : 0.0f;
    const float l = region.x * sx, r = (region.x + footprintW) * sx;
    const float t = region.y * sy, b = (region.y + footprintH) * sy;
    const eng::Vec2 bl{l, b}, br{r, b}, tr{r, t}, tl{l, t};
    // Where the image's bottom-left, bottom-right, top-right and top-left corners lie in the
    // footprint, for each way the region can be turned.
    switch (region.degrees) {
        // The image's top-left corner, out[3], lands on the footprint's bottom-left, and the other
        // corners follow in the same turn.
        case 90:
            out[0] = br;
            out[1] = tr;
            out[2] = tl;
            out[3] = bl;
            break;
        case 180:
            out[0] = tr;
            out[1] = tl;
            out[2] = bl;
            out[3] = br;
            break;
        case 270:
            out[0] = tl;
            out[1] = bl;
            out[2] = br;
            out[3] = tr;
            break;
        default:
            out[0] = bl;
            out[1] = br;
            out[2] = tr;
            out[3] = tl;
            break;
    }
}

}   // namespace skel

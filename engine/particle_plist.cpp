// Reading a particle-designer .plist into a ParticleConfig: an XML property list holding one
// <dict> of <key>/<value> pairs. Numbers are <real> or <integer> (an empty <integer/> reads 0);
// a number written as anything else, or text that is not a number, makes the file malformed.
// Unknown keys are ignored. textureImageData is base64 of a gzip- (or zlib-) compressed image.
#include <tinyxml2.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

#include "engine/particles.h"

namespace eng {
namespace {
using tinyxml2::XMLElement;

constexpr std::size_t kMaxImageBytes = 32u << 20;   // an embedded image never needs more

// Keeps only the first error: once one is set, number and text leave their outputs alone, so the
// caller can run a long series of reads and test error() once at the end. The map holds bare
// pointers into the XML document, which must outlive the reader.
class PlistReader {
public:
    explicit PlistReader(std::map<std::string, const XMLElement*> values) : values_(std::move(values)) {}
    const std::string& error() const { return error_; }
    bool has(const char* key) const { return values_.count(key) != 0; }

    // An absent key leaves out as it was, which is how the defaults in ParticleConfig survive a
    // file that omits them. On a bad value out is untouched too.
    void number(const char* key, float& out) {
        const XMLElement* e = find(key);
        if (!e || !error_.empty()) return;
        const char* tag = e->Name();
        if (std::strcmp(tag, "real") != 0 && std::strcmp(tag, "integer") != 0) {
            error_ = std::string(key) + " is a <" + tag + ">, not a number";
            return;
        }
        const char* text = e->GetText();
        if (!text || text[0] == '\0') {
            out = 0;
            return;
        }
        // from_chars, not strtod: the reading must not depend on the process's locale.
        std::string_view digits(text);
        const std::size_t first = digits.find_first_not_of(" \t\r\n");
        digits = first == std::string_view::npos ? std::string_view() : digits.substr(first);
        // When nothing but blanks is left, find_last_not_of returns npos, and npos + 1 wraps to 0,
        // so the view becomes empty and is rejected below. For " 12 " the leading trim gives "12
        // ", the last digit is at index 1, and substr(0, 2) yields "12".
        digits = digits.substr(0, digits.find_last_not_of(" \t\r\n") + 1);
        // from_chars accepts a leading minus but not a plus, so one plus is dropped first.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        double v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The whole text must be consumed: "12px" parses as 12 but stops at the p and is refused.
        // from_chars also reads "inf" and "nan", hence the finiteness test, and the 1e30 bound
        // keeps the later cast within float's range.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v) ||
            std::fabs(v) > 1e30) {
            error_ = std::string(key) + " holds \"" + text + "\", not a number";
            return;
        }
        out = static_cast<float>(v);
    }

    void integer(const char* key, int& out) {
        float v = static_cast<float>(out);
        number(key, v);
        // The clamp to a thousand million either way keeps the result inside int before the
        // conversion. Halves round away from zero, so 2.5 becomes 3.
        if (error_.empty()) out = static_cast<int>(std::lround(std::fmax(-1e9f, std::fmin(1e9f, v))));
    }

    void vec(const char* keyX, const char* keyY, Vec2& out) {
        number(keyX, out.x);
        number(keyY, out.y);
    }

    void color(const char* prefix, float out[4]) {
        static const char* const parts[] = {"Red", "Green", "Blue", "Alpha"};
        // Builds the four keys from the prefix: "startColor" reads startColorRed, startColorGreen,
        // startColorBlue and startColorAlpha into out[0] to out[3]. A missing channel keeps its
        // own default.
        for (int i = 0; i < 4; ++i) number((std::string(prefix) + parts[i]).c_str(), out[i]);
    }

    void text(const char* key, std::string& out) {
        const XMLElement* e = find(key);
        if (!e || !error_.empty()) return;
        // Embedded images may be stored as <data> or as <string>, so both are taken. An empty
        // element gives an empty string, not an error.
        if (std::strcmp(e->Name(), "string") != 0 && std::strcmp(e->Name(), "data") != 0) {
            error_ = std::string(key) + " is a <" + e->Name() + ">, not a string";
            return;
        }
        out = e->GetText() ? e->GetText() : "";
    }

    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

private:
    const XMLElement* find(const char* key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : it->second;
    }
    std::map<std::string, const XMLElement*> values_;
    std::string error_;
};

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Each character adds six bits, and a byte leaves as soon as eight are waiting. For "TW", 19 and
// 22 make 1238 in 12 bits; shifting right by 4 gives 77, 'M', with 4 bits kept. Leftover bits at
// the end are dropped, the number of '=' signs is not checked, and text that decodes to nothing
// counts as a failure.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // Once a '=' has been seen only more '=' or white space may follow.
        if (v < 0 || padding) return false;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already written out stay in the buffer above the new byte, so the mask is what
            // removes them. They later shift off the top of the unsigned value harmlessly.
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return !out.empty();
}

bool inflateImage(const std::vector<unsigned char>& packed, std::vector<unsigned char>& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;   // +32: gzip or zlib header
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    out.clear();
    unsigned char chunk[16384];
    int status = Z_OK;
    // Truncated input cannot loop forever: with no input left and no progress possible, inflate
    // returns Z_BUF_ERROR, which ends the loop and makes the result false.
    while (status == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Tested after each chunk, so a small packed input cannot expand without bound; out passes
        // the limit by at most one chunk. Overwriting the status makes the function fail even if
        // the stream had just ended.
        if (out.size() > kMaxImageBytes) status = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END && !out.empty();
}

bool decodeImageData(const std::string& text, std::vector<unsigned char>& out, std::string& error) {
    std::vector<unsigned char> packed;
    if (!decodeBase64(text, packed)) {
        error = "textureImageData is not base64";
        return false;
    }
    // A stored PNG always fails here, because its first byte 0x89 fits neither a gzip nor a zlib
    // header, and so reaches the signature test below. That branch then replaces whatever out
    // holds.
    if (inflateImage(packed, out)) return true;
    static const unsigned char png[] = {0x89, 'P', 'N', 'G'};
    if (packed.size() > 8 && std::memcmp(packed.data(), png, 4) == 0) {   // stored uncompressed
        out = std::move(packed);
        return true;
    }
    error = "textureImageData is not a gzip-compressed image";
    return false;
}
}   // namespace

// Values are gathered in a local config and moved to out only after every check has passed, so on
// false the caller finds defaults in out and the reason in error.
bool parseParticlePlist(const std::string& xml, ParticleConfig& out, std::string& error) {
    out = ParticleConfig{};
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "parse error");
        return false;
    }
    const XMLElement* plist = doc.FirstChildElement("plist");
    // The <dict> is normally inside <plist>, but a document with <dict> as its root is accepted as
    // well.
    const XMLElement* dict = plist ? plist->FirstChildElement("dict") : doc.FirstChildElement("dict");
    if (!dict) {
        error = "no <dict> in the property list";
        return false;
    }
    std::map<std::string, const XMLElement*> values;
    // Each turn consumes a pair: e is moved onto the value, and the loop's own step then goes to
    // the next key. Nested elements are not entered, and a repeated key keeps its last value.
    for (const XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), "key") != 0) {
            error = std::string("a <") + e->Name() + "> where a <key> belongs";
            return false;
        }
        const XMLElement* value = e->NextSiblingElement();
        if (!value) {
            error = std::string("key ") + (e->GetText() ? e->GetText() : "") + " has no value";
            return false;
        }
        values[e->GetText() ? e->GetText() : ""] = value;
        e = value;
    }

    ParticleConfig c;
    PlistReader r(std::move(values));
    r.integer("maxParticles", c.maxParticles);
    r.number("duration", c.duration);
    r.number("particleLifespan", c.lifespan);
    r.number("particleLifespanVariance", c.lifespanVar);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVar);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVar);
    r.vec("gravityx", "gravityy", c.gravity);
    r.number("radialAcceleration", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVar);
    r.number("tangentialAcceleration", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVar);
    r.integer("emitterType", c.emitterType);
    r.number("maxRadius", c.maxRadius);
    r.number("maxRadiusVariance", c.maxRadiusVar);
    r.number("minRadius", c.minRadius);
    r.number("minRadiusVariance", c.minRadiusVar);
    r.number("rotatePerSecond", c.rotatePerSecond);
    r.number("rotatePerSecondVariance", c.rotatePerSecondVar);
    r.number("startParticleSize", c.startSize);
    r.number("startParticleSizeVariance", c.startSizeVar);
    r.number("finishParticleSize", c.finishSize);
    r.number("finishParticleSizeVariance", c.finishSizeVar);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVar);
    r.color("finishColor", c.finishColor);
    r.color("finishColorVariance", c.finishColorVar);
    r.number("rotationStart", c.rotationStart);
    r.number("rotationStartVariance", c.rotationStartVar);
    r.number("rotationEnd", c.rotationEnd);
    r.number("rotationEndVariance", c.rotationEndVar);
    r.vec("sourcePositionx", "sourcePositiony", c.sourcePosition);
    r.vec("sourcePositionVariancex", "sourcePositionVariancey", c.sourcePositionVar);
    r.integer("blendFuncSource", c.blendSource);
    r.integer("blendFuncDestination", c.blendDestination);
    r.text("textureFileName", c.textureFile);
    if (r.has("emissionRate")) {
        r.number("emissionRate", c.emissionRate);
    } else {
        // Without an explicit rate, the emitter gets the one that just fills it: 200 particles
        // living 2 seconds give 100 per second. This needs maxParticles and lifespan to have been
        // read already, and a lifespan of zero or less gives 0 instead of a division by zero.
        c.emissionRate = c.lifespan > 0 ? static_cast<float>(c.maxParticles) / c.lifespan : 0;
    }
    std::string imageText;
    r.text("textureImageData", imageText);
    // Decoding is skipped when an earlier field has already failed, since the config will be
    // thrown away anyway.
    if (r.error().empty() && !imageText.empty()) {
        std::string why;
        if (!decodeImageData(imageText, c.textureImageData, why)) r.fail(why);
    }
    if (c.emitterType != 0 && c.emitterType != 1)
        r.fail("emitterType " + std::to_string(c.emitterType) + " is neither 0 nor 1");
    if (!r.error().empty()) {
        error = r.error();
        return false;
    }
    // The emitter converts this count to std::size_t to reserve storage, where a negative number
    // would turn into an enormous one. A negative count can also have produced a negative derived
    // rate, which the next line lifts to 0.
    if (c.maxParticles < 0) c.maxParticles = 0;
    if (c.emissionRate < 0) c.emissionRate = 0;
    out = std::move(c);
    return true;
}

}   // namespace eng

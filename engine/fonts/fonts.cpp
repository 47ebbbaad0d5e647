/*
 * Picks a font file for a face name and weight by asking fontconfig, and remembers each answer.
 * One shared FontResolver does the work under its mutex. Each request first works out which
 * configuration applies now; a changed path drops the old configuration and its answers before the
 * lookup goes on. When fontconfig gives no file, the DejaVu paths are tried.
 */
#include "engine/fonts/fonts.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {
namespace {
constexpr const char* kLastResortRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLastResortBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The private fontconfig context and what it has answered so far.
class FontResolver {
public:
    ~FontResolver() { release(); }

    std::string resolve(const std::string& name, bool bold) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string conf = fontConfigPath();
        // Answers from one configuration do not hold for another, so reload() empties the cache
        // before it is read below.
        if (conf != confPath_) reload(conf);
        const auto key = std::make_pair(name, bold);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        std::string file = config_ ? match(name, bold) : std::string();
        if (file.empty()) file = lastResort(bold);
        // An empty answer is cached too, so a face without a file is searched for and logged once,
        // not at each label.
        cache_.emplace(key, file);
        return file;
    }

private:
    void release() {
        if (config_) FcConfigDestroy(config_);
        config_ = nullptr;
        cache_.clear();
    }

    void reload(const std::string& conf) {
        release();
        // Stored before loading is tried: a broken configuration is then not parsed again at each
        // call, only once the path changes. Until then config_ stays null and resolve() goes to
        // lastResort().
        confPath_ = conf;
        FcConfig* config = FcConfigCreate();
        if (!config) return;
        const auto* file = reinterpret_cast<const FcChar8*>(conf.c_str());
        if (!FcConfigParseAndLoad(config, file, FcTrue) || !FcConfigBuildFonts(config)) {
            logLine("fonts", "cannot load the font configuration " + conf + "; using DejaVu Sans");
            FcConfigDestroy(config);
            return;
        }
        config_ = config;
    }

    std::string match(const std::string& name, bool bold) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return {};
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitutions must come before the match: the first applies the configuration's
        // rules to the request, the second fills in what is still unset.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config_, pattern, &result);
        std::string file;
        FcChar8* path = nullptr;
        if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        // The path string belongs to this pattern, which is why it was copied into file first.
        if (found) FcPatternDestroy(found);
        FcPatternDestroy(pattern);
        return file;
    }

    std::string lastResort(bool bold) {
        // Without the bold file, a bold request gets the regular face.
        if (bold && isRegularFile(kLastResortBold)) return kLastResortBold;
        if (isRegularFile(kLastResortRegular)) return kLastResortRegular;
        logLine("fonts", "no font file found for text");
        return {};
    }

    std::mutex mutex_;
    std::string confPath_;
    FcConfig* config_ = nullptr;
    std::map<std::pair<std::string, bool>, std::string> cache_;
};

FontResolver& resolver() {
    static FontResolver instance;
    return instance;
}
}   // namespace

std::string fontConfigPath() {
    if (Engine* engine = Engine::current()) {
        const std::string& dir = engine->files().resourceDir();
        if (!dir.empty()) {
            std::string own = dir + "/fonts.conf";
            if (isRegularFile(own)) return own;
        }
    }
    return TUMBLEROOT_FALLBACK_FONT_CONFIG;
}

std::string resolveFontFile(const std::string& name, bool bold) { return resolver().resolve(name, bold); }

}   // namespace eng

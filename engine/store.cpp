#include "engine/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/trace.h"

// The file is a JSON object, one member per key: {"KEY": {"type": "int", "value": 3}, ...}. The
// type travels with the value, so a float written as 1.0 reads back as a float and not an int.
// Floats that JSON cannot hold (nan, inf) are written as the strings "nan", "inf" and "-inf".

namespace eng {
namespace {
using Json = nlohmann::json;

constexpr const char* kLogTag = "store";

template <class T>
constexpr SettingsStore::Type typeOf();
template <> constexpr SettingsStore::Type typeOf<bool>() { return SettingsStore::Type::Bool; }
template <> constexpr SettingsStore::Type typeOf<int>() { return SettingsStore::Type::Int; }
template <> constexpr SettingsStore::Type typeOf<float>() { return SettingsStore::Type::Float; }
template <> constexpr SettingsStore::Type typeOf<std::string>() { return SettingsStore::Type::Text; }

SettingsStore::Type typeOfValue(const SettingsStore::Value& v) {
    return std::visit([](const auto& x) { return typeOf<std::decay_t<decltype(x)>>(); }, v);
}

std::string errnoText() { return std::strerror(errno); }

Json floatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

bool floatFromJson(const Json& j, float& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

// One stored member back into a value; false when it is not something this store writes.
bool valueFromJson(const Json& member, SettingsStore::Value& out) {
    if (!member.is_object() || !member.contains("type") || !member.contains("value")) return false;
    const Json& type = member["type"];
    const Json& value = member["value"];
    if (!type.is_string()) return false;
    const auto& name = type.get_ref<const std::string&>();
    if (name == "bool" && value.is_boolean()) {
        out = value.get<bool>();
    } else if (name == "int" && value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
        } else {
            const auto i = value.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(i);
        }
    } else if (name == "float") {
        float f = 0;
        if (!floatFromJson(value, f)) return false;
        out = f;
    } else if (name == "text" && value.is_string()) {
        out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

Json valueToJson(const SettingsStore::Value& v) {
    Json member = Json::object();
    member["type"] = SettingsStore::typeName(typeOfValue(v));
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, float>) member["value"] = floatToJson(x);
            else member["value"] = x;
        },
        v);
    return member;
}

// JSON text must be UTF-8; a key or text from elsewhere (a host string) may not be.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

bool onlyWhitespace(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The first FILE.corrupt-N that is free.
std::string freeCorruptName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) return candidate;
    }
}

std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

SettingsStore::SettingsStore(std::string path) { open(std::move(path)); }

void SettingsStore::open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    load();
}

void SettingsStore::load() {
    if (path_.empty()) return;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) logLine(kLogTag, "cannot open the settings file " + path_ + ": " + errnoText());
        return;   // a first run: no file yet
    }
    if (!S_ISREG(st.st_mode)) {
        logLine(kLogTag, "the settings file " + path_ + " is not a regular file; starting empty");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        logLine(kLogTag, "cannot read the settings file " + path_ + "; starting empty");
        return;
    }
    if (onlyWhitespace(text)) return;   // a freshly created file: nothing stored yet

    std::map<std::string, Value> loaded;
    std::string problem;
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
    } else if (!doc.is_object()) {
        problem = "not a JSON object";
    } else {
        for (const auto& [key, member] : doc.items()) {
            Value v;
            if (!valueFromJson(member, v)) {
                problem = "bad entry \"" + key + "\"";
                break;
            }
            loaded.emplace(key, std::move(v));
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the unreadable file for whoever wants to look at it; never overwrite it.
    const std::string aside = freeCorruptName(path_);
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        logLine(kLogTag, "the settings file " + path_ + " is corrupt (" + problem + "); kept as " + aside +
                             ", starting empty");
    } else {
        logLine(kLogTag, "the settings file " + path_ + " is corrupt (" + problem + ") and could not be moved to " +
                             aside + " (" + errnoText() + "); starting empty");
    }
}

bool SettingsStore::has(const std::string& key) const { return values_.count(key) != 0; }

namespace {
template <class T>
T typedGet(const std::map<std::string, SettingsStore::Value>& values, const std::string& key, const T& fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;   // written as another type
}
}  // namespace

bool SettingsStore::getBool(const std::string& key, bool fallback) const { return typedGet(values_, key, fallback); }
int SettingsStore::getInt(const std::string& key, int fallback) const { return typedGet(values_, key, fallback); }
float SettingsStore::getFloat(const std::string& key, float fallback) const { return typedGet(values_, key, fallback); }
std::string SettingsStore::getText(const std::string& key, const std::string& fallback) const {
    return typedGet(values_, key, fallback);
}

namespace {
void traceSet(const std::string& key, const SettingsStore::Value& v) {
    if (!trace::enabled()) return;
    trace::emit("store", std::string("set ") + SettingsStore::typeName(typeOfValue(v)) + " " + trace::quoted(key) +
                             " " + SettingsStore::formatValue(v));
}
}  // namespace

void SettingsStore::setBool(const std::string& key, bool v) { traceSet(key, values_[key] = v); }
void SettingsStore::setInt(const std::string& key, int v) { traceSet(key, values_[key] = v); }
void SettingsStore::setFloat(const std::string& key, float v) { traceSet(key, values_[key] = v); }
void SettingsStore::setText(const std::string& key, const std::string& v) { traceSet(key, values_[key] = v); }

bool SettingsStore::flush() {
    trace::emit("store", "flush");
    if (path_.empty()) return true;

    Json doc = Json::object();
    for (const auto& [key, value] : values_) {
        const auto* text = std::get_if<std::string>(&value);
        if (!validUtf8(key) || (text && !validUtf8(*text)))
            logLine(kLogTag, "the settings key " + trace::quoted(key) +
                                 " or its text is not UTF-8; its bad bytes are written as U+FFFD");
        doc[key] = valueToJson(value);
    }
    const std::string data = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";

    // Write beside the real file (same file system, so the rename is atomic), sync it, then
    // rename over the old one and sync the folder so the rename itself survives a power cut.
    const std::string temp = path_ + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        logLine(kLogTag, "cannot write the settings file " + temp + ": " + errnoText());
        return false;
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string() : errnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logLine(kLogTag, "cannot write the settings file " + temp + ": " + (written ? errnoText() : writeError));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        logLine(kLogTag, "cannot replace the settings file " + path_ + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(parentFolder(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back({key, typeOfValue(value), value});
    return out;
}

const char* SettingsStore::typeName(Type t) {
    switch (t) {
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::Text: return "text";
    }
    return "text";
}

std::string SettingsStore::formatValue(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return trace::boolean(x);
            else if constexpr (std::is_same_v<T, int>) return std::to_string(x);
            else if constexpr (std::is_same_v<T, float>) return trace::realf(x);
            else return trace::quoted(x);
        },
        v);
}

}  // namespace eng

#include "engine/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <ctime>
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
template <>
constexpr SettingsStore::Type typeOf<bool>() {
    return SettingsStore::Type::Bool;
}
template <>
constexpr SettingsStore::Type typeOf<int>() {
    return SettingsStore::Type::Int;
}
template <>
constexpr SettingsStore::Type typeOf<float>() {
    return SettingsStore::Type::Float;
}
template <>
constexpr SettingsStore::Type typeOf<std::string>() {
    return SettingsStore::Type::Text;
}

SettingsStore::Type typeOfValue(const SettingsStore::Value& v) {
    return std::visit([](const auto& x) { return typeOf<std::decay_t<decltype(x)>>(); }, v);
}

std::string errnoText() { return std::strerror(errno); }

// JSON has no number for nan or infinity and the library would write null, which valueFromJson
// could not read back as a float. Widening to double is exact, so the narrowing on load returns
// the same float.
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
    // The range is checked before the cast because converting an out-of-range double to float is
    // undefined. 1e39 is refused, being above about 3.4e38; writing the test as a negated <= also
    // refuses a nan.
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
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
        // each kind has its own range check. 2147483648 is refused here instead of wrapping to a
        // negative int.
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
        // An unknown type name ends here, and so does a mismatch such as type "int" with value
        // 3.0, which the parser holds as a float.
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
        // The top bits of the lead byte give the sequence length: 0xE2 >> 4 is 0xE, so 3 bytes; a
        // stray continuation byte such as 0x80 matches no case and gives 0, which fails.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

bool onlyWhitespace(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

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
    // write may accept only part of the data: of 10 bytes it may take 4, then p moves on by 4 and
    // 6 are left. EINTR means nothing was written, so the same range is tried again.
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

// What the store counts an entry as: more than the entry takes in the file (a byte of a key or
// text may grow to six when escaped, a bad UTF-8 byte to three), so a store within
// kMaxContentBytes always writes a file within kMaxFileBytes.
std::size_t quotedBytes(std::string_view s) {
    // Starts with the two quotes; the text a"b then counts 2 + 1 + 2 + 1 = 6.
    std::size_t n = 2;
    for (const unsigned char c : s) n += c == '"' || c == '\\' ? 2 : c < 0x20 ? 6 : c >= 0x80 ? 3 : 1;
    return n;
}

std::size_t entryBytes(const std::string& key, const SettingsStore::Value& v) {
    constexpr std::size_t kMemberFrame = 40;   // indentation, "type", "value" and the punctuation
    constexpr std::size_t kNumberBytes = 24;   // the longest int or shortest-form float
    const auto* text = std::get_if<std::string>(&v);
    // A float under the key "vol" counts (2 + 3) + 24 + 40 = 69 bytes, whatever its digits.
    // Because the figure depends only on key and value, set can subtract the old entry's share
    // exactly.
    return quotedBytes(key) + (text ? quotedBytes(*text) : kNumberBytes) + kMemberFrame;
}

// What stands at a store path that is not a regular file, for the log line that says so.
std::string kindOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

// A file-size limit (ulimit -f) answers a write past it with SIGXFSZ, which ends the process
// unless caught. Held back for this thread while the store writes, so such a write fails with
// EFBIG as one on a full disk does; the pending signal is taken before the mask is restored.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    ~FileSizeSignalHeld() {
        const timespec none{};
        while (::sigtimedwait(&signal_, nullptr, &none) > 0) {
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signal_{}, previous_{};
};

// Reads up to `limit` bytes of `file`; false when it cannot be read.
bool readAtMost(const std::string& file, std::size_t limit, std::string& out) {
    // Never through a link, never waiting on a FIFO put there since the path was looked at.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    char chunk[16384];
    bool ok = true;
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// A flush cut off by a power loss or a kill leaves its temporary file behind. Those old enough
// that no flush can still be writing them go when the store is next opened.
void removeStaleTemporaries(const std::string& file) {
    constexpr time_t kStaleSeconds = 60;
    const std::string folder = parentFolder(file);
    const std::string prefix = file.substr(file.find_last_of('/') + 1) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}
}   // namespace

SettingsStore::SettingsStore(std::string path) { open(std::move(path)); }

SettingsStore::~SettingsStore() { releaseLock(); }

void SettingsStore::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void SettingsStore::open(std::string path) {
    releaseLock();
    path_ = std::move(path);
    values_.clear();
    contentBytes_ = 0;
    dirty_ = true;
    toldFull_ = false;
    access_ = Access::Writer;
    load();
}

// The lock lives in a file of its own beside the store, since every flush replaces the store's
// own file. flock, not fcntl: two stores in one process exclude each other too. A lock file that
// cannot be made (a folder that cannot be written) leaves the store a writer whose flushes fail
// and try again.
bool SettingsStore::lock() {
    if (lockFd_ >= 0) return true;
    const int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    if (!taken) return true;
    access_ = Access::InUse;
    logLine(kLogTag,
            "the settings file " + path_ + " is in use by another game; this one keeps its settings in memory");
    return false;
}

bool SettingsStore::inUse(const std::string& path) {
    if (path.empty()) return false;
    const int fd = ::open((path + ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);   // also lets go of the lock if it was free
    return taken;
}

bool SettingsStore::parse(const std::string& text, std::map<std::string, Value>& out, std::string& problem,
                          std::vector<std::string>& dropped) {
    out.clear();
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    for (const auto& [key, member] : doc.items()) {
        Value v;
        if (!valueFromJson(member, v)) {
            problem = "bad entry \"" + key.substr(0, 64) + "\"";
            out.clear();
            return false;
        }
        const auto* stored = std::get_if<std::string>(&v);
        if (key.size() > kMaxTextBytes || (stored && stored->size() > kMaxTextBytes)) {
            dropped.push_back(key.substr(0, 64));
            continue;
        }
        out.emplace(key, std::move(v));
    }
    return true;
}

void SettingsStore::load() {
    if (path_.empty()) return;
    if (path_.find('\0') != std::string::npos) {
        access_ = Access::NotAFile;
        logLine(kLogTag, "the settings path " + trace::quoted(path_) + " holds a NUL; the settings are kept in memory");
        return;
    }
    removeStaleTemporaries(path_);
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) logLine(kLogTag, "cannot open the settings file " + path_ + ": " + errnoText());
        lock();
        return;   // a first run: no file yet
    }
    if (!S_ISREG(st.st_mode)) {
        access_ = Access::NotAFile;
        logLine(kLogTag, "the settings file " + path_ + " is " + kindOf(st) +
                             ", not a regular file; the settings are kept in memory");
        return;
    }
    lock();
    const std::string& file = path_;
    std::string problem;
    std::map<std::string, Value> loaded;
    std::vector<std::string> dropped;
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        problem = std::to_string(st.st_size) + " bytes, more than the limit of " + std::to_string(kMaxFileBytes);
    } else {
        std::string text;
        if (!readAtMost(file, kMaxFileBytes + 1, text)) {
            logLine(kLogTag, "cannot read the settings file " + path_ + "; starting empty");
            return;
        }
        if (onlyWhitespace(text)) return;   // a freshly created file: nothing stored yet
        if (text.size() > kMaxFileBytes) problem = "more than the limit of " + std::to_string(kMaxFileBytes) + " bytes";
        else parse(text, loaded, problem, dropped);
    }
    if (problem.empty()) {
        for (const auto& key : dropped)
            logLine(kLogTag, "the settings key " + trace::quoted(key) + " or its text is longer than " +
                                 std::to_string(kMaxTextBytes) + " bytes; left out");
        values_ = std::move(loaded);
        for (const auto& [key, value] : values_) contentBytes_ += entryBytes(key, value);
        dirty_ = !dropped.empty();
        if (contentBytes_ > kMaxContentBytes) {
            toldFull_ = true;
            logLine(kLogTag, "the settings file " + path_ + " holds more than the " + std::to_string(kMaxContentBytes) +
                                 " bytes of settings a store may grow to; new settings are not kept");
        }
        return;
    }
    // Keep the unreadable file for whoever wants to look at it; never overwrite it.
    const std::string aside = freeCorruptName(file);
    if (::rename(file.c_str(), aside.c_str()) == 0) {
        logLine(kLogTag,
                "the settings file " + path_ + " is corrupt (" + problem + "); kept as " + aside + ", starting empty");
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
}   // namespace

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

std::string shortened(const std::string& s) { return s.size() <= 64 ? s : s.substr(0, 64) + "..."; }
}   // namespace

template <class T>
void SettingsStore::set(const std::string& key, const T& v) {
    const auto* text = [&]() -> const std::string* {
        if constexpr (std::is_same_v<T, std::string>) return &v;
        else return nullptr;
    }();
    if (key.size() > kMaxTextBytes || (text && text->size() > kMaxTextBytes)) {
        logLine(kLogTag, "the settings key " + trace::quoted(shortened(key)) + " or its text is longer than " +
                             std::to_string(kMaxTextBytes) + " bytes; not set");
        return;
    }
    Value value = v;
    const auto it = values_.find(key);
    const std::size_t before = it == values_.end() ? 0 : entryBytes(key, it->second);
    const std::size_t after = entryBytes(key, value);
    if (after > before && contentBytes_ - before + after > kMaxContentBytes) {
        // Said once: a full store would otherwise log every setting the game tries.
        if (!toldFull_)
            logLine(kLogTag, "the settings store is full (" + std::to_string(kMaxContentBytes) + " bytes); " +
                                 trace::quoted(shortened(key)) + " and later new settings not set");
        toldFull_ = true;
        return;
    }
    contentBytes_ = contentBytes_ - before + after;
    if (it == values_.end() || it->second != value) dirty_ = true;
    traceSet(key, values_[key] = std::move(value));
}

void SettingsStore::setBool(const std::string& key, bool v) { set(key, v); }
void SettingsStore::setInt(const std::string& key, int v) { set(key, v); }
void SettingsStore::setFloat(const std::string& key, float v) { set(key, v); }
void SettingsStore::setText(const std::string& key, const std::string& v) { set(key, v); }

bool SettingsStore::flush() {
    trace::emit("store", "flush");
    if (path_.empty() || !dirty_) return true;
    if (access_ != Access::Writer || !lock()) return false;   // said when the store was opened
    if (!write()) return false;
    dirty_ = false;
    return true;
}

bool SettingsStore::write() {
    Json doc = Json::object();
    for (const auto& [key, value] : values_) {
        const auto* text = std::get_if<std::string>(&value);
        if (!validUtf8(key) || (text && !validUtf8(*text)))
            logLine(kLogTag, "the settings key " + trace::quoted(shortened(key)) +
                                 " or its text is not UTF-8; its bad bytes are written as U+FFFD");
        doc[key] = valueToJson(value);
    }
    const std::string data = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";

    // Write beside the real file (same file system, so the rename is atomic) under a name of this
    // flush's own, sync it, then rename over the old one and sync the folder so the rename itself
    // survives a power cut.
    const std::string& target = path_;
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        logLine(kLogTag, "cannot write the settings file " + target + ".tmp-*: " + errnoText());
        return false;
    }
    struct stat old {};
    ::fchmod(fd, ::lstat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);   // mkstemp gives 0600
    bool written = false;
    {
        FileSizeSignalHeld held;
        written = writeAll(fd, data) && ::fsync(fd) == 0;
    }
    const std::string writeError = written ? std::string() : errnoText();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        logLine(kLogTag, "cannot write the settings file " + temp + ": " + (written ? errnoText() : writeError));
        ::unlink(temp.c_str());
        return false;
    }
    // Something other than a file put at the path since the store was opened stays too.
    struct stat now {};
    if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        logLine(kLogTag, "the settings file " + target + " is now " + kindOf(now) + "; not replaced");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        logLine(kLogTag, "cannot replace the settings file " + target + ": " + errnoText());
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// These strings are part of the file format: valueFromJson compares against the same four, so
// changing one makes parse reject stores already written.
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

}   // namespace eng

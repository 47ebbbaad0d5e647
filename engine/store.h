// The persistent settings store: typed keys (bool, int, float, text) in one file.
//
// A missing key reads as false, 0, 0.0 or empty; a key read as another type than it was written
// reads as that default. Writes are held in memory until flush(); flush replaces the file
// atomically (write a temporary file beside it, fsync, rename), so a crash at any moment leaves
// either the old or the new file. A file that cannot be parsed is kept aside (renamed to
// FILE.corrupt-N), one log line says so, and the store starts empty. A key or text that is not
// UTF-8 is written with U+FFFD in place of its bad bytes (and a log line), since the file is JSON.
// Every set writes the trace line `store set TYPE "KEY" VALUE`, every flush `store flush`.
//
// The store writes only a regular file (or creates one) at its own path: a symbolic link, a
// device, a FIFO or a folder there is left alone, one log line says so and the store lives in
// memory. One store has one writer: a store holds an exclusive lock on FILE.lock for its life,
// and a second store opened on the same file (another game, another process) reads the file,
// says once that it is in use and keeps its own changes in memory.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class SettingsStore {
public:
    enum class Type { Bool, Int, Float, Text };
    using Value = std::variant<bool, int, float, std::string>;
    struct Entry {
        std::string key;
        Type type;
        Value value;
    };

    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kMaxContentBytes = kMaxFileBytes / 2;
    static constexpr std::size_t kMaxTextBytes = 4096;

    SettingsStore() = default;
    // Loads `path` if it exists (an empty path keeps the store in memory only).
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    void open(std::string path);
    const std::string& path() const { return path_; }
    // False when another store holds the file's lock, or the path is no regular file: this store
    // then never writes, and flush() reports false.
    bool writable() const { return access_ == Access::Writer; }

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getText(const std::string& key, const std::string& fallback = {}) const;
    bool has(const std::string& key) const;

    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setText(const std::string& key, const std::string& v);

    // Writes the file; false (and a log line) when it could not be written — the memory copy stays
    // and the next flush tries again.
    bool flush();

    // Whether a live store (in this process or another) holds the lock of the store file at `path`.
    static bool inUse(const std::string& path);

    std::vector<Entry> entries() const;    // sorted by key
    static const char* typeName(Type t);   // "bool", "int", "float", "text"
    // The value as the event log writes it (text quoted, reals shortest).
    static std::string formatValue(const Value& v);

    // Reads a store file's text into `out`; false with `problem` set when it is not a store file.
    // Entries with a key or text past kMaxTextBytes are left out, each named in `dropped`.
    static bool parse(const std::string& text, std::map<std::string, Value>& out, std::string& problem,
                      std::vector<std::string>& dropped);

private:
    enum class Access { Writer, InUse, NotAFile };
    void releaseLock();
    bool lock();
    void load();
    template <class T>
    void set(const std::string& key, const T& v);
    bool write();
    std::string path_;
    std::map<std::string, Value> values_;
    std::size_t contentBytes_ = 0;   // the stored entries' share of the file, as kMaxContentBytes counts it
    bool dirty_ = true;              // something the file does not hold yet
    bool toldFull_ = false;          // the "store is full" line is written once a store
    Access access_ = Access::Writer;
    int lockFd_ = -1;   // FILE.lock, locked for this store's life; -1 not yet taken
};

}   // namespace eng

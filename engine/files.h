// File lookup: names are looked up in the resource folder; absolute paths are used as they are.
// A missing file is never an error that stops the game: callers log which file and go on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    void setResourceDir(std::string dir);
    const std::string& resourceDir() const { return resourceDir_; }
    // The path to open for `name` (resource folder + name, or the absolute path itself).
    std::string fullPath(const std::string& name) const;
    // True when `name` resolves to an existing regular file. Empty names are never found.
    bool exists(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;

private:
    std::string resourceDir_;
};

}   // namespace eng

/*
 * Resolves resource names to paths and reads whole files into memory. Both readers ask exists()
 * first, which turns away folders, empty names and names holding a NUL, and both open what
 * fullPath() gives, the same path exists() checked.
 */
#include "engine/files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace eng {

// Trailing slashes go, so fullPath() can join with one of its own: "data//" is kept as "data". A
// lone "/" stays.
void FileUtils::setResourceDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    resourceDir_ = std::move(dir);
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/' || resourceDir_.empty()) return name;
    // The general join below would give "//name" here.
    if (resourceDir_ == "/") return "/" + name;
    return resourceDir_ + "/" + name;
}

bool FileUtils::exists(const std::string& name) const {
    // A name holding a NUL names no file: the system call would stop at the NUL and find the file
    // named by what stands before it.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(fullPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<unsigned char>> FileUtils::readBytes(const std::string& name) const {
    if (!exists(name)) return std::nullopt;
    std::ifstream in(fullPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, not nullopt.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    if (!exists(name)) return std::nullopt;
    std::ifstream in(fullPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}   // namespace eng

// The headless run's own settings-store file: a fresh empty file in the temporary folder, removed
// when the run ends — also when the run is ended by SIGINT, SIGTERM or SIGHUP (a driver killed by
// a test's timeout, or Ctrl-C), so a headless run never leaves store files behind. Only signals
// that have no handler of their own are taken over, and they are handed back afterwards.
#pragma once

#include <string>

namespace eng::headless {

class TempStoreFile {
public:
    TempStoreFile();    // creates the file; path() is empty when that failed
    ~TempStoreFile();   // removes it (and the store's half-written FILE.tmp, if any)
    TempStoreFile(const TempStoreFile&) = delete;
    TempStoreFile& operator=(const TempStoreFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool guarded_ = false;
};

}  // namespace eng::headless

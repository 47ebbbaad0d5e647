// The settings store file, as a damaged device or another program may leave it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > eng::SettingsStore::kMaxFileBytes) return 0;   // set aside unread
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, eng::SettingsStore::Value> values;
    std::string problem;
    std::vector<std::string> dropped;
    if (eng::SettingsStore::parse(text, values, problem, dropped)) {
        for (const auto& [key, value] : values) (void)eng::SettingsStore::formatValue(value);
    }
    return 0;
}

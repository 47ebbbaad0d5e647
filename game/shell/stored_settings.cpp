#include "shell/stored_settings.h"

#include <climits>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/globals.h"

namespace shell {
namespace {

// One stored setting: its key and the global it mirrors (a flag, or a number in a range).
struct Row {
    const char* key;
    bool* flag;
    int* number;
    int lowest, highest;
};

// In the order of StoredSetting.
const std::array<Row, kStoredSettings.size()>& rows() {
    static const std::array<Row, kStoredSettings.size()> table = {{
        {"is_Hint_On", &is_Hint_On, nullptr, 0, 0},
        {"objectOrder", &objectOrder, nullptr, 0, 0},
        {"is_sndON", &is_sndON, nullptr, 0, 0},
        {"letter_case", nullptr, &letter_case, 1, 3},
    }};
    return table;
}

const Row& rowOf(StoredSetting setting) { return rows()[static_cast<std::size_t>(setting)]; }

// A key read as another type than it holds reads as the fallback, so two reads with different
// fallbacks agree only when the key really holds a value of the asked-for type.
std::optional<bool> storedBool(const eng::SettingsStore& store, const std::string& key) {
    const bool a = store.getBool(key, false);
    if (a != store.getBool(key, true)) return std::nullopt;
    return a;
}

std::optional<int> storedInt(const eng::SettingsStore& store, const std::string& key) {
    const int a = store.getInt(key, INT_MIN);
    if (a != store.getInt(key, INT_MAX)) return std::nullopt;
    return a;
}

void keepDefault(const Row& row, const std::string& why) {
    eng::logLine("main", std::string("stored \"") + row.key + "\" " + why + "; the default is kept");
}

void readRow(const eng::SettingsStore& store, const Row& row) {
    if (!store.has(row.key)) return;
    if (row.flag != nullptr) {
        const std::optional<bool> value = storedBool(store, row.key);
        if (!value) return keepDefault(row, "is not a bool");
        *row.flag = *value;
        return;
    }
    const std::optional<int> value = storedInt(store, row.key);
    if (!value) return keepDefault(row, "is not an int");
    if (*value < row.lowest || *value > row.highest)
        return keepDefault(row, std::to_string(*value) + " is out of range");
    *row.number = *value;
}

}   // namespace

const char* storedSettingKey(StoredSetting setting) { return rowOf(setting).key; }

void writeStoredSetting(StoredSetting setting) {
    const Row& row = rowOf(setting);
    if (row.flag != nullptr) {
        eng::store().setBool(row.key, *row.flag);
    } else {
        eng::store().setInt(row.key, *row.number);
    }
}

void readStoredSettings() {
    const eng::SettingsStore& store = eng::store();
    for (const Row& row : rows()) readRow(store, row);
}

}   // namespace shell

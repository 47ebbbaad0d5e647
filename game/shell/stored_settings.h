// The four settings a parent chooses on the settings screen and that outlive a restart:
// `is_Hint_On`, `objectOrder`, `is_sndON` (bool keys of the same names) and `letter_case` (int
// key "letter_case", 1 to 3). The settings screen writes them; the launch reads them back after
// its own launch keys, so a parent's choice survives a restart. `isBackground_SoundOn` is not one
// of them: the music switch starts on at every launch.
//
//   shell::writeStoredSetting(shell::StoredSetting::SoundOn);   // then flush the store
#pragma once

#include <array>

namespace shell {

enum class StoredSetting { HintOn, ObjectOrder, SoundOn, LetterCase };

// The order the settings screen writes them in when it opens.
inline constexpr std::array<StoredSetting, 4> kStoredSettings = {StoredSetting::HintOn, StoredSetting::ObjectOrder,
                                                                 StoredSetting::SoundOn, StoredSetting::LetterCase};

const char* storedSettingKey(StoredSetting setting);

// Writes the global's current value under its key; the caller flushes.
void writeStoredSetting(StoredSetting setting);

// Sets each global from the store. A missing key keeps the global as it is; a value of another
// type, or a letter case outside 1 to 3, keeps it too, with a log line naming the key.
void readStoredSettings();

}   // namespace shell

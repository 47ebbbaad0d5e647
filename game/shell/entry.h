// The game's two entry points for a platform: the native entry point that creates the
// application object, and the native callbacks of the host's bridge class, callable by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"

namespace shell {

// The native entry point: logs its name under the tag "main" and creates the GameApp, which tells
// the audio engine at launch that the sounds named by `speechSounds` are speech (beginnings of
// file names). The caller (the platform) owns it; creating a new one replaces the earlier one.
std::unique_ptr<eng::Application> createApplication(std::vector<std::string> speechSounds = {});

// Calls the native callback `name` of the bridge class with textual arguments, converted by the
// callback's own signature (booleans "true"/"false", decimal numbers, texts, arrays as one
// comma-separated token, "[]" empty). Missing or malformed arguments are logged and read as
// false, 0 or empty — never a crash. Returns false when there is no callback of that name.
// `result` is set for callbacks that return a value (isSoundFIleExist: "true"/"false").
bool callNativeCallback(const std::string& name, const std::vector<std::string>& args,
                        std::optional<std::string>& result);

}   // namespace shell

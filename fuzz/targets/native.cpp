// The host's native callbacks with arguments of any shape: the first line names the callback,
// each further line is one argument token (booleans, decimal numbers, texts, comma-separated
// arrays of texts or ints). A frame runs after each call, so what a call set up is also drawn.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/game_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::headless::Harness& game = fuzzgame::game();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string name;
    std::getline(in, name);
    std::vector<std::string> args;
    for (std::string arg; args.size() < 8 && std::getline(in, arg);) args.push_back(arg);
    std::optional<std::string> result;
    shell::callNativeCallback(name, args, result);
    game.frames(1);
    game.clearLines();
    return 0;
}

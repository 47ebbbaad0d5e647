// Driver script lines (up to 64 an input) run against the whole game. An advance of more than a
// few frames is cut to 0.1 s so that each input stays quick; everything else runs as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless/driver.h"
#include "fuzz/game_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::ostringstream out;
    static eng::headless::ScriptRunner runner(fuzzgame::game(), shell::callNativeCallback, out);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::vector<std::string> tokens;
    for (std::size_t number = 1; number <= 64 && std::getline(script, line); ++number) {
        if (eng::headless::tokenize(line, tokens) && tokens.size() == 2 && tokens[0] == "advance" &&
            !(std::strtod(tokens[1].c_str(), nullptr) <= 0.1))
            line = "advance 0.1";
        runner.run(line, number);
    }
    out.str({});
    fuzzgame::game().clearLines();
    return 0;
}

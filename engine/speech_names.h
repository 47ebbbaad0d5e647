// Which sound files are speech, as the application names them: a file is speech when its name
// starts with one of the given beginnings (a whole file name is a beginning of itself). The audio
// engine asks this once per effect it starts, never while it mixes.
#pragma once

#include <string>
#include <vector>

namespace eng {

class SpeechNames {
public:
    SpeechNames() = default;
    explicit SpeechNames(std::vector<std::string> beginnings);
    bool contains(const std::string& file) const;

private:
    std::vector<std::string> beginnings_;
};

}   // namespace eng

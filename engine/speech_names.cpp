#include "engine/speech_names.h"

#include <algorithm>

namespace eng {

SpeechNames::SpeechNames(std::vector<std::string> beginnings) : beginnings_(std::move(beginnings)) {
    // An empty beginning would make every sound speech, the clicks and pops too.
    beginnings_.erase(std::remove(beginnings_.begin(), beginnings_.end(), std::string()), beginnings_.end());
}

bool SpeechNames::contains(const std::string& file) const {
    return std::any_of(beginnings_.begin(), beginnings_.end(),
                       [&](const std::string& b) { return file.compare(0, b.size(), b) == 0; });
}

}   // namespace eng

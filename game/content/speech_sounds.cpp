// Which of the game's sound files are the narrator speaking, for the audio engine, which lowers
// the music under them. A file is speech when its name begins with one of these.
#include <array>
#include <string_view>

#include "content/catalogue.h"

namespace content {

namespace {

constexpr std::array<std::string_view, 11> kSpeechBeginnings{
    "sndview1_",   // the Learn and Count scenes: item names, letters, letter words, animal sentences
    "sndview2_",   // the Play scene's requests, "can you find ..."
    "sndall_",     // the Play scene's "tap all ..." requests and their endings
    "tap all the.mp3",
    "Sun_",   // the sun's praise ("Sun shake sound.mp3" and "Sun headphone.mp3" are effects)
    "PICK THE CHATAGORY YOU WANT TO PLAY.mp3",
    "SELECT YOUR CHARACTER.mp3",
    "LEARNING TIME .mp3",
    "PLAYING TIME.mp3",
    "BUBBLE POPING TIME .mp3",
    "YOU DID IT .mp3",
};

}   // namespace

std::vector<std::string> speechSounds() {
    std::vector<std::string> names(kSpeechBeginnings.begin(), kSpeechBeginnings.end());
    for (int category = 1; category <= kCategoryCount; ++category) names.emplace_back(nameVoice(category));
    return names;
}

}   // namespace content

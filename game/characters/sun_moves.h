// What the sun plays, as data: its entrance, its idle return, the random gestures, the score waves,
// the celebration and the return from it. Each is a run of track steps (track_sequence.h), the
// first replacing what plays. Places are design points of the 768 × 1024 frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "characters/track_sequence.h"

namespace characters::sun {

inline constexpr const char* kSkeleton = "sun";
inline constexpr float kScale = 0.45f;   // times the design scale
inline constexpr float kHomeX = 168, kHomeY = 780;
inline constexpr float kStageX = 250, kStageY = 549;   // where it celebrates

inline constexpr TrackStep kEntrance[] = {{"start_game_character"}, {"idle_EB"}, {"idle", true}};
inline constexpr TrackStep kBackToIdle[] = {{"idle_EB"}, {"idle_EB"}, {"idle_EB"}, {"idle", true}};
inline constexpr TrackStep kCelebration[] = {{"congretulations", true}};
inline constexpr TrackStep kAfterCelebration[] = {{"idle"}, {"idle_EB"}, {"idle_EB"}, {"idle", true}};

// One random gesture (chosen by r mod 3): what it plays, the sound that goes with it, and
// whether the idle return is due a few seconds later because the gesture loops.
struct Gesture {
    std::span<const TrackStep> run;
    const char* sound;
    bool loopsUntilIdle;
};
inline constexpr float kIdleReturnDelay = 5;   // seconds, for a gesture that loops

inline constexpr TrackStep kShakeTwice[] = {{"movement"}, {"movement"}, {"idle_EB"}, {"idle", true}};
inline constexpr TrackStep kHeadphones[] = {{"hedaset", true}};
inline constexpr TrackStep kShakeOnce[] = {{"movement"}, {"idle_EB"}, {"idle", true}};
inline constexpr std::array<Gesture, 3> kGestures{{
    {kShakeTwice, "Sun shake sound.mp3", false},
    {kHeadphones, "Sun headphone.mp3", true},
    {kShakeOnce, "Sun shake sound.mp3", false},
}};

// The score waves, by r's lowest bit.
inline constexpr TrackStep kWaveFrontHand[] = {
    {"front_hand_1_step_a"}, {"front_hand_1_step_b"}, {"front_hand_1_step_c"}, {"idle", true}};
inline constexpr TrackStep kWaveOtherHand[] = {
    {"front_hand_2_step_1"}, {"front_hand_1_step_2"}, {"front_hand_1_step_3"}, {"idle", true}};
inline constexpr std::array<std::span<const TrackStep>, 2> kWaves{{kWaveFrontHand, kWaveOtherHand}};

inline constexpr const char* kCelebrationSound = "congratulations.mp3";
inline constexpr float kCelebrationLength = 3.5f;   // seconds until the sun goes home

}   // namespace characters::sun

#pragma once

namespace dz::content::city_music {

// The shape of "music/zarvello.wav", for whoever checks that it loops.
constexpr unsigned Rate = 44100;
constexpr int Bpm = 126;
constexpr int Bars = 16;
constexpr int StepsPerBar = 16;

} // namespace dz::content::city_music

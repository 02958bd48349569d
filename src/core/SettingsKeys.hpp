#pragma once

// The keys of the settings file, their defaults and validators are registered
// by registerSettings(); everything else reads them through these names.
namespace dz::keys {

inline constexpr const char* MusicVolume = "audio.volume.music";
inline constexpr const char* SfxVolume = "audio.volume.sfx";
inline constexpr const char* MusicLogging = "logs.music.enabled";
inline constexpr const char* SfxLogging = "logs.sfx.enabled";
inline constexpr const char* Fullscreen = "video.fullscreen";
// The size of the game's texts in percent of their designed size: 100, 125 or 150.
inline constexpr const char* TextSize = "ui.text.size";
// Whether sounds the player should notice are also written on screen.
inline constexpr const char* SoundCaptions = "ui.captions.sounds";

} // namespace dz::keys

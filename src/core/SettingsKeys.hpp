#pragma once

// The keys of the settings file, their defaults and validators are registered
// by registerSettings(); everything else reads them through these names.
namespace dz::keys {

inline constexpr const char* MusicVolume = "audio.volume.music";
inline constexpr const char* SfxVolume = "audio.volume.sfx";
inline constexpr const char* MusicLogging = "logs.music.enabled";
inline constexpr const char* SfxLogging = "logs.sfx.enabled";
inline constexpr const char* Fullscreen = "video.fullscreen";

} // namespace dz::keys

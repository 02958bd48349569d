#pragma once

#include <string>

#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"

namespace dz::test {

// The two documents the settings saver alternates between: every key differs,
// so a file mixing the two, or cut short, matches neither.
inline void applySaverDocument(qor::Settings& settings, unsigned which)
{
    const bool first = which == 0;
    settings.set(keys::MusicVolume, first ? "10" : "90");
    settings.set(keys::SfxVolume, first ? "20" : "80");
    settings.set(keys::MusicLogging, first ? "false" : "true");
    settings.set(keys::SfxLogging, first ? "true" : "false");
    settings.set(keys::Fullscreen, first ? "false" : "true");
}

} // namespace dz::test

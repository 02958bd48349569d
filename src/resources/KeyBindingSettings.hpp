#pragma once

#include <string>

#include "core/KeyBindings.hpp"
#include "settings/Settings.hpp"

namespace dz {

// Registers one settings key per action ("controls.walk_up"), per pad button
// ("controls.pad.a") and the run mode ("controls.run_mode"), with the game's
// own keys as defaults and validators that take only known names. The file
// holds only the ones changed from their defaults.
void registerKeyBindings(qor::Settings& settings);
// The set stored in `settings`. Stored keys that give two actions one key are
// refused as a whole: the game's own keys are used and `problem` says why.
KeyBindings readKeyBindings(const qor::Settings& settings, std::string* problem = nullptr);
// Writes `bindings` into `settings` (not to its file).
void storeKeyBindings(const KeyBindings& bindings, qor::Settings& settings);

} // namespace dz

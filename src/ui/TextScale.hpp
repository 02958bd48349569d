#pragma once

#include <string>
#include <vector>

namespace qor {
class Settings;
}

namespace dz {

// The text sizes a player can choose, in percent, as the settings file writes them.
std::vector<std::string> textSizeChoices();

// The chosen text size as a factor of the designed sizes: 1, 1.25 or 1.5.
// Without settings, or with a value the store kept in another form, the
// texts have their designed sizes.
float textScaleOf(const qor::Settings* settings);

// A character size designed as `size`, at `scale`, rounded to whole pixels.
unsigned scaledTextSize(unsigned size, float scale);

} // namespace dz

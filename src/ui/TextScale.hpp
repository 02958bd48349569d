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

// The sizes a text steps down through to fit its box, largest first: the
// designed `steps` at `scale`, then the designed ones below the smallest of
// those, so a large text size still shrinks as far as the designed one would.
std::vector<unsigned> scaledSteps(const std::vector<unsigned>& steps, float scale);

} // namespace dz

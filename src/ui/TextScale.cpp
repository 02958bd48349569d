/*
 * Turns the player's stored percentage into a factor and applies it to single character sizes or
 * whole lists of them.
 */
#include "ui/TextScale.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"

namespace dz {

namespace {

constexpr std::array<unsigned, 3> Percentages{100, 125, 150};

} // namespace

std::vector<std::string> textSizeChoices()
{
    std::vector<std::string> choices;
    for (const auto percent : Percentages) {
        choices.push_back(std::to_string(percent));
    }
    return choices;
}

float textScaleOf(const qor::Settings* settings)
{
    if (settings == nullptr) {
        return 1.0F;
    }
    const auto percent = settings->value(keys::TextSize, 100U);
    // A number outside the list, such as 110, counts as 100.
    if (std::find(Percentages.begin(), Percentages.end(), percent) == Percentages.end()) {
        return 1.0F;
    }
    return static_cast<float>(percent) / 100.0F;
}

unsigned scaledTextSize(unsigned size, float scale)
{
    // Halves round up: 18 at 1.25 is 22.5 and becomes 23.
    return static_cast<unsigned>(std::lround(static_cast<float>(size) * scale));
}

std::vector<unsigned> scaledSteps(const std::vector<unsigned>& steps, float scale)
{
    std::vector<unsigned> sizes;
    for (const auto size : steps) {
        const auto scaled = scaledTextSize(size, scale);
        if (sizes.empty() || scaled < sizes.back()) {
            sizes.push_back(scaled);
        }
    }
    // Steps 20, 16, 12 at 1.5 gave 30, 24, 18 above; this adds 16 and 12. The strict comparison
    // keeps the list falling without duplicates, and with empty steps neither loop runs, so back()
    // is not reached.
    for (const auto size : steps) {
        if (size < sizes.back()) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

} // namespace dz

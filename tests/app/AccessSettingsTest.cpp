/*
 * Sets the text size and the sound captions from text and reads them back as typed values and as a
 * text scale. The tests build their own settings, so nothing passes from one test to another.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "core/SettingsKeys.hpp"
#include "settings/Settings.hpp"
#include "ui/TextScale.hpp"

namespace {

TEST(AccessSettings, TextSizeTakesOnlyTheThreeSizesAndStartsAtTheDesignedSize)
{
    const auto settings = registerSettings();
    // The second argument differs from the expected value, so getting it back would fail the test.
    EXPECT_EQ(settings->value(dz::keys::TextSize, 0U), 100U);
    EXPECT_FLOAT_EQ(dz::textScaleOf(settings.get()), 1.0F);
    struct Case {
        const char* text;
        float scale; // 0: refused
    };
    const Case cases[] = {{"125", 1.25F}, {"150", 1.5F}, {"100", 1.0F}, {"130", 0.0F},
                          {"200", 0.0F},  {"0", 0.0F},   {"big", 0.0F}, {"", 0.0F}};
    // The cases share one settings object and run in order: "100" puts the scale back to 1.0,
    // which the refused texts after it must leave in place.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        const auto before = dz::textScaleOf(settings.get());
        if (each.scale == 0.0F) {
            EXPECT_THROW(settings->set(dz::keys::TextSize, each.text), std::invalid_argument);
            EXPECT_FLOAT_EQ(dz::textScaleOf(settings.get()), before) << "a refused size changes nothing";
        } else {
            settings->set(dz::keys::TextSize, each.text);
            EXPECT_FLOAT_EQ(dz::textScaleOf(settings.get()), each.scale);
        }
    }
}

TEST(AccessSettings, SoundCaptionsAreASwitchThatStartsOff)
{
    const auto settings = registerSettings();
    EXPECT_FALSE(settings->value(dz::keys::SoundCaptions, true));
    settings->set(dz::keys::SoundCaptions, "true");
    EXPECT_TRUE(settings->value(dz::keys::SoundCaptions, false));
    EXPECT_THROW(settings->set(dz::keys::SoundCaptions, "sometimes"), std::invalid_argument);
}

TEST(AccessSettings, WithoutSettingsTextsHaveTheirDesignedSizes)
{
    EXPECT_FLOAT_EQ(dz::textScaleOf(nullptr), 1.0F);
    // Sizes are rounded to the nearest whole number: 25 * 1.5 is 37.5 and becomes 38, 25 * 1.25 is
    // 31.25 and becomes 31.
    EXPECT_EQ(dz::scaledTextSize(25, 1.5F), 38U);
    EXPECT_EQ(dz::scaledTextSize(25, 1.25F), 31U);
    EXPECT_EQ(dz::scaledTextSize(16, 1.0F), 16U);
}

} // namespace

#include "screens/SettingsScreen.hpp"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "screens/ScreenTestKit.hpp"
#include "ui/widgets/WidgetTestKit.hpp"

namespace {

using dz::ScreenAction;
using dz::test::keyPressed;
using dz::test::keyReleased;
using dz::test::mouseDown;
using dz::test::mouseUp;

// On a 1280-pixel-wide target the widgets' left edge is at 640 - 110 = 530.
class SettingsScreenTest : public ::testing::Test {
protected:
    void open() { screen = std::make_unique<dz::SettingsScreen>(rig.resources, rig.target); }

    void click(int x, int y)
    {
        EXPECT_EQ(screen->poll(mouseDown(x, y)).action, ScreenAction::None);
        EXPECT_EQ(screen->poll(mouseUp(x, y)).action, ScreenAction::None);
    }
    void clickOk() { click(580, 565); }
    void clickCancel() { click(800, 565); }

    std::string settingsFile() const { return rig.dir.read("config"); }
    nlohmann::json savedSettings() const { return nlohmann::json::parse(settingsFile()); }

    void expectLeaving()
    {
        const auto result = screen->update();
        EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
        EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), 20);
    }

    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
    std::unique_ptr<dz::SettingsScreen> screen;
};

TEST_F(SettingsScreenTest, LaysOutTitleSlidersCheckBoxAndButtonsAroundTheCentre)
{
    rig.settings->set("audio.volume.sfx", "42");
    open();

    ASSERT_EQ(screen->getDrawables().size(), 1u);
    const auto* title = dynamic_cast<const sf::Text*>(screen->getDrawables().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString().toAnsiString(), "Settings");
    EXPECT_EQ(title->getCharacterSize(), 100u);
    EXPECT_EQ(title->getFillColor(), sf::Color::White);
    EXPECT_NEAR(title->getPosition().x + title->getGlobalBounds().width * 0.5f, 640.f, 0.001f);
    EXPECT_FLOAT_EQ(title->getPosition().y, 30.f);

    const auto& widgets = screen->getGui().getWidgets();
    ASSERT_EQ(widgets.size(), 7u);
    struct Placed {
        const char* name;
        sf::Vector2f position;
    };
    const std::vector<Placed> places{{"OK", {530, 550}}, {"Cancel", {750, 550}}, {"music label", {530, 225}},
        {"music slider", {530, 250}}, {"sound label", {530, 285}}, {"sound slider", {530, 310}},
        {"check box", {530, 360}}};
    for (std::size_t index = 0; index < places.size(); ++index) {
        SCOPED_TRACE(places[index].name);
        EXPECT_EQ(widgets[index]->getPosition(), places[index].position);
    }
    EXPECT_EQ(widgets[0]->getSize(), sf::Vector2f(100, 30));
    EXPECT_EQ(widgets[1]->getSize(), sf::Vector2f(100, 30));
    EXPECT_EQ(widgets[2], screen->getMusicLabel());
    EXPECT_EQ(widgets[6], screen->getFullscreenCheckBox());

    EXPECT_EQ(screen->getMusicLabel()->getText(), "Music 100%");
    EXPECT_EQ(screen->getSfxLabel()->getText(), "Sound FX 42%");
    for (const auto& label : {screen->getMusicLabel(), screen->getSfxLabel()}) {
        EXPECT_EQ(label->getTextSize(), 18u);
        EXPECT_EQ(label->getTextColor(), sf::Color::White);
    }
    for (const auto& slider : {screen->getMusicSlider(), screen->getSfxSlider()}) {
        EXPECT_EQ(slider->getSize(), sf::Vector2f(200, 20));
        EXPECT_FLOAT_EQ(slider->getMinimum(), 0.f);
        EXPECT_FLOAT_EQ(slider->getMaximum(), 100.f);
        EXPECT_FLOAT_EQ(slider->getStep(), 1.f);
    }
    EXPECT_FLOAT_EQ(screen->getMusicSlider()->getValue(), 100.f);
    EXPECT_FLOAT_EQ(screen->getSfxSlider()->getValue(), 42.f);
    const auto& box = *screen->getFullscreenCheckBox();
    EXPECT_EQ(box.getText(), "Fullscreen");
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.getTextSize(), 20u);
    EXPECT_EQ(box.getTextColor(), sf::Color::White);

    EXPECT_EQ(screen->update().action, ScreenAction::None);
    screen->draw();
}

TEST_F(SettingsScreenTest, MovingTheMusicSliderRelabelsAtOnceButChangesNothingElseUntilOk)
{
    open();
    const auto before = settingsFile();

    click(530 + 70, 260);
    EXPECT_FLOAT_EQ(screen->getMusicSlider()->getValue(), 35.f);
    EXPECT_EQ(screen->getMusicLabel()->getText(), "Music 35%");
    EXPECT_EQ(rig.settings->value("audio.volume.music", 0u), 100u);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(audio.music->calls.empty());
    EXPECT_TRUE(audio.sound->calls.empty());
    EXPECT_EQ(screen->update().action, ScreenAction::None);

    clickOk();
    expectLeaving();
    EXPECT_EQ(rig.settings->value("audio.volume.music", 0u), 35u);
    EXPECT_EQ(savedSettings()["audio.volume.music"], 35);
    // The sound is the engine's business, on the way to the intro screen.
    EXPECT_TRUE(audio.music->calls.empty());
}

TEST_F(SettingsScreenTest, OkWithTheBoxClearedSavesFullscreenOff)
{
    open();
    click(540, 372);
    EXPECT_FALSE(screen->getFullscreenCheckBox()->isChecked());
    EXPECT_EQ(savedSettings()["video.fullscreen"], true);

    clickOk();
    expectLeaving();
    const auto saved = savedSettings();
    EXPECT_EQ(saved["video.fullscreen"], false);
    EXPECT_EQ(saved["audio.volume.music"], 100);
    EXPECT_EQ(saved["audio.volume.sfx"], 100);
    EXPECT_EQ(saved.size(), 5u);
}

TEST_F(SettingsScreenTest, CancelLeavesWithoutSaving)
{
    open();
    const auto before = settingsFile();
    click(540, 372);
    click(530 + 20, 320);
    clickCancel();
    expectLeaving();
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(rig.settings->value("video.fullscreen", false));
    EXPECT_EQ(rig.settings->value("audio.volume.sfx", 0u), 100u);
}

TEST_F(SettingsScreenTest, EscapeLeavesWithoutSavingAfterTheGuiHasSeenThePress)
{
    open();
    const auto before = settingsFile();
    click(530 + 70, 260);
    ASSERT_TRUE(screen->getMusicSlider()->isFocused());

    const auto pressed = screen->poll(keyPressed(sf::Keyboard::Escape));
    EXPECT_FALSE(pressed.handled);
    EXPECT_EQ(pressed.action, ScreenAction::None);
    // The GUI took the press: the slider gave up the keyboard.
    EXPECT_FALSE(screen->getMusicSlider()->isFocused());

    const auto released = screen->poll(keyReleased(sf::Keyboard::Escape));
    EXPECT_TRUE(released.handled);
    EXPECT_EQ(released.action, ScreenAction::ChangeScreen);
    EXPECT_EQ(boost::any_cast<std::uint16_t>(released.data), 20);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(rig.settings->value("audio.volume.music", 0u), 100u);
}

TEST_F(SettingsScreenTest, KeysReachTheFocusedSlider)
{
    open();
    click(530 + 70, 320);
    screen->poll(keyPressed(sf::Keyboard::Right));
    screen->poll(keyReleased(sf::Keyboard::Right));
    EXPECT_EQ(screen->getSfxLabel()->getText(), "Sound FX 36%");
    EXPECT_EQ(screen->getMusicLabel()->getText(), "Music 100%");
}

TEST_F(SettingsScreenTest, AVolumeStoredAsTextShowsZero)
{
    rig.dir.write("config", R"({"audio.volume.music": "50", "video.fullscreen": false})");
    rig.settings->load();
    open();
    EXPECT_EQ(screen->getMusicLabel()->getText(), "Music 0%");
    EXPECT_FLOAT_EQ(screen->getMusicSlider()->getValue(), 0.f);
    EXPECT_EQ(screen->getSfxLabel()->getText(), "Sound FX 100%");
    EXPECT_FALSE(screen->getFullscreenCheckBox()->isChecked());
    // The engine reads the same value with 100 to fall back on.
    EXPECT_EQ(rig.settings->value("audio.volume.music", 100u), 100u);
}

TEST_F(SettingsScreenTest, ASettingsFileThatCannotBeWrittenStillLeaves)
{
    rig.settings->load((rig.dir / "no-such-folder/config").string());
    open();
    clickOk();
    expectLeaving();
    EXPECT_FALSE(boost::filesystem::exists(rig.dir / "no-such-folder"));
}

TEST_F(SettingsScreenTest, NeedsTheTitleFontButManagesWithoutTheWidgetFont)
{
    boost::filesystem::remove(rig.dir / "res/fonts/ui.ttf");
    open();
    EXPECT_GT(screen->getMusicLabel()->getSize().x, 0.f);

    boost::filesystem::remove(rig.dir / "res/fonts/hobo.ttf");
    try {
        open();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "hobo.ttf could not be loaded!");
    }
}

} // namespace

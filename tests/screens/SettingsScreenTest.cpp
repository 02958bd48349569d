/*
 * Drives the settings screen with synthetic mouse and key events and checks what it shows, what it
 * keeps in memory and what it writes to the config file. The fixture makes the recorded audio and
 * the temp rig for each test, but the screen exists only after open(), so a test can prepare the
 * settings first. Choices stay inside the screen until OK stores and saves them, and the request
 * to leave then comes out of the following update(). The Controls page tests build on the same
 * fixture and put the shared current key bindings back afterwards.
 */
#include "screens/SettingsScreen.hpp"

#include <unistd.h>

#include <SFML/Graphics/Text.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "screens/ScreenTestKit.hpp"
#include "support/LogCapture.hpp"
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
    // The screen takes its first values from the settings as they stand now, so prepare them
    // before this call. Calling it again replaces the earlier screen; if the constructor throws,
    // the earlier one stays in place.
    void open() { screen = std::make_unique<dz::SettingsScreen>(rig.resources, rig.target); }

    // A press and a release at one point. Both must answer None even on OK and Cancel, because
    // those buttons leave through the next update() and not through poll().
    void click(int x, int y)
    {
        EXPECT_EQ(screen->poll(mouseDown(x, y)).action, ScreenAction::None);
        EXPECT_EQ(screen->poll(mouseUp(x, y)).action, ScreenAction::None);
    }
    // The middle of the OK button: 530 + 100 / 2 = 580 across and 550 + 30 / 2 = 565 down. Cancel
    // starts at 750, which gives 800.
    void clickOk() { click(580, 565); }
    void clickCancel() { click(800, 565); }

    // The raw text, so that a test can compare the whole file before and after and notice any
    // rewriting, not just a changed value.
    std::string settingsFile() const { return rig.dir.read("config"); }
    nlohmann::json savedSettings() const { return nlohmann::json::parse(settingsFile()); }

    // Takes one update() and expects the pending screen change from it. The any_cast matches the
    // exact type only, so a 20 stored as a plain int would throw here instead of comparing equal.
    void expectLeaving()
    {
        const auto result = screen->update();
        EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
        EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), 20);
    }

    // Members are destroyed in reverse order: the screen goes first, then the rig whose resources
    // and target it was built on, and the recorded audio last.
    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
    std::unique_ptr<dz::SettingsScreen> screen;
};

TEST_F(SettingsScreenTest, LaysOutTitleSlidersCheckBoxAndButtonsAroundTheCentre)
{
    // Set before open(), so that the slider has to pick up a stored value. 42 differs from the 100
    // that music keeps, which also shows that the two volumes are not mixed up.
    rig.settings->set("audio.volume.sfx", "42");
    open();

    ASSERT_EQ(screen->getDrawables().size(), 1u);
    const auto* title = dynamic_cast<const sf::Text*>(screen->getDrawables().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString().toAnsiString(), "Settings");
    EXPECT_EQ(title->getCharacterSize(), 100u);
    EXPECT_EQ(title->getFillColor(), sf::Color::White);
    // Centring is checked through the measured width, since the left edge depends on the font:
    // left edge plus half the width must come to 640.
    EXPECT_NEAR(title->getPosition().x + title->getGlobalBounds().width * 0.5f, 640.f, 0.001f);
    EXPECT_FLOAT_EQ(title->getPosition().y, 30.f);

    const auto& widgets = screen->getGui().getWidgets();
    ASSERT_EQ(widgets.size(), 10u) << "the seven specified widgets, then Controls, the text size and sound captions";
    struct Placed {
        const char* name;
        sf::Vector2f position;
    };
    // Listed in the order in which the GUI holds its widgets, because the loop below pairs them by
    // index. The last two of the ten, the text size button and the sound captions box, have a test
    // of their own.
    const std::vector<Placed> places{{"OK", {530, 550}}, {"Cancel", {750, 550}}, {"music label", {530, 225}},
        {"music slider", {530, 250}}, {"sound label", {530, 285}}, {"sound slider", {530, 310}},
        {"check box", {530, 360}}, {"Controls", {530, 410}}};
    for (std::size_t index = 0; index < places.size(); ++index) {
        SCOPED_TRACE(places[index].name);
        EXPECT_EQ(widgets[index]->getPosition(), places[index].position);
    }
    EXPECT_EQ(widgets[0]->getSize(), sf::Vector2f(100, 30));
    EXPECT_EQ(widgets[1]->getSize(), sf::Vector2f(100, 30));
    // These compare pointers: the accessors must hand out the very widgets that the GUI draws and
    // sends events to, not look-alikes.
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

    // Without input there is nothing to leave for. The draw has no expectation of its own; it only
    // has to get through without throwing.
    EXPECT_EQ(screen->update().action, ScreenAction::None);
    screen->draw();
}

TEST_F(SettingsScreenTest, MovingTheMusicSliderRelabelsAtOnceButChangesNothingElseUntilOk)
{
    open();
    const auto before = settingsFile();

    // The slider is 200 wide and runs from 0 to 100, so a click 70 pixels in gives 70 / 200 * 100
    // = 35. The y of 260 is the middle of its 20 pixel height.
    click(530 + 70, 260);
    EXPECT_FLOAT_EQ(screen->getMusicSlider()->getValue(), 35.f);
    EXPECT_EQ(screen->getMusicLabel()->getText(), "Music 35%");
    // The fallback of 0 differs from the expected 100, so a missing setting could not pass as an
    // unchanged one. The other stored-value checks pick their fallbacks the same way.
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
    // A point 10 right of and 12 below the check box's corner at (530, 360), which is inside the
    // box.
    click(540, 372);
    EXPECT_FALSE(screen->getFullscreenCheckBox()->isChecked());
    // The box is already clear, yet the file still says true: clearing it writes nothing by
    // itself.
    EXPECT_EQ(savedSettings()["video.fullscreen"], true);

    clickOk();
    expectLeaving();
    const auto saved = savedSettings();
    EXPECT_EQ(saved["video.fullscreen"], false);
    EXPECT_EQ(saved["audio.volume.music"], 100);
    EXPECT_EQ(saved["audio.volume.sfx"], 100);
    // Fixes the total number of keys, so an extra key written by OK would fail here even though
    // the three values above are right.
    EXPECT_EQ(saved.size(), 5u);
}

TEST_F(SettingsScreenTest, TheBoxFollowsASwitchMadeWhileTheScreenIsOpen)
{
    open();
    ASSERT_TRUE(screen->getFullscreenCheckBox()->isChecked());
    struct Case {
        const char* name;
        const char* stored;
        bool fullscreen;
    };
    // Both directions are tried, so a box that could only be cleared, or only be ticked, by an
    // outside switch would fail one of the two rounds.
    for (const auto& [name, stored, fullscreen] :
        {Case{"F11 to a window", "false", false}, Case{"F11 back to the whole screen", "true", true}}) {
        SCOPED_TRACE(name);
        // What F11 and Alt+Enter do on any screen: switch and store the mode.
        rig.settings->set("video.fullscreen", stored);
        rig.settings->save();
        // This update() is what brings the box in line with the stored mode; no event is sent in
        // between.
        EXPECT_EQ(screen->update().action, ScreenAction::None);
        EXPECT_EQ(screen->getFullscreenCheckBox()->isChecked(), fullscreen);
    }
    // A switch the next event finds, before any frame has shown it.
    rig.settings->set("video.fullscreen", "false");
    // The loop ended with the box ticked, and no update() follows this switch. If OK simply saved
    // what the box last showed, it would write true and undo the switch, so the screen has to look
    // at the stored mode before it acts on the click.
    rig.settings->save();
    clickOk();
    expectLeaving();
    EXPECT_EQ(savedSettings()["video.fullscreen"], false);
}

// The other half of the rule: the box follows a change of the stored mode, not the stored mode
// itself. Here the setting is still true while the player has cleared the box, and a screen that
// copied the setting on every update() would tick it again and save true.
TEST_F(SettingsScreenTest, ThePlayersOwnTickStaysUntilTheModeIsSwitched)
{
    open();
    click(540, 372);
    EXPECT_EQ(screen->update().action, ScreenAction::None);
    EXPECT_FALSE(screen->getFullscreenCheckBox()->isChecked());
    clickOk();
    expectLeaving();
    EXPECT_EQ(savedSettings()["video.fullscreen"], false);
}

TEST_F(SettingsScreenTest, CancelLeavesWithoutSaving)
{
    open();
    const auto before = settingsFile();
    click(540, 372);
    // 20 of 200 pixels sets the sound slider to 10, so the stored 100 checked at the end shows
    // that the choice was dropped.
    click(530 + 20, 320);
    clickCancel();
    expectLeaving();
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(rig.settings->value("video.fullscreen", false));
    EXPECT_EQ(rig.settings->value("audio.volume.sfx", 0u), 100u);
}

// Escape works in two steps. The press goes to the GUI and is left unhandled, and only the release
// asks to leave. Unlike OK and Cancel, the screen change comes straight out of poll(), so
// expectLeaving() does not fit here.
TEST_F(SettingsScreenTest, EscapeLeavesWithoutSavingAfterTheGuiHasSeenThePress)
{
    open();
    const auto before = settingsFile();
    click(530 + 70, 260);
    // Without focus at this point, the later check that the slider lost it would pass for no
    // reason.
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

// The click sets the sound slider to 35 and gives it the keyboard; Right then adds one step of 1,
// which makes 36. The music label must stay at 100, as keys go to the focused slider alone.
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
    // The volume is in quotes, so it is a JSON string and not a number. The screen shows it as 0
    // rather than reading 50 out of it, while the sound volume, which is absent from this file,
    // shows 100.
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

// The player is told, the settings stay as they were before OK, and the
// screen stays so the player can try again or leave with Cancel.
TEST_F(SettingsScreenTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheScreenStays)
{
    struct Case {
        std::string name;
        std::string file;
        std::string reason;
    };
    // Each path makes the save fail for its own reason, and the reason is the system's text for
    // that error. A name of 300 characters is beyond the 255 bytes that common Linux file systems
    // allow.
    std::vector<Case> cases{
        {"missing folder", "no-such-folder/config", "No such file or directory"},
        {"over-long name", std::string(300, 'c'), "File name too long"},
    };
    // Root passes over permission bits, so the save would succeed and the case could not fail as
    // expected.
    if (::geteuid() != 0) {
        cases.push_back({"read-only folder", "read-only/config", "Permission denied"});
    }
    // The file has to be written first, since nothing can be created in the folder once its write
    // permission is gone. Read and execute stay, so the file inside can still be reached.
    rig.dir.write("read-only/config", "{}");
    boost::filesystem::permissions(rig.dir / "read-only", boost::filesystem::perms::owner_read
            | boost::filesystem::perms::owner_exe);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new capture for each case keeps the messages apart. It starts before load(), so the
        // exact comparison of the errors below also shows that loading from such a path logs no
        // error.
        dz::test::LogCapture log("Settings");
        const auto path = (rig.dir / testCase.file).string();
        // Loading from a path also makes it the place where the next save goes, which is how OK
        // comes to fail.
        rig.settings->load(path);
        open();
        EXPECT_EQ(screen->getProblemLabel(), nullptr);
        click(530 + 70, 260);
        clickOk();

        // The failed OK must not leave a screen change pending.
        EXPECT_EQ(screen->update().action, ScreenAction::None);
        ASSERT_NE(screen->getProblemLabel(), nullptr);
        EXPECT_EQ(screen->getProblemLabel()->getText(), "The settings could not be saved: " + testCase.reason);
        const auto& label = *screen->getProblemLabel();
        EXPECT_NEAR(label.getPosition().x + label.getSize().x * 0.5f, 640.f, 1.f);
        // The buttons end at 550 + 30 = 580 and the canvas at 720, so the message has to fit
        // between the two without covering OK or Cancel.
        EXPECT_GT(label.getPosition().y, 580.f);
        EXPECT_LT(label.getPosition().y + label.getSize().y, 720.f);
        EXPECT_EQ(log.at("error"),
            std::vector<std::string>{"could not save settings file '" + path + "': " + testCase.reason});
        // The slider stood at 35 when OK was clicked. Stored values have to go back to what they
        // were when the save fails, or the running game would differ from the file.
        EXPECT_EQ(rig.settings->value("audio.volume.music", 0u), 100u);
        screen->draw();

        clickCancel();
        expectLeaving();
        EXPECT_EQ(rig.settings->value("audio.volume.music", 0u), 100u);
    }
    // Removing a file needs write permission on its folder, so it is given back before anything
    // has to clear the folder away. The checks after it show that the failed saves neither touched
    // the old file nor created the missing folder.
    boost::filesystem::permissions(rig.dir / "read-only", boost::filesystem::perms::owner_all);
    EXPECT_EQ(rig.dir.read("read-only/config"), "{}");
    EXPECT_FALSE(boost::filesystem::exists(rig.dir / "no-such-folder"));
}

TEST_F(SettingsScreenTest, OkAfterAFailedSaveTriesAgain)
{
    // The folder does not exist yet, so the first OK fails. Creating it between the two clicks
    // removes the cause.
    rig.settings->load((rig.dir / "later/config").string());
    open();
    click(530 + 70, 260);
    clickOk();
    ASSERT_NE(screen->getProblemLabel(), nullptr);
    boost::filesystem::create_directory(rig.dir / "later");
    // The slider is not moved again: the 35 in the file has to come from the choice the screen
    // kept through the failed save.
    clickOk();
    expectLeaving();
    EXPECT_EQ(nlohmann::json::parse(rig.dir.read("later/config"))["audio.volume.music"], 35);
}

// A full-screen switch written as 0 or 1 in the file shows as the box and is
// saved as a boolean.
TEST_F(SettingsScreenTest, AFullscreenSwitchStoredAsANumberIsShownAndSaved)
{
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // Doubled braces are how fmt writes a literal brace, so for 0 the file holds
        // {"video.fullscreen": 0}.
        rig.dir.write("config", fmt::format(R"({{"video.fullscreen": {}}})", stored));
        rig.settings->load();
        open();
        EXPECT_EQ(screen->getFullscreenCheckBox()->isChecked(), stored == 1);
        clickOk();
        expectLeaving();
        // The JSON library does not treat the number 1 as equal to true, so this passes only if OK
        // wrote a real boolean.
        EXPECT_EQ(savedSettings()["video.fullscreen"], stored == 1);
    }
}

TEST_F(SettingsScreenTest, AFailingControlIsReportedAndTheScreenGoesOn)
{
    dz::test::LogCapture log("Settings");
    open();
    const std::string failure = "the slider broke";
    // A second listener on the slider's signal that throws. The exception must be caught within
    // poll(), since click() still expects an ordinary None from both events.
    screen->getMusicSlider()->onValueChange.connect([failure](float) { throw std::runtime_error(failure); });
    click(530 + 70, 260);
    ASSERT_NE(screen->getProblemLabel(), nullptr);
    EXPECT_EQ(screen->getProblemLabel()->getText(), "Something went wrong: the slider broke");
    EXPECT_EQ(log.at("error"), std::vector<std::string>{"a settings control failed: the slider broke"});
    EXPECT_EQ(screen->update().action, ScreenAction::None);
    clickOk();
    expectLeaving();
    // The value had reached the slider although a listener failed, and the reported problem does
    // not stop OK from saving it.
    EXPECT_EQ(savedSettings()["audio.volume.music"], 35);
}

TEST_F(SettingsScreenTest, NeedsTheTitleFontButManagesWithoutTheWidgetFont)
{
    boost::filesystem::remove(rig.dir / "res/fonts/ui.ttf");
    open();
    // A width above zero shows that the label still has measurable text without ui.ttf.
    EXPECT_GT(screen->getMusicLabel()->getSize().x, 0.f);

    // The same resource manager has already served one screen, so the error also shows that
    // building a screen needs the font file to be there each time.
    boost::filesystem::remove(rig.dir / "res/fonts/hobo.ttf");
    try {
        open();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "hobo.ttf could not be loaded!");
    }
}

} // namespace

namespace {

// The Controls page, driven as a player would: buttons clicked, keys pressed.
class ControlsPageTest : public SettingsScreenTest {
protected:
    // The current bindings are shared by the whole process, and OK replaces them. Without this
    // reset, a key bound in one test would still be bound in the next.
    void TearDown() override { dz::KeyBindings::setCurrent(dz::KeyBindings()); }

    void openControls()
    {
        open();
        click(530 + 100, 425);
        ASSERT_TRUE(screen->showsControls());
    }

    // Finds a button by how its text begins, since the part after the colon changes with the
    // binding. The first match in widget order wins, so the start has to be specific enough. The
    // GUI keeps ownership; the result is null, with a failure recorded, when nothing matches.
    dz::gui::Button* controlButton(const std::string& start)
    {
        for (const auto& widget : screen->getControlsGui()->getWidgets()) {
            auto* button = dynamic_cast<dz::gui::Button*>(widget.get());
            if (button != nullptr && button->getText().rfind(start, 0) == 0) {
                return button;
            }
        }
        ADD_FAILURE() << "no button starting with " << start;
        return nullptr;
    }

    // Works out the centre from the button itself, so the tests do not depend on the page's
    // layout. The ASSERT leaves only this helper, and the calling test runs on.
    void pressControl(const std::string& start)
    {
        auto* button = controlButton(start);
        ASSERT_NE(button, nullptr);
        const auto centre = button->getPosition() + button->getSize() * 0.5f;
        click(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

    void pressKey(sf::Keyboard::Key key)
    {
        screen->poll(keyPressed(key));
        screen->poll(keyReleased(key));
    }

    // Takes the first label on the page as its message. The text returned when there is none
    // matches no expected message, so the comparison fails readably.
    std::string message()
    {
        for (const auto& widget : screen->getControlsGui()->getWidgets()) {
            if (const auto* label = dynamic_cast<dz::gui::Label*>(widget.get())) {
                return label->getText();
            }
        }
        return "(no message)";
    }
};

TEST_F(ControlsPageTest, ListsEveryActionWithItsKeyAndThePadAndTheRunMode)
{
    openControls();
    EXPECT_EQ(controlButton("Walk up")->getText(), "Walk up: Up");
    EXPECT_EQ(controlButton("Pick up")->getText(), "Pick up, talk: A");
    EXPECT_EQ(controlButton("Quick save")->getText(), "Quick save: F5");
    EXPECT_EQ(controlButton("Zoom out")->getText(), "Zoom out: Hyphen");
    EXPECT_EQ(controlButton("Pad A")->getText(), "Pad A: Pick up, talk");
    EXPECT_EQ(controlButton("Run:")->getText(), "Run: hold");
    // Every button stands inside the canvas and none overlaps another.
    const auto& widgets = screen->getControlsGui()->getWidgets();
    // Starting j at i + 1 compares each pair once. Rectangles that merely share an edge do not
    // intersect in SFML, so widgets may touch.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const sf::FloatRect area(widgets[i]->getPosition(), widgets[i]->getSize());
        EXPECT_GE(area.left, 0.f);
        EXPECT_LE(area.left + area.width, 1280.f);
        EXPECT_LE(area.top + area.height, 720.f);
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const sf::FloatRect other(widgets[j]->getPosition(), widgets[j]->getSize());
            EXPECT_FALSE(area.intersects(other)) << i << " and " << j;
        }
    }
    screen->draw();
}

TEST_F(ControlsPageTest, ChoosingAnActionAndPressingAKeyBindsItAndOkKeepsIt)
{
    openControls();
    pressControl("Walk up");
    // The click only selects the action; from here on the next key pressed is taken as its new
    // binding.
    ASSERT_EQ(screen->waitingFor(), dz::Action::WalkUp);
    EXPECT_EQ(message(), "Press a key for Walk up");
    pressKey(sf::Keyboard::W);
    EXPECT_EQ(screen->waitingFor(), std::nullopt);
    EXPECT_EQ(controlButton("Walk up")->getText(), "Walk up: W");
    EXPECT_EQ(message(), "Walk up is now W.");
    pressControl("Run:");
    EXPECT_EQ(controlButton("Run:")->getText(), "Run: toggle");
    // Nothing is kept before OK.
    EXPECT_EQ(dz::KeyBindings::current().key(dz::Action::WalkUp), sf::Keyboard::Up);
    EXPECT_FALSE(savedSettings().contains("controls.walk_up"));

    pressControl("Back");
    screen->poll(mouseDown(0, 0)); // the page goes once the press is over
    EXPECT_FALSE(screen->showsControls());
    // This works only once the page has closed, because OK belongs to the main settings view. It
    // saves the file and also replaces the current bindings.
    clickOk();
    expectLeaving();
    EXPECT_EQ(savedSettings()["controls.walk_up"], "W");
    EXPECT_EQ(savedSettings()["controls.run_mode"], "toggle");
    EXPECT_EQ(dz::KeyBindings::current().key(dz::Action::WalkUp), sf::Keyboard::W);
    EXPECT_TRUE(dz::KeyBindings::current().runToggles());
}

TEST_F(ControlsPageTest, AKeyAnotherActionHasIsRefusedWithAMessage)
{
    openControls();
    pressControl("Walk left");
    pressKey(sf::Keyboard::A);
    // A is bound to another action, so the edit is refused and the old key stays. One key never
    // ends up on two actions, which is why Pick up has to move to E before Walk left can take A.
    EXPECT_EQ(message(), "Not bound: A is already the key for Pick up, talk.");
    EXPECT_EQ(controlButton("Walk left")->getText(), "Walk left: Left");
    // Moving act first frees A.
    pressControl("Pick up");
    pressKey(sf::Keyboard::E);
    pressControl("Walk left");
    pressKey(sf::Keyboard::A);
    EXPECT_EQ(controlButton("Walk left")->getText(), "Walk left: A");
    EXPECT_EQ(screen->getEditedBindings().key(dz::Action::Act), sf::Keyboard::E);
}

TEST_F(ControlsPageTest, TheKeyThatChoseTheActionDoesNotBindItselfWhileHeld)
{
    openControls();
    // The first button has the keyboard: Space presses it.
    screen->poll(keyPressed(sf::Keyboard::Space));
    // The action is chosen on the press, so Space is still down while the page waits for a key.
    // Its repeats must be ignored until it is released, or Walk up would be bound to Space at
    // once.
    ASSERT_EQ(screen->waitingFor(), dz::Action::WalkUp);
    screen->poll(keyPressed(sf::Keyboard::Space)); // the key's own repeat
    EXPECT_EQ(screen->waitingFor(), dz::Action::WalkUp);
    screen->poll(keyReleased(sf::Keyboard::Space));
    pressKey(sf::Keyboard::W);
    EXPECT_EQ(screen->getEditedBindings().key(dz::Action::WalkUp), sf::Keyboard::W);
}

TEST_F(ControlsPageTest, DefaultBringsBackTheGamesKeysAndCancelKeepsNothing)
{
    openControls();
    pressControl("Pick up");
    pressKey(sf::Keyboard::E);
    // A pad button does not wait for a key: each click moves it on to its next choice, here from
    // Pick up, talk to Enter.
    pressControl("Pad A");
    EXPECT_EQ(controlButton("Pad A")->getText(), "Pad A: Enter");
    pressControl("Default");
    EXPECT_EQ(screen->getEditedBindings(), dz::KeyBindings());
    EXPECT_EQ(controlButton("Pick up")->getText(), "Pick up, talk: A");

    // Changed again after Default, so that Cancel has an edit to throw away.
    pressControl("Pick up");
    pressKey(sf::Keyboard::E);
    // On this page the release of Escape only goes back to the main view. The edit is still held
    // at that point, and Cancel is what drops it.
    screen->poll(keyReleased(sf::Keyboard::Escape));
    EXPECT_FALSE(screen->showsControls());
    clickCancel();
    expectLeaving();
    EXPECT_EQ(dz::KeyBindings::current(), dz::KeyBindings());
    EXPECT_FALSE(savedSettings().contains("controls.act"));
}

TEST(ControlsPageSmall, EveryControlStaysOnASmallCanvas)
{
    for (const auto& size : {sf::Vector2u(1280, 720), sf::Vector2u(800, 600), sf::Vector2u(480, 320)}) {
        SCOPED_TRACE(size.x);
        // Each size needs its own rig, as the target is created with it. The page is opened by a
        // direct call because the click positions used elsewhere hold for a canvas 1280 wide.
        dz::test::ScreenRig rig(size.x, size.y);
        dz::SettingsScreen screen(rig.resources, rig.target);
        screen.openControls();
        ASSERT_TRUE(screen.showsControls());
        const auto& widgets = screen.getControlsGui()->getWidgets();
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const sf::FloatRect area(widgets[i]->getPosition(), widgets[i]->getSize());
            EXPECT_GE(area.left, 0.f) << i;
            EXPECT_GE(area.top, 0.f) << i;
            EXPECT_LE(area.left + area.width, static_cast<float>(size.x)) << i;
            EXPECT_LE(area.top + area.height, static_cast<float>(size.y)) << i;
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                EXPECT_FALSE(area.intersects({widgets[j]->getPosition(), widgets[j]->getSize()})) << i << ", " << j;
            }
        }
    }
}

TEST_F(SettingsScreenTest, TextSizeAndSoundCaptionsStandUnderTheFullscreenBoxClearOfTheOthers)
{
    open();
    const auto& widgets = screen->getGui().getWidgets();
    ASSERT_EQ(widgets.size(), 10u);
    EXPECT_EQ(widgets[8], screen->getTextSizeButton());
    EXPECT_EQ(widgets[9], screen->getSoundCaptionsCheckBox());
    EXPECT_EQ(screen->getTextSizeButton()->getText(), "Text size 100 %");
    EXPECT_EQ(screen->getSoundCaptionsCheckBox()->getText(), "Sound captions");
    EXPECT_FALSE(screen->getSoundCaptionsCheckBox()->isChecked());
    const auto areaOf = [](const dz::gui::Widget& widget) {
        if (const auto* box = dynamic_cast<const dz::gui::CheckBox*>(&widget)) {
            return box->getFullArea();
        }
        return sf::FloatRect(widget.getPosition(), widget.getSize());
    };
    // Only the two widgets from index 8 on are compared, each with all the others, including one
    // another.
    for (std::size_t one = 8; one < widgets.size(); ++one) {
        for (std::size_t other = 0; other < widgets.size(); ++other) {
            if (other != one) {
                SCOPED_TRACE(fmt::format("widget {} and {}", one, other));
                EXPECT_FALSE(areaOf(*widgets[one]).intersects(areaOf(*widgets[other])));
            }
        }
    }
}

TEST_F(SettingsScreenTest, TheTextSizeButtonStepsThroughTheSizesAndOkSavesBothNewSettings)
{
    open();
    const auto button = screen->getTextSizeButton();
    const auto centre = button->getPosition() + button->getSize() * 0.5f;
    // The sizes go round: after 150 comes 100 again. Four clicks end on 125, which differs from
    // the starting 100, so the saved value shows that the choice was stored.
    const char* expected[] = {"Text size 125 %", "Text size 150 %", "Text size 100 %", "Text size 125 %"};
    for (const auto* label : expected) {
        click(static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_EQ(button->getText(), label);
    }
    const auto box = screen->getSoundCaptionsCheckBox();
    click(static_cast<int>(box->getPosition().x + 10.f), static_cast<int>(box->getPosition().y + 10.f));
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(savedSettings().contains("ui.text.size")) << "nothing is saved before OK";

    clickOk();
    expectLeaving();
    const auto saved = savedSettings();
    EXPECT_EQ(saved["ui.text.size"], 125);
    EXPECT_EQ(saved["ui.captions.sounds"], true);

    // A new screen has to read both choices back from the settings, so this covers the way in as
    // well as the way out.
    open();
    EXPECT_EQ(screen->getTextSizeButton()->getText(), "Text size 125 %");
    EXPECT_TRUE(screen->getSoundCaptionsCheckBox()->isChecked());
}

} // namespace

/*
 * Drives the intro screen frame by frame and checks its slide show, menu, sounds and exit. The
 * fixture creates the clock and the audio recorder before a test builds its screen; neither is
 * passed in, yet the screen runs on that time and plays into that recorder. Tests move the fade
 * with update(), send keys with poll(), then compare colours, results and recorded calls. The fade
 * position outlives a screen, so the fixture resets it around each test. The exit tests add a real
 * window, because closing it is part of what they check.
 */
#include "screens/IntroScreen.hpp"

#include <csignal>
#include <fstream>
#include <functional>

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include "audio/SfxAudio.hpp"
#include "core/Clock.hpp"
#include "core/ShutdownRequest.hpp"
#include "screens/ScreenTestKit.hpp"
#include "world/SaveFile.hpp"

namespace {

using dz::IntroScreen;
using dz::ScreenAction;
using dz::test::keyPressed;
using dz::test::keyReleased;

const sf::Color Dimmed(64, 64, 64, 255);
const sf::Color Yellow(255, 255, 0, 255);
// A picture whose turn is over or still to come is black with alpha 0. One whose turn has just
// begun is white with alpha 0, which looks the same but compares unequal, so the tests can tell
// them apart.
const sf::Color Transparent(0, 0, 0, 0);

// Every test starts the slide show from the first picture, fully transparent.
class IntroScreenTest : public ::testing::Test {
protected:
    // The fade state belongs to the class, not to one screen. Without a reset before and after, a
    // test would start at the picture and alpha the previous one ended on.
    IntroScreenTest() { IntroScreen::fadeState() = {}; }
    ~IntroScreenTest() override { IntroScreen::fadeState() = {}; }

    // One fade step: the shortest time that lets the screen move on.
    void step(IntroScreen& intro)
    {
        time.advance(sf::milliseconds(151));
        EXPECT_EQ(intro.update().action, ScreenAction::None);
    }

    dz::ManualTime time;
    dz::test::RecordedAudio audio;
    dz::test::ScreenRig rig;
};

TEST_F(IntroScreenTest, LaysOutPicturesTitleAndMenuAndStartsTheMusic)
{
    IntroScreen intro(rig.resources, rig.target);

    const auto& drawables = intro.getDrawables();
    // Pictures take indexes 0 to 7, the title 8 and the menu entries 9 to 11. The sizes are
    // asserted, not just expected, because the code below indexes into the lists.
    ASSERT_EQ(drawables.size(), 8u + 1u + 3u);
    const auto& sprites = intro.getSprites();
    ASSERT_EQ(sprites.size(), 8u);
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        SCOPED_TRACE(index);
        // Both lists hold pointers to the same objects, so a colour the fade sets on a sprite is
        // the one that gets drawn.
        EXPECT_EQ(drawables[index], sprites[index]);
        EXPECT_EQ(sprites[index]->getColor(), Transparent);
        // Each 64 x 36 picture is stretched over the whole window.
        const auto bounds = sprites[index]->getGlobalBounds();
        EXPECT_FLOAT_EQ(bounds.left, 0.f);
        EXPECT_FLOAT_EQ(bounds.top, 0.f);
        EXPECT_NEAR(bounds.width, 1280.f, 0.01f);
        EXPECT_NEAR(bounds.height, 720.f, 0.01f);
    }

    const auto* title = dynamic_cast<const sf::Text*>(drawables[8].get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString().toAnsiString(), "Dabbo Zarvello");
    EXPECT_EQ(title->getCharacterSize(), 70u);
    EXPECT_EQ(title->getFillColor(), sf::Color(255, 215, 9, 255));
    EXPECT_FLOAT_EQ(title->getOutlineThickness(), 5.f);
    // SFML's local bounds include the outline, so the title's 45 pixels are measured with its
    // outline, unlike the menu entries below. A title 500 wide stands at x = 1280 - 500 - 45 =
    // 735.
    EXPECT_FLOAT_EQ(title->getPosition().x, 1280.f - title->getLocalBounds().width - 45.f);
    EXPECT_FLOAT_EQ(title->getPosition().y, 10.f);

    const auto& items = intro.getMenuItems();
    ASSERT_EQ(items.size(), 3u);
    const std::vector<std::string> texts{"Play Game", "Settings", "Exit Game"};
    float y = 300.f;
    for (std::size_t index = 0; index < items.size(); ++index) {
        SCOPED_TRACE(texts[index]);
        const auto& item = *items[index];
        EXPECT_EQ(drawables[9 + index], items[index]);
        EXPECT_EQ(item.getString().toAnsiString(), texts[index]);
        EXPECT_EQ(item.getCharacterSize(), 40u);
        EXPECT_FLOAT_EQ(item.getOutlineThickness(), 5.f);
        EXPECT_EQ(item.getFillColor(), index == 0 ? Yellow : Dimmed);
        EXPECT_FLOAT_EQ(item.getPosition().y, y);
        // Right-aligned 50 pixels from the edge, measured before the outline.
        EXPECT_FLOAT_EQ(item.getPosition().x, 1280.f - sf::Text(texts[index], *item.getFont(), 40).getLocalBounds().width - 50.f);
        // The gap is counted from the entry's height with its outline: an entry 40 high at y = 300
        // puts the next at 360.
        y += item.getLocalBounds().height + 20.f;
    }

    EXPECT_EQ(audio.music->calls,
        (std::vector<std::string>{"cache music/intro.wav", "loop music/intro.wav true", "play music/intro.wav"}));
    EXPECT_EQ(audio.sound->calls, (std::vector<std::string>{"cache sounds/selector.wav", "cache sounds/dabwillkill.wav"}));
}

TEST_F(IntroScreenTest, PicturesFadeInAndOutInSixteenStepsEachThenTheNextOneStarts)
{
    IntroScreen intro(rig.resources, rig.target);
    const auto& sprites = intro.getSprites();

    // Not yet a whole step.
    time.advance(sf::milliseconds(150));
    // Too early for a step, but this update must not restart the interval: the 1 ms added further
    // down completes 151 ms and gives the first step.
    intro.update();
    EXPECT_EQ(sprites[0]->getColor(), Transparent);

    // 31 values: fifteen from 16 to 240, then 255 because 256 does not fit in a colour byte, then
    // fifteen from 239 down to 15. Another 16 less would be below zero, so the next step ends the
    // picture instead, which makes 32 steps in all.
    std::vector<int> expected;
    for (int alpha = 16; alpha <= 240; alpha += 16) {
        expected.push_back(alpha);
    }
    expected.push_back(255);
    for (int alpha = 239; alpha >= 15; alpha -= 16) {
        expected.push_back(alpha);
    }
    time.advance(sf::milliseconds(1));
    std::vector<int> seen;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(intro.update().action, ScreenAction::None);
        const auto colour = sprites[0]->getColor();
        EXPECT_EQ(sf::Color(colour.r, colour.g, colour.b), sf::Color::White);
        seen.push_back(colour.a);
        time.advance(sf::milliseconds(151));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(IntroScreen::fadeState().imageIndex, 0);

    // The 32nd step: the old picture is hidden and the next one takes over at alpha 0. Its first
    // visible alpha, 16, comes one step later.
    intro.update();
    EXPECT_EQ(sprites[0]->getColor(), Transparent);
    EXPECT_EQ(sprites[1]->getColor(), sf::Color(255, 255, 255, 0));
    EXPECT_EQ(IntroScreen::fadeState().imageIndex, 1);
    // The flag is false at the start of a picture, while alpha rises; the test of the last picture
    // sets it to true for the way down.
    EXPECT_FALSE(IntroScreen::fadeState().increaseAlpha);

    step(intro);
    EXPECT_EQ(sprites[1]->getColor(), sf::Color(255, 255, 255, 16));
}

TEST_F(IntroScreenTest, AStepWaitsForTheFullInterval)
{
    IntroScreen intro(rig.resources, rig.target);
    step(intro);
    ASSERT_EQ(IntroScreen::fadeState().alpha, 16);
    // Frames come faster than steps: several short updates make no step.
    for (int frame = 0; frame < 9; ++frame) {
        // 9 x 16 = 144 ms, and the 6 ms added after the loop make exactly 150, which is still no
        // step. The short times must add up across updates.
        time.advance(sf::milliseconds(16));
        intro.update();
    }
    time.advance(sf::milliseconds(6));
    intro.update();
    EXPECT_EQ(IntroScreen::fadeState().alpha, 16); // 150 ms
    time.advance(sf::milliseconds(1));
    intro.update();
    EXPECT_EQ(IntroScreen::fadeState().alpha, 32);
}

TEST_F(IntroScreenTest, TheLastPictureIsFollowedByTheFirst)
{
    // Alpha 15 on the way down in picture 7, the last index, so a single step finishes it and has
    // to wrap to index 0.
    IntroScreen::fadeState() = {15, true, 7};
    IntroScreen intro(rig.resources, rig.target);
    step(intro);
    EXPECT_EQ(IntroScreen::fadeState().imageIndex, 0);
    EXPECT_EQ(intro.getSprites()[0]->getColor(), sf::Color(255, 255, 255, 0));
    EXPECT_EQ(intro.getSprites()[7]->getColor(), Transparent);
}

TEST_F(IntroScreenTest, ANewIntroScreenContinuesTheSlideShowWhereTheLastOneLeftIt)
{
    {
        IntroScreen first(rig.resources, rig.target);
        // Through the first picture (32 steps) and five steps into the second.
        for (int count = 0; count < 32 + 5; ++count) {
            step(first);
        }
        // Five steps of 16 into the second picture make 80, so the next screen's first step must
        // give 96.
        EXPECT_EQ(first.getSprites()[1]->getColor().a, 80);
        first.close();
    }
    IntroScreen second(rig.resources, rig.target);
    EXPECT_EQ(IntroScreen::fadeState().imageIndex, 1);
    step(second);
    EXPECT_EQ(second.getSprites()[0]->getColor(), Transparent);
    EXPECT_EQ(second.getSprites()[1]->getColor(), sf::Color(255, 255, 255, 96));
    // The menu starts on "Play Game" again.
    EXPECT_EQ(second.getSelection(), 0);
}

TEST_F(IntroScreenTest, ArrowKeysMoveTheHighlightOnReleaseWithASelectorSound)
{
    struct Case {
        const char* name;
        std::vector<sf::Event> events;
        std::uint16_t selection;
        // Counts only moves that happened: the third down, on the last entry, neither wraps round
        // nor makes a sound.
        long selectorSounds;
    };
    const auto down = keyReleased(sf::Keyboard::Down);
    const auto up = keyReleased(sf::Keyboard::Up);
    const std::vector<Case> cases{
        {"down three times stops on the last entry", {down, down, down}, 2, 2},
        {"up on the first entry does nothing", {up}, 0, 0},
        {"down, down, up", {down, down, up}, 1, 3},
        {"pressing without releasing does nothing",
            {keyPressed(sf::Keyboard::Down), keyPressed(sf::Keyboard::Down)}, 0, 0},
        {"other keys do nothing", {keyReleased(sf::Keyboard::Right), keyReleased(sf::Keyboard::S)}, 0, 0},
    };
    for (const auto& keys : cases) {
        SCOPED_TRACE(keys.name);
        // A new recorder starts the count at zero for each case. It takes over from the fixture's
        // one when constructed, so it has to come before the screen.
        dz::test::RecordedAudio fresh;
        IntroScreen intro(rig.resources, rig.target);
        for (const auto& event : keys.events) {
            const auto result = intro.poll(event);
            EXPECT_FALSE(result.handled);
            EXPECT_EQ(result.action, ScreenAction::None);
        }
        EXPECT_EQ(intro.getSelection(), keys.selection);
        EXPECT_EQ(fresh.sound->count("play sounds/selector.wav"), keys.selectorSounds);
        for (std::size_t index = 0; index < intro.getMenuItems().size(); ++index) {
            EXPECT_EQ(intro.getMenuItems()[index]->getFillColor(), index == keys.selection ? Yellow : Dimmed);
        }
    }
}

TEST_F(IntroScreenTest, SpaceOrEnterPressedOnAnEntryRequestsItsScreen)
{
    struct Case {
        const char* name;
        int downs;
        sf::Keyboard::Key key;
        std::uint16_t screen;
    };
    for (const auto& entry : {Case{"Play Game with Space", 0, sf::Keyboard::Space, 30},
             Case{"Play Game with Enter", 0, sf::Keyboard::Enter, 30},
             Case{"Settings with Enter", 1, sf::Keyboard::Enter, 60},
             Case{"Settings with Space", 1, sf::Keyboard::Space, 60}}) {
        SCOPED_TRACE(entry.name);
        IntroScreen intro(rig.resources, rig.target);
        for (int count = 0; count < entry.downs; ++count) {
            intro.poll(keyReleased(sf::Keyboard::Down));
        }
        // Releasing the key is not enough: the entry is chosen on the press.
        EXPECT_EQ(intro.poll(keyReleased(entry.key)).action, ScreenAction::None);
        const auto result = intro.poll(keyPressed(entry.key));
        EXPECT_TRUE(result.handled);
        EXPECT_EQ(result.action, ScreenAction::ChangeScreen);
        // The screen number travels in a boost::any, and any_cast throws unless the stored type is
        // exactly std::uint16_t; a plain int would fail here.
        EXPECT_EQ(boost::any_cast<std::uint16_t>(result.data), entry.screen);
    }
}

// Gives the screen a real window as its target, so that Exit Game has something to close and
// isOpen() can show that it did.
class ExitGameTest : public IntroScreenTest {
protected:
    ExitGameTest() : window(sf::VideoMode(640, 480), "exit test", sf::Style::Titlebar | sf::Style::Close) {}

    // Moves to "Exit Game" and chooses it.
    dz::PollResult chooseExit(IntroScreen& intro)
    {
        intro.poll(keyReleased(sf::Keyboard::Down));
        intro.poll(keyReleased(sf::Keyboard::Down));
        return intro.poll(keyPressed(sf::Keyboard::Enter));
    }

    sf::RenderWindow window;
};

TEST_F(ExitGameTest, StopsTheMusicWaitsForTheFarewellAndClosesTheWindow)
{
    IntroScreen intro(rig.resources, window);
    int asked = 0;
    // Answers Playing three times and Stopped on the fourth question, so exactly four status calls
    // are expected below.
    audio.sound->status = [&asked](const std::string&) {
        return ++asked <= 3 ? dz::IAudio::Status::Playing : dz::IAudio::Status::Stopped;
    };
    // Building the screen has already recorded its loading and music calls; they are dropped so
    // that the lists hold only what the exit does.
    audio.sound->calls.clear();
    audio.music->calls.clear();

    const auto result = chooseExit(intro);
    EXPECT_FALSE(result.handled);
    EXPECT_EQ(result.action, ScreenAction::None);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(audio.music->calls, std::vector<std::string>{"stop music/intro.wav"});
    const std::vector<std::string> expected{"play sounds/selector.wav", "play sounds/selector.wav",
        "play sounds/dabwillkill.wav", "status sounds/dabwillkill.wav", "status sounds/dabwillkill.wav",
        "status sounds/dabwillkill.wav", "status sounds/dabwillkill.wav"};
    EXPECT_EQ(audio.sound->calls, expected);
}

TEST_F(ExitGameTest, AFarewellThatFailedToLoadDoesNotHoldTheGame)
{
    // Removed before the screen is built, since building it is what loads the sounds.
    boost::filesystem::remove(rig.dir / "res/sounds/dabwillkill.wav");
    // The real sound service, which knows the file did not load.
    dz::AudioLocator::_sound = std::make_shared<dz::SfxAudio>(rig.resources);
    IntroScreen intro(rig.resources, window);
    chooseExit(intro);
    EXPECT_FALSE(window.isOpen());
}

TEST_F(ExitGameTest, AFarewellThatNeverEndsIsGivenUpAfterTenSeconds)
{
    IntroScreen intro(rig.resources, window);
    // Each question about the sound takes a second of the game's time.
    audio.sound->status = [this](const std::string&) {
        // The wait is measured on the manual clock, which moves only here: the tenth question
        // brings it to 10 s and no eleventh is asked. The test itself does not take ten seconds.
        time.advance(sf::seconds(1.f));
        return dz::IAudio::Status::Playing;
    };
    chooseExit(intro);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(audio.sound->count("status sounds/dabwillkill.wav"), 10);
}

TEST_F(ExitGameTest, AGameClosedWhileTheSavedGameQuestionIsOpenLoadsNothing)
{
    dz::test::copyFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", rig.dir / "res/fonts/mono_bold.ttf");
    const auto saved = dz::SaveFile::ofSettings(rig.settings.get());
    ASSERT_TRUE(saved);
    // The temporary stream closes at the end of the statement, so the file is on disk before
    // exists() looks. With a saved game present, Play Game asks its question instead of changing
    // the screen at once.
    std::ofstream(saved->path()) << "{}";
    ASSERT_TRUE(saved->exists());

    struct Case {
        const char* name;
        std::function<void()> close;
    };
    for (const auto& closing : {Case{"the window closed", [this] { window.close(); }},
             Case{"a shutdown asked for", [] { dz::ShutdownRequest::request(SIGTERM); }}}) {
        SCOPED_TRACE(closing.name);
        // The first case leaves the window closed, so the second needs it opened again.
        if (!window.isOpen()) {
            window.create(sf::VideoMode(640, 480), "exit test", sf::Style::Titlebar | sf::Style::Close);
        }
        IntroScreen intro(rig.resources, window);
        // Closed before the question shows, the question's loop ends as it
        // does when the close arrives while it waits.
        closing.close();
        const auto result = intro.poll(keyPressed(sf::Keyboard::Enter));
        // The request is global to the program, so it is cleared before it can reach a later test.
        dz::ShutdownRequest::clear();
        EXPECT_EQ(result.action, ScreenAction::None);
        EXPECT_TRUE(result.data.empty());
        EXPECT_FALSE(window.isOpen());
    }
}

TEST_F(IntroScreenTest, ExitGameOnAnOffScreenTargetClosesNothing)
{
    IntroScreen intro(rig.resources, rig.target);
    intro.poll(keyReleased(sf::Keyboard::Down));
    intro.poll(keyReleased(sf::Keyboard::Down));
    EXPECT_EQ(intro.poll(keyPressed(sf::Keyboard::Space)).action, ScreenAction::None);
    EXPECT_EQ(audio.sound->count("play sounds/dabwillkill.wav"), 1);
}

TEST_F(IntroScreenTest, CloseClearsTheScreenAndStopsTheMusic)
{
    IntroScreen intro(rig.resources, rig.target);
    audio.music->calls.clear();
    intro.close();
    EXPECT_TRUE(intro.getDrawables().empty());
    EXPECT_EQ(audio.music->calls, std::vector<std::string>{"stop music/intro.wav"});
}

TEST_F(IntroScreenTest, MissingFontOrPictureStopsTheConstruction)
{
    struct Case {
        const char* file;
        const char* message;
    };
    for (const auto& missing : {Case{"fonts/pricedown.ttf", "fonts/pricedown.ttf could not be loaded!"},
             Case{"images/dzrg-intro-screen-5.png", "images/dzrg-intro-screen-5.png"}}) {
        SCOPED_TRACE(missing.file);
        // Each case gets its own folder, so the font removed in the first is present again when
        // the second removes only a picture.
        dz::test::ScreenRig broken;
        boost::filesystem::remove(broken.dir / "res" / missing.file);
        try {
            IntroScreen intro(broken.resources, broken.target);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), missing.message);
        }
    }
}

} // namespace

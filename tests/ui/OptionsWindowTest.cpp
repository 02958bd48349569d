/*
 * Drives an options window through its keyboard handling, layout and drawing, mostly with made-up
 * key events and a fake sound service that logs what it is asked. The first fixture draws to an
 * off-screen canvas and swaps the sound service behind the locator before a window is made,
 * because the window caches its sounds through that locator while it is being built. A second
 * fixture opens a real window, runs the blocking event loop on the test thread and sends keys from
 * a helper thread, with another thread ready to break a hang. A shared helper steps through a list
 * and checks that what is on display stays in the box without overlapping.
 */
#include "ui/OptionsWindow.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "audio/AudioLocator.hpp"
#include "audio/SfxAudio.hpp"
#include "core/Clock.hpp"
#include "support/Display.hpp"
#include "support/SyntheticKeys.hpp"
#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"

namespace {

// Records what the window asks of the sound service; the confirmation sound
// reports "playing" for as many status checks as the test says.
class FakeSound : public dz::IAudio {
public:
    // Each call is logged as a verb, a space and the name, so a test can compare one list and
    // check names, order and the absence of other logged calls together. The methods with empty
    // bodies leave no trace in it.
    void cacheAudio(const std::string& name) override { calls.push_back("cache " + name); }
    void play(const std::string& name) override { calls.push_back("play " + name); }
    void stop(const std::string&) override {}
    void pause(const std::string&) override {}
    void setLoop(const std::string&, bool) override {}
    void setAllVolume(float) override {}
    void setVolume(const std::string&, float) override {}
    // The log entry and the callback come before the answer is chosen, so the callback can move a
    // test's clock on while the sound still counts as playing. With playingChecks at 3, three
    // calls answer Playing and the fourth answers Stopped.
    Status getStatus(const std::string& name) override
    {
        calls.push_back("status " + name);
        if (onStatus) {
            onStatus();
        }
        if (playingChecks > 0) {
            --playingChecks;
            return Status::Playing;
        }
        return Status::Stopped;
    }

    std::vector<std::string> calls;
    int playingChecks = 0;
    std::function<void()> onStatus;
};

// Installs a sound service for the test and puts the previous one back.
class SoundService {
public:
    // The old service is copied in the initializer list, before the body overwrites the locator;
    // the other way round the destructor would put back the new one.
    explicit SoundService(std::shared_ptr<dz::IAudio> service) : previous(dz::AudioLocator::_sound)
    {
        dz::AudioLocator::_sound = std::move(service);
    }
    // Nested installations unwind correctly as long as they are destroyed in reverse order, which
    // scoping gives: an inner one restores the outer one's service, then the outer one restores
    // what was there before.
    ~SoundService() { dz::AudioLocator::_sound = previous; }
    // A copy would restore the previous service a second time, possibly while a later installation
    // is still meant to be active.
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

private:
    std::shared_ptr<dz::IAudio> previous;
};

// Gives each test its own canvas, sound log and installed fake. Tests reach into the fake to
// script how long the confirmation sound lasts.
class OptionsWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<dz::OptionsWindow> makeWindow(const std::vector<std::string>& labels)
    {
        // By now the fixture has installed the fake, so the log of a new window begins with its
        // cache requests. Tests that compare the whole log have to expect or clear them.
        auto options = std::make_unique<dz::OptionsWindow>(window.parent);
        for (const auto& label : labels) {
            options->addOption(label);
        }
        return options;
    }

    dz::test::WindowResources window;
    // Must stay above the service member: members are built in declaration order, and the
    // service's initializer copies this pointer.
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    SoundService service{sound};
};

TEST_F(OptionsWindowTest, CachesItsSoundsAndStartsAtTheFirstOption)
{
    const auto options = makeWindow({});
    // Comparing the whole log also shows that building the window plays nothing and asks for no
    // status.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"cache sounds/selector2.wav", "cache sounds/selector3.wav"}));
    EXPECT_EQ(options->getSelection(), 0u);
    EXPECT_EQ(options->getSelector().getString().toAnsiString(), "->");
    EXPECT_EQ(options->getSelector().getCharacterSize(), 25u);
    EXPECT_EQ(options->getSelector().getFillColor(), sf::Color::Yellow);
}

TEST_F(OptionsWindowTest, LaysOutMessageOptionsAndArrow)
{
    const auto options = makeWindow({});
    options->setText("Pick one");
    options->addOption("Yes");
    options->addOption("No");

    // The expected places are worked out from the box and the measured texts rather than written
    // as numbers, so they hold for whatever glyph sizes the font gives. Only the gaps are fixed:
    // 15 after the arrow's width, 5 above the message, 20 below it and 7.5 between options.
    const sf::Vector2f box = options->getBox().getPosition();
    const float indent = box.x + options->getSelector().getGlobalBounds().width + 15.f;
    const auto& message = options->getText();
    EXPECT_EQ(message.getPosition(), sf::Vector2f(indent, box.y + 5.f));

    // These refer to the objects the window holds and are read again after the selection and the
    // box have changed, so the window has to recolour and move its texts in place.
    const auto& yes = *options->getOptions().at(0);
    const auto& no = *options->getOptions().at(1);
    EXPECT_EQ(yes.getString().toAnsiString(), "   Yes");
    EXPECT_EQ(yes.getCharacterSize(), 22u);
    EXPECT_EQ(yes.getPosition(), sf::Vector2f(indent, box.y + 5.f + message.getGlobalBounds().height + 20.f));
    EXPECT_EQ(no.getPosition(),
              sf::Vector2f(indent, yes.getPosition().y + yes.getGlobalBounds().height + 7.5f));

    // The arrow has the same origin as the chosen option. It is the three spaces in front of the
    // label that leave room for it.
    EXPECT_EQ(options->getSelector().getPosition(), sf::Vector2f(indent, yes.getPosition().y));
    EXPECT_EQ(yes.getFillColor(), sf::Color::Yellow);
    // Never emboldened on top of the bold face: that blots out narrow letters.
    EXPECT_EQ(yes.getStyle(), sf::Text::Regular);
    EXPECT_EQ(no.getFillColor(), sf::Color::White);
    EXPECT_EQ(no.getStyle(), sf::Text::Regular);

    options->nextSelection();
    EXPECT_EQ(options->getSelector().getPosition(), sf::Vector2f(indent, no.getPosition().y));
    EXPECT_EQ(yes.getFillColor(), sf::Color::White);
    EXPECT_EQ(yes.getStyle(), sf::Text::Regular);
    EXPECT_EQ(no.getFillColor(), sf::Color::Yellow);

    // Moving the box takes everything along.
    options->setAlignment(dz::ModalWindow::Alignment::Top);
    // With the inset of 5 checked above, this puts the top of the box at 25.
    EXPECT_EQ(message.getPosition().y, 30.f);
    // The second option is still chosen, so the arrow has to follow that one and not return to the
    // first.
    EXPECT_EQ(options->getSelector().getPosition().y, no.getPosition().y);
    // Compared within a few rounding steps, because a position reached by moving need not match a
    // freshly added sum to the last bit.
    EXPECT_FLOAT_EQ(yes.getPosition().y, 30.f + message.getGlobalBounds().height + 20.f);
    EXPECT_FLOAT_EQ(no.getPosition().y, yes.getPosition().y + yes.getGlobalBounds().height + 7.5f);
}

TEST_F(OptionsWindowTest, ArrowKeysWrapAround)
{
    const auto options = makeWindow({"a", "b", "c"});
    struct Step {
        sf::Keyboard::Key key;
        unsigned selection;
    };
    // The steps build on each other, starting from 0 with three options: Up wraps to 2, then 1,
    // and Down gives 2, wraps to 0 and ends at 1.
    for (const auto& [key, selection] : {Step{sf::Keyboard::Up, 2}, Step{sf::Keyboard::Up, 1},
                                         Step{sf::Keyboard::Down, 2}, Step{sf::Keyboard::Down, 0},
                                         Step{sf::Keyboard::Down, 1}}) {
        // An arrow key changes the selection and still comes back as not handled with no action;
        // only the confirming and leaving keys report an action.
        const auto answer = options->poll(dz::test::keyPressed(key));
        EXPECT_FALSE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::None);
        EXPECT_EQ(options->getSelection(), selection);
    }
    // One sound for each of the five moves, wrapping ones included. Counting matches instead of
    // comparing the log leaves the cache entries out of it.
    EXPECT_EQ(std::count(sound->calls.begin(), sound->calls.end(), "play sounds/selector2.wav"), 5);
}

TEST_F(OptionsWindowTest, WithoutOptionsTheSelectionStaysAtTheFirst)
{
    // With no options there is nothing to wrap around, so both arrow keys have to leave the
    // selection at 0 instead of stepping to an index that does not exist.
    const auto options = makeWindow({});
    options->poll(dz::test::keyPressed(sf::Keyboard::Up));
    EXPECT_EQ(options->getSelection(), 0u);
    options->poll(dz::test::keyPressed(sf::Keyboard::Down));
    EXPECT_EQ(options->getSelection(), 0u);
    options->addOption("late");
    options->addOption("later");
    // The earlier key presses must not have disturbed the highlight: the first option added takes
    // it even though it arrives late.
    EXPECT_EQ(options->getOptions().at(0)->getFillColor(), sf::Color::Yellow);
    // Now that there are two options, Up from 0 wraps to 1.
    options->poll(dz::test::keyPressed(sf::Keyboard::Up));
    EXPECT_EQ(options->getSelection(), 1u);
}

TEST_F(OptionsWindowTest, EscapeLeavesNoSelectionAndEnterConfirms)
{
    // The keys are pressed in order on a new window with three options, and nullopt stands for
    // leaving without a choice. Up then Space gives 2, since Up wraps from 0 to the last option
    // before Space confirms it.
    struct Case {
        std::vector<sf::Keyboard::Key> keys;
        std::optional<unsigned> selection;
    };
    const std::vector<Case> cases{
        {{sf::Keyboard::Down, sf::Keyboard::Escape}, std::nullopt},
        {{sf::Keyboard::Escape}, std::nullopt},
        {{sf::Keyboard::Down, sf::Keyboard::Enter}, 1u},
        {{sf::Keyboard::Enter}, 0u},
        {{sf::Keyboard::Up, sf::Keyboard::Space}, 2u},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.keys.size());
        // A new window for each case starts again at option 0. The fake is shared, but its
        // playingChecks stays 0, so a confirmation ends at its first status check.
        const auto options = makeWindow({"Give me some help man!", "Main Menu", "Quit"});
        dz::PollResult answer;
        for (const auto key : testCase.keys) {
            // Only the answer to the last key is kept, which is the one that should close the
            // window; a Down or Up before it is not checked here.
            answer = options->poll(dz::test::keyPressed(key));
        }
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
        EXPECT_EQ(options->getSelection(), testCase.selection);
    }
}

TEST_F(OptionsWindowTest, ConfirmingWaitsUntilTheSoundHasPlayed)
{
    const auto options = makeWindow({"Yes", "No"});
    // Drops the cache requests made while the window was built, so the comparison below covers the
    // confirmation alone.
    sound->calls.clear();
    // Three checks answer Playing and one more answers Stopped, hence one play and four status
    // entries. The poll call does not return until that last one.
    sound->playingChecks = 3;
    const auto answer = options->poll(dz::test::keyPressed(sf::Keyboard::Enter));
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"play sounds/selector3.wav", "status sounds/selector3.wav",
                                                      "status sounds/selector3.wav", "status sounds/selector3.wav",
                                                      "status sounds/selector3.wav"}));
}

TEST_F(OptionsWindowTest, AConfirmationSoundThatNeverEndsDoesNotHoldTheGame)
{
    // Stands in for real time, so the limit on the wait can be reached without the test actually
    // waiting.
    dz::ManualTime time;
    const auto options = makeWindow({"Yes", "No"});
    sound->playingChecks = 1000000;
    // Each status check moves the time on by 100 milliseconds, which ties the number of checks to
    // the time the window believes it has waited.
    sound->onStatus = [&time] { time.advance(sf::milliseconds(100)); };
    const auto answer = options->poll(dz::test::keyPressed(sf::Keyboard::Space));
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    EXPECT_EQ(options->getSelection(), 0u);
    // The two bounds allow 29 to 31 checks of 100 milliseconds, a limit of about three seconds
    // with one check to spare either way. Without a limit the wait would use up the whole million.
    EXPECT_LE(sound->playingChecks, 1000000 - 29);
    EXPECT_GE(sound->playingChecks, 1000000 - 31);
}

TEST_F(OptionsWindowTest, ASoundThatFailedToLoadDoesNotBlock)
{
    // A real service with no sound files: the names are cached as failed
    // and report "stopped".
    auto real = std::make_shared<dz::SfxAudio>(window.resources);
    // Goes on top of the fixture's fake and must be in place before the window is made, so that
    // the window caches its sounds through the real service. It is destroyed first and hands the
    // locator back to the fake.
    SoundService installed(real);
    const auto options = makeWindow({"Yes"});
    const auto answer = options->poll(dz::test::keyPressed(sf::Keyboard::Enter));
    EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
    EXPECT_EQ(options->getSelection(), 0u);
}

TEST_F(OptionsWindowTest, OtherEventsAreNotHandled)
{
    const auto options = makeWindow({"a", "b"});
    // Left is not one of the window's keys, and Escape and Enter count only when pressed. A
    // release left over from the key that opened the window therefore cannot close it.
    for (const auto& event : {dz::test::keyPressed(sf::Keyboard::Left), dz::test::keyReleased(sf::Keyboard::Escape),
                              dz::test::keyReleased(sf::Keyboard::Enter)}) {
        const auto answer = options->poll(event);
        EXPECT_FALSE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::None);
    }
    EXPECT_EQ(options->getSelection(), 0u);
}

// Walks the selection down through every option and once more round to the
// first, checking at each step that the chosen option, the arrow, every
// option on display and the markers are in the box, under the message.
void expectEveryOptionInSight(dz::OptionsWindow& options, const std::vector<std::string>& labels)
{
    using dz::test::isInside;
    // The labels must not be empty, because the loop takes a remainder by this count.
    const auto count = static_cast<unsigned>(labels.size());
    // A failed ASSERT returns from this function only, which is also why it has to return void;
    // the calling test goes on with its next checks.
    ASSERT_EQ(options.getOptions().size(), labels.size());
    const auto box = options.getBox().getGlobalBounds();
    const auto message = options.getText().getGlobalBounds();
    EXPECT_TRUE(isInside(message, box));
    // One step more than there are options: with 12, steps 0 to 11 visit each one and step 12
    // comes back to option 0 by wrapping.
    for (unsigned step = 0; step <= count; ++step) {
        const unsigned chosen = step % count;
        SCOPED_TRACE("option " + std::to_string(chosen));
        ASSERT_EQ(options.getSelection(), chosen);
        // The options on display are those from first up to, but not including, first + shown. The
        // chosen one must lie in that range, and the range must not run past the end of the list.
        const unsigned first = options.getFirstShown();
        const unsigned shown = options.getShownCount();
        EXPECT_GE(chosen, first);
        EXPECT_LT(chosen, first + shown);
        EXPECT_LE(first + shown, count);
        const auto& option = *options.getOptions()[chosen];
        // Both sides go through lettersOf because the option's own string carries an indent that
        // the label does not have.
        EXPECT_EQ(dz::test::lettersOf(option.getString()), dz::test::lettersOf(labels[chosen]));
        EXPECT_TRUE(isInside(options.getSelector().getGlobalBounds(), box));
        EXPECT_EQ(options.getSelector().getPosition().y, option.getPosition().y);

        // Holds the lower edge of the last thing checked, starting with the message. Each marker
        // or option must begin at or below it and then moves it down, so an overlap between
        // neighbours fails.
        float top = message.top + message.height;
        if (options.showsMoreAbove()) {
            const auto marker = options.getMoreAbove().getGlobalBounds();
            EXPECT_TRUE(isInside(marker, box));
            EXPECT_GE(marker.top, top);
            top = marker.top + marker.height;
        }
        for (unsigned index = first; index < first + shown; ++index) {
            const auto bounds = options.getOptions()[index]->getGlobalBounds();
            EXPECT_TRUE(isInside(bounds, box)) << "option " << index;
            EXPECT_GE(bounds.top, top) << "option " << index;
            top = bounds.top + bounds.height;
        }
        if (options.showsMoreBelow()) {
            const auto marker = options.getMoreBelow().getGlobalBounds();
            EXPECT_TRUE(isInside(marker, box));
            EXPECT_GE(marker.top, top);
        }
        // A marker shows exactly when options are hidden on its side. With 12 options, first at 3
        // and 5 shown, both appear, as 3 is above 0 and 8 is below 12.
        EXPECT_EQ(options.showsMoreAbove(), first > 0);
        EXPECT_EQ(options.showsMoreBelow(), first + shown < count);
        // No key is pressed after the last step, so the selection is left on the first option; the
        // caller relies on that when it presses Up.
        if (step < count) {
            options.poll(dz::test::keyPressed(sf::Keyboard::Down));
        }
    }
}

TEST_F(OptionsWindowTest, EveryOptionCanBeSeenAndChosenAtEverySize)
{
    const std::string question = "Agent: \"Zarvello Air, where would you like to fly\n"
                                 "today? Every seat has a window, a view and a cake.\"";
    // Guards the test's own premise: the second line is the longest with 51 characters, the first
    // has 49. Shortening the question would make the fit easier without anyone noticing.
    ASSERT_EQ(dz::test::longestLine(question), 51u);
    struct Case {
        std::string name;
        std::vector<std::string> labels;
        // False demands that the whole list is shown at each canvas size; true demands it only at
        // 1280 by 720 and lets smaller boxes scroll.
        bool mayScroll;
    };
    const std::vector<Case> cases{
        {"a few long options",
         {"Follow the ducks", "South to the Ring Road, then east on Airport Road", "Airport? What is an airport?"},
         false},
        {"many options",
         {"Arizona - $40", "Africa - $60", "The Moon - cancelled", "Somewhere with a beach and no pigeons at all",
          "Back to Zarvello", "Chinatown, for the dumplings", "The old camp by the lake", "Anywhere but here",
          "Nowhere, thank you", "The courthouse roof", "A window seat, any destination", "No, thank you"},
         true},
    };
    for (const auto& testCase : cases) {
        for (const auto size : dz::test::PlayerCanvasSizes) {
            SCOPED_TRACE(testCase.name + " at " + dz::test::sizeName(size));
            dz::test::SizedCanvas canvas(window.resources, size);
            dz::OptionsWindow options(canvas.parent);
            options.setText(question);
            // The height asked for below grows with this list: 3 options give 100 + 102 = 202
            // pixels and 12 give 100 + 408 = 508.
            for (const auto& label : testCase.labels) {
                options.addOption(label);
            }
            // What a script asks: a line of 30 pixels, an option of 34.
            options.setHeight(20.f + 30.f * 2.f + 20.f + 34.f * static_cast<float>(testCase.labels.size()));
            // The border is the outermost part, so it is what has to stay on the canvas, whatever
            // height was asked for.
            EXPECT_TRUE(dz::test::isInside(options.getBorder().getGlobalBounds(), canvas.area()));
            EXPECT_EQ(dz::test::lettersOf(options.getText().getString()), dz::test::lettersOf(question));
            if (!testCase.mayScroll || size == sf::Vector2u(1280, 720)) {
                // A list the box can hold is shown whole.
                EXPECT_FALSE(options.isScrolling());
                EXPECT_EQ(options.getShownCount(), testCase.labels.size());
            }
            expectEveryOptionInSight(options, testCase.labels);
            // Up from the first option wraps round to the last, in sight.
            options.poll(dz::test::keyPressed(sf::Keyboard::Up));
            EXPECT_EQ(options.getSelection(), testCase.labels.size() - 1);
            // The last option on display is the last of the list, so the view has moved to the end
            // along with the selection.
            EXPECT_EQ(options.getFirstShown() + options.getShownCount(), testCase.labels.size());
        }
    }
}

TEST_F(OptionsWindowTest, TheArrowIsDrawnOnlyBesideAnOption)
{
    const auto empty = makeWindow({});
    // The background must be neither yellow nor left over from another drawing, since the test
    // looks for yellow pixels.
    window.canvas.clear(sf::Color::Red);
    empty->draw();
    // A render texture has to be finished with display before its texture is read. The image is
    // then one copy in memory, so the loops below do not fetch it again for each pixel.
    window.canvas.display();
    auto picture = window.canvas.getTexture().copyToImage();
    // Nothing yellow anywhere: no arrow without options.
    bool yellow = false;
    // Looking at each second pixel both ways is enough to meet any solid yellow patch of 2 by 2,
    // since such a patch contains a pixel with two even coordinates.
    for (unsigned x = 0; x < 1280 && !yellow; x += 2) {
        for (unsigned y = 0; y < 720 && !yellow; y += 2) {
            yellow = picture.getPixel(x, y) == sf::Color::Yellow;
        }
    }
    EXPECT_FALSE(yellow);

    const auto options = makeWindow({"only"});
    window.canvas.clear(sf::Color::Red);
    options->draw();
    window.canvas.display();
    picture = window.canvas.getTexture().copyToImage();
    // Only the arrow's own rectangle is searched, because the chosen option's text is yellow as
    // well.
    const auto arrow = options->getSelector().getGlobalBounds();
    yellow = false;
    for (auto x = static_cast<unsigned>(arrow.left); x < arrow.left + arrow.width && !yellow; ++x) {
        for (auto y = static_cast<unsigned>(arrow.top); y < arrow.top + arrow.height && !yellow; ++y) {
            // The match is exact, so a blended pixel at the edge of a stroke does not count; one
            // fully yellow pixel is enough.
            yellow = picture.getPixel(x, y) == sf::Color::Yellow;
        }
    }
    EXPECT_TRUE(yellow);
}

// Runs the window's own event loop on a real window and presses keys through
// the X server. The keys go to the window itself, so nothing depends on
// which window has the keyboard focus.
class OptionsWindowExec : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping or a failed ASSERT in SetUp keeps the test body from running, so the bodies can
        // count on xdotool and an open window.
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        dz::test::installWindowFont(folder);
        gameWindow.create(sf::VideoMode(1280, 720), "Dabbo Zarvello options test", sf::Style::Titlebar);
        ASSERT_TRUE(gameWindow.isOpen());
    }

    // Sends the keys after a short pause, while the window waits for them.
    std::thread pressLater(const std::string& keys)
    {
        // The handle is read on the calling thread, so the new thread holds a plain number and
        // never touches the window object.
        const auto id = static_cast<unsigned long>(gameWindow.getSystemHandle());
        // The keys are copied into the thread, since the string passed in may be a temporary that
        // is gone once this function returns.
        return std::thread([id, keys] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Keys sent before the window is viewable can be lost on a busy
            // display, so wait for it first.
            const auto command =
                fmt::format("windowmap --sync {} key --window {} --delay 20 {}", id, id, keys);
            EXPECT_EQ(dz::test::xdotool(command), 0) << command;
        });
    }

    // Gives up after a while by pressing Escape, so a lost key fails the
    // test instead of hanging it.
    std::thread watchdog(const std::atomic<bool>& finished)
    {
        const auto id = static_cast<unsigned long>(gameWindow.getSystemHandle());
        // The flag is captured by reference, so the caller must set it and join this thread before
        // the flag goes out of scope.
        return std::thread([id, &finished] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!finished) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Past the deadline an Escape goes out on each round until the flag is set, so
                // losing one of them does not bring the hang back.
                if (std::chrono::steady_clock::now() > deadline) {
                    dz::test::rescueWithEscape(id);
                }
            }
        });
    }

    // The order matters: the display is taken first and released last, around the window's whole
    // life, and the folder must exist before the resources are given its path. The window stays
    // closed until SetUp, so a skipped test does not open one.
    dz::test::HeldDisplay display;
    dz::test::TempDir folder;
    dz::ResourceManager resources{folder.path(), nullptr};
    sf::RenderWindow gameWindow;
};

TEST_F(OptionsWindowExec, ReturnsTheOptionChosenWithTheKeyboard)
{
    // The files have to be written before the options window is built, because that is when it
    // caches them. The confirmation then waits for a short real playback.
    dz::test::writeSilence(folder, "sounds/selector2.wav", 30);
    dz::test::writeSilence(folder, "sounds/selector3.wav", 60);
    SoundService service(std::make_shared<dz::SfxAudio>(resources));
    dz::Screen game(resources, gameWindow);
    dz::OptionsWindow options(game);
    options.setText("Do you want to quit the game?");
    options.addOption("Help");
    options.addOption("Main menu");
    options.addOption("Quit");

    std::atomic<bool> finished{false};
    // Down, Down, Up goes 0, 1, 2, 1 and Return confirms 1. From here until both threads are
    // joined the test must not return early, because destroying a thread that is still joinable
    // ends the program.
    auto keys = pressLater("Down Down Up Return Down");
    auto guard = watchdog(finished);
    const auto started = std::chrono::steady_clock::now();
    options.exec();
    // Has to come before the guard is joined, since that thread loops until it sees the flag.
    finished = true;
    // Once this returns, xdotool has finished, so the last Down has been sent before the test goes
    // looking for it.
    keys.join();
    guard.join();

    // The Down after Return is no longer the window's: the game gets it.
    EXPECT_EQ(options.getSelection(), 1u);
    EXPECT_TRUE(gameWindow.isOpen());
    // A run that had to be rescued takes about ten seconds, so this fails even if the loop did
    // end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    bool downForTheGame = false;
    // The key travels through the X server and may arrive late, so the queue is polled for up to
    // three seconds instead of once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!downForTheGame && std::chrono::steady_clock::now() < deadline) {
        sf::Event event;
        while (gameWindow.pollEvent(event)) {
            // Once seen, the key stays noted while the rest of the queue is emptied.
            downForTheGame = downForTheGame ||
                             (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Down);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(downForTheGame);
}

TEST_F(OptionsWindowExec, EscapeOnTheRealWindowLeavesNoChoice)
{
    dz::Screen game(resources, gameWindow);
    dz::OptionsWindow options(game);
    options.addOption("Yes");
    options.addOption("No");

    std::atomic<bool> finished{false};
    // Down first moves the selection to 1, so the test shows that Escape drops a choice already
    // moved to.
    auto keys = pressLater("Down Escape");
    auto guard = watchdog(finished);
    options.exec();
    finished = true;
    keys.join();
    guard.join();

    EXPECT_EQ(options.getSelection(), std::nullopt);
}

TEST_F(OptionsWindowExec, AClosedGameWindowEndsTheWindowWithoutAChoice)
{
    dz::Screen game(resources, gameWindow);
    dz::OptionsWindow options(game);
    options.addOption("Yes");
    // The window is closed before the loop starts, so exec has to notice that by itself. No keys
    // or watchdog are used, as a closed window could not receive them.
    gameWindow.close();
    options.exec();
    EXPECT_EQ(options.getSelection(), std::nullopt);
}

TEST_F(OptionsWindowTest, MessageAndOptionsAreReadAsUtf8)
{
    const auto options = makeWindow({dz::test::CafeUtf8});
    options->setText(dz::test::CafeUtf8);
    EXPECT_EQ(dz::test::lettersIn(options->getText().getString()), dz::test::CafeLetters);
    // Stops the test here if the option is missing, since taking the front of an empty list is
    // undefined.
    ASSERT_EQ(options->getOptions().size(), 1u);
    // The option is shown after its indent.
    auto letters = dz::test::lettersIn(options->getOptions().front()->getString());
    // Skips only the leading spaces, so the rest of the option has to match the expected letters
    // exactly.
    const auto text = std::find_if(letters.begin(), letters.end(), [](sf::Uint32 letter) { return letter != ' '; });
    EXPECT_EQ(std::vector<sf::Uint32>(text, letters.end()), dz::test::CafeLetters);
}

} // namespace

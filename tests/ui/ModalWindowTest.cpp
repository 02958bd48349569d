/*
 * Checks the text window that opens over a game screen: its box, border and text, the keys that
 * dismiss it, and how it fits its text to the canvas. Layout tests draw off-screen: they set text,
 * alignment or size and read the resulting bounds. A text too long for its box is wrapped, then
 * written smaller, and finally cut with an ellipsis. The blocking exec call needs a real game
 * window and the thread that has claimed it, so shutdown by signal and calls from another thread
 * are tested with threads of their own.
 */
#include "ui/ModalWindow.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include "core/ShutdownRequest.hpp"
#include "support/SyntheticKeys.hpp"
#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"
#include "ui/WindowThread.hpp"

namespace {

using Alignment = dz::ModalWindow::Alignment;
using dz::test::isInside;
using dz::test::lettersOf;

// A text as the scripts write it, wrapped at 51 columns, with a word wider
// than the smallest box.
const std::string ScriptText = "Agent: \"I am sorry, the flight to Arizona costs $40\n"
                               "and you have $3.50. Maybe a bus? Or a very long hot\n"
                               "walk across the desert with water, a hat and a map.\n"
                               "Supercalifragilisticexpialidocious, said the agent.\n"
                               "Questions? Our help desk is open from nine to five.";
// Has to match the number of lines in the text above, because the asked height is worked out from
// it.
constexpr int ScriptLines = 5;

// The box height the scripts ask for a message of `lines` lines.
float scriptHeight(int lines)
{
    // Five lines would need 20 + 30 * 5 = 170, so the minimum of 175 applies; ten lines give 320.
    return std::max(175.f, 20.f + 30.f * static_cast<float>(lines));
}

// Every test gets its own resources, so a font removed or a setting changed is confined to that
// test's object.
class ModalWindowTest : public ::testing::Test {
protected:
    dz::test::WindowResources window;
};

TEST_F(ModalWindowTest, ANewWindowSitsAtTheBottomOfTheGameWindow)
{
    dz::ModalWindow modal(window.parent);
    EXPECT_EQ(modal.getAlignment(), Alignment::Bottom);
    // The width is 0.65 of the canvas: 0.65 * 1280 = 832.
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(832.f, 175.f));
    // Centred across, (1280 - 832) / 2 = 224, and 25 pixels above the lower edge, 720 - 175 - 25 =
    // 520.
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(224.f, 520.f));
    EXPECT_EQ(modal.getBox().getFillColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(modal.getBorder().getSize(), modal.getBox().getSize());
    EXPECT_EQ(modal.getBorder().getPosition(), modal.getBox().getPosition());
    EXPECT_EQ(modal.getBorder().getOutlineThickness(), 7.5f);
    EXPECT_EQ(modal.getBorder().getOutlineColor(), sf::Color::Cyan);
    EXPECT_EQ(modal.getBorder().getFillColor(), sf::Color::Transparent);
    // The text starts 10 pixels right of and 5 below the corner of the box.
    EXPECT_EQ(modal.getText().getPosition(), sf::Vector2f(234.f, 525.f));
    EXPECT_EQ(modal.getText().getCharacterSize(), 25u);
    EXPECT_EQ(modal.getText().getFillColor(), sf::Color::White);
    EXPECT_TRUE(modal.getText().getString().isEmpty());

    // Drawn box first, then the border, then the text.
    const auto& drawables = modal.getDrawables();
    ASSERT_EQ(drawables.size(), 3u);
    EXPECT_EQ(drawables[0].get(), &modal.getBox());
    EXPECT_EQ(drawables[1].get(), &modal.getBorder());
    EXPECT_EQ(drawables[2].get(), &modal.getText());
}

TEST_F(ModalWindowTest, AlignmentPlacesBoxBorderAndText)
{
    dz::ModalWindow modal(window.parent);
    struct Case {
        Alignment alignment;
        sf::Vector2f position;
    };
    // Centred is (720 - 175) / 2 = 272.5. It is visited twice, the second time after Bottom, so a
    // position that depended on the previous one would show. The value 7 names no alignment: it is
    // kept as given but placed like Center.
    for (const auto& [alignment, position] : {Case{Alignment::Center, {224.f, 272.5f}},
                                              Case{Alignment::Top, {224.f, 25.f}},
                                              Case{Alignment::Bottom, {224.f, 520.f}},
                                              Case{Alignment::Center, {224.f, 272.5f}},
                                              Case{static_cast<Alignment>(7), {224.f, 272.5f}}}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        modal.setAlignment(alignment);
        EXPECT_EQ(modal.getAlignment(), alignment);
        EXPECT_EQ(modal.getBox().getPosition(), position);
        EXPECT_EQ(modal.getBorder().getPosition(), position);
        EXPECT_EQ(modal.getText().getPosition(), position + sf::Vector2f(10.f, 5.f));
    }
}

TEST_F(ModalWindowTest, ResizingKeepsTheAlignment)
{
    dz::ModalWindow modal(window.parent);
    modal.setAlignment(Alignment::Center);
    // The new height must centre the box again at once: (720 - 250) / 2 = 235.
    modal.setHeight(250.f);
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(832.f, 250.f));
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(224.f, 235.f));
    // A new width moves x to (1280 - 400) / 2 = 440 and leaves the height and y alone.
    modal.setWidth(400.f);
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(400.f, 250.f));
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(440.f, 235.f));
    EXPECT_EQ(modal.getBorder().getSize(), sf::Vector2f(400.f, 250.f));
    EXPECT_EQ(modal.getText().getPosition(), sf::Vector2f(450.f, 240.f));

    modal.setAlignment(Alignment::Bottom);
    // Uses the changed height: 720 - 250 - 25 = 445.
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(440.f, 445.f));
}

TEST_F(ModalWindowTest, EscapeAndSpaceDismissTheWindow)
{
    dz::ModalWindow modal(window.parent);
    // Both keys go to the same window: poll only reports the wish to close, and the window stays
    // usable afterwards.
    for (const auto key : {sf::Keyboard::Escape, sf::Keyboard::Space}) {
        SCOPED_TRACE(key);
        const auto answer = modal.poll(dz::test::keyPressed(key));
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
        EXPECT_TRUE(answer.data.empty());
    }
    // Zeroed before the type is set, because the event is a union whose other fields would
    // otherwise be undefined.
    sf::Event click{};
    click.type = sf::Event::MouseButtonPressed;
    for (const auto& event : {dz::test::keyPressed(sf::Keyboard::Enter), dz::test::keyPressed(sf::Keyboard::A),
                              dz::test::keyReleased(sf::Keyboard::Escape), click}) {
        const auto answer = modal.poll(event);
        EXPECT_FALSE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::None);
    }
}

TEST_F(ModalWindowTest, SetTextShowsTheText)
{
    dz::ModalWindow modal(window.parent);
    modal.setText("Here's some help\nold man");
    EXPECT_EQ(modal.getText().getString().toAnsiString(), "Here's some help\nold man");
}

TEST_F(ModalWindowTest, DrawsOverTheScreenBehind)
{
    dz::ModalWindow modal(window.parent);
    modal.setText("Hello");
    // Red appears nowhere in the window, so any red pixel left must come from the screen behind.
    window.canvas.clear(sf::Color::Red);
    modal.draw();
    window.canvas.display();
    const auto picture = window.canvas.getTexture().copyToImage();
    EXPECT_EQ(picture.getPixel(100, 600), sf::Color::Red);   // beside the box
    EXPECT_EQ(picture.getPixel(600, 690), sf::Color::Black); // inside the box
    // The outline grows outwards from the box's left edge at 224 and is 7.5 pixels thick, so x =
    // 220 lies within it.
    EXPECT_EQ(picture.getPixel(220, 600), sf::Color::Cyan);  // the border outside the box's edge
    bool lettering = false;
    // Searches the area where the text begins, at 234, 525, and stops at the first pure white
    // pixel, since glyph edges are blended with the black box.
    for (unsigned x = 234; x < 320 && !lettering; ++x) {
        for (unsigned y = 525; y < 560 && !lettering; ++y) {
            lettering = picture.getPixel(x, y) == sf::Color::White;
        }
    }
    EXPECT_TRUE(lettering);
}

TEST_F(ModalWindowTest, AWindowWithoutItsFontCannotBeMade)
{
    // Removed before the window is built, because the constructor is what loads the font and
    // throws.
    boost::filesystem::remove(window.folder / "fonts/mono_bold.ttf");
    try {
        dz::ModalWindow modal(window.parent);
        // Reached only if the constructor did not throw. An exception of another type is not
        // caught here and fails the test as well.
        FAIL() << "made a window without a font";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "could not load modal window font");
    }
}

// SIGTERM while a window waits for the player closes the game window, as
// closing the game does.
TEST_F(ModalWindowTest, ASignalEndsTheWindowAndClosesTheGameWindow)
{
    sf::RenderWindow gameWindow(sf::VideoMode(640, 480), "Dabbo Zarvello shutdown test", sf::Style::Titlebar);
    dz::Screen game(window.resources, gameWindow);
    dz::ModalWindow modal(game);
    // Made before the signalling thread starts: left to its default action, SIGTERM would end the
    // whole test program.
    const dz::ShutdownRequest shutdown;
    // Atomic because the main thread sets it while the signalling thread polls it.
    std::atomic<bool> finished{false};
    // Read here on the main thread, so that the other thread works with a plain number and never
    // touches the window object.
    const auto id = static_cast<unsigned long>(gameWindow.getSystemHandle());
    std::thread signaller([&finished, id] {
        // Gives the main thread time to enter exec, so that the signal meets a window already
        // waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGTERM);
        // A window that does not listen is let go with Escape after a while,
        // so the test fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() > deadline) {
                dz::test::rescueWithEscape(id);
            }
        }
    });
    // Blocks the main thread until the window ends, which is why the signal has to come from
    // another one.
    modal.exec();
    // Must come before the join: the other thread leaves its loop only when it sees this flag.
    finished = true;
    signaller.join();
    EXPECT_TRUE(dz::ShutdownRequest::requested());
    EXPECT_FALSE(gameWindow.isOpen());
}

TEST_F(ModalWindowTest, ExecNeedsTheGameWindow)
{
    dz::ModalWindow modal(window.parent);
    // The parent here draws to an off-screen canvas and has no game window, so exec throws instead
    // of waiting for events that could not come.
    EXPECT_THROW(modal.exec(), std::logic_error);
}

// The loading screen's worker builds the scenes while the window's thread
// draws: a window its scripts open must not run there.
TEST_F(ModalWindowTest, WindowsRunOnlyOnTheGameWindowsThread)
{
    dz::ModalWindow modal(window.parent);
    std::string refusal;
    bool onItsThread = true;
    // Nothing may escape from a thread's function, or the program is terminated, so the refusal is
    // caught there and carried out as a string. The main thread reads both results only after the
    // join, so they need no lock.
    std::thread worker([&] {
        onItsThread = dz::WindowThread::isCurrent();
        try {
            modal.exec();
        } catch (const std::exception& error) {
            refusal = error.what();
        }
    });
    worker.join();
    EXPECT_FALSE(onItsThread);
    // This parent has no game window either, so the message shows that the wrong thread is refused
    // before that is looked at.
    EXPECT_EQ(refusal, "windows cannot open while the scene loads");
    EXPECT_TRUE(dz::WindowThread::isCurrent());
}

TEST(WindowThread, TheFrameLoopsThreadClaimsTheWindow)
{
    ASSERT_TRUE(dz::WindowThread::isCurrent()) << "the tests run on the program's main thread";
    bool claimedThere = false;
    std::thread other([&claimedThere] {
        // The latest claim wins: the other thread now holds the window, and the main thread has
        // lost it without giving it up.
        dz::WindowThread::claim();
        claimedThere = dz::WindowThread::isCurrent();
    });
    other.join();
    EXPECT_TRUE(claimedThere);
    EXPECT_FALSE(dz::WindowThread::isCurrent());
    // Claims the window back for the main thread, because the claim outlives this test and others
    // in the program expect it there.
    dz::WindowThread::claim();
    EXPECT_TRUE(dz::WindowThread::isCurrent());
}

TEST_F(ModalWindowTest, AScriptTextStaysInItsBoxAndTheBoxOnTheCanvasAtEverySize)
{
    // Keeps the sample honest: the tests below rely on lines as wide as the scripts write them.
    ASSERT_EQ(dz::test::longestLine(ScriptText), 51u);
    for (const auto size : dz::test::PlayerCanvasSizes) {
        for (const auto alignment : {Alignment::Bottom, Alignment::Center, Alignment::Top}) {
            SCOPED_TRACE(dz::test::sizeName(size) + " alignment " + std::to_string(static_cast<int>(alignment)));
            dz::test::SizedCanvas canvas(window.resources, size);
            dz::ModalWindow modal(canvas.parent);
            modal.setAlignment(alignment);
            modal.setText(ScriptText);
            modal.setHeight(scriptHeight(ScriptLines));

            const auto box = modal.getBox().getGlobalBounds();
            // The width follows the canvas at every size, so on small ones it is the text that has
            // to adapt.
            EXPECT_FLOAT_EQ(box.width, 0.65f * static_cast<float>(size.x));
            // At least the asked height, as the box may grow when wrapping adds lines.
            EXPECT_GE(box.height, scriptHeight(ScriptLines));
            EXPECT_TRUE(isInside(modal.getBorder().getGlobalBounds(), canvas.area()));
            EXPECT_TRUE(isInside(modal.getText().getGlobalBounds(), box));
            // Letters only, because the line breaks may move on narrow canvases.
            EXPECT_EQ(lettersOf(modal.getText().getString()), lettersOf(ScriptText));
            if (size == sf::Vector2u(1280, 720)) {
                // Where it fits, the text is shown as the script set it.
                EXPECT_EQ(modal.getText().getString().toAnsiString(), ScriptText);
                EXPECT_EQ(modal.getText().getCharacterSize(), 25u);
                EXPECT_EQ(box.height, scriptHeight(ScriptLines));
            }
        }
    }
}

TEST_F(ModalWindowTest, ListLinesWrapEachOnItsOwn)
{
    // The help window's keys, one per line: wrapped for a narrow canvas,
    // each key still starts a line of its own.
    const std::string keys = "SPACE - Enter into new areas!\nA - Pick up items and talk to people\n"
                             "I - Show inventory\nArrows - Walk";
    dz::test::SizedCanvas canvas(window.resources, {480, 320});
    dz::ModalWindow modal(canvas.parent);
    modal.setText(keys);
    const std::string shown = modal.getText().getString().toAnsiString();
    // Without this the test could pass on a box so wide that nothing was wrapped.
    ASSERT_NE(shown, keys) << "the lines should be too long for this box";
    EXPECT_EQ(lettersOf(shown), lettersOf(keys));
    for (const std::string start : {"SPACE -", "A - Pick", "I - Show", "Arrows -"}) {
        SCOPED_TRACE(start);
        const auto found = shown.find(start);
        ASSERT_NE(found, std::string::npos);
        // A start at position 0 has no character before it, so that case is tested first and
        // spares the index below zero.
        EXPECT_TRUE(found == 0 || shown[found - 1] == '\n') << shown;
    }
    EXPECT_TRUE(isInside(modal.getText().getGlobalBounds(), modal.getBox().getGlobalBounds()));
}

TEST_F(ModalWindowTest, ATextTooTallForTheCanvasIsWrittenSmallerAndAtLastCut)
{
    dz::test::SizedCanvas canvas(window.resources, {480, 320});
    const sf::Uint32 ellipsis = 0x2026;
    struct Case {
        int copies;
        bool cut;
    };
    // Two copies are ten lines and fit once written smaller; sixty copies are 300 lines and do not
    // fit even at the smallest size.
    for (const auto& [copies, cut] : {Case{2, false}, Case{60, true}}) {
        SCOPED_TRACE(copies);
        std::string tall = ScriptText;
        // Starts at 1 because the text already holds one copy.
        for (int copy = 1; copy < copies; ++copy) {
            tall += "\n" + ScriptText;
        }
        dz::ModalWindow modal(canvas.parent);
        modal.setText(tall);
        modal.setHeight(scriptHeight(ScriptLines * copies));

        const auto box = modal.getBox().getGlobalBounds();
        // Both asked heights, 320 and 9020, exceed what the canvas allows: 320 less 10 pixels
        // above and below is 300.
        EXPECT_EQ(box.height, 300.f);
        EXPECT_TRUE(isInside(modal.getBorder().getGlobalBounds(), canvas.area()));
        EXPECT_TRUE(isInside(modal.getText().getGlobalBounds(), box));
        EXPECT_LT(modal.getText().getCharacterSize(), 25u);
        const auto& shown = modal.getText().getString();
        // Stops here if nothing is shown, since the next line reads the last character.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[shown.getSize() - 1] == ellipsis, cut);
        if (!cut) {
            EXPECT_EQ(lettersOf(shown), lettersOf(tall));
        } else {
            // Text is cut only after the sizes are used up, so a cut text must be at the last one
            // in the list.
            EXPECT_EQ(modal.getText().getCharacterSize(), dz::ModalWindow::TextSizes.back());
        }
    }
}

TEST_F(ModalWindowTest, AskedSizesAreTheLeastTheCanvasAllows)
{
    dz::test::SizedCanvas canvas(window.resources, {480, 320});
    dz::ModalWindow modal(canvas.parent);
    modal.setText("Hello there");
    struct Case {
        float width;
        float height;
        sf::Vector2f box;
    };
    // The canvas keeps 10 pixels around a box, enough for its border.
    for (const auto& [width, height, size] : {Case{312.f, 100.f, {312.f, 100.f}}, Case{1000.f, 175.f, {460.f, 175.f}},
                                              Case{200.f, 1000.f, {200.f, 300.f}}}) {
        SCOPED_TRACE(width);
        modal.setWidth(width);
        modal.setHeight(height);
        EXPECT_EQ(modal.getBox().getSize(), size);
        EXPECT_TRUE(isInside(modal.getBorder().getGlobalBounds(), canvas.area()));
    }
    // A narrow box wraps the text to its own width.
    modal.setWidth(120.f);
    EXPECT_TRUE(isInside(modal.getText().getGlobalBounds(), modal.getBox().getGlobalBounds()));
    EXPECT_EQ(modal.getText().getString().toAnsiString(), "Hello\nthere");
    // The message is kept without the added line break, so a later change of width can wrap it
    // afresh from the original.
    EXPECT_EQ(modal.getMessage().toAnsiString(), "Hello there");
}

TEST_F(ModalWindowTest, TheTextIsReadAsUtf8)
{
    dz::ModalWindow modal(window.parent);
    modal.setText(dz::test::CafeUtf8);
    EXPECT_EQ(dz::test::lettersIn(modal.getText().getString()), dz::test::CafeLetters);
    // The kept message and the laid-out text are separate strings, so both are checked for
    // decoding.
    EXPECT_EQ(dz::test::lettersIn(modal.getMessage()), dz::test::CafeLetters);
}

} // namespace

namespace {

TEST_F(ModalWindowTest, TheTextSizeEnlargesAShortTextAndALongOneStillFits)
{
    struct Case {
        unsigned percent;
        unsigned shortSize;
    };
    std::string longText;
    // 300 times six characters make 1800, too many for the box at the normal letter size.
    for (int word = 0; word < 300; ++word) {
        longText += "words ";
    }
    // The base size of 25 is scaled and rounded: 25 * 1.25 = 31.25 gives 31 and 25 * 1.5 = 37.5
    // gives 38.
    for (const auto& each : {Case{100, 25}, Case{125, 31}, Case{150, 38}}) {
        SCOPED_TRACE(each.percent);
        window.resources.settings = dz::test::textSizeSettings(each.percent);
        dz::ModalWindow modal(window.parent);
        modal.setText("Hello there.");
        EXPECT_EQ(modal.getText().getCharacterSize(), each.shortSize);
        // Set on the same window, so the size has to be worked out again for each text and not
        // only at construction.
        modal.setText(longText);
        EXPECT_LT(modal.getText().getCharacterSize(), each.shortSize) << "a text too long shrinks";
        EXPECT_TRUE(dz::test::isInside(modal.getText().getGlobalBounds(), modal.getBox().getGlobalBounds()));
    }
}

} // namespace

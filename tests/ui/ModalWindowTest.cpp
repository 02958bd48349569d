#include "ui/ModalWindow.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/ShutdownRequest.hpp"
#include "support/WindowResources.hpp"
#include "ui/WindowThread.hpp"

namespace {

using Alignment = dz::ModalWindow::Alignment;

class ModalWindowTest : public ::testing::Test {
protected:
    dz::test::WindowResources window;
};

TEST_F(ModalWindowTest, ANewWindowSitsAtTheBottomOfTheGameWindow)
{
    dz::ModalWindow modal(window.parent);
    EXPECT_EQ(modal.getAlignment(), Alignment::Bottom);
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(832.f, 175.f));
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(224.f, 520.f));
    EXPECT_EQ(modal.getBox().getFillColor(), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(modal.getBorder().getSize(), modal.getBox().getSize());
    EXPECT_EQ(modal.getBorder().getPosition(), modal.getBox().getPosition());
    EXPECT_EQ(modal.getBorder().getOutlineThickness(), 7.5f);
    EXPECT_EQ(modal.getBorder().getOutlineColor(), sf::Color::Cyan);
    EXPECT_EQ(modal.getBorder().getFillColor(), sf::Color::Transparent);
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
    modal.setHeight(250.f);
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(832.f, 250.f));
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(224.f, 235.f));
    modal.setWidth(400.f);
    EXPECT_EQ(modal.getBox().getSize(), sf::Vector2f(400.f, 250.f));
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(440.f, 235.f));
    EXPECT_EQ(modal.getBorder().getSize(), sf::Vector2f(400.f, 250.f));
    EXPECT_EQ(modal.getText().getPosition(), sf::Vector2f(450.f, 240.f));

    modal.setAlignment(Alignment::Bottom);
    EXPECT_EQ(modal.getBox().getPosition(), sf::Vector2f(440.f, 445.f));
}

TEST_F(ModalWindowTest, EscapeAndSpaceDismissTheWindow)
{
    dz::ModalWindow modal(window.parent);
    for (const auto key : {sf::Keyboard::Escape, sf::Keyboard::Space}) {
        SCOPED_TRACE(key);
        const auto answer = modal.poll(dz::test::keyPressed(key));
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow);
        EXPECT_TRUE(answer.data.empty());
    }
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
    window.canvas.clear(sf::Color::Red);
    modal.draw();
    window.canvas.display();
    const auto picture = window.canvas.getTexture().copyToImage();
    EXPECT_EQ(picture.getPixel(100, 600), sf::Color::Red);   // beside the box
    EXPECT_EQ(picture.getPixel(600, 690), sf::Color::Black); // inside the box
    EXPECT_EQ(picture.getPixel(220, 600), sf::Color::Cyan);  // the border outside the box's edge
    bool lettering = false;
    for (unsigned x = 234; x < 320 && !lettering; ++x) {
        for (unsigned y = 525; y < 560 && !lettering; ++y) {
            lettering = picture.getPixel(x, y) == sf::Color::White;
        }
    }
    EXPECT_TRUE(lettering);
}

TEST_F(ModalWindowTest, AWindowWithoutItsFontCannotBeMade)
{
    boost::filesystem::remove(window.folder / "fonts/mono_bold.ttf");
    try {
        dz::ModalWindow modal(window.parent);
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
    const dz::ShutdownRequest shutdown;
    std::atomic<bool> finished{false};
    const auto id = static_cast<unsigned long>(gameWindow.getSystemHandle());
    std::thread signaller([&finished, id] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGTERM);
        // A window that does not listen is let go with Escape after a while,
        // so the test fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::chrono::steady_clock::now() > deadline) {
                std::system(fmt::format("xdotool key --window {} Escape", id).c_str());
            }
        }
    });
    modal.exec();
    finished = true;
    signaller.join();
    EXPECT_TRUE(dz::ShutdownRequest::requested());
    EXPECT_FALSE(gameWindow.isOpen());
}

TEST_F(ModalWindowTest, ExecNeedsTheGameWindow)
{
    dz::ModalWindow modal(window.parent);
    EXPECT_THROW(modal.exec(), std::logic_error);
}

// The loading screen's worker builds the scenes while the window's thread
// draws: a window its scripts open must not run there.
TEST_F(ModalWindowTest, WindowsRunOnlyOnTheGameWindowsThread)
{
    dz::ModalWindow modal(window.parent);
    std::string refusal;
    bool onItsThread = true;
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
    EXPECT_EQ(refusal, "windows cannot open while the scene loads");
    EXPECT_TRUE(dz::WindowThread::isCurrent());
}

TEST(WindowThread, TheFrameLoopsThreadClaimsTheWindow)
{
    ASSERT_TRUE(dz::WindowThread::isCurrent()) << "the tests run on the program's main thread";
    bool claimedThere = false;
    std::thread other([&claimedThere] {
        dz::WindowThread::claim();
        claimedThere = dz::WindowThread::isCurrent();
    });
    other.join();
    EXPECT_TRUE(claimedThere);
    EXPECT_FALSE(dz::WindowThread::isCurrent());
    dz::WindowThread::claim();
    EXPECT_TRUE(dz::WindowThread::isCurrent());
}

} // namespace

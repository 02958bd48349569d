/*
 * Checks a screen that runs a builder function on a worker thread and shows a changing status line
 * until the builder returns or throws. Tests pass in their own builder and call update() until the
 * built screen comes back in the result, or the failure appears in the log and on the status line.
 * The worker runs in real time, so waiting for it uses the steady clock, while the status line
 * follows the game's clock, which a test can move by hand. Variables a builder refers to are
 * declared before the screen, whose destructor waits for the worker, so they outlive it.
 */
#include "screens/LoadingScreen.hpp"

#include "core/RandomSource.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Clock.hpp"
#include "core/RandomSource.hpp"
#include "screens/GameScreen.hpp"
#include "screens/ScreenTestKit.hpp"
#include "support/Display.hpp"
#include "support/LoadingFailure.hpp"
#include "support/LogCapture.hpp"
#include "support/SfmlErrors.hpp"

namespace {

using dz::test::keyReleased;

// The status line: of the texts the loading screen draws, the one that is
// not the "Loading" title.
const sf::Text& statusLine(const dz::LoadingScreen& screen)
{
    for (const auto& drawable : screen.getDrawables()) {
        const auto* text = dynamic_cast<const sf::Text*>(drawable.get());
        if (text && text->getString() != "Loading") {
            return *text;
        }
    }
    // Thrown because a function returning a reference has nothing to give back here; GoogleTest
    // counts the exception as a failure of the test.
    throw std::logic_error("the loading screen draws no status line");
}

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen's constructor throws without this font, so it is put in place before a test
        // builds one.
        dz::test::copyFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
            rig.dir / "res" / "fonts" / "mono_bold.ttf");
    }

    // Updates until the screen answers something other than None (bounded).
    // A failure ends the wait too: it is logged when the screen shows it.
    dz::UpdateResult updateUntilAnswer(dz::LoadingScreen& screen, const dz::test::LogCapture& log)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            auto result = screen.update();
            // A failed build keeps answering None, so the action alone can't end the wait; the
            // logged failure is the second way out.
            if (result.action != dz::ScreenAction::None || !dz::test::loadingFailure(log).empty()) {
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the loading screen never finished";
        return {};
    }

    dz::test::HeldDisplay display;
    dz::test::ScreenRig rig;
};

TEST_F(LoadingScreenTest, HandsTheBuiltScreenToTheEngineAndLogsTheTime)
{
    dz::test::LogCapture log("LoadingScreen");
    // Written on the worker and read here only after ScreenReady, by which time the builder has
    // returned.
    std::shared_ptr<dz::Screen> built;
    dz::LoadingScreen screen(rig.resources, rig.target, [&built](dz::ResourceManager& resources, sf::RenderTarget& target) {
        built = std::make_shared<dz::Screen>(resources, target);
        return built;
    });
    const auto shown = statusLine(screen).getString().toAnsiString();
    EXPECT_NE(std::find(dz::StatusTexts.begin(), dz::StatusTexts.end(), shown), dz::StatusTexts.end());
    const auto result = updateUntilAnswer(screen, log);
    ASSERT_EQ(result.action, dz::ScreenAction::ScreenReady);
    EXPECT_EQ(boost::any_cast<std::shared_ptr<dz::Screen>>(result.data), built);
    ASSERT_EQ(log.at("debug").size(), 1u);
    EXPECT_EQ(log.at("debug")[0].rfind("Game screen took ", 0), 0u);
    EXPECT_EQ(log.at("debug")[0].substr(log.at("debug")[0].size() - 13), " milliseconds");
}

TEST_F(LoadingScreenTest, AFailedBuildIsShownAndSpaceGoesBackToTheMenu)
{
    dz::test::LogCapture log("LoadingScreen");
    dz::LoadingScreen screen(rig.resources, rig.target, [](dz::ResourceManager&, sf::RenderTarget&) -> std::shared_ptr<dz::Screen> {
        throw std::runtime_error("json file 'items/coin.json' not found");
    });
    EXPECT_EQ(updateUntilAnswer(screen, log).action, dz::ScreenAction::None);
    EXPECT_EQ(dz::test::loadingFailure(log), "json file 'items/coin.json' not found");
    EXPECT_NE(statusLine(screen).getString().toAnsiString().find("items/coin.json"), std::string::npos);
    EXPECT_EQ(log.at("error"), std::vector<std::string>{"could not build the game: json file 'items/coin.json' not found"});
    // The failure stays on show: another update still answers None, and releasing A is not
    // handled. Space acts on its release, unlike in the intro menu, where the press counts.
    EXPECT_EQ(screen.update().action, dz::ScreenAction::None);
    EXPECT_FALSE(screen.poll(keyReleased(sf::Keyboard::A)).handled);
    const auto answer = screen.poll(keyReleased(sf::Keyboard::Space));
    EXPECT_EQ(answer.action, dz::ScreenAction::ChangeScreen);
    EXPECT_EQ(boost::any_cast<std::uint16_t>(answer.data), 20);
}

TEST_F(LoadingScreenTest, DestroyingTheScreenWaitsForTheWorker)
{
    std::atomic<bool> finished{false};
    {
        dz::LoadingScreen screen(rig.resources, rig.target, [&finished](dz::ResourceManager& resources, sf::RenderTarget& target) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
            return std::make_shared<dz::Screen>(resources, target);
        });
    }
    // The screen goes out of scope while the builder may still be in its 50 ms sleep; the flag is
    // sure to be true here only if the destructor waited.
    EXPECT_TRUE(finished);
}

TEST_F(LoadingScreenTest, StatusLineChangesBetweenOneAndAHalfAndThreeAndAQuarterSeconds)
{
    dz::ManualTime time;
    // A fixed draw, so that the line's change at 3.251 s shows another
    // message (the same message may come twice in a row).
    dz::RandomSource::presentation().reseed(7);
    std::atomic<bool> release{false};
    dz::LoadingScreen screen(rig.resources, rig.target, [&release](dz::ResourceManager& resources, sf::RenderTarget& target) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::make_shared<dz::Screen>(resources, target);
    });
    const auto line = [&screen] { return statusLine(screen).getString().toAnsiString(); };
    const std::string first = line();
    // 100 frames of 15 ms come to exactly 1500 ms, so a change at 1.5 s sharp would already fail.
    for (int frame = 0; frame < 100; ++frame) {
        time.advance(sf::milliseconds(15));
        screen.update();
        ASSERT_EQ(line(), first) << "changed before 1.5 s, at frame " << frame;
    }
    // Brings the total to 3251 ms, just past the longest wait of 3.25 s, so the line must have
    // changed whatever wait was drawn.
    time.advance(sf::milliseconds(3251 - 1500));
    screen.update();
    EXPECT_NE(line(), first);
    // Set before the screen goes out of scope: its destructor waits for the builder, which loops
    // until this is true.
    release = true;
}

TEST_F(LoadingScreenTest, StatusWiderThanTheCanvasIsBrokenIntoCentredLines)
{
    dz::LoadingScreen screen(rig.resources, rig.target, [](dz::ResourceManager& resources, sf::RenderTarget& target) {
        return std::make_shared<dz::Screen>(resources, target);
    });
    // 200 letters on one line of 1280 pixels would have 6.4 pixels each, too little at size 20.
    // There is no space to break at, so the text has to be split inside the word.
    screen.updateStatusText(std::string(200, 'w'));
    const auto& status = statusLine(screen);
    const auto bounds = status.getGlobalBounds();
    EXPECT_GE(bounds.left, 0.f);
    EXPECT_LE(bounds.left + bounds.width, 1280.f);
    // Centred on the 1280 pixel canvas: a block 1000 wide starts at 640 - 500 = 140.
    EXPECT_FLOAT_EQ(status.getPosition().x, 640.f - bounds.width * 0.5f);
    EXPECT_FLOAT_EQ(status.getPosition().y, 300.f);
    EXPECT_EQ(status.getCharacterSize(), 20u);
    auto joined = status.getString().toAnsiString();
    EXPECT_NE(joined.find('\n'), std::string::npos);
    joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
    EXPECT_EQ(joined, std::string(200, 'w'));
    screen.updateStatusText("short");
    const float width = statusLine(screen).getGlobalBounds().width;
    EXPECT_FLOAT_EQ(statusLine(screen).getPosition().x, 640.f - width * 0.5f);
}

TEST_F(LoadingScreenTest, MissingFontsAreReportedBeforeAnyWorkerStarts)
{
    std::atomic<bool> started{false};
    const auto builder = [&started](dz::ResourceManager& resources, sf::RenderTarget& target) {
        started = true;
        return std::make_shared<dz::Screen>(resources, target);
    };
    boost::filesystem::remove(rig.dir / "res" / "fonts" / "mono_bold.ttf");
    EXPECT_THROW(
        {
            try {
                dz::LoadingScreen screen(rig.resources, rig.target, builder);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "mono.ttf could not be loaded!");
                // Rethrown so that EXPECT_THROW sees it; the inner catch is only there to compare
                // the message.
                throw;
            }
        },
        std::runtime_error);
    // Both fonts are missing now and the message names hobo.ttf, so that font is loaded first.
    boost::filesystem::remove(rig.dir / "res" / "fonts" / "hobo.ttf");
    try {
        dz::LoadingScreen screen(rig.resources, rig.target, builder);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "hobo.ttf could not be loaded!");
    }
    EXPECT_FALSE(started);
}

TEST_F(LoadingScreenTest, AFolderLackingManyPicturesEndsOnTheFailureWithEveryReportWhole)
{
    // The rig's folder has none of the game's pictures; a few are torn too.
    const auto [pictures, sounds] = dz::GameScreen::filesToPreload(rig.resources);
    ASSERT_GE(pictures.size(), 8u);
    boost::filesystem::create_directories(rig.dir / "res" / "maps");
    // These three files exist but can't be decoded, while the others are absent; cacheTexture has
    // to give null for both kinds.
    for (std::size_t index = 0; index < 3; ++index) {
        std::ofstream(rig.resources.getFilename(pictures[index])) << "not a picture";
    }
    // The rounds share rig.resources, so the checks also require a failed picture to be read and
    // reported again each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const dz::test::SfmlErrors errors;
        dz::test::LogCapture log("LoadingScreen");
        {
            // The builder asks for every picture, as the game's does, while
            // the helpers read them ahead.
            dz::LoadingScreen screen(rig.resources, rig.target,
                [names = pictures](dz::ResourceManager& resources, sf::RenderTarget&) -> std::shared_ptr<dz::Screen> {
                    std::string missing;
                    // Only the first failure is named in the exception, but the loop still asks
                    // for the rest, so that each picture gets its report.
                    for (const auto& name : names) {
                        if (resources.cacheTexture(name) == nullptr && missing.empty()) {
                            missing = name;
                        }
                    }
                    throw std::runtime_error(missing + " could not be read");
                });
            EXPECT_EQ(updateUntilAnswer(screen, log).action, dz::ScreenAction::None);
            EXPECT_EQ(dz::test::loadingFailure(log), pictures.front() + " could not be read");
            EXPECT_NE(statusLine(screen).getString().toAnsiString().find("could not be started"), std::string::npos);
            EXPECT_EQ(screen.poll(keyReleased(sf::Keyboard::Space)).action, dz::ScreenAction::ChangeScreen);
        }
        // Leaving the block destroyed the screen and so waited for its worker; the text is read
        // only now, when the builder can add no more.
        std::vector<std::string> lines;
        std::istringstream text(errors.text());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        EXPECT_GE(lines.size(), pictures.size());
        const std::string folder = (rig.dir / "res").string();
        for (const auto& line : lines) {
            // 'Failed to load image "<file>". Reason: <why>' or 'Failed to
            // open sound file "<file>" (<why>)', nothing cut in or off.
            const bool known = line.rfind("Failed to load image \"" + folder + "/", 0) == 0
                || line.rfind("Failed to open sound file \"" + folder + "/", 0) == 0;
            // Finds the second quote, the one that ends the file name. For a name of 8 characters
            // the quotes stand at 21 and 30 in an image report, and at least 4 more characters
            // must follow, or the reason was cut off. Exactly two quotes and no second "Failed to"
            // after position 0 mean that no other thread's report ran into this line. A line
            // without quotes fails the count before closing is used.
            const auto closing = line.find('"', line.find('"') + 1);
            EXPECT_TRUE(known && std::count(line.begin(), line.end(), '"') == 2 && closing + 4 < line.size()
                && line.find("Failed to", 1) == std::string::npos)
                << line;
        }
        for (const auto& name : pictures) {
            // The closing quote is part of the prefix, so a report about a longer name that begins
            // the same way does not count.
            const auto prefix = "Failed to load image \"" + rig.resources.getFilename(name) + "\"";
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }))
                << name << " never reported";
        }
    }
}

} // namespace

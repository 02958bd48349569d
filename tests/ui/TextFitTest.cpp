// Every text the HUD, the caption box, the developer strips and the front-end
// screens draw stays on the canvas at each canvas size players use, inside
// the box it has, and clear of the texts beside it. The texts are the
// longest the game shows: the content's zone names and descriptions, the
// widest HUD figures, the loading screen's every status.

#include "ui/TextFit.hpp"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Startup.hpp"
#include "core/Utf8.hpp"
#include "core/SettingsKeys.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/CanvasSizes.hpp"
#include "screens/GameOverScreen.hpp"
#include "screens/IntroScreen.hpp"
#include "screens/LoadingScreen.hpp"
#include "screens/SettingsScreen.hpp"
#include "screens/SplashScreen.hpp"
#include "support/Display.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SfmlErrors.hpp"
#include "support/TempDir.hpp"
#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/ErrorLine.hpp"
#include "ui/GameWorld.hpp"
#include "ui/HackerTerminal.hpp"
#include "ui/Hud.hpp"

namespace {

namespace fs = boost::filesystem;

// A render target's size in pixels, unsigned because sf::RenderTexture::create takes it so.
struct Canvas {
    unsigned width;
    unsigned height;
};

// The game's default and the window sizes players pick.
const Canvas Canvases[] = {{1280, 720}, {1024, 768}, {800, 600}, {480, 320}};

// Gives "800x600" for the canvas {800, 600}. The failure messages and the traces both use it, so a
// failure in a nested loop names its canvas.
std::string nameOf(const Canvas& canvas)
{
    return fmt::format("{}x{}", canvas.width, canvas.height);
}

// Prints the edges instead of position and size, so that two rectangles in one message can be
// compared directly: left 10 and width 50 read "[10.0..60.0]". With one decimal, an overrun of a
// few hundredths can print as equal edges.
std::string describe(const sf::FloatRect& rect)
{
    return fmt::format("[{:.1f}..{:.1f}] x [{:.1f}..{:.1f}]", rect.left, rect.left + rect.width, rect.top,
                       rect.top + rect.height);
}

// Goes through UTF-8 because sf::String holds code points, and a shortened text ends in an
// ellipsis that plain ASCII could not show.
std::string quoted(const sf::Text& text)
{
    return "'" + dz::toUtf8(text.getString()) + "'";
}

// Shared edges count as inside and there is no tolerance: on a 480 wide canvas a text ending at
// 480.0 passes and one ending at 480.1 fails.
bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width
        && inner.top + inner.height <= outer.top + outer.height;
}

// Uses EXPECT, so the loops calling it go on after a failure and one run lists all the texts that
// leave their box.
void expectInside(const sf::FloatRect& inner, const sf::FloatRect& outer, const std::string& what,
                  const std::string& where, const Canvas& canvas)
{
    EXPECT_TRUE(inside(inner, outer)) << what << " leaves " << where << " at " << nameOf(canvas) << ": "
                                      << describe(inner) << " is not inside " << describe(outer);
}

// FloatRect::intersects needs a real overlap. A text ending at x = 100 and another starting at x =
// 100 are apart, and an empty text, whose bounds have no size, overlaps nothing.
void expectApart(const sf::FloatRect& one, const sf::FloatRect& other, const std::string& oneName,
                 const std::string& otherName, const Canvas& canvas)
{
    EXPECT_FALSE(one.intersects(other)) << oneName << " runs into " << otherName << " at " << nameOf(canvas) << ": "
                                        << describe(one) << " and " << describe(other);
}

// Starts at 0,0 with one unit per pixel, so it matches the drawables' global bounds as long as the
// target keeps its default view.
sf::FloatRect areaOf(const Canvas& canvas)
{
    return {0.F, 0.F, static_cast<float>(canvas.width), static_cast<float>(canvas.height)};
}

// Picks the sf::Text objects out of the screen's drawables, in their order. The pointers are
// borrowed: use them only while the screen lives and keeps those drawables, and collect them again
// after an update that may replace some.
std::vector<const sf::Text*> textsOf(const dz::Screen& screen)
{
    std::vector<const sf::Text*> texts;
    for (const auto& drawable : screen.getDrawables()) {
        if (const auto* text = dynamic_cast<const sf::Text*>(drawable.get())) {
            texts.push_back(text);
        }
    }
    return texts;
}

// Every text of `screen` on the canvas, none over another, and every picture on the canvas.
void expectTextsFit(const dz::Screen& screen, const Canvas& canvas)
{
    const auto texts = textsOf(screen);
    // Without this check a screen that draws nothing would pass, since the loops below would have
    // nothing to compare.
    EXPECT_FALSE(texts.empty()) << "the screen draws no text at " << nameOf(canvas);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        expectInside(texts[index]->getGlobalBounds(), areaOf(canvas), quoted(*texts[index]), "the canvas", canvas);
        // Starting after `index` compares each pair once and no text with itself: three texts give
        // 0-1, 0-2 and 1-2.
        for (std::size_t other = index + 1; other < texts.size(); ++other) {
            expectApart(texts[index]->getGlobalBounds(), texts[other]->getGlobalBounds(), quoted(*texts[index]),
                        quoted(*texts[other]), canvas);
        }
    }
}

// Both strings are UTF-8 as read from the JSON. Either is empty when the map leaves it out.
struct Zone {
    std::string name;
    std::string description;
};

// The zones of every map of the game's content.
std::vector<Zone> contentZones()
{
    std::vector<Zone> zones;
    for (const auto& entry : fs::directory_iterator(fs::path(DZ_RESOURCE_DIR) / "maps")) {
        const auto file = entry.path().filename().string();
        // A name such as "x.roads.json" also has the extension ".json", so the extension alone
        // would let it through; the search for ".roads." skips it.
        if (entry.path().extension() != ".json" || file.find(".roads.") != std::string::npos) {
            continue;
        }
        std::ifstream stream(entry.path().string());
        // A map that cannot be opened or parsed makes parse throw, which fails the calling test
        // instead of quietly dropping that map's zones.
        const auto map = nlohmann::json::parse(stream);
        // The empty array as default lets a map without "zones" add nothing.
        for (const auto& zone : map.value("zones", nlohmann::json::array())) {
            zones.push_back({zone.value("name", ""), zone.value("description", "")});
        }
    }
    return zones;
}

// Compares lengths in characters, not bytes, so an accented letter that takes two bytes in UTF-8
// counts once. The first of several equally long names wins, and an empty list gives an empty
// string.
std::string longestName(const std::vector<Zone>& zones)
{
    std::string longest;
    for (const auto& zone : zones) {
        if (dz::fromUtf8(zone.name).getSize() > dz::fromUtf8(longest).getSize()) {
            longest = zone.name;
        }
    }
    return longest;
}

// The game's own fonts and front-end pictures in a folder of their own, so
// the loading screen finds no game to read ahead.
class TextFit : public ::testing::Test {
protected:
    // Returns the folder it filled so that the initializer of `resources` can call it; it is
    // static because it needs nothing of the half-built fixture. copy_file throws when the target
    // exists, so the folder must not hold these files yet.
    static fs::path copyResources(const fs::path& folder)
    {
        const fs::path source(DZ_RESOURCE_DIR);
        for (const char* sub : {"fonts", "images"}) {
            // Creates the missing parents too, so `folder` itself need not exist before the call.
            fs::create_directories(folder / sub);
            for (const auto& entry : fs::directory_iterator(source / sub)) {
                // Only files directly in the folder are copied; subfolders are passed over, as
                // copy_file would throw on them.
                if (fs::is_regular_file(entry.path())) {
                    fs::copy_file(entry.path(), folder / sub / entry.path().filename());
                }
            }
        }
        return folder;
    }

    // Members are built in this order and destroyed in reverse. The display comes first so that it
    // outlives the resources, and `dir` stands before the two members whose paths lie in it.
    dz::test::HeldDisplay display;
    dz::test::RecordedAudio audio;
    dz::test::TempDir dir;
    // Shared with `resources`, which is how a text size set by a test reaches the screens built
    // from them. The tests set the size first and build the screens afterwards.
    std::shared_ptr<qor::Settings> settings = ::initSettings((dir / "config").string());
    dz::ResourceManager resources{copyResources(dir / "res"), settings};
};

// Sizes the texture and hands the same one back, so a screen's constructor can take it in one
// expression and already sees the final size. The texture must outlive the screen, so the tests
// declare it first.
sf::RenderTexture& canvasOf(sf::RenderTexture& texture, const Canvas& canvas)
{
    EXPECT_TRUE(texture.create(canvas.width, canvas.height));
    return texture;
}

// For each text size and canvas a new HUD gets its widest figures, then shows the zone names one
// after another. A name may be cut to fit, but only at its end, and it must stay in the bar and
// off the four other texts.
TEST_F(TextFit, HudKeepsTheZoneNameClearOfItsNeighboursAndEveryTextInTheBar)
{
    // At every text size a player can choose.
    for (const auto percent : dz::test::PlayerTextSizes) {
        SCOPED_TRACE(fmt::format("text size {}%", percent));
        settings->set(dz::keys::TextSize, std::to_string(percent));
        const auto zones = contentZones();
        // With no zones the loop over the names would check nothing and the test would pass.
        ASSERT_FALSE(zones.empty());
        const std::string longest = longestName(zones);
        // Keeps the test meaningful: if the content had only short names, nothing would press
        // against the neighbours. The size is in bytes.
        ASSERT_GE(longest.size(), 20U) << "the content's longest zone name is short: " << longest;
        const sf::String ellipsis(0x2026U);

        for (const auto& canvas : Canvases) {
            SCOPED_TRACE(nameOf(canvas));
            sf::RenderTexture texture;
            auto world = std::make_shared<dz::GameWorld>(0);
            // The widest the calendar reads: "Wed. Jan  1" and "12:50 PM".
            world->setCurrentTime(dz::GameWorld::morningOf(0) + std::chrono::hours(5));
            dz::Hud hud(resources, canvasOf(texture, canvas), world, true);
            hud.setHealth(100);
            // The nearest float is 123456.78125, so the cents survive rounding to two decimals.
            hud.setBalance(123456.78F);
            // Guards the set-up, not the HUD's layout: should the morning start at another hour,
            // the clock could read a narrower time such as "9:50 AM" and the checks below would no
            // longer cover the widest one.
            ASSERT_EQ(hud.getTimeText()->getString().toAnsiString(), "12:50 PM");

            const auto bar = hud.getBar().getGlobalBounds();
            expectInside(bar, areaOf(canvas), "the HUD bar", "the canvas", canvas);
            // Pointers, not saved bounds: the bounds are read again after each zone name, so a
            // neighbour that moves is compared where it then stands.
            const std::vector<const sf::Text*> neighbours{hud.getHealthText(), hud.getCashText(), hud.getDateText(),
                                                          hud.getTimeText()};
            for (const auto* text : neighbours) {
                expectInside(text->getGlobalBounds(), bar, quoted(*text), "the HUD bar", canvas);
            }

            for (const auto& zone : zones) {
                hud.setZoneText(zone.name);
                const auto& shown = *hud.getZoneText();
                const sf::String full = dz::fromUtf8(zone.name);
                const sf::String text = shown.getString();
                // "Central Ave / Zarvello Ave" shown as "Central A…" passes: without its last
                // character it is "Central A", the first 9 characters of the full name. An
                // ellipsis alone has size 1 and fails the assertion.
                if (text != full) {
                    // Cut short: a start of the name and the ellipsis.
                    ASSERT_GT(text.getSize(), 1U) << "nothing left of " << zone.name << " at " << nameOf(canvas);
                    EXPECT_EQ(text.substring(text.getSize() - 1), ellipsis) << quoted(shown);
                    const auto start = text.substring(0, text.getSize() - 1);
                    EXPECT_EQ(full.substring(0, start.getSize()), start) << quoted(shown) << " for " << zone.name;
                }
                expectInside(shown.getGlobalBounds(), bar, "zone name " + quoted(shown), "the HUD bar", canvas);
                for (const auto* text : neighbours) {
                    expectApart(shown.getGlobalBounds(), text->getGlobalBounds(), "zone name " + quoted(shown),
                                quoted(*text), canvas);
                }
            }

            hud.setZoneText(longest);
            // Only the default canvas at the normal text size must show the longest name whole;
            // elsewhere the checks above allow a cut.
            if (canvas.width == 1280 && percent == 100) {
                EXPECT_EQ(dz::toUtf8(hud.getZoneText()->getString()), longest) << "the full name fits the large canvas";
            }
            // The HUD keeps the full name whatever it draws, so code that asks for the zone never
            // gets the shortened text.
            EXPECT_EQ(hud.getZoneName(), longest);
        }
    }
}

// One caption box per canvas shows all the captions in turn, so it must fit itself anew to each
// text, also when a short one follows a long one.
TEST_F(TextFit, CaptionsStayInTheirBoxOnTheCanvas)
{
    // At every text size a player can choose.
    for (const auto percent : dz::test::PlayerTextSizes) {
        SCOPED_TRACE(fmt::format("text size {}%", percent));
        settings->set(dz::keys::TextSize, std::to_string(percent));
        struct Caption {
            std::string text;
            // Shown exactly as given on the large canvas, the scripts' and
            // zones' captions are written for.
            bool whole;
        };
        std::vector<Caption> captions{
            // As long as the scripts write: two lines wrapped at their 72 columns.
            {"Ranger Dot: \"All quiet. The raccoons filed a noisy complaint about you,\n"
             "though. And the owls would like a quieter campfire song next time. Ta!!\"",
             true},
            // The developer's reload notice, on one line too long for any canvas.
            {"F6: lua/ChineseRestaurantInterior.lua and 42 item descriptions read again (some failed: see the log)",
             false},
        };
        // Zones without a description are left out, as they have no caption to measure.
        for (const auto& zone : contentZones()) {
            if (!zone.description.empty()) {
                captions.push_back({zone.description, true});
            }
        }
        for (const auto& canvas : Canvases) {
            SCOPED_TRACE(nameOf(canvas));
            sf::RenderTexture texture;
            dz::DescriptionText description(resources, canvasOf(texture, canvas));
            for (const auto& caption : captions) {
                description.setText(caption.text);
                // Read after setText, since the box may change with its text. The text must fit
                // the box and the box the canvas, which together keep the text on the canvas.
                const auto box = description.getBox().getGlobalBounds();
                const auto& text = description.getCaption();
                expectInside(text.getGlobalBounds(), box, "caption " + quoted(text), "its box", canvas);
                expectInside(box, areaOf(canvas), "the box of caption " + quoted(text), "the canvas", canvas);
                // text() gives back the caption as set, without the line breaks or cuts made for
                // drawing.
                EXPECT_EQ(description.text(), caption.text);
                if (canvas.width == 1280 && caption.whole && percent == 100) {
                    EXPECT_EQ(dz::toUtf8(text.getString()), caption.text) << "a caption that fits is not broken";
                }
            }
        }
    }
}

TEST_F(TextFit, DeveloperStripsAndTheTerminalStayOnTheCanvas)
{
    // A home folder for the terminal to list: 60 files of 2048 bytes, more lines than a small
    // canvas has room for.
    dz::test::TempDir home;
    for (int number = 0; number < 60; ++number) {
        home.write(fmt::format("notes-{:02}.txt", number), std::string(2048, 'n'));
    }
    // This name has 124 characters. On the 480 wide canvas each would get less than 4 pixels, so
    // the line cannot be drawn whole at a readable size.
    home.write(std::string(120, 'x') + ".txt", "x");
    const std::string debugLine =
        "P({ x=123 y=456 }) G({ x=1987.25 y=7300.75 }) T(1234.56) V({ x=1280 y=720 }) Z(0.5)";
    // The escapes are the UTF-8 bytes of a dash and an accented e, so the line holds characters
    // longer than one byte. A hex escape takes in all hex digits that follow it; the space after
    // each sequence ends it.
    const std::string error = "script: " + std::string(DZ_RESOURCE_DIR)
        + "/lua/ChineseRestaurantInterior.lua:73: attempt to index a nil value (field 'dumplings') while the "
          "scene 'ChineseRestaurantInterior' ran its tile update at 12,7 \xe2\x80\x94 the caf\xc3\xa9 is closed";

    for (const auto& canvas : Canvases) {
        SCOPED_TRACE(nameOf(canvas));
        sf::RenderTexture texture;
        canvasOf(texture, canvas);

        dz::DebugWindow debug(resources, texture);
        debug.setText(debugLine);
        expectInside(debug.getBand().getGlobalBounds(), areaOf(canvas), "the debug band", "the canvas", canvas);
        expectInside(debug.getLine().getGlobalBounds(), debug.getBand().getGlobalBounds(),
                     "debug line " + quoted(debug.getLine()), "its band", canvas);

        dz::ErrorLine line(resources, texture);
        line.show(error, sf::seconds(1.F));
        expectTextsFit(line, canvas);

        // The date is passed in, so the transcript does not depend on the day the test runs. It is
        // read right after construction, with no update in between.
        const dz::HackerTerminal terminal(resources, texture, home.path(), boost::gregorian::date(2024, 3, 7));
        expectInside(terminal.getTranscript().getGlobalBounds(), areaOf(canvas), "the terminal transcript",
                     "the canvas", canvas);
        const auto transcript = terminal.getTranscript().getString().toAnsiString();
        // rfind from position 0 can only match at the very start, so this tests how the transcript
        // begins.
        EXPECT_EQ(transcript.rfind("$> scp ~/* ", 0), 0U) << transcript;
        // "Closing connection" has 18 characters. Beginning and end must both be there, so fitting
        // the transcript to the canvas may not lose its first or last words.
        EXPECT_EQ(transcript.substr(transcript.size() - 18), "Closing connection");
    }
}

TEST_F(TextFit, FrontEndScreensFitEveryCanvas)
{
    // At every text size a player can choose.
    for (const auto percent : dz::test::PlayerTextSizes) {
        SCOPED_TRACE(fmt::format("text size {}%", percent));
        settings->set(dz::keys::TextSize, std::to_string(percent));
        for (const auto& canvas : Canvases) {
            SCOPED_TRACE(nameOf(canvas));
            sf::RenderTexture texture;
            canvasOf(texture, canvas);
            {
                // Each screen has a block of its own, so its trace and the screen itself are gone
                // before the next one is built on the same texture.
                SCOPED_TRACE("splash");
                const dz::SplashScreen splash(resources, texture);
                expectTextsFit(splash, canvas);
                for (const auto& drawable : splash.getDrawables()) {
                    if (const auto* sprite = dynamic_cast<const sf::Sprite*>(drawable.get())) {
                        expectInside(sprite->getGlobalBounds(), areaOf(canvas), "the splash picture", "the canvas",
                                     canvas);
                        // expectTextsFit compares texts only with each other, so the picture is
                        // held against each of them here.
                        for (const auto* text : textsOf(splash)) {
                            expectApart(sprite->getGlobalBounds(), text->getGlobalBounds(), "the splash picture",
                                        quoted(*text), canvas);
                        }
                    }
                }
            }
            {
                SCOPED_TRACE("intro");
                const dz::IntroScreen intro(resources, texture);
                expectTextsFit(intro, canvas);
                // The count keeps a small canvas from passing by leaving a text out.
                EXPECT_EQ(textsOf(intro).size(), 4U);
            }
            {
                SCOPED_TRACE("game over");
                const dz::GameOverScreen gameOver(resources, texture);
                expectTextsFit(gameOver, canvas);
            }
        }
    }
}

TEST_F(TextFit, LoadingScreenFitsEveryStatusAndTheFailure)
{
    const std::string failure = "maps/Zarvello.json: the zone 'Central Ave / Zarvello Ave' names the "
                                "tile set 'textures/zarvello-streets-and-avenues.png', which could not be read";
    for (const auto& canvas : Canvases) {
        SCOPED_TRACE(nameOf(canvas));
        // The screen reads ahead the game's files, which this folder lacks.
        const dz::test::SfmlErrors quiet;
        sf::RenderTexture texture;
        // The function meant to build the game always throws, which brings the screen to its
        // failure message. The return type must be written out, as a body with only a throw would
        // give void. `failure` is captured by reference and outlives the screen.
        dz::LoadingScreen loading(resources, canvasOf(texture, canvas),
                                  [&failure](dz::ResourceManager&, sf::RenderTarget&) -> std::shared_ptr<dz::Screen> {
                                      throw std::runtime_error(failure);
                                  });
        expectTextsFit(loading, canvas);
        // Checked before the first update, so the status on the screen is the one set here.
        for (const auto& status : dz::StatusTexts) {
            loading.updateStatusText(status);
            expectTextsFit(loading, canvas);
        }
        // A steady clock, so that a change of the system time neither shortens nor stretches the
        // ten seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Collects the texts anew on each call, as an update may have replaced them. The phrase is
        // the screen's own: the thrown message says "could not be read", so it cannot match by
        // itself.
        const auto failed = [&loading] {
            for (const auto* text : textsOf(loading)) {
                if (text->getString().find("could not be started") != sf::String::InvalidPos) {
                    return true;
                }
            }
            return false;
        };
        // The failure may take many updates to appear, so the loop drives the screen as a game
        // loop would, with a pause of a millisecond that leaves time to other threads.
        while (!failed() && std::chrono::steady_clock::now() < end) {
            loading.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tells a screen that ran out of time from one that failed as intended; without it the
        // last check would measure an ordinary status.
        ASSERT_TRUE(failed()) << "the failure was never shown";
        expectTextsFit(loading, canvas);
    }
}

TEST_F(TextFit, SettingsScreenFitsWithItsProblemLine)
{
    // At every text size a player can choose.
    for (const auto percent : dz::test::PlayerTextSizes) {
        SCOPED_TRACE(fmt::format("text size {}%", percent));
        settings->set(dz::keys::TextSize, std::to_string(percent));
        // A settings file in a folder that does not exist cannot be saved.
        settings->load((dir / "no-such-folder/config").string());
        for (const auto& canvas : Canvases) {
            SCOPED_TRACE(nameOf(canvas));
            sf::RenderTexture texture;
            dz::SettingsScreen screen(resources, canvasOf(texture, canvas));
            // Saving fails because of the missing folder, and that brings up the problem line. It
            // must come before the areas are gathered, or the line would not be among them.
            screen.saveSettings();
            ASSERT_NE(screen.getProblemLabel(), nullptr);

            const auto texts = textsOf(screen);
            // One text is drawn directly; the others belong to widgets, which the loop below adds
            // to the same list.
            ASSERT_EQ(texts.size(), 1U);
            struct Area {
                std::string name;
                sf::FloatRect area;
            };
            std::vector<Area> areas{{quoted(*texts.front()), texts.front()->getGlobalBounds()}};
            for (const auto& widget : screen.getGui().getWidgets()) {
                // Position and size serve for a widget of any kind, so one that matches none of
                // the casts is still checked, under the name "widget".
                sf::FloatRect area(widget->getPosition(), widget->getSize());
                std::string name = "widget";
                if (const auto* box = dynamic_cast<const dz::gui::CheckBox*>(widget.get())) {
                    // A check box is measured by its full area in place of its position and size.
                    area = box->getFullArea();
                    name = "check box '" + box->getText() + "'";
                } else if (const auto* label = dynamic_cast<const dz::gui::Label*>(widget.get())) {
                    name = "label '" + label->getText() + "'";
                } else if (const auto* button = dynamic_cast<const dz::gui::Button*>(widget.get())) {
                    name = "button '" + button->getText() + "'";
                } else if (dynamic_cast<const dz::gui::Slider*>(widget.get()) != nullptr) {
                    // A slider has no text to be known by, so its height on the screen tells it
                    // from the others in a message.
                    name = fmt::format("slider at {:.0f}", widget->getPosition().y);
                }
                areas.push_back({name, area});
            }
            // The drawn text and the widgets are in one list, so each is compared with all the
            // rest, whatever its kind.
            for (std::size_t index = 0; index < areas.size(); ++index) {
                expectInside(areas[index].area, areaOf(canvas), areas[index].name, "the canvas", canvas);
                for (std::size_t other = index + 1; other < areas.size(); ++other) {
                    expectApart(areas[index].area, areas[other].area, areas[index].name, areas[other].name, canvas);
                }
            }
        }
    }
}

TEST(TextFitting, ShortenedCutsAtTheEndWithTheFontsEllipsis)
{
    dz::test::HeldDisplay display;
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/fonts/mono_bold.ttf"));
    // An empty text that only carries the font and the size to measure with.
    const sf::Text style("", font, 20);
    const sf::String name("Central Ave / Zarvello Ave");
    const float full = sf::Text(name, font, 20).getLocalBounds().width;

    // The limit is inclusive: a text exactly as wide as the limit is not cut.
    EXPECT_EQ(dz::shortened(name, style, full), name) << "a text that fits stays whole";
    const auto cut = dz::shortened(name, style, full * 0.5F);
    EXPECT_LE(sf::Text(cut, font, 20).getLocalBounds().width, full * 0.5F);
    EXPECT_EQ(cut.substring(cut.getSize() - 1), sf::String(0x2026U));
    // Half the width of 26 equally wide characters leaves room for about 13. Asking for more than
    // 5 catches a cut that is far too short without fixing the exact place.
    EXPECT_GT(cut.getSize(), 5U);
    EXPECT_EQ(dz::shortened(name, style, 1.0F), sf::String()) << "not even the ellipsis fits";
    EXPECT_TRUE(dz::hasGlyph(font, 0x2026U));
    EXPECT_FALSE(dz::hasGlyph(font, 0x10FFFDU)) << "a private-use character the font lacks";
}

TEST(TextFitting, WrappedBreaksLinesThatDoNotFitAndCarriesTheRestOn)
{
    dz::test::HeldDisplay display;
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(std::string(DZ_RESOURCE_DIR) + "/fonts/mono_bold.ttf"));
    const sf::Text style("", font, 20);
    // Ten columns of this monospaced font, and half a column.
    const float width = sf::Text("0123456789", font, 20).getLocalBounds().width + 6.0F;
    struct Case {
        const char* text;
        // Words move down whole: "one two three" needs 13 columns, so it breaks before "three",
        // while "three four" fills exactly 10. The spaces at a break are dropped. A word longer
        // than a line is split, so 16 letters give 10 and 6, and "klmnop end" fits again in 10.
        const char* expected;
    };
    // Where a line overflows, its rest joins the next one: "ccc" goes before "ddd", and "ccc ddd
    // eee", being 11 columns, sends "eee" further down. A blank line stops this, so "ccc" then
    // stands alone and the blank line is kept. Breaks in text that fits stay where they are.
    const Case cases[] = {
        {"short\nlines stay", "short\nlines stay"},
        {"one two three four", "one two\nthree four"},
        {"aaa bbb ccc\nddd eee", "aaa bbb\nccc ddd\neee"},
        {"aaa bbb ccc\n\nddd eee", "aaa bbb\nccc\n\nddd eee"},
        {"aaa bbb\nccc ddd eee fff", "aaa bbb\nccc ddd\neee fff"},
        {"spaces   between  words", "spaces\nbetween\nwords"},
        {"abcdefghijklmnop end", "abcdefghij\nklmnop end"},
        {"", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        // The cases are plain ASCII, so the conversion loses nothing.
        EXPECT_EQ(dz::wrapped(each.text, style, width).toAnsiString(), each.expected);
    }
}

} // namespace

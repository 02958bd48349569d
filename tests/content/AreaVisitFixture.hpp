#pragma once

// The ten areas of the game played through the real game screen with the
// real resource folder: a game built with a stand-in for the keyboard that
// answers its windows (and checks that their text fits inside their box),
// ways to walk through doors, travel to an area and back, and use what lies
// there, and the log lines that tell a script error or warning.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include "resources/ResourceManager.hpp"
#include "screens/GameScreen.hpp"
#include "support/Display.hpp"
#include "support/LogCapture.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SfmlErrors.hpp"
#include "support/WindowResources.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"
#include "world/SavedGame.hpp"
#include "world/Scene.hpp"
#include "world/TileInfo.hpp"
#include "world/Zone.hpp"

namespace dz::test {

using Key = sf::Keyboard::Key;

inline const std::vector<std::string> Areas{"EuclidHouse", "Hospital", "CourthouseInterior", "PoliceStationInterior",
    "FireStationInterior", "ChineseRestaurantInterior", "DeathCampInterior", "ZarvelloAirport", "ArizonaDesert",
    "Africa"};

// The city's doors into the areas.
inline const std::map<std::string, sf::Vector2f> CityDoors{
    {"EuclidHouse", {51, 75}},
    {"Hospital", {142, 40}},
    {"CourthouseInterior", {96, 53}},
    {"PoliceStationInterior", {117, 53}},
    {"FireStationInterior", {96, 75}},
    {"ChineseRestaurantInterior", {51, 31}},
    {"DeathCampInterior", {43, 9}},
    {"ZarvelloAirport", {177, 89}},
};

inline const std::vector<std::string> Loggers{"Audio", "Engine", "Lua", "LuaScript", "Scene", "Traffic"};
inline constexpr std::size_t SceneLog = 4;

inline bool inside(const sf::FloatRect& inner, const sf::FloatRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top
        && inner.left + inner.width <= outer.left + outer.width + 0.5f
        && inner.top + inner.height <= outer.top + outer.height + 0.5f;
}

class AreaVisit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(1280, 720));
        for (const auto& name : Loggers) {
            logs.push_back(std::make_unique<dz::test::LogCapture>(name));
        }
    }

    // The next window takes these keys; a window with no keys queued is
    // confirmed with SPACE (paging through every message).
    void queue(std::vector<Key> keys) { answers.push_back(std::move(keys)); }

    void answer(dz::ModalWindow& window)
    {
        std::vector<Key> keys(12, Key::Space);
        if (!answers.empty()) {
            keys = answers.front();
            answers.pop_front();
        }
        record(window);
        for (const auto key : keys) {
            const auto result = window.poll(dz::test::keyPressed(key));
            if (result.handled && result.action == dz::ScreenAction::CloseWindow) {
                return;
            }
            // Let go, as a player does: a held key turns no more pages.
            window.poll(dz::test::keyReleased(key));
            record(window);
        }
        ADD_FAILURE() << "the window stayed open: " << shown.back();
    }

    // Keeps the window's text and checks that it and every option lie inside
    // the window's box.
    void record(const dz::ModalWindow& window)
    {
        const auto text = window.getText().getString().toAnsiString();
        shown.push_back(text);
        const auto box = window.getBox().getGlobalBounds();
        EXPECT_TRUE(inside(window.getText().getGlobalBounds(), box)) << "text overflows its window:\n" << text;
        if (const auto* choices = dynamic_cast<const dz::OptionsWindow*>(&window)) {
            for (const auto& option : choices->getOptions()) {
                EXPECT_TRUE(inside(option->getGlobalBounds(), box))
                    << "option overflows its window: " << option->getString().toAnsiString() << "\nunder:\n"
                    << text;
            }
        }
        EXPECT_LE(box.left + box.width, static_cast<float>(canvas.getSize().x));
        EXPECT_LE(box.top + box.height, static_cast<float>(canvas.getSize().y));
    }

    // The caption under the HUD holds its text and stays inside the window.
    void expectCaptionFits(const dz::Scene& scene) const
    {
        const auto& caption = scene.getDescriptionText();
        const auto box = caption.getBox().getGlobalBounds();
        EXPECT_TRUE(inside(caption.getCaption().getGlobalBounds(), box))
            << "caption overflows its box: " << caption.text();
        EXPECT_TRUE(inside(box, {0.f, 0.f, static_cast<float>(canvas.getSize().x),
                                    static_cast<float>(canvas.getSize().y)}))
            << "caption wider than the window: " << caption.text();
    }

    bool anyShownContains(const std::string& part) const
    {
        for (const auto& text : shown) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> complaints() const
    {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            for (const std::string level : {"warning", "error", "critical"}) {
                for (const auto& line : logs[i]->at(level)) {
                    found.push_back(Loggers[i] + " " + level + ": " + line);
                }
            }
        }
        if (!sfml.text().empty()) {
            found.push_back("SFML: " + sfml.text());
        }
        return found;
    }

    // A new game, or with `saved` the game put back as it was saved.
    std::unique_ptr<dz::GameScreen> build(const std::optional<dz::SavedGame>& saved = std::nullopt)
    {
        return std::make_unique<dz::GameScreen>(
            resources, canvas, dz::lua::Limits{}, [this](dz::ModalWindow& window) { answer(window); }, saved);
    }

    static dz::Scene& current(dz::GameScreen& game) { return *game.getCurrentScene(); }

    // Puts the player on `tile` as if they had walked there.
    static void standOn(dz::Scene& scene, sf::Vector2f tile)
    {
        scene.setPlayerTile(tile);
        scene.updateCurrentTile(scene.getBackground()->getTileInfo(tile));
    }

    static void press(dz::GameScreen& game, Key key) { game.poll(dz::test::keyPressed(key)); }

    // Walks through the door on `tile`; true when the game arrived in `scene`.
    static bool through(dz::GameScreen& game, sf::Vector2f tile, const std::string& scene)
    {
        standOn(current(game), tile);
        press(game, Key::Space);
        return current(game).getName() == scene;
    }

    // The first tile of the door that leads to `scene`.
    static std::optional<sf::Vector2f> doorTo(const dz::Scene& from, const std::string& scene)
    {
        for (const auto& zone : from.getBackground()->getZones()) {
            if (zone.transition && zone.transition->scene == scene) {
                return sf::Vector2f(zone.rect.left, zone.rect.top);
            }
        }
        return std::nullopt;
    }

    // From `area` back to the city the way the player came (by plane first
    // from abroad).
    void home(dz::GameScreen& game, const std::string& area)
    {
        const bool flown = area == "ArizonaDesert" || area == "Africa";
        const auto back = flown ? std::string("ZarvelloAirport") : std::string("Zarvello");
        const auto door = doorTo(current(game), back);
        ASSERT_TRUE(door);
        ASSERT_TRUE(through(game, *door, back));
        if (flown) {
            const auto exit = doorTo(current(game), "Zarvello");
            ASSERT_TRUE(exit);
            ASSERT_TRUE(through(game, *exit, "Zarvello"));
        }
    }

    // From the city into `area`; the desert and Africa by plane, with a
    // ticket handed over at the gate.
    void travel(dz::GameScreen& game, const std::string& area)
    {
        if (area == "ArizonaDesert" || area == "Africa") {
            travel(game, "ZarvelloAirport");
            const auto ticket = area == "Africa" ? "ticket_africa" : "ticket_arizona";
            game.getPlayer()->addItem(madeItems.createItem(ticket));
            const auto gate = doorTo(current(game), area);
            ASSERT_TRUE(gate);
            ASSERT_TRUE(through(game, *gate, area));
            return;
        }
        ASSERT_EQ(current(game).getName(), "Zarvello");
        ASSERT_TRUE(through(game, CityDoors.at(area), area)) << area;
    }

    // The first item of the current scene with the type id, by its place in
    // the scene's list.
    static std::optional<std::size_t> itemIndex(const dz::Scene& scene, const std::string& id)
    {
        const auto& items = scene.getItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->getDescription().id == id) {
                return i;
            }
        }
        return std::nullopt;
    }

    // Talks to (or picks up) the first item of that type.
    static void use(dz::GameScreen& game, const std::string& id)
    {
        const auto index = itemIndex(current(game), id);
        ASSERT_TRUE(index) << id;
        current(game).pickupItem(*index);
    }

    dz::test::HeldDisplay display;
    dz::test::RecordedAudio audio;
    dz::ResourceManager resources{DZ_RESOURCE_DIR, nullptr};
    // Items handed to the player as a script would make them.
    dz::ItemFactory madeItems{resources};
    sf::RenderTexture canvas;
    std::vector<std::unique_ptr<dz::test::LogCapture>> logs;
    SfmlErrors sfml;
    std::deque<std::vector<Key>> answers;
    std::vector<std::string> shown;
};

} // namespace dz::test

// The ten areas played through the real game screen with the real resource
// folder: every scene loads without a complaint in the log, every door leads
// to a scene that exists and back, every item type loads, a visit of every
// area (in through its door, onto every zone, a word with everyone, out
// again) runs its scripts without an error, and the quests pay, heal, sell
// and refuse as they should. Windows are answered by a stand-in for the
// keyboard that also checks that their text fits inside their box.

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/AreaVisitFixture.hpp"
#include "ui/Hud.hpp"
#include "world/BlockedAreas.hpp"
#include "world/SceneNames.hpp"

namespace {

using dz::test::AreaVisit;
using dz::test::Areas;
using dz::test::Key;
using dz::test::SceneLog;

TEST_F(AreaVisit, EverySceneLoadsWithoutAComplaintAndEveryDoorLeadsToAKnownSceneAndBack)
{
    auto game = build();
    // The log captures were set up before the game was built, so complaints from loading the
    // scenes are included.
    EXPECT_EQ(complaints(), std::vector<std::string>{});
    // The game made each of its scenes once.
    std::multiset<std::string> built;
    for (const auto& line : logs.at(SceneLog)->at("info")) {
        const std::string mark = "creating scene '";
        if (line.rfind(mark, 0) == 0) {
            // Cuts off the mark in front and the closing quote behind: "creating scene 'Africa'"
            // has 23 characters, the mark 16, which leaves 23 - 16 - 1 = 6 for the name.
            built.insert(line.substr(mark.size(), line.size() - mark.size() - 1));
        }
    }
    // Multisets on both sides, so a scene that was created twice makes the comparison fail; plain
    // sets would hide it.
    const std::multiset<std::string> scenes(dz::scenes::All.begin(), dz::scenes::All.end());
    ASSERT_EQ(scenes.size(), 11u);
    ASSERT_EQ(built, scenes);
    std::map<std::string, std::set<std::string>> leadsTo;
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        // A background made directly from the resources gives the zones of every scene without
        // having to travel there.
        const dz::Background map(name, resources, canvas);
        ASSERT_NE(map.getTexture(), nullptr);
        for (const auto& zone : map.getZones()) {
            // The city's corners leave the caption alone; every zone of an area describes itself.
            EXPECT_TRUE(name == "Zarvello" || !zone.description.empty()) << zone.name;
            if (zone.transition) {
                EXPECT_EQ(scenes.count(zone.transition->scene), 1u) << zone.name;
                leadsTo[name].insert(zone.transition->scene);
            }
        }
    }
    for (const auto& area : Areas) {
        SCOPED_TRACE(area);
        const bool flown = area == "ArizonaDesert" || area == "Africa";
        const auto back = flown ? std::string("ZarvelloAirport") : std::string("Zarvello");
        // Indexing the map with a scene that has no doors yields an empty set, so the count is 0
        // and the check fails normally. Both directions are needed: a way out does not prove a way
        // in.
        EXPECT_EQ(leadsTo[area].count(back), 1u);
        EXPECT_EQ(leadsTo[back].count(area), 1u);
    }
    // Each area has a tune of its own, which loops.
    std::multiset<std::string> tunes;
    for (const auto& call : audio.music->calls) {
        if (call.rfind("loop ", 0) == 0) {
            EXPECT_EQ(call.substr(call.size() - 5), " true") << call;
            // Takes the file name from between the five characters of "loop " and the five of "
            // true": "loop music/camp.wav true" has 24 characters, which leaves 14 for
            // "music/camp.wav".
            tunes.insert(call.substr(5, call.size() - 10));
        }
    }
    EXPECT_EQ(tunes.size(), 11u);
    // Eleven loops with eleven different names mean that no tune was started twice and no two
    // scenes share a file.
    EXPECT_EQ(std::set<std::string>(tunes.begin(), tunes.end()).size(), 11u);
    EXPECT_EQ(tunes.count(""), 0u);
}

TEST_F(AreaVisit, EveryItemTypeInTheResourceFolderLoads)
{
    dz::ItemFactory factory(resources);
    int types = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(std::string(DZ_RESOURCE_DIR) + "/items")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const auto id = entry.path().stem().string();
        SCOPED_TRACE(id);
        std::shared_ptr<dz::Item> item;
        // Stops the test on an exception, because `item` would still be null and is dereferenced
        // below.
        ASSERT_NO_THROW(item = factory.createItem(id));
        EXPECT_FALSE(item->getDescription().name.empty());
        EXPECT_FALSE(item->getDescription().description.empty());
        // Switching to each declared state in turn shows a state that the description names but
        // the item cannot take on.
        for (const auto& [state, info] : item->getDescription().states) {
            EXPECT_NO_THROW(item->setBaseState(state)) << state;
        }
        ++types;
    }
    // A lower bound keeps the test from passing on a folder that is nearly empty.
    EXPECT_GE(types, 40);
    // SFML reports a file it cannot load on its error stream and does not throw, so this text has
    // to be checked as well.
    EXPECT_EQ(sfml.text(), "");
}

TEST_F(AreaVisit, EveryShutDoorOfTheCityAnswersSpaceWithALine)
{
    auto game = build();
    auto& city = current(*game);
    int doors = 0;
    for (const auto& zone : city.getBackground()->getZones()) {
        // Shut doors are recognised by their handler's name; other zones, among them the ones that
        // lead somewhere, are passed over.
        if (zone.onSelect != "onClosedDoor") {
            continue;
        }
        SCOPED_TRACE(zone.name);
        standOn(city, {zone.rect.left, zone.rect.top});
        // Read after entering the zone and before SPACE, so the comparison below tells the door's
        // answer from the caption that was there already.
        const auto described = city.getDescriptionText().text();
        // The door answers in the caption, without a window, and nobody moves.
        press(*game, Key::Space);
        const auto answer = city.getDescriptionText().text();
        EXPECT_FALSE(answer.empty());
        EXPECT_NE(answer, described);
        // Each window the game opens is recorded in `shown` by the fixture, so an empty list
        // proves that none appeared.
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(current(*game).getName(), "Zarvello");
        expectCaptionFits(city);
        ++doors;
    }
    EXPECT_GE(doors, 20);
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

// Which tiles of `scene` the player can reach on foot from where it stands:
// a tile is open when the player's feet, centred on it, touch no blocked
// area and no solid thing.
class Walkable {
public:
    // Takes a snapshot of the obstacles: a solid item that is moved or removed later stays where
    // it was for this map, so build a new one after such a change. Of the feet only the size is
    // used later.
    Walkable(const dz::Scene& scene, const dz::Player& player)
        : background(*scene.getBackground()), feet(player.getGlobalHitBox())
    {
        const auto size = background.getWorldTileRect();
        columns = static_cast<int>(size.width);
        rows = static_cast<int>(size.height);
        obstacles = dz::readBlockedAreas(background);
        for (const auto& item : scene.getItems()) {
            if (item->getDescription().solid) {
                obstacles.push_back(item->getGlobalHitBox());
            }
        }
        // One flag per tile, row after row, in the order that index() computes.
        reached.assign(static_cast<std::size_t>(columns * rows), false);
    }

    bool open(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= columns || y >= rows) {
            return false;
        }
        // Half a tile is added to get from the tile's corner to its middle: tile (3, 5) is tested
        // at (3.5, 5.5).
        const auto centre = background.tileToPixel({x + 0.5f, y + 0.5f});
        const sf::FloatRect box(centre.x - feet.width / 2.f, centre.y - feet.height / 2.f, feet.width, feet.height);
        sf::FloatRect overlap;
        for (const auto& obstacle : obstacles) {
            // Shared edges and rounding leave overlaps of next to nothing. Only one deeper than
            // 0.01 in both directions closes the tile; otherwise a path exactly as wide as the
            // feet could count as blocked.
            if (box.intersects(obstacle, overlap) && overlap.width > 0.01f && overlap.height > 0.01f) {
                return false;
            }
        }
        return true;
    }

    // Fills from the tile under the feet; false when that tile is closed.
    bool fillFrom(sf::Vector2f feetCentre)
    {
        const auto start = background.pixelToTile(feetCentre);
        const int x0 = static_cast<int>(start.x);
        const int y0 = static_cast<int>(start.y);
        if (!open(x0, y0)) {
            return false;
        }
        // A breadth-first fill over the four direct neighbours. Diagonal steps are left out, so a
        // gap between two obstacles that touch only at their corners does not count as a path.
        std::deque<std::pair<int, int>> todo{{x0, y0}};
        reached[index(x0, y0)] = true;
        while (!todo.empty()) {
            const auto [x, y] = todo.front();
            todo.pop_front();
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                // open() has to come first, since it turns away tiles outside the map. With 10
                // columns, x = 10 in row 0 would otherwise index flag 10, which belongs to tile
                // (0, 1).
                if (open(nx, ny) && !reached[index(nx, ny)]) {
                    // Marked when queued and not when taken out, so a tile with several reached
                    // neighbours enters the queue only once. That also bounds the loop by the
                    // number of tiles.
                    reached[index(nx, ny)] = true;
                    todo.push_back({nx, ny});
                }
            }
        }
        return true;
    }

    // Some reached tile lies within `margin` tiles of the tile rectangle.
    bool near(sf::FloatRect tiles, int margin) const
    {
        // Both ends are inclusive. A rectangle from 4.2 with width 1.5 and margin 1 gives left 4 -
        // 1 = 3 and right floor(5.7) + 1 = 6, so columns 3 to 6 are searched.
        const int left = static_cast<int>(std::floor(tiles.left)) - margin;
        const int top = static_cast<int>(std::floor(tiles.top)) - margin;
        const int right = static_cast<int>(std::floor(tiles.left + tiles.width)) + margin;
        const int bottom = static_cast<int>(std::floor(tiles.top + tiles.height)) + margin;
        // The margin can reach over the edge of the map, for example to row -1, so the range is
        // cut to valid tiles before index() is used.
        for (int y = std::max(0, top); y <= std::min(rows - 1, bottom); ++y) {
            for (int x = std::max(0, left); x <= std::min(columns - 1, right); ++x) {
                if (reached[index(x, y)]) {
                    return true;
                }
            }
        }
        return false;
    }

    // A world rectangle in tiles.
    sf::FloatRect tilesOf(sf::FloatRect world) const
    {
        const auto first = background.pixelToTile({world.left, world.top});
        // Taking off 0.01 keeps a rectangle that ends exactly on a tile border from counting the
        // next tile as its own.
        const auto last = background.pixelToTile({world.left + world.width - 0.01f, world.top + world.height - 0.01f});
        return {first, last - first};
    }

private:
    // Does no range check: callers must have tested x and y against the map first.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * columns + x); }

    // Only a reference, so the scene that owns the background has to outlive this object.
    const dz::Background& background;
    sf::FloatRect feet;
    int columns = 0;
    int rows = 0;
    std::vector<sf::FloatRect> obstacles;
    std::vector<bool> reached;
};

TEST_F(AreaVisit, EveryDoorPersonAndThingCanBeReachedOnFootFromWhereThePlayerArrives)
{
    auto game = build();
    for (const auto& area : std::vector<std::string>{"Zarvello", "EuclidHouse", "Hospital", "CourthouseInterior",
             "PoliceStationInterior", "FireStationInterior", "ChineseRestaurantInterior", "DeathCampInterior",
             "ZarvelloAirport", "ArizonaDesert", "Africa"}) {
        SCOPED_TRACE(area);
        // A new game starts in the city, so there is nowhere to travel for the first entry; each
        // later one sets out from the city again.
        if (area != "Zarvello") {
            travel(*game, area);
        }
        auto& scene = current(*game);
        ASSERT_EQ(scene.getName(), area);
        const auto& player = *game->getPlayer();
        // The feet fit a tile, so a path one tile wide is a path.
        const auto tile = scene.getBackground()->tileToPixel({1.f, 1.f});
        // The pixel position of tile (1, 1) serves as the size of one tile.
        EXPECT_LE(player.getGlobalHitBox().width, tile.x);
        EXPECT_LE(player.getGlobalHitBox().height, tile.y);

        // Built only after arriving, because the obstacles come from the scene the player now
        // stands in.
        Walkable map(scene, player);
        const auto feet = player.getGlobalHitBox();
        ASSERT_TRUE(map.fillFrom({feet.left + feet.width / 2.f, feet.top + feet.height / 2.f}))
            << "the player arrives on a blocked tile";
        for (const auto& zone : scene.getBackground()->getZones()) {
            // Doors are searched with margin 0 but one extra row below, so feet standing just
            // under the door count while the player's middle is inside it. Items get a margin of 1
            // in every direction, since they are used from beside them.
            if (zone.transition) {
                // SPACE finds the zone under the player's middle, a tile or so above the feet.
                EXPECT_TRUE(map.near({zone.rect.left, zone.rect.top, zone.rect.width, zone.rect.height + 1.f}, 0))
                    << "door " << zone.name;
            }
        }
        for (const auto& item : scene.getItems()) {
            // A within a tile in front or beside.
            EXPECT_TRUE(map.near(map.tilesOf(item->getGlobalHitBox()), 1)) << item->getDescription().name;
        }
        if (area != "Zarvello") {
            // Needed before the next round, because travel() expects to begin in the city.
            home(*game, area);
        }
    }
}

TEST_F(AreaVisit, NothingToUseLiesUnderTheHudWhereThePlayerArrives)
{
    auto game = build();
    for (const auto& area : Areas) {
        SCOPED_TRACE(area);
        travel(*game, area);
        auto& scene = current(*game);
        // A frame is drawn first, so the bar and the scene's view are measured in the state in
        // which the player sees them.
        game->draw();
        const auto& bar = game->getHud()->getBar();
        // The lower edge of the bar in window pixels: a bar at y 0 with height 40 gives 40, and
        // whatever shows above that line lies beneath the HUD.
        const float band = bar.getPosition().y + bar.getSize().y;
        const sf::FloatRect window(0.f, 0.f, 1280.f, 720.f);
        // What the player sees of a world rectangle, in window pixels.
        const auto shown = [&](sf::FloatRect world) {
            const auto first = canvas.mapCoordsToPixel({world.left, world.top}, scene.getView());
            const auto last = canvas.mapCoordsToPixel({world.left + world.width, world.top + world.height}, scene.getView());
            return sf::FloatRect(sf::Vector2f(first), sf::Vector2f(last - first));
        };
        const auto clearOfTheHud = [&](sf::FloatRect onScreen) {
            sf::FloatRect seen;
            // `seen` is the part inside the window and is only filled when the two rectangles
            // meet, so the order of the two conditions matters. Things outside the window pass.
            // With the band at 40, a thing from y -20 to 10 is clipped to 0 to 10 and fails, while
            // one starting at 40 passes.
            return !onScreen.intersects(window, seen) || seen.top >= band;
        };
        const auto& background = *scene.getBackground();
        for (const auto& zone : background.getZones()) {
            if (zone.transition) {
                const auto first = background.tileToPixel({zone.rect.left, zone.rect.top});
                // The far corner is taken one tile further right and down, so even a zone at
                // column 51 with width 0 covers a tile on the screen.
                const auto last = background.tileToPixel({zone.rect.left + zone.rect.width + 1.f, zone.rect.top + zone.rect.height + 1.f});
                EXPECT_TRUE(clearOfTheHud(shown({first, last - first}))) << "door " << zone.name;
            }
        }
        for (const auto& item : scene.getItems()) {
            EXPECT_TRUE(clearOfTheHud(shown(item->getGlobalBounds()))) << item->getDescription().name;
        }
        const auto player = shown(game->getPlayer()->getGlobalBounds());
        EXPECT_GE(player.top, band);

        // Back to the city for the next area.
        home(*game, area);
    }
}

TEST_F(AreaVisit, EveryAreaCanBeEnteredWalkedTalkedToAndLeftWithoutAScriptError)
{
    auto game = build();
    // Windows without queued keys are confirmed with SPACE, which takes whatever is offered first.
    // The cash lets such purchases go through instead of ending in a refusal.
    game->getPlayer()->setBalance(500.f);
    for (const auto& area : Areas) {
        SCOPED_TRACE(area);
        travel(*game, area);
        auto& scene = current(*game);
        ASSERT_EQ(scene.getName(), area);
        ASSERT_NE(game->getHud()->getZoneText(), nullptr);
        EXPECT_FALSE(game->getHud()->getZoneText()->getString().isEmpty());

        // Every zone that is not a door: stand in it, check the HUD names it
        // and press SPACE there.
        int zones = 0;
        for (const auto& zone : scene.getBackground()->getZones()) {
            // SPACE on a door would leave the area in the middle of the round; the doors are used
            // by travel() and home().
            if (zone.transition) {
                continue;
            }
            const sf::Vector2f tile(zone.rect.left, zone.rect.top);
            standOn(scene, tile);
            EXPECT_EQ(game->getHud()->getZoneText()->getString().toAnsiString(), zone.name);
            press(*game, Key::Space);
            // A zone without a transition must not move the player, whatever its script does.
            EXPECT_EQ(current(*game).getName(), area) << zone.name;
            expectCaptionFits(scene);
            ++zones;
        }
        EXPECT_GE(zones, 2);

        // Everyone and everything on the map, once.
        std::set<std::string> ids;
        // The type ids are copied before anything is used, because a script may take items off the
        // map and change the list during a loop over it. The set also means that each type is used
        // once, however many of it are placed.
        for (const auto& item : scene.getItems()) {
            ids.insert(item->getDescription().id);
        }
        EXPECT_GE(ids.size(), 2u);
        // The count and the obtainable flag are both taken before the first use; afterwards the
        // things that prove the point may be gone from the list.
        const auto placed = scene.getItems().size();
        bool obtainable = false;
        for (const auto& item : scene.getItems()) {
            obtainable = obtainable || item->getDescription().obtainable;
        }
        for (const auto& id : ids) {
            // Looked up afresh for each id, since an earlier pickup shifts the places behind it.
            // The assertion also catches a script that removes something of another type.
            const auto index = itemIndex(scene, id);
            ASSERT_TRUE(index);
            scene.pickupItem(*index);
            expectCaptionFits(scene);
        }
        // Something to pick up: a thing for the pocket, or one a script takes off the map.
        EXPECT_TRUE(obtainable || scene.getItems().size() < placed);

        // And out again the way the player came.
        home(*game, area);
        // Runs a few frames after the return, so errors that arise only while updating or drawing
        // reach the log before it is checked.
        for (int frame = 0; frame < 3; ++frame) {
            game->update();
            game->draw();
        }
    }
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

// One quest step: in `area`, with this much cash and health and these things
// in the pocket, use the item `target` answering the windows with `keys`;
// afterwards the cash, health and pocket are as given and a window said
// `says`.
struct QuestCase {
    // Used as the trace, so a failure names the quest it belongs to.
    std::string title;
    std::string area;
    float balance;
    int health;
    std::vector<std::string> carrying;
    // The type id of the item; the first one of that type in the scene is used.
    std::string target;
    // One inner list per window, in the order the windows open: {Down, Space} picks the second
    // option, {Space} the first.
    std::vector<std::vector<Key>> keys;
    float balanceAfter;
    int healthAfter;
    // Only the things listed here and in the next field are checked; anything else in the pocket
    // is not looked at.
    std::vector<std::string> carryingAfter;
    std::vector<std::string> notCarryingAfter;
    // Part of a text that some window of the quest must have shown; left empty, nothing is
    // checked.
    std::string says;
};

TEST_F(AreaVisit, QuestsPayHealSellAndRefuseAsTheyShould)
{
    using K = Key;
    // Prices show in the difference between the two balances: the nurse turns 30 into 5, a fee of
    // 25, and brings health from 40 to 100. Several refusals sit one dollar below the price, such
    // as 39 for the $40 ticket, so a comparison that is off by a little is caught, and 60 for the
    // $60 ticket proves that the exact amount is enough.
    const std::vector<QuestCase> cases{
        {"nurse heals for the fee", "Hospital", 30.f, 40, {}, "nurse", {{K::Space}, {K::Space}}, 5.f, 100, {}, {},
            "as good as new"},
        {"nurse refuses politely without the fee", "Hospital", 20.f, 40, {}, "nurse", {{K::Space}, {K::Space}}, 20.f,
            40, {}, {}, "sorry"},
        {"nurse: declining costs nothing", "Hospital", 30.f, 40, {}, "nurse", {{K::Down, K::Space}}, 30.f, 40, {}, {},
            ""},
        {"healthy people are sent home", "Hospital", 30.f, 100, {}, "nurse", {{K::Space}}, 30.f, 100, {}, {},
            "perfectly healthy"},
        {"the vending machine sells crisps on A", "Hospital", 5.f, 40, {}, "vending_machine", {{K::Space}}, 3.f, 45,
            {}, {}, "crisps for $2"},
        {"the vending machine wants its $2", "Hospital", 1.f, 40, {}, "vending_machine", {{K::Space}}, 1.f, 40, {}, {},
            "crisps for $2"},
        {"dumplings restore health", "ChineseRestaurantInterior", 5.f, 50, {}, "waiter", {{K::Space}}, 0.f, 70, {},
            {}, ""},
        {"no dumplings without the money", "ChineseRestaurantInterior", 4.f, 50, {}, "waiter",
            {{K::Space}, {K::Space}}, 4.f, 50, {}, {}, "dumplings are $5"},
        {"a fortune cookie for a dollar", "ChineseRestaurantInterior", 1.f, 50, {}, "waiter",
            {{K::Down, K::Space}, {K::Space, K::Space}}, 0.f, 50, {}, {}, "fortune reads"},
        {"a ticket to Arizona", "ZarvelloAirport", 45.f, 100, {}, "ticket_agent", {{K::Space}, {K::Space}}, 5.f, 100,
            {"ticket_arizona"}, {}, "Gate A"},
        {"no ticket to Arizona without $40", "ZarvelloAirport", 39.f, 100, {}, "ticket_agent",
            {{K::Space}, {K::Space}}, 39.f, 100, {}, {"ticket_arizona"}, "costs $40"},
        {"a ticket to Africa", "ZarvelloAirport", 60.f, 100, {}, "ticket_agent", {{K::Down, K::Space}, {K::Space}},
            0.f, 100, {"ticket_africa"}, {}, "Gate B"},
        {"no ticket to Africa without $60", "ZarvelloAirport", 59.f, 100, {}, "ticket_agent",
            {{K::Down, K::Space}, {K::Space}}, 59.f, 100, {}, {"ticket_africa"}, "costs $60"},
        {"the badge earns its reward", "PoliceStationInterior", 3.f, 100, {"police_badge"}, "police_officer",
            {{K::Space, K::Space}}, 33.f, 100, {}, {"police_badge"}, "reward of $30"},
        {"no badge, no reward", "PoliceStationInterior", 3.f, 100, {}, "police_officer", {{K::Space, K::Space}}, 3.f,
            100, {}, {}, "Have you seen my badge"},
        {"the logbook earns its reward", "DeathCampInterior", 0.f, 100, {"logbook"}, "ranger",
            {{K::Space, K::Space}}, 15.f, 100, {}, {"logbook"}, "My logbook"},
        {"the wallet holds twenty dollars", "EuclidHouse", 1.f, 100, {}, "wallet", {{K::Space, K::Space}}, 21.f, 100, {}, {},
            "Twenty dollars"},
        {"Dusty sells a cold drink", "ArizonaDesert", 2.f, 50, {}, "trader", {{K::Space}}, 0.f, 60, {}, {}, ""},
        {"Dusty wants two dollars", "ArizonaDesert", 1.f, 50, {}, "trader", {{K::Space}}, 1.f, 50, {}, {}, ""},
        {"Dusty buys cactus fruit", "ArizonaDesert", 0.f, 50, {"cactus_fruit"}, "trader", {{K::Down, K::Space}}, 3.f,
            50, {}, {"cactus_fruit"}, ""},
        {"a safari tour", "Africa", 10.f, 50, {}, "safari_guide", {{K::Space}, {K::Space, K::Space}}, 0.f, 60, {}, {},
            "dung beetle"},
        {"no tour without $10", "Africa", 9.f, 50, {}, "safari_guide", {{K::Space}}, 9.f, 50, {}, {}, ""},
    };
    for (const auto& quest : cases) {
        SCOPED_TRACE(quest.title);
        // Each quest gets a new game, so cash, pocket and items used up by one case cannot
        // influence the next.
        auto game = build();
        travel(*game, quest.area);
        ASSERT_EQ(current(*game).getName(), quest.area);
        auto& player = *game->getPlayer();
        // Set after the journey, so nothing that happens on the way can alter the starting values
        // of the quest.
        player.setBalance(quest.balance);
        player.setHealth(quest.health);
        for (const auto& id : quest.carrying) {
            player.addItem(madeItems.createItem(id));
        }
        // Windows met on the way are forgotten here; otherwise one of their texts could satisfy
        // `says`.
        answers.clear();
        shown.clear();
        for (const auto& keys : quest.keys) {
            queue(keys);
        }
        use(*game, quest.target);
        // Notices too few windows only: one that opens beyond the queued lists is confirmed with
        // SPACE and does not fail here.
        EXPECT_TRUE(answers.empty()) << "fewer windows than expected";
        answers.clear();
        EXPECT_FLOAT_EQ(player.getBalance(), quest.balanceAfter);
        EXPECT_EQ(player.getHealth(), quest.healthAfter);
        for (const auto& id : quest.carryingAfter) {
            EXPECT_TRUE(player.hasItem(id)) << id;
        }
        for (const auto& id : quest.notCarryingAfter) {
            EXPECT_FALSE(player.hasItem(id)) << id;
        }
        if (!quest.says.empty()) {
            EXPECT_TRUE(anyShownContains(quest.says)) << quest.says;
        }
        // The HUD shows the same cash and health.
        ASSERT_NE(game->getHud()->getCashText(), nullptr);
        // The text is compared in full, with two decimals: a balance of 5 has to read "Cash  :
        // $5.00".
        EXPECT_EQ(game->getHud()->getCashText()->getString().toAnsiString(),
            fmt::format("Cash  : ${:.2f}", quest.balanceAfter));
        EXPECT_EQ(game->getHud()->getHealthText()->getString().toAnsiString(),
            fmt::format("Health: {}", quest.healthAfter));
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

TEST_F(AreaVisit, GatesLetOnlyTicketHoldersBoardAndTakeTheTicket)
{
    auto game = build();
    travel(*game, "ZarvelloAirport");
    for (const std::string destination : {"ArizonaDesert", "Africa"}) {
        SCOPED_TRACE(destination);
        const auto ticket = destination == "Africa" ? "ticket_africa" : "ticket_arizona";
        const auto gate = doorTo(current(*game), destination);
        ASSERT_TRUE(gate);
        // Cleared for each gate, so the demand for a boarding pass must come from this one and not
        // from the gate tried before.
        shown.clear();
        EXPECT_FALSE(through(*game, *gate, destination));
        // A false result above only says that the player is not at the destination; this makes
        // sure they stayed in the airport.
        EXPECT_EQ(current(*game).getName(), "ZarvelloAirport");
        EXPECT_TRUE(anyShownContains("Boarding pass, please"));

        game->getPlayer()->addItem(madeItems.createItem(ticket));
        ASSERT_TRUE(through(*game, *gate, destination));
        // The ticket is used up by boarding, so a second flight would need a new one.
        EXPECT_FALSE(game->getPlayer()->hasItem(ticket));
        const auto back = doorTo(current(*game), "ZarvelloAirport");
        ASSERT_TRUE(back);
        // Back in the airport, because the next destination's gate is looked up in the current
        // scene.
        ASSERT_TRUE(through(*game, *back, "ZarvelloAirport"));
    }
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

TEST_F(AreaVisit, TheHelmetCanBeTriedOnOrTakenAlong)
{
    auto game = build();
    travel(*game, "FireStationInterior");
    // The first option only tries the helmet on: it has to stay on the map and out of the pocket,
    // which also leaves it there for the second half of the test.
    queue({Key::Space});
    use(*game, "fire_helmet");
    EXPECT_FALSE(game->getPlayer()->hasItem("fire_helmet"));
    EXPECT_TRUE(itemIndex(current(*game), "fire_helmet"));
    // The second option takes it along, so it must change places: into the pocket and off the map,
    // not in both.
    queue({Key::Down, Key::Space});
    use(*game, "fire_helmet");
    EXPECT_TRUE(game->getPlayer()->hasItem("fire_helmet"));
    EXPECT_FALSE(itemIndex(current(*game), "fire_helmet"));
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

} // namespace

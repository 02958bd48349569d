/*
 * Checks how a scene's items live from the map file to the player's bag and back: placed by tile,
 * reached with the act key, judged by an optional script, queued to come back, saved and restored.
 * Most tests write a JSON map, build a scene from it, then drive it with `update`, which takes the
 * game clock as an absolute time, and `poll`, which takes key events. Others work on the item list
 * alone, with no scene or interpreter. Unless a map says otherwise a tile is 16 pixels and the map
 * 40 by 30 tiles, and the player stands on tile (2, 3).
 */
#include "world/Scene.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/Interpreter.hpp"
#include "core/KeyBindings.hpp"
#include "core/Logging.hpp"
#include "core/RandomSource.hpp"
#include "bridge/LuaBoundary.hpp"
#include "support/LogCapture.hpp"
#include "support/SfmlPrinters.hpp"
#include "ui/DescriptionText.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/SceneTestKit.hpp"

namespace {

using dz::test::SceneKit;

// scene:removeItem(item), as the script API offers it.
int removeItemMethod(lua_State* L)
{
    // Both arguments are looked up before either is judged. If both are wrong, the error names
    // argument 1.
    auto* scene = dz::lua::testObject(L, 1, "Scene");
    auto* item = dz::lua::testObject(L, 2, "Item");
    if (scene == nullptr || item == nullptr) {
        throw dz::lua::ArgumentError::type(scene == nullptr ? 1 : 2, scene == nullptr ? "Scene" : "Item");
    }
    // `share` hands over shared ownership rather than a bare pointer, so the item stays alive
    // during the call even if the scene's list held it last.
    static_cast<dz::Scene*>(scene->get())->removeItem(item->share<dz::Item>());
    return 0;
}

// The pair of null pointers ends the list; Lua's registration convention has no separate length.
const luaL_Reg SceneMethods[] = {{"removeItem", dz::lua::protect<&removeItemMethod>}, {nullptr, nullptr}};

// Fixture for the tests below. Inside it the plain name `SceneItems` means this class, so the
// game's own item list has to be written `dz::SceneItems`.
class SceneItems : public SceneKit {
protected:
    // A scene whose map holds `items`, initialised and entered.
    dz::test::ScriptedScene& sceneWith(const nlohmann::json& items, const std::string& script = "")
    {
        // The map and the script have to be on disk before `init`, which builds the items from
        // them. `enter` comes last because it runs the script's `onEnter`, which may already ask
        // for the items.
        auto map = basicMap();
        map["items"] = items;
        writeMap(map);
        if (!script.empty()) {
            writeScript(script);
        }
        auto& scene = makeScene();
        scene.init();
        scene.enter();
        return scene;
    }

    // The caption's own text, without any prompt shown over it. Use `shownLine` for what the
    // player sees.
    std::string description(const dz::Scene& scene) { return scene.getDescriptionText().text(); }

    // The items of a map holding `items` on its own, without a scene or
    // script objects, as a saved game finds them on loading.
    std::unique_ptr<dz::SceneItems> itemsOf(const nlohmann::json& items)
    {
        auto map = basicMap();
        map["items"] = items;
        // The null argument stands where a scene would pass its interpreter, so these items get no
        // script objects. The constructor places nothing by itself; `createFromMap` does that.
        auto placed = std::make_unique<dz::SceneItems>(Name,
            std::make_shared<dz::Background>(Name, map, sf::Vector2u(640, 480)), factory, nullptr,
            dz::log::initializeLogger("Scene"));
        placed->createFromMap();
        return placed;
    }
};

TEST_F(SceneItems, ItemsArePlacedFromTheMapFileInKeyOrder)
{
    // Keys come out of a JSON object in sorted order, so the gems precede the statues although the
    // statue is written first. Values beside "instances" are defaults for each instance: the
    // statue's empty instance lands on (7, 8), while the second replaces y and lands on (7, 1).
    auto& scene = sceneWith({
        {"statue", {{"x", 7}, {"y", 8}, {"instances", {nlohmann::json::object(), {{"y", 1}}}}}},
        {"gem", {{"y", 4}, {"instances", {{{"x", 1}}, {{"x", 3}, {"y", 5}, {"scale", {{"x", 2}, {"y", 3}}}}}}}},
        // Without "instances" an entry places nothing, even with a tile.
        {"ghost", {{"x", 1}, {"y", 1}}},
        {"phantom", {{"x", 1}, {"y", 1}, {"instances", "none"}}},
    });

    const auto& items = scene.getItems();
    ASSERT_EQ(items.size(), 4u);
    struct Expected {
        const char* id;
        sf::Vector2f position;
        sf::Vector2f scale;
    };
    // Positions are tile times 16: the gem on (3, 5) is at (48, 80) and the statue on (7, 1) at
    // (112, 16). The second gem's scale comes straight from its instance.
    const Expected expected[] = {
        {"gem", {16.f, 64.f}, {1.f, 1.f}},
        {"gem", {48.f, 80.f}, {2.f, 3.f}},
        // A 32-pixel frame is fitted into one 16-pixel tile.
        {"statue", {112.f, 128.f}, {0.5f, 0.5f}},
        {"statue", {112.f, 16.f}, {0.5f, 0.5f}},
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // The first id belongs to the item's type, the one checked further down to its placement
        // record. Coming back relies on the latter, so both have to agree.
        EXPECT_EQ(items[i]->getDescription().id, expected[i].id);
        EXPECT_EQ(items[i]->getPosition(), expected[i].position);
        EXPECT_EQ(items[i]->getScale(), expected[i].scale);
        EXPECT_EQ(items[i]->getPlacement().id, expected[i].id);
        // Each placed item has a script object of its own that points to it.
        EXPECT_NE(items[i]->getScriptReference(), 0);
        EXPECT_EQ(referenced(items[i]->getScriptReference(), "Item"), items[i].get());
    }
    // Two items of one type must not share a script object, or a script could not tell them apart.
    EXPECT_NE(items[0]->getScriptReference(), items[1]->getScriptReference());
}

TEST_F(SceneItems, ItemsFollowTheMapsScaleAndTileSize)
{
    auto map = basicMap();
    // A tile is drawn 32 * 2 = 64 pixels wide and 8 * 3 = 24 high, so (2, 5) lies at (128, 120).
    // The 16-pixel gem is stretched to fill that tile: 64 / 16 = 4 across and 24 / 16 = 1.5 down.
    map["background"] = {{"scale", {{"x", 2}, {"y", 3}}}, {"tiles", {{"x", 32}, {"y", 8}}}};
    map["items"] = {{"gem", {{"instances", {{{"x", 2}, {"y", 5}}}}}}};
    writeMap(map);
    auto& scene = makeScene();
    scene.init();
    ASSERT_EQ(scene.getItems().size(), 1u);
    EXPECT_EQ(scene.getItems()[0]->getPosition(), sf::Vector2f(128.f, 120.f));
    EXPECT_EQ(scene.getItems()[0]->getScale(), sf::Vector2f(4.f, 1.5f));
}

TEST_F(SceneItems, RandomTilesAreWholeTilesOnTheMap)
{
    nlohmann::json instances = nlohmann::json::array();
    for (int i = 0; i < 100; ++i) {
        instances.push_back({{"x", "random"}, {"y", "random"}});
    }
    auto& scene = sceneWith({{"gem", {{"instances", instances}}}});
    ASSERT_EQ(scene.getItems().size(), 100u);
    bool spread = false;
    for (const auto& item : scene.getItems()) {
        // Dividing by the tile size turns pixels back into tiles. A fraction left over would mean
        // the draw was not made in whole tiles.
        const auto tile = item->getPosition() / 16.f;
        EXPECT_EQ(tile.x, std::floor(tile.x));
        EXPECT_EQ(tile.y, std::floor(tile.y));
        EXPECT_GE(tile.x, 0.f);
        // 640 / 16 gives 40 columns and 480 / 16 gives 30 rows, so 39 and 29 are the last valid
        // indices.
        EXPECT_LE(tile.x, 39.f);
        EXPECT_GE(tile.y, 0.f);
        EXPECT_LE(tile.y, 29.f);
        // One tile that differs from the first is enough. Without this check, a draw that put
        // every gem on the same tile would pass all the bounds above.
        spread = spread || tile != scene.getItems()[0]->getPosition() / 16.f;
    }
    EXPECT_TRUE(spread);
}

TEST_F(SceneItems, RandomTilesLandOnOpenGroundNeverInAWall)
{
    // Open ground: the left wall's gap at (0..9, 10) and the room right of
    // column 30; a row of random columns on row 10 only finds the gap.
    nlohmann::json instances = nlohmann::json::array();
    for (int i = 0; i < 60; ++i) {
        instances.push_back({{"x", "random"}, {"y", "random"}});
    }
    // These follow the 60 fully random ones and fix the row, so just the column is drawn.
    // Instances keep their order in the list, which lets the loop below recognise them by index.
    for (int i = 0; i < 20; ++i) {
        instances.push_back({{"x", "random"}, {"y", 10}});
    }
    auto map = basicMap();
    // Each string gives left, top, right and bottom tile, ends included. The second one blocks
    // columns 10 to 29 of row 10, which leaves columns 0 to 9 of that row open, along with
    // everything from column 30 on.
    map["blocked"] = {"0, 0, 29, 9", "10, 10, 29, 10", "0, 11, 29, 29"};
    map["items"] = {{"gem", {{"instances", instances}}}};
    writeMap(map);
    auto& scene = makeScene();
    scene.init();
    ASSERT_EQ(scene.getItems().size(), 80u);
    std::set<float> columns;
    for (std::size_t i = 0; i < scene.getItems().size(); ++i) {
        const auto tile = scene.getItems()[i]->getPosition() / 16.f;
        SCOPED_TRACE(::testing::Message() << i << ": " << tile.x << "," << tile.y);
        // Open ground stated as a test: any row from column 30 on, or the gap in row 10. A gem on
        // (10, 10) would fail, one on (9, 10) passes.
        EXPECT_TRUE(tile.x >= 30.f || (tile.y == 10.f && tile.x <= 9.f));
        if (i >= 60) {
            EXPECT_EQ(tile.y, 10.f);
            columns.insert(tile.x);
        }
    }
    EXPECT_GT(columns.size(), 1u) << "the open columns are drawn at random";
}

TEST_F(SceneItems, AMissingCoordinateStopsInitialisation)
{
    struct Case {
        nlohmann::json entry;
        const char* message;
    };
    // The first entry gives y alone, so x is the one reported. In the second, x comes from the
    // entry as a default, which shows that a default satisfies the check and that just the missing
    // y is named.
    const Case cases[] = {
        {{{"instances", {{{"y", 1}}}}}, "scene 'Test' with item 'gem' has an invalid 'x' coordinate"},
        {{{"x", 4}, {"instances", {nlohmann::json::object()}}},
            "scene 'Test' with item 'gem' has an invalid 'y' coordinate"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        auto map = basicMap();
        map["items"] = {{"gem", entry.entry}};
        writeMap(map);
        auto& scene = makeScene();
        try {
            scene.init();
            // Reached when `init` returns normally; without it a case that throws nothing would
            // pass unnoticed.
            ADD_FAILURE() << "init did not throw";
        } catch (const std::runtime_error& error) {
            // Both sides are C strings, so their contents have to be compared; a plain equality
            // check would compare pointers.
            EXPECT_STREQ(error.what(), entry.message);
        }
        // The fixture keeps the scenes it makes. Dropping them here lets the next case write its
        // own map and start with no earlier scene alive.
        scenes.clear();
    }
}

TEST_F(SceneItems, NamesOutsideTheResourceFolderStopInitialisation)
{
    // The type file itself is readable and lies in the right folder, so the texture name is the
    // one thing that can be refused.
    folder.write("items/climber.json", R"({"name": "Climber", "texture": "../../../etc/x.png"})");
    struct Case {
        std::string type;
        std::string message;
    };
    // The map's type name becomes part of a path, so "../../x" turns into "items/../../x.json" and
    // is refused as a name. The climber's error arises while its file is being read, so that
    // file's full name is wrapped into the message as well.
    const Case cases[] = {
        {"../../x", "item '../../x' (items/../../x.json): resource name 'items/../../x.json' leaves the resource "
                    "folder"},
        {"climber", "item 'climber' (items/climber.json): json file '" + resources.getFilename("items/climber.json")
                        + "': resource name '../../../etc/x.png' leaves the resource folder"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        auto map = basicMap();
        map["items"] = {{entry.type, {{"instances", {{{"x", 1}, {"y", 1}}}}}}};
        writeMap(map);
        auto& scene = makeScene();
        try {
            scene.init();
            ADD_FAILURE() << "init did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), entry.message);
        }
        scenes.clear();
    }
}

TEST_F(SceneItems, PickupFollowsTheItemsScriptAndObtainableFlag)
{
    // `removed` says whether the item leaves the scene, `received` whether the player gets it.
    // They differ when a script answers true: the script has dealt with the item, so it goes
    // without entering the bag.
    struct Case {
        const char* trace;
        nlohmann::json instance;
        bool removed;
        bool received;
    };
    const Case cases[] = {
        {"obtainable, no script", {{"obtainable", true}}, true, true},
        {"not obtainable, no script", {{"obtainable", false}}, false, false},
        {"script says true", {{"onSelect", "yes"}}, true, false},
        {"script says false", {{"onSelect", "no"}}, false, false},
        {"script says nothing", {{"onSelect", "silent"}}, true, true},
        {"script says nothing, not obtainable", {{"onSelect", "silent"}, {"obtainable", false}}, false, false},
        // Errors, nil and answers that are no yes or no count as no answer.
        {"script fails", {{"onSelect", "broken"}}, true, true},
        {"script answers nil", {{"onSelect", "empty"}}, true, true},
        {"script answers a number", {{"onSelect", "number"}}, true, true},
        {"script is missing", {{"onSelect", "nowhere"}}, true, true},
    };
    // A true or false answer decides the matter alone. With any other outcome the obtainable flag
    // decides, which is why "silent" is listed with both values of the flag. A number does not
    // count as true here, although Lua itself would treat it so in a condition.
    const std::string script = R"(
picked = {}
function yes(scene, item) picked.item = item; return true end
function no(scene, item) return false end
function silent(scene, item) end
function broken(scene, item) error("boom") end
function empty(scene, item) return nil end
function number(scene, item) return 1 end
)";
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        dz::test::LogCapture luaLog("Lua");
        auto instance = entry.instance;
        instance["x"] = 2;
        instance["y"] = 3;
        auto& scene = sceneWith({{"gem", {{"instances", {instance}}}}}, script);
        // A copy of the shared pointer, not a reference into the list. It keeps the gem alive
        // after the scene lets go of it, so it can still be examined.
        const auto gem = scene.getItems().at(0);
        scene.getDescriptionText().setText("before");
        // Earlier calls are forgotten, so the count below covers this key press alone.
        audio.sound->calls.clear();
        time.advance(sf::milliseconds(300));

        scene.poll(dz::test::keyPressed(sf::Keyboard::A));

        EXPECT_EQ(scene.getItems().empty(), entry.removed);
        EXPECT_EQ(player->hasItem(gem), entry.received);
        // The sound follows the item leaving the scene, not the player receiving it, so it is also
        // heard when a script answered true.
        EXPECT_EQ(audio.sound->count("play sounds/pickup.wav"), entry.removed ? 1 : 0);
        // The caption changes just when the player gets the gem. "before" was set by hand, so
        // finding it again proves nothing was written.
        EXPECT_EQ(description(scene), entry.received ? "Picked up Gem" : "before");
        // Zero means the item has no script object. A removed item gives its reference back, while
        // one that stays keeps it.
        EXPECT_EQ(gem->getScriptReference() == 0, entry.removed);
        // A taken gem comes back as a new one once its delay has passed.
        scene.update(sf::seconds(100.f));
        ASSERT_EQ(scene.getItems().size(), 1u);
        // For a removed gem this expects a different object, for one left lying the very same one.
        // Comparing pointers tells these apart where the list size cannot.
        EXPECT_EQ(scene.getItems()[0] != gem, entry.removed);
        // The player outlives the scenes of the loop, so the gem is taken back before the next
        // case. The call is also made when the player never received it.
        player->removeItem(gem);
        scenes.clear();
    }
}

TEST_F(SceneItems, OnSelectGetsTheSceneAndTheItemItIsAbout)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}, {"onSelect", "look"}}}}}}},
        "function look(scene, item) seenScene = scene; seenItem = item; return false end");
    const auto gem = scene.getItems().at(0);
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));

    // The script's globals are kept in a table named after the scene, here "Test". Once
    // `seenScene` is pushed the table has moved to index -2, hence the different index in the
    // second lookup.
    lua_getglobal(L, "Test");
    lua_getfield(L, -1, "seenScene");
    lua_getfield(L, -2, "seenItem");
    const auto* sceneObject = dz::lua::testObject(L, -2, "Scene");
    const auto* itemObject = dz::lua::testObject(L, -1, "Item");
    ASSERT_NE(sceneObject, nullptr);
    ASSERT_NE(itemObject, nullptr);
    EXPECT_EQ(sceneObject->get(), &scene);
    EXPECT_EQ(itemObject->get(), gem.get());
    // The script object shares ownership with the scene's own pointer, so an item kept by a script
    // does not dangle when the scene drops it.
    EXPECT_EQ(itemObject->share<dz::Item>(), gem);
    // Empties the stack, since the three values pushed above would otherwise stay on it.
    lua_settop(L, 0);
}

TEST_F(SceneItems, OnlyTheFirstItemUnderThePlayerIsTaken)
{
    // The gem elsewhere comes first in the list, so taking entry 0 without looking at positions
    // would fail. The other two lie on the player's tile, and list order settles which one goes.
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 3}, {"y", 3}}, {{"x", 2}, {"y", 3}}, {{"x", 2}, {"y", 3}}}}}}});
    const auto elsewhere = scene.getItems()[0];
    const auto first = scene.getItems()[1];
    const auto second = scene.getItems()[2];

    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    EXPECT_EQ(scene.getItems(), (std::vector<std::shared_ptr<dz::Item>>{elsewhere, second}));
    EXPECT_TRUE(player->hasItem(first));
    EXPECT_FALSE(player->hasItem(second));
}

TEST_F(SceneItems, AnItemThatRemovesItselfInItsScriptLeavesTheOthersAlone)
{
    // Gives scripts the one scene method this test needs. It is registered before the scene is
    // built, so the method is there when `vanish` runs.
    dz::lua::registerObjectType(L, "Scene", SceneMethods);
    auto& scene = sceneWith(
        {{"gem", {{"instances", {{{"x", 2}, {"y", 3}, {"onSelect", "vanish"}}, {{"x", 20}, {"y", 20}}}}}}},
        "function vanish(scene, item) scene:removeItem(item) end");
    // Both are held by copy, because the list shifts during the call: once the script removes
    // entry 0, the bystander has that index.
    const auto vanishing = scene.getItems()[0];
    const auto bystander = scene.getItems()[1];
    time.advance(sf::milliseconds(300));

    scene.poll(dz::test::keyPressed(sf::Keyboard::A));

    // The script gave no answer, so the obtainable gem went to the player;
    // the other gem, which took its place in the list, stays.
    EXPECT_EQ(scene.getItems(), (std::vector<std::shared_ptr<dz::Item>>{bystander}));
    EXPECT_TRUE(player->hasItem(vanishing));
    EXPECT_FALSE(player->hasItem(bystander));
    EXPECT_NE(bystander->getScriptReference(), 0);
    EXPECT_EQ(referenced(bystander->getScriptReference(), "Item"), bystander.get());
    EXPECT_EQ(audio.sound->count("play sounds/pickup.wav"), 1);
    // The taken gem still comes back.
    scene.update(sf::seconds(100.f));
    EXPECT_EQ(scene.getItems().size(), 2u);
}

TEST_F(SceneItems, PickedUpItemsComeBackStrictlyAfterTheirDelay)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 5}, {"y", 6}}, {{"x", 2}, {"y", 3}}}}}}});
    // Sets the clock the pickup is dated with. Taken at 12 s with the gem's delay of 5 s, it is
    // due at 17 s.
    scene.update(sf::seconds(12.f));
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    ASSERT_EQ(scene.getItems().size(), 1u);

    scene.update(sf::seconds(16.5f));
    // Exactly the due time is still too early, as the comparison is strict. The next update, a
    // thousandth of a second later, brings the gem back.
    scene.update(sf::seconds(17.f));
    EXPECT_EQ(scene.getItems().size(), 1u);

    scene.update(sf::seconds(17.001f));
    ASSERT_EQ(scene.getItems().size(), 2u);
    // A returning item is appended to the list, so it is found at index 1 behind the gem that
    // stayed. Its place is computed from its tile again: (2, 3) gives (32, 48).
    const auto back = scene.getItems()[1];
    EXPECT_FALSE(player->hasItem(back));
    EXPECT_EQ(back->getPosition(), sf::Vector2f(32.f, 48.f));
    EXPECT_NE(back->getScriptReference(), 0);
    EXPECT_EQ(referenced(back->getScriptReference(), "Item"), back.get());
    // It came back once.
    scene.update(sf::seconds(1000.f));
    EXPECT_EQ(scene.getItems().size(), 2u);
}

TEST_F(SceneItems, ItemsAScriptMadeDoNotComeBack)
{
    // A made gem has its type's delay but no placement: no type id, no tile.
    auto& scene = sceneWith(nlohmann::json::object());
    auto made = factory->createItem("gem");
    // Confirms that the gem has a delay, so its staying away below is due to the missing placement
    // and not to a delay of zero.
    ASSERT_EQ(made->getRespawnDelay(), 5.f);
    // Puts the gem within the key's reach; an item made by type has no tile to be placed by.
    made->setPosition(player->getPosition());
    scene.addItem(made);
    scene.update(sf::seconds(1.f));
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    EXPECT_TRUE(player->hasItem(made));
    EXPECT_TRUE(scene.getItems().empty());
    // 100 s is far past the 1 + 5 s at which a placed gem would be due. An item without a type id
    // must not be queued, or rebuilding it would be tried here.
    EXPECT_NO_THROW(scene.update(sf::seconds(100.f)));
    EXPECT_TRUE(scene.getItems().empty());
}

TEST_F(SceneItems, ARespawnThatCannotBeBuiltIsLoggedAndDropped)
{
    // A placed gem, and an item whose record names a type the factory
    // cannot read, picked up first so that it is due first.
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}});
    // A copy of the gem's record with just the type id changed. The item is built from the gem's
    // readable type, so it can lie in the scene, and the bad id matters when it is rebuilt.
    dz::ItemInstanceInfo vanished = scene.getItems()[0]->getPlacement();
    vanished.id = "vanished";
    scene.placeItem(std::make_shared<dz::Item>(factory->getObjectInfoRef("gem"), vanished));
    ASSERT_EQ(scene.getItems().size(), 2u);

    dz::test::LogCapture log("Scene");
    scene.update(sf::seconds(1.f));
    // The later entry goes first, at 1 s, and leaves the gem at index 0 for the pickup at 2 s.
    // They are due at 6 s and 7 s, so the update at 10 s meets the failing one first and still has
    // to reach the gem.
    scene.pickupItem(1);
    scene.update(sf::seconds(2.f));
    scene.pickupItem(0);
    ASSERT_TRUE(scene.getItems().empty());

    EXPECT_NO_THROW(scene.update(sf::seconds(10.f)));
    ASSERT_EQ(scene.getItems().size(), 1u);
    EXPECT_EQ(scene.getItems()[0]->getPlacement().id, "gem");
    ASSERT_EQ(log.at("error").size(), 1u);
    // `rfind` with position 0 matches at the very start or not at all, so this is a "starts with"
    // check. The rest of the message holds a path that depends on the test folder.
    EXPECT_EQ(log.at("error")[0].rfind(
                  "scene 'Test' could not bring back an item: item 'vanished' (items/vanished.json): json file '", 0),
        0u)
        << log.at("error")[0];
    // Dropped means dropped: it is not tried again.
    scene.update(sf::seconds(1000.f));
    EXPECT_EQ(log.at("error").size(), 1u);
    EXPECT_EQ(scene.getItems().size(), 1u);
}

TEST_F(SceneItems, ItemsWithoutDelayNeverComeBack)
{
    // The entry's delay replaces the gem type's 5 s. Zero means the item stays away for good, not
    // that it returns at once.
    auto& scene = sceneWith({{"gem", {{"respawn-delay", 0}, {"instances", {{{"x", 2}, {"y", 3}}}}}}});
    scene.update(sf::seconds(1.f));
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    EXPECT_TRUE(scene.getItems().empty());
    scene.update(sf::seconds(1000.f));
    EXPECT_TRUE(scene.getItems().empty());
}

TEST_F(SceneItems, TwoPickupsDueAtOneTimeQueueOnlyOnce)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}, {{"x", 2}, {"y", 3}}}}}}});
    scene.update(sf::seconds(2.f));
    // The clock is not moved between the two key presses, so both gems are dated 2 s and due at 7
    // s. The queue has one place per due time.
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    EXPECT_TRUE(scene.getItems().empty());
    // Both were due at one time: one place in the queue, one gem back.
    scene.update(sf::seconds(100.f));
    EXPECT_EQ(scene.getItems().size(), 1u);
}

TEST_F(SceneItems, RandomItemsDrawTheirTileAgainWhenTheyComeBack)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", "random"}, {"y", 3}}}}}}});
    // Each time the gem is taken and comes back, its column is drawn anew
    // (on the map's 40 columns) while its row stays the one the map gives.
    std::set<float> columns;
    // Rounds are 10 s apart against a delay of 5 s, so each gem is back before the next round
    // begins.
    for (int round = 1; round <= 12; ++round) {
        ASSERT_EQ(scene.getItems().size(), 1u);
        const auto position = scene.getItems()[0]->getPosition();
        EXPECT_EQ(position.y, 48.f);
        columns.insert(position.x);
        // Taken by index rather than by key, because a random column is usually out of the
        // player's reach.
        scene.pickupItem(0);
        scene.update(sf::seconds(10.f * static_cast<float>(round)));
    }
    EXPECT_GT(columns.size(), 1u);
}

TEST_F(SceneItems, ScriptsAddAndRemoveItemsWithoutSideEffects)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}});
    const auto placed = scene.getItems()[0];
    // The number is noted now because removal resets it to zero on the item, and the check further
    // down has to look the old entry up.
    const int reference = placed->getScriptReference();
    auto loose = factory->createItem("statue");
    loose->setPosition(7.f, 9.f);

    scene.addItem(loose);
    // Adding null is ignored, as the size of 2 below shows: the placed gem and the statue.
    scene.addItem(nullptr);
    ASSERT_EQ(scene.getItems().size(), 2u);
    EXPECT_EQ(scene.getItems()[1], loose);
    // An added item keeps the pixel position it was given; it is not aligned to a tile. It has no
    // script object yet either.
    EXPECT_EQ(loose->getPosition(), sf::Vector2f(7.f, 9.f));
    EXPECT_EQ(loose->getScriptReference(), 0);

    scene.removeItem(placed);
    // Items are matched by identity, not by type, so a second gem that was never added leaves the
    // list unchanged.
    scene.removeItem(factory->createItem("gem"));
    EXPECT_EQ(scene.getItems(), (std::vector<std::shared_ptr<dz::Item>>{loose}));
    EXPECT_EQ(audio.sound->count("play sounds/pickup.wav"), 0);
    // Its script object is given back to the interpreter.
    EXPECT_EQ(placed->getScriptReference(), 0);
    EXPECT_EQ(referenced(reference, "Item"), nullptr);
    // A removed item was not taken: it does not come back.
    scene.update(sf::seconds(100.f));
    EXPECT_EQ(scene.getItems(), (std::vector<std::shared_ptr<dz::Item>>{loose}));
}

TEST_F(SceneItems, ScriptsSeeTheItemsLyingInTheSceneAsASnapshot)
{
    // The method tables have to be registered before `sceneWith`, because entering the scene
    // already runs `onEnter`, which calls `getItems`, `removeItem` and `id`.
    dz::lua::registerObjectType(L, "Scene", dz::Scene::LuaMethods);
    dz::lua::registerObjectType(L, "Item", dz::Item::LuaMethods);
    auto& scene = sceneWith(
        {{"statue", {{"instances", {{{"x", 7}, {"y", 8}}}}}}, {"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}},
        R"(
function onEnter(scene)
    local items = scene:getItems()
    ids = {}
    for index, item in ipairs(items) do ids[index] = item:id() end
    -- Taking the first one out leaves the table the script holds as it was.
    scene:removeItem(items[1])
    kept, left, stillThere = #items, #scene:getItems(), items[2]:id()
end)");
    // Key order puts the gem first, so that is what the script removes. Its table still has 2
    // entries while a new call to `getItems` yields 1, and entry 2 of the old table is still the
    // statue.
    EXPECT_EQ(eval("table.concat(Test.ids, ',')"), "gem,statue");
    EXPECT_EQ(eval("Test.kept .. ' ' .. Test.left .. ' ' .. Test.stillThere"), "2 1 statue");
    ASSERT_EQ(scene.getItems().size(), 1u);
    EXPECT_EQ(scene.getItems()[0]->getPlacement().id, "statue");
}

TEST_F(SceneItems, AnItemAddedByAScriptGetsAScriptObjectWhenItIsSelected)
{
    auto& scene = sceneWith(nlohmann::json::object(), "function look(scene, item) seen = item; return false end");
    dz::ItemInstanceInfo placement;
    placement.onSelect = "look";
    const auto& statue = factory->getObjectInfoRef("statue");
    // Built directly from a type and a record, so that it carries an `onSelect` name without
    // coming from the map.
    auto loose = std::make_shared<dz::Item>(statue, placement);
    // These are the pixels of tile (2, 3), where the player stands.
    loose->setPosition(32.f, 48.f);
    scene.addItem(loose);

    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    lua_getglobal(L, "Test");
    lua_getfield(L, -1, "seen");
    // The script stored what it was handed, so finding an item object here shows that one was made
    // for the call.
    const auto* object = dz::lua::testObject(L, -1, "Item");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get(), loose.get());
    lua_settop(L, 0);
}

TEST_F(SceneItems, DroppingTheSceneGivesBackEveryReference)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}, {{"x", 4}, {"y", 3}}}}}}});
    const int sceneReference = referenceTo(&scene, "Scene");
    // Plain numbers are collected because the items, and the reference `scene` with them, are gone
    // after `scenes.clear()`.
    std::vector<int> itemReferences;
    for (const auto& item : scene.getItems()) {
        itemReferences.push_back(item->getScriptReference());
    }
    ASSERT_EQ(itemReferences.size(), 2u);
    ASSERT_NE(referenced(sceneReference, "Scene"), nullptr);
    scenes.clear();
    // The entries are empty again (an entry given back twice would also
    // hand its number out twice; the reference test checks that).
    EXPECT_EQ(referenced(sceneReference, "Scene"), nullptr);
    for (const int reference : itemReferences) {
        EXPECT_EQ(referenced(reference, "Item"), nullptr);
    }
}

TEST_F(SceneItems, ASceneThatOutlivesItsInterpreterLeavesItAlone)
{
    // The game closes the interpreter before its scenes go.
    auto map = basicMap();
    map["items"] = {{"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}};
    writeMap(map);
    // Both the interpreter and the scene are owned by the test itself instead of the fixture, so
    // it can end them in the order it needs.
    auto interpreter = std::make_unique<dz::lua::Interpreter>();
    auto sceneSetup = setup();
    sceneSetup.lua = interpreter->state();
    auto scene = std::make_unique<dz::test::ScriptedScene>(Name, sceneSetup);
    scene->init();
    interpreter.reset();
    // Nothing is asserted; the test passes if the scene's destructor runs without touching the
    // closed Lua state.
    scene.reset(); // gives nothing back to the closed interpreter
}

TEST_F(SceneItems, TakenItemsAreRememberedAndTakenAgainOnLoading)
{
    // Gems come back 5 s after they were taken, unless a placement says never.
    const nlohmann::json map = {{"gem",
        {{"instances", {{{"x", 2}, {"y", 3}, {"respawn-delay", 0}}, {{"x", 5}, {"y", 6}}, {{"x", 7}, {"y", 8}}}}}}};
    auto playing = itemsOf(map);
    ASSERT_EQ(playing->items().size(), 3u);
    const auto never = playing->items()[0];
    const auto later = playing->items()[1];
    // The gem taken at 10 s has no delay, so its record holds no time. The other, taken at 12 s,
    // is due at 17 s and has 3 s left when `taken` is asked at 14 s.
    playing->takeAway(never, sf::seconds(10.f));
    playing->takeAway(later, sf::seconds(12.f));

    const auto taken = playing->taken(sf::seconds(14.f));
    ASSERT_EQ(taken.size(), 2u);
    // A record names an item by type and tile, not by pointer, so it can be matched against items
    // built afresh from the map.
    EXPECT_EQ(taken[0].type, "gem");
    EXPECT_EQ(taken[0].tile, sf::Vector2f(2.f, 3.f));
    EXPECT_EQ(taken[0].respawnIn, std::nullopt);
    EXPECT_EQ(taken[1].type, "gem");
    EXPECT_EQ(taken[1].tile, sf::Vector2f(5.f, 6.f));
    EXPECT_EQ(taken[1].respawnIn, std::optional<float>(3.f));

    // A fresh load of the map, at another time of the game clock.
    auto loaded = itemsOf(map);
    // The time left is counted from the new clock: 100 + 3 makes the gem due at 103 s. The first
    // game's clock plays no part, which is why records hold a remaining time and not a due time.
    loaded->restoreTaken(taken, sf::seconds(100.f));
    ASSERT_EQ(loaded->items().size(), 1u);
    // The untouched gem on (7, 8) is the one left: 7 * 16 = 112 and 8 * 16 = 128.
    EXPECT_EQ(loaded->items()[0]->getPosition(), sf::Vector2f(112.f, 128.f));
    EXPECT_EQ(loaded->taken(sf::seconds(101.f)).size(), 2u);

    // The gem with a delay has 3 s left; the other never comes back.
    loaded->respawnDue(sf::seconds(103.f));
    EXPECT_EQ(loaded->items().size(), 1u);
    loaded->respawnDue(sf::seconds(103.001f));
    ASSERT_EQ(loaded->items().size(), 2u);
    EXPECT_EQ(loaded->items()[1]->getPosition(), sf::Vector2f(80.f, 96.f));
    loaded->respawnDue(sf::seconds(10'000.f));
    EXPECT_EQ(loaded->items().size(), 2u);
    // A returned gem is no longer reported as taken. The one without a delay still is, however
    // late the question comes, so a further save keeps it away.
    const auto left = loaded->taken(sf::seconds(10'000.f));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].tile, sf::Vector2f(2.f, 3.f));
    EXPECT_EQ(left[0].respawnIn, std::nullopt);
}

TEST_F(SceneItems, RestoringSkipsItemsTheMapNoLongerHas)
{
    auto loaded = itemsOf({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}}}}}});
    dz::test::LogCapture log("Scene");
    // The first record names a tile with no gem and the second a type that does not lie there. The
    // third matches; the fourth finds the gem already gone. Each of the three that fail writes one
    // debug line.
    loaded->restoreTaken({{"gem", {9.f, 9.f}, std::nullopt}, {"statue", {2.f, 3.f}, 1.f}, {"gem", {2.f, 3.f}, 1.f},
                             {"gem", {2.f, 3.f}, std::nullopt}},
        sf::seconds(0.f));
    // Only one gem lay on (2, 3): the first record for it takes it.
    EXPECT_TRUE(loaded->items().empty());
    EXPECT_EQ(log.at("debug").size(), 3u);
    // The gem's return shows which record won: the third gives it 1 s, whereas the fourth would
    // have kept it away for good.
    loaded->respawnDue(sf::seconds(1.001f));
    EXPECT_EQ(loaded->items().size(), 1u);
}

TEST_F(SceneItems, ItemsAScriptRemovedStayAwayInASavedGame)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 3}}, {{"x", 4}, {"y", 3}}}}}}});
    // Removed without the player taking it. The live scene does not bring such an item back, so
    // the save has to record it with no time left to wait, or loading the map would put it down
    // again.
    scene.removeItem(scene.getItems()[1]);
    dz::SavedGame game;
    scene.saveInto(game, sf::seconds(1.f));
    const auto& taken = game.scenes.at(Name).taken;
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].tile, sf::Vector2f(4.f, 3.f));
    EXPECT_EQ(taken[0].respawnIn, std::nullopt);
}

TEST_F(SceneItems, TheSameSeedPlacesRandomItemsOnTheSameTiles)
{
    nlohmann::json instances = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        instances.push_back({{"x", "random"}, {"y", "random"}});
    }
    const dz::RandomSource::Scope kept(dz::RandomSource::game());
    const auto placedAfterSeeding = [&](std::uint32_t seed) {
        // Reseeding has to come directly before the scene is built, since `init` draws the tiles.
        // A draw in between would shift the sequence.
        dz::RandomSource::game().reseed(seed);
        std::vector<sf::Vector2f> positions;
        for (const auto& item : sceneWith({{"gem", {{"instances", instances}}}}).getItems()) {
            positions.push_back(item->getPosition());
        }
        return positions;
    };
    const auto first = placedAfterSeeding(8);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(placedAfterSeeding(8), first);
    // A different seed has to give other tiles; otherwise equal results above could come from
    // placement that ignores the generator.
    EXPECT_NE(placedAfterSeeding(9), first);
}

} // namespace

// Although it stands outside the unnamed namespace, this test can use the fixture, whose name
// stays visible throughout the source file.
TEST_F(SceneItems, AReachesTheNearestItemInFrontOrBesideNeverBehind)
{
    // The player stands on tile (2, 3).
    struct Case {
        const char* trace;
        std::vector<std::pair<int, int>> gems;
        int facing;
        std::optional<std::size_t> taken; // which gem, by its place in `gems`
    };
    // Rows grow downwards, so facing Down makes (2, 4) the tile in front and (2, 2) the one
    // behind. The gem to be taken comes second in two cases, so taking the first in list order
    // would fail there.
    const Case cases[] = {
        {"the next tile in front", {{2, 4}}, dz::Player::Down, 0u},
        {"the next tile beside", {{3, 3}}, dz::Player::Down, 0u},
        {"the next tile behind", {{2, 2}}, dz::Player::Down, std::nullopt},
        {"two tiles away in front", {{2, 6}}, dz::Player::Down, std::nullopt},
        {"in front beats beside", {{3, 3}, {2, 4}}, dz::Player::Down, 1u},
        {"turned round, behind becomes in front", {{2, 2}}, dz::Player::Up, 0u},
        {"the nearer of two in front", {{4, 3}, {3, 3}}, dz::Player::Right, 1u},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        auto instances = nlohmann::json::array();
        for (const auto& [x, y] : entry.gems) {
            instances.push_back({{"x", x}, {"y", y}});
        }
        auto& scene = sceneWith({{"gem", {{"instances", instances}}}});
        // The list is copied because the scene's own loses the taken gem, while `taken` counts by
        // the original order.
        const auto gems = scene.getItems();
        player->setDirection(entry.facing);
        scene.getDescriptionText().setText("before");

        scene.poll(dz::test::keyPressed(sf::Keyboard::A));

        for (std::size_t index = 0; index < gems.size(); ++index) {
            // An empty optional equals no index, so the cases without a pickup expect every gem to
            // be missing from the bag.
            EXPECT_EQ(player->hasItem(gems[index]), entry.taken == index) << "gem " << index;
        }
        EXPECT_EQ(description(scene), entry.taken ? "Picked up Gem" : "Nothing within reach.");
        for (const auto& gem : gems) {
            player->removeItem(gem);
        }
        scenes.clear();
    }
}

TEST_F(SceneItems, OnlyItemsNearTheViewAnimate)
{
    // The 32 by 16 picture holds two frames of 16 by 16 side by side, matching the frame count in
    // the type file.
    writePicture("items/blinker.png", 32, 16, sf::Color::Yellow);
    folder.write("items/blinker.json",
        R"({"name": "Blinker", "description": "On and off", "size": {"x": 16, "y": 16}, "default-state": "blink",
            "states": [{"id": "blink", "source": {"x": 0, "y": 0}, "frame-count": 2, "time-step": 50}]})");
    // Hides the fixture's clock of the same name, so the advance below moves this one.
    dz::ManualTime time;
    const auto placed = itemsOf({{"blinker", {{"instances", {{{"x", 0}, {"y", 0}}, {{"x", 39}, {"y", 29}}}}}}});
    ASSERT_EQ(placed->items().size(), 2u);
    const auto& nearOne = *placed->items()[0];
    const auto& farOne = *placed->items()[1];
    // The bounds are used as views below. If they overlapped, a view on one item would take in the
    // other as well.
    ASSERT_FALSE(nearOne.getGlobalBounds().intersects(farOne.getGlobalBounds()));

    // 60 ms is more than one step of 50 ms and less than two, so an item that is updated shows
    // frame 1.
    time.advance(sf::milliseconds(60));
    placed->update(nearOne.getGlobalBounds());
    EXPECT_EQ(nearOne.getFrameIndex(), 1u);
    EXPECT_EQ(farOne.getFrameIndex(), 0u);

    // Once the view gets there, it takes up its animation.
    placed->update(farOne.getGlobalBounds());
    // No time has been added since the first update; the item catches up on the 60 ms that passed
    // while it was out of view.
    EXPECT_EQ(farOne.getFrameIndex(), 1u);
}

TEST_F(SceneItems, ItemsThatJoinOrLeaveAfterALookAreSeenByTheNext)
{
    const auto placed = itemsOf({{"gem", {{"instances", {{{"x", 1}, {"y", 1}}}}}}});
    const auto first = placed->items().at(0);
    // This look has to come before the changes. It is what would leave a stale answer behind if
    // `place` and `remove` did not make themselves known to the next look.
    ASSERT_TRUE(placed->indexUnder(first->getGlobalHitBox()));

    dz::ItemInstanceInfo placement;
    placement.id = "gem";
    placement.x = 30.f;
    placement.y = 20.f;
    const auto late = factory->createItem(placement);
    placed->place(late);
    // The item's own hit box is used, so the check does not depend on where its tile lies in
    // pixels.
    EXPECT_EQ(placed->indexUnder(late->getGlobalHitBox()), std::optional<std::size_t>(1));

    ASSERT_TRUE(placed->remove(first));
    EXPECT_FALSE(placed->indexUnder(first->getGlobalHitBox()));
    // Indices are positions in the current list, so the late gem moves from 1 to 0 once the first
    // is gone. An index kept across a removal would point elsewhere.
    EXPECT_EQ(placed->indexUnder(late->getGlobalHitBox()), std::optional<std::size_t>(0));
}

namespace {

// What is on screen, any prompt included, where the fixture's `description` gives the text beneath
// it. A hidden caption yields a word of its own, so it cannot be mistaken for the text it still
// holds.
std::string shownLine(const dz::Scene& scene)
{
    const auto& caption = scene.getDescriptionText();
    return caption.isVisible() ? caption.getCaption().getString().toAnsiString() : "(hidden)";
}

} // namespace

TEST_F(SceneItems, ThePromptSaysWhatTheActKeyReachesAndGoesWhenItIsOutOfReach)
{
    // The player stands on tile (2, 3), facing down.
    struct Case {
        const char* trace;
        nlohmann::json gem;
        std::string line;
    };
    // An obtainable item is offered for taking. One that is not, but has a script, is offered for
    // talking; with neither there is no prompt, although the item is within reach.
    const Case cases[] = {
        {"something to take in front", {{"x", 2}, {"y", 4}}, "A: pick up Gem"},
        {"someone to talk to", {{"x", 2}, {"y", 4}, {"obtainable", false}, {"onSelect", "chat"}}, "A: talk to Gem"},
        {"something the key does nothing to", {{"x", 2}, {"y", 4}, {"obtainable", false}}, "before"},
        {"out of reach", {{"x", 2}, {"y", 6}}, "before"},
        {"behind", {{"x", 2}, {"y", 2}}, "before"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        auto& scene = sceneWith({{"gem", {{"instances", {entry.gem}}}}}, "function chat() return false end");
        player->setDirection(dz::Player::Down);
        scene.getDescriptionText().setText("before");
        // No key is pressed in this test: the update alone works out the prompt, from the player's
        // tile and direction.
        scene.update(sf::seconds(1.f));
        EXPECT_EQ(shownLine(scene), entry.line);
        // The caption underneath is kept as it was.
        EXPECT_EQ(description(scene), "before");
        scenes.clear();
    }
}

TEST_F(SceneItems, ThePromptGoesWithWhatItNamedAndTheCaptionComesBack)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 4}}}}}}});
    player->setDirection(dz::Player::Down);
    scene.getDescriptionText().setText("before");
    scene.update(sf::seconds(1.f));
    ASSERT_EQ(shownLine(scene), "A: pick up Gem");
    player->setDirection(dz::Player::Up); // now behind the player
    // Turning round does not change the line by itself; the prompt is worked out again on this
    // update.
    scene.update(sf::seconds(2.f));
    EXPECT_EQ(shownLine(scene), "before");
    EXPECT_FALSE(scene.getDescriptionText().showsPrompt());
}

TEST_F(SceneItems, AScriptsCaptionIsNeverCoveredByThePrompt)
{
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 4}}}}}}});
    player->setDirection(dz::Player::Down);
    // `setMessage` marks the line as one the prompt must leave alone, unlike `setText` in the
    // tests above. The gem is in reach throughout, so the missing prompt is due to the message.
    scene.getDescriptionText().setMessage("The judge is watching you.");
    scene.update(sf::seconds(1.f));
    EXPECT_EQ(shownLine(scene), "The judge is watching you.");
    // Once the game writes the line again, the prompt has it.
    scene.getDescriptionText().setText("Park");
    scene.update(sf::seconds(2.f));
    EXPECT_EQ(shownLine(scene), "A: pick up Gem");
}

// The game's own word after a key ("Picked up Gem", "Game saved.") is read
// before the prompt comes back, even with more in reach.
TEST_F(SceneItems, WhatTheGameSaysAfterAKeyIsNotCoveredByThePrompt)
{
    // Two gems share the tile, so after one is taken there is still something a prompt could name.
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 4}}, {{"x", 2}, {"y", 4}}}}}}});
    player->setDirection(dz::Player::Down);
    scene.update(sf::seconds(1.f));
    ASSERT_EQ(shownLine(scene), "A: pick up Gem");
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    // The clock stays at 1 s, so this update comes directly after the pickup in game time.
    scene.update(sf::seconds(1.f));
    EXPECT_EQ(shownLine(scene), "Picked up Gem");
    EXPECT_FALSE(scene.getDescriptionText().showsPrompt());
}

TEST_F(SceneItems, ThePromptNamesTheBoundActKey)
{
    dz::KeyBindings moved;
    // Asserted before the bindings become current, so leaving the test here changes nothing for
    // the others.
    ASSERT_TRUE(moved.bind(dz::Action::Act, sf::Keyboard::E));
    dz::KeyBindings::setCurrent(moved);
    auto& scene = sceneWith({{"gem", {{"instances", {{{"x", 2}, {"y", 4}}}}}}});
    player->setDirection(dz::Player::Down);
    scene.update(sf::seconds(1.f));
    const auto line = shownLine(scene);
    // The game's input asks the binding too: A does nothing now, E takes the gem.
    const auto gem = scene.getItems().front();
    scene.poll(dz::test::keyPressed(sf::Keyboard::A));
    const bool takenWithA = player->hasItem(gem);
    scene.poll(dz::test::keyPressed(sf::Keyboard::E));
    const bool takenWithE = player->hasItem(gem);
    // `setCurrent` is static, so the change would carry over into later tests. The results are
    // gathered first and checked after the default bindings are back.
    dz::KeyBindings::setCurrent(dz::KeyBindings());
    EXPECT_EQ(line, "E: pick up Gem");
    EXPECT_FALSE(takenWithA);
    EXPECT_TRUE(takenWithE);
}

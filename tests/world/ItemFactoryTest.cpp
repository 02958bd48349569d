/*
 * Runs the item factory against JSON descriptions and pictures written into a temporary resource
 * folder. An id leads to items/<id>.json and, unless the description names another texture, to
 * items/<id>.png; the result is cached and shared by the items made from it. The tests follow that
 * path through success, failure, retry and reload, and check that items already made keep up with
 * a reloaded description. Files have to be in place before the call that first reads them, because
 * later lookups answer from the cache.
 */
#include "world/ItemFactory.hpp"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "resources/ResourceManager.hpp"
#include "core/Clock.hpp"
#include "support/Display.hpp"
#include "support/LogCapture.hpp"
#include "support/SpriteSheet.hpp"
#include "support/TempDir.hpp"

namespace {

// Runs the action and gives back the text of the std::runtime_error it throws, or "(no error)"
// when it returns normally. Exceptions of other types pass through and fail the test, so a
// nlohmann type_error cannot be checked with this.
std::string runtimeMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// Members are built in the order they are declared and destroyed in reverse: the folder must exist
// before the resource manager takes its path, and the manager must outlive the factory that is
// built on it.
class ItemFactoryTest : public ::testing::Test {
protected:
    void savePicture(const std::string& name, unsigned width, unsigned height)
    {
        boost::filesystem::create_directories((folder / name).parent_path());
        // An ASSERT in a helper leaves just the helper. The calling test goes on, and is already
        // marked as failed.
        ASSERT_TRUE(dz::test::makeSheet(width, height, {{0, 0, 1, 1}}).saveToFile((folder / name).string()));
    }

    // The full name as the resource manager gives it, needed because the temporary folder's path
    // is part of the expected messages.
    std::string fileName(const std::string& name) const { return resources.getFilename(name); }

    dz::test::HeldDisplay display;
    dz::test::TempDir folder;
    dz::ResourceManager resources{folder.path(), nullptr};
    dz::ItemFactory factory{resources};
};

TEST_F(ItemFactoryTest, ReadsADescriptionWithItsDefaultTexture)
{
    folder.write("items/apple.json", R"({"name": "Apple", "description": "Crunchy", "obtainable": true})");
    savePicture("items/apple.png", 24, 32);

    // The description gives neither a texture nor a size, so both come from the defaults: the
    // picture named after the id, and that picture's full 24 x 32 pixels.
    const auto& info = factory.getObjectInfoRef("apple");
    EXPECT_EQ(info.id, "apple");
    EXPECT_EQ(info.name, "Apple");
    EXPECT_EQ(info.texture, "items/apple.png");
    EXPECT_EQ(info.texturePointer, resources.getTexture("items/apple.png"));
    ASSERT_NE(info.texturePointer, nullptr);
    EXPECT_EQ(info.size, sf::Vector2u(24, 32)); // the whole picture is one frame
    // The same address, not just equal text: the second lookup must return the cached object
    // instead of reading the file again.
    EXPECT_EQ(&factory.getObjectInfoRef("apple"), &info);
}

TEST_F(ItemFactoryTest, ReloadingReadsEveryCachedDescriptionAgainInPlace)
{
    folder.write("items/apple.json", R"({"name": "Apple", "description": "Crunchy",
        "size": {"x": 8, "y": 8}, "default-state": "still", "states": [{"id": "still", "source": {"x": 0, "y": 0}}]})");
    folder.write("items/pear.json", R"({"name": "Pear"})");
    savePicture("items/apple.png", 16, 16);
    savePicture("items/pear.png", 8, 8);
    // Making the items puts both descriptions in the cache, which is what the reload goes through.
    // The apple is kept, to see what happens to an item that is already about.
    const auto apple = factory.createItem("apple");
    factory.createItem("pear");

    folder.write("items/apple.json", R"({"name": "Green apple", "description": "Sour", "obtainable": true,
        "size": {"x": 8, "y": 8}, "default-state": "shiny", "states": [{"id": "shiny", "source": {"x": 0, "y": 1}}]})");
    // One file is spoilt on purpose. Its failure must be reported by name without stopping the
    // apple's reload, and the pear's earlier description must stay in use.
    folder.write("items/pear.json", "{ not json");
    const auto failures = factory.reloadDescriptions();

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("items/pear.json"), std::string::npos) << failures[0];
    EXPECT_EQ(factory.getObjectInfoRef("pear").name, "Pear");
    // The item made before shows the new text at once; its state is gone, so
    // it takes the new default.
    EXPECT_EQ(apple->getDescription().name, "Green apple");
    EXPECT_TRUE(apple->getDescription().obtainable);
    EXPECT_EQ(apple->getCurrentState(), "shiny");
    EXPECT_EQ(factory.createItem("apple")->getCurrentState(), "shiny");
}

// The item descriptions read again while items made from them are about
// (F6 in developer mode), with a state renamed or kept.
TEST_F(ItemFactoryTest, ItemsAboutFollowTheirStatesThroughAReload)
{
    // Each case replaces the same first description, in which the item is in "still" with "bitten"
    // queued, by a new table of states.
    struct Case {
        const char* what;
        const char* states;
        const char* defaultState;
        std::string expectedState;
        int expectedRow; // of the sheet, where the frames now come from
        bool warned;
    };
    // Neither new table has "bitten", so the queued state must be dropped in both cases. In the
    // second the default is "shiny", but an item whose state survives must stay in "still" and not
    // jump to the default.
    const Case cases[] = {
        {"the state renamed", R"([{"id": "glowing", "source": {"x": 0, "y": 1}},
            {"id": "shiny", "source": {"x": 0, "y": 2}}])", "shiny", "shiny", 2, true},
        {"the state kept, its frames moved", R"([{"id": "still", "source": {"x": 0, "y": 1}},
            {"id": "shiny", "source": {"x": 0, "y": 2}}])", "shiny", "still", 1, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        dz::ManualTime time;
        dz::test::LogCapture log("Lua");
        // A factory for each case: the fixture's own would still hold the apple cached by the case
        // before, and would not read the file written next.
        dz::ItemFactory fresh(resources);
        folder.write("items/apple.json", R"({"name": "Apple", "size": {"x": 8, "y": 8}, "default-state": "still",
            "states": [{"id": "still", "source": {"x": 0, "y": 0}, "frame-count": 2},
                       {"id": "bitten", "source": {"x": 0, "y": 3}}]})");
        // Frames of 8 x 8 make this sheet two columns by four rows, enough for the two frames of
        // "still" and for "bitten" in row 3.
        savePicture("items/apple.png", 16, 32);
        const auto apple = fresh.createItem("apple");
        apple->queueState("bitten");

        folder.write("items/apple.json", std::string(R"({"name": "Apple", "size": {"x": 8, "y": 8}, "default-state": ")")
            + entry.defaultState + R"(", "states": )" + entry.states + "}");
        EXPECT_TRUE(fresh.reloadDescriptions().empty());

        EXPECT_EQ(apple->getBaseState(), entry.expectedState);
        EXPECT_EQ(apple->getCurrentState(), entry.expectedState);
        // Row 2 of the sheet starts at 8 * 2 = 16 pixels. Checked before any update, so the reload
        // itself has to move the sprite to the new frames.
        EXPECT_EQ(apple->getSprite().getTextureRect().top, 8 * entry.expectedRow);
        // The animation goes on from the new table: no state of the old one is asked for.
        for (int tick = 0; tick < 4; ++tick) {
            time.advance(sf::milliseconds(100));
            EXPECT_NO_THROW(apple->update());
        }
        EXPECT_EQ(apple->getCurrentState(), entry.expectedState);
        EXPECT_EQ(apple->getSprite().getTextureRect().top, 8 * entry.expectedRow);
        // Dropping the queued "bitten" is not worth a warning: a lost current state gives exactly
        // one, and a kept state gives none.
        const auto warnings = log.at("warning");
        if (entry.warned) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], "item 'apple' was in state 'still', which items/apple.json no longer has: it is "
                                   "now in state 'shiny'");
        } else {
            EXPECT_TRUE(warnings.empty()) << log.text();
        }
    }
}

TEST_F(ItemFactoryTest, UsesTheTextureTheDescriptionNames)
{
    // The named texture is looked up from the resource folder, not from items/. The given size
    // wins over the picture's 32 x 8, which then holds four frames.
    folder.write("items/coin.json", R"({"name": "Coin", "texture": "textures/coins.png", "size": {"x": 8, "y": 8}})");
    savePicture("textures/coins.png", 32, 8);
    const auto& info = factory.getObjectInfoRef("coin");
    EXPECT_EQ(info.texture, "textures/coins.png");
    EXPECT_EQ(info.size, sf::Vector2u(8, 8));
}

TEST_F(ItemFactoryTest, ReportsEveryFailureWithItsMessage)
{
    // Each file goes wrong at a different point: syntax, a list instead of an object, no name, no
    // default picture, no named picture, a picture that cannot be decoded, and a texture path that
    // climbs out of the folder.
    folder.write("items/broken.json", R"({"name": "Broken",)");
    folder.write("items/list.json", R"(["name"])");
    folder.write("items/nameless.json", R"({"description": "who am I"})");
    folder.write("items/bare.json", R"({"name": "Bare"})");
    folder.write("items/elsewhere.json", R"({"name": "Elsewhere", "texture": "textures/none.png"})");
    folder.write("items/garbled.json", R"({"name": "Garbled"})");
    folder.write("items/garbled.png", "not a picture");
    folder.write("items/climber.json", R"({"name": "Climber", "texture": "../../secret.png"})");
    struct Case {
        std::string id;
        std::string message;
    };
    // Some different causes share one message: a list is reported like broken syntax, and an
    // undecodable picture like a missing one. A climbing path in an id is refused by resource name
    // alone, while one inside a description also names the JSON file.
    const std::vector<Case> cases{
        {"missing", "json file '" + fileName("items/missing.json") + "' not found"},
        {"broken", "json file '" + fileName("items/broken.json") + "' could not be loaded"},
        {"list", "json file '" + fileName("items/list.json") + "' could not be loaded"},
        {"nameless", "json file '" + fileName("items/nameless.json") + "' does not have a 'name' field"},
        {"bare", "texture file 'items/bare.png' not found"},
        {"elsewhere", "texture file 'textures/none.png' not found"},
        {"garbled", "texture file 'items/garbled.png' not found"},
        {"climber", "json file '" + fileName("items/climber.json")
                        + "': resource name '../../secret.png' leaves the resource folder"},
        {"../../x", "resource name 'items/../../x.json' leaves the resource folder"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        EXPECT_EQ(runtimeMessage([&] { factory.getObjectInfoRef(testCase.id); }), testCase.message);
        // Asked a second time for the same id, so a failed read must not leave a half-made
        // description in the cache that createItem would then accept.
        EXPECT_EQ(runtimeMessage([&] { factory.createItem(testCase.id); }), testCase.message);
    }
}

TEST_F(ItemFactoryTest, AFailedReadIsTriedAgainLater)
{
    // The failure moves on as files appear: first there is no description, then no picture, then
    // nothing is wrong. A cached failure would break the later calls.
    EXPECT_THROW(factory.getObjectInfoRef("lamp"), std::runtime_error);
    folder.write("items/lamp.json", R"({"name": "Lamp"})");
    EXPECT_THROW(factory.getObjectInfoRef("lamp"), std::runtime_error); // still no picture
    savePicture("items/lamp.png", 16, 16);
    EXPECT_EQ(factory.getObjectInfoRef("lamp").name, "Lamp");
}

TEST_F(ItemFactoryTest, StateErrorsAndTypeErrorsReachTheCaller)
{
    folder.write("items/odd.json", R"({"name": "Odd", "states": [{"id": "idle"}]})");
    folder.write("items/typo.json", R"({"name": 12})");
    savePicture("items/odd.png", 16, 16);
    // The picture for "odd" exists, so the state without a source is the one thing left to
    // complain about.
    EXPECT_EQ(runtimeMessage([&] { factory.getObjectInfoRef("odd"); }), "object state is missing 'source'");
    // There is no picture for "typo", so the wrong type of the name has to be noticed before the
    // texture is looked for.
    EXPECT_THROW(factory.getObjectInfoRef("typo"), nlohmann::json::type_error);
}

TEST_F(ItemFactoryTest, CreatesItemsSharingOneDescription)
{
    folder.write("items/chest.json", R"({"name": "Chest", "size": {"x": 16, "y": 16}, "default-state": "shut",
        "obtainable": true, "states": [{"id": "shut", "source": {"y": 0}}, {"id": "open", "source": {"y": 1}}]})");
    savePicture("items/chest.png", 16, 32);

    const auto plain = factory.createItem("chest");
    EXPECT_EQ(plain->getBaseState(), "shut");
    EXPECT_TRUE(plain->isObtainable());
    // An item made from a bare id has an empty placement, and takes its state and whether it is
    // obtainable from the description.
    EXPECT_EQ(plain->getPlacement().id, "");

    // A placement overrides the description for one item: "open" replaces "shut", and false
    // replaces true.
    dz::ItemInstanceInfo placement;
    placement.id = "chest";
    placement.defaultState = "open";
    placement.obtainable = false;
    placement.x = 3.f;
    const auto placed = factory.createItem(placement);
    EXPECT_EQ(placed->getBaseState(), "open");
    EXPECT_FALSE(placed->isObtainable());
    EXPECT_EQ(placed->getPlacement().x, 3.f);
    // Overrides belong to the item. Both items still point at one description, which is why the
    // plain chest stays shut and obtainable.
    EXPECT_EQ(&placed->getDescription(), &plain->getDescription());

    // The state a placement asks for is checked against the description's states when the item is
    // made, and does not fall back to the default.
    placement.defaultState = "ajar";
    EXPECT_EQ(runtimeMessage([&] { factory.createItem(placement); }), "object 'chest' does not contain state 'ajar");
}

TEST_F(ItemFactoryTest, WithoutTexturesItemsAreMadeFromTheirPicturesSize)
{
    // Has to come before the first lookup, since descriptions read earlier would already hold a
    // texture pointer.
    resources.makeNoTextures();
    folder.write("items/apple.json", R"({"name": "Apple"})");
    folder.write("items/pear.json", R"({"name": "Pear", "size": {"x": 8, "y": 8}, "default-state": "still",
        "states": [{"id": "still", "source": {"x": 0, "y": 0}, "hitbox": {"left": 1, "top": 2, "width": 3, "height": 4}}]})");
    folder.write("items/plum.json", R"({"name": "Plum"})");
    savePicture("items/apple.png", 24, 32);
    savePicture("items/pear.png", 16, 16);

    const auto apple = factory.createItem("apple");
    EXPECT_EQ(apple->getDescription().name, "Apple");
    // The size still comes from the picture file although the texture pointer is null, so code
    // that uses the description must not take a known size as proof of a texture.
    EXPECT_EQ(factory.getObjectInfoRef("apple").size, sf::Vector2u(24, 32));
    EXPECT_EQ(factory.getObjectInfoRef("apple").texturePointer, nullptr);
    EXPECT_EQ(resources.getTexture("items/apple.png"), nullptr);
    const auto pear = factory.createItem("pear");
    EXPECT_EQ(factory.getObjectInfoRef("pear").states.at("still").hitbox, (dz::UnsignedRect{1, 2, 3, 4}));
    // A missing picture is missed as in the game.
    EXPECT_EQ(runtimeMessage([this] { factory.createItem("plum"); }), "texture file 'items/plum.png' not found");
}

} // namespace

/*
 * Checks that one answer from a script function means the same thing whether an item or a zone
 * asked for it. Each case writes a map and a script to match, builds and enters a fresh scene,
 * then selects a gem and a door in turn through key presses. What the player holds, the poll
 * result and two captured logs are compared with a table row.
 */
#include "world/SceneScript.hpp"

#include <string>

#include <gtest/gtest.h>

#include "support/LogCapture.hpp"
#include "world/Background.hpp"
#include "world/SceneTestKit.hpp"

namespace {

using Key = sf::Keyboard::Key;

class SceneScriptAnswers : public dz::test::SceneKit {
protected:
    // A scene with a gem the player stands on and a door beside it, both
    // asking the script's "pick", which gives back what `answer` says.
    dz::test::ScriptedScene& sceneAnswering(const std::string& answer)
    {
        auto map = basicMap();
        map["items"] = {{"gem", {{"instances", {{{"x", 2}, {"y", 3}, {"onSelect", "pick"}, {"obtainable", true}}}}}}};
        map["zones"] = {{{"name", "Door"}, {"onSelect", "pick"},
            {"transition", {{"enabled", true}, {"scene", "Hospital"}}}, {"rects", {"5,3,5,3"}}}};
        writeMap(map);
        // The answer becomes the whole function body, so "return 0" yields: function pick(scene,
        // thing) return 0 end.
        writeScript("function pick(scene, thing) " + answer + " end");
        auto& scene = makeScene();
        scene.init();
        scene.enter();
        return scene;
    }
};

TEST_F(SceneScriptAnswers, OnSelectAnswersFollowOneRuleForItemsAndZones)
{
    struct Case {
        const char* answer;
        bool itemTaken;
        bool itemReceived;
        bool doorOpens;
        bool scriptError;
    };
    // Only true and false change the outcome: true takes the gem off the map without giving it to
    // the player, false refuses both gem and door. A number or string acts like nil but is logged.
    const Case cases[] = {
        {"return", true, true, true, false},
        {"return nil", true, true, true, false},
        {"return true", true, false, true, false},
        {"return false", false, false, false, false},
        {"return 0", true, true, true, true},
        {"return 'no'", true, true, true, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answer);
        dz::test::LogCapture luaLog("Lua");
        dz::test::LogCapture sceneLog("Scene");
        auto& scene = sceneAnswering(entry.answer);
        // Copied before the key press, because the list may be empty afterwards while the gem is
        // still needed below.
        const auto gem = scene.getItems().at(0);

        scene.poll(dz::test::keyPressed(Key::A));
        EXPECT_EQ(scene.getItems().empty(), entry.itemTaken);
        EXPECT_EQ(player->hasItem(gem), entry.itemReceived);

        scene.setPlayerTile({5.f, 3.f});
        scene.updateCurrentTile(scene.getBackground()->getTileInfo(scene.getPlayerTile()));
        const auto door = scene.poll(dz::test::keyPressed(Key::Space));
        EXPECT_EQ(door.handled, entry.doorOpens);
        EXPECT_EQ(door.action, entry.doorOpens ? dz::ScreenAction::ChangeScene : dz::ScreenAction::None);

        // A wrong answer is one error per call, naming the function; right ones say nothing.
        const auto errors = luaLog.at("error").size() + sceneLog.at("error").size();
        EXPECT_EQ(errors, entry.scriptError ? 2u : 0u) << luaLog.text() << sceneLog.text();
        if (entry.scriptError) {
            // Stops before indexing an empty list; with the total above also 2, the Lua log must
            // hold none.
            ASSERT_EQ(sceneLog.at("error").size(), 2u);
            EXPECT_NE(sceneLog.at("error")[0].find("'pick'"), std::string::npos) << sceneLog.text();
        }
        // The player outlives each scene, so a received gem would carry over into the next case.
        player->removeItem(gem);
        scenes.clear();
    }
}

} // namespace

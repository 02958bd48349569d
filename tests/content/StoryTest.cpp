// The main quest, "Founders' Day". First its tables against the content: every
// person, thing, door and place a step needs is on the map the story expects,
// runs the function it names, and every character a scene script hands to the
// story is one the story talks for. Then the quest played through the real
// game screen from a new game to the festival, with the branches a player may
// take on the way: another guest, a squashed cake, things done before they
// were asked for, and a save in the middle.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "bridge/LuaBridge.hpp"
#include "content/AreaVisitFixture.hpp"
#include "core/ScreenIds.hpp"
#include "world/SceneNames.hpp"

namespace {

namespace fs = boost::filesystem;
using Json = nlohmann::json;
using dz::test::Key;

// The build passes the folder in as DZ_RESOURCE_DIR. Maps, scripts and item types are all looked
// up below it, so the table checks read the assembled content and not copies made for the test.
const fs::path ResourceFolder(DZ_RESOURCE_DIR);

// ---------------------------------------------------------------- the tables

// One entry of Story.NEEDS: in `scene`, an item type, a door (a zone leading
// to the scene `door`) or a zone by name; `call` is the script function that
// must answer it, when given.
struct Need {
    std::string scene;
    // Exactly one of item, door and zone may be filled in; checkNeed counts them and reports an
    // entry with none or with several.
    std::string item;
    std::string door;
    std::string zone;
    // Empty means different things by kind: for an item or a door the function is then not
    // checked, while a named zone must then run nothing at all.
    std::string call;
};

// Story.STEPS, Story.NEEDS and Story.GIVES copied out of Lua into plain values, so that a test can
// copy them again and break the copy without touching the script. The steps keep their order in
// the script; the needs are sorted by step id.
struct StoryTables {
    std::vector<std::string> steps;
    std::map<std::string, std::vector<Need>> needs;
    std::vector<std::string> gives;
};

// What the check reads of the content, so a case can break one piece of it.
struct Content {
    // Gives nothing when the scene has no map, which checkNeed reports as a fault of its own.
    std::function<std::optional<Json>(const std::string& scene)> map;
    std::function<std::optional<std::string>(const std::string& scene)> script;
    std::function<bool(const std::string& itemType)> itemType;
    // Whether the story has something to say for the character at some step.
    std::function<bool(const std::string& character)> storyTalksFor;
    // The scenes whose scripts are searched for Story.talk calls. A need may name a scene that is
    // not in this list; its map and script are then looked up all the same.
    std::vector<std::string> scenes;
};

// A missing file gives nullopt and an empty one an empty string, and callers rely on the
// difference: only the first means that a scene has no map or no script.
std::optional<std::string> readText(const fs::path& file)
{
    std::ifstream stream(file.string());
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Just enough of a scene and a player for the story to talk through: it
// counts what is said, in the caption or in a window. Windows are closed
// without an answer, as with ESCAPE.
const char* const StandIns = R"lua(
Log = { info = function() end, debug = function() end, warn = function() end, error = function() end }
ModalType = { Default = 0, Messages = 1, Options = 2, Inventory = 3 }
ItemFactory = { createItem = function(id) return { id = id } end }
Game = { state = {} }
Said = 0

local player = {}
function player:getHealth() return 100 end
function player:setHealth(value) end
function player:getBalance() return 100 end
function player:setBalance(value) end
function player:hasItemByName(id) return false end
function player:removeItemByName(id) end
function player:addItem(item) end

local caption = {}
function caption:setText(text) Said = Said + 1 end

StandInScene = {}
function StandInScene:getPlayer() return player end
function StandInScene:getDescriptionWindow() return caption end
function StandInScene:showMainMenu() end
function StandInScene:createModal(kind)
    Said = Said + 1
    return setmetatable({}, { __index = function() return function() end end })
end

-- True when Story.talk says anything for the character at any step, the
-- end of the story included.
function StoryTalksFor(character)
    for step = 1, #Story.STEPS + 1 do
        Game.state = { story = { step = step, finished = step > #Story.STEPS } }
        Said = 0
        Story.talk(StandInScene, character)
        if Said > 0 then
            return true
        end
    end
    return false
end
)lua";

// common.lua, and through it story.lua, in a Lua state of its own, with the
// game's require standing in as one that reads from the script folder.
class StoryScript {
public:
    StoryScript() : state(luaL_newstate(), &lua_close)
    {
        luaL_openlibs(L());
        // Handing the path over as a value keeps it out of the Lua source below, where a backslash
        // or a quote in it would need escaping.
        lua_pushstring(L(), (ResourceFolder / "lua").string().c_str());
        lua_setglobal(L(), "ScriptFolder");
        const auto common = (ResourceFolder / "lua" / "common.lua").string();
        // This require adds no extension, keeps no record of what it has loaded and returns
        // nothing: a file named twice runs twice, and the name must be the full file name. The
        // chain stops at the first part that fails, so that part's message is the one on top of
        // the stack.
        if (luaL_dostring(L(), "function require(name) dofile(ScriptFolder .. '/' .. name) end") != LUA_OK
            || luaL_dofile(L(), common.c_str()) != LUA_OK || luaL_dostring(L(), StandIns) != LUA_OK) {
            // The exception copies the message before the Lua state that owns it goes away. The
            // state member is complete by now, so lua_close still runs although the constructor
            // throws.
            throw std::runtime_error(lua_tostring(L(), -1));
        }
    }

    // Story stays on the Lua stack throughout while one of its fields at a time is pushed above
    // it, read and popped. Each helper works on the top of the stack and must leave it as it found
    // it, or the next index of -1 or -2 points at the wrong value.
    StoryTables tables()
    {
        StoryTables tables;
        lua_getglobal(L(), "Story");
        // A missing global arrives as nil. Reading a field of nil would raise a Lua error outside
        // any protected call and abort the whole test program, so it is turned into an exception
        // first.
        if (!lua_istable(L(), -1)) {
            throw std::runtime_error("common.lua defines no table Story");
        }
        lua_getfield(L(), -1, "STEPS");
        forEachInList([&] {
            // The step's own table is on top here, pushed by forEachInList. Its id goes above it
            // and is popped again, so that the pop after the callback removes the step and not the
            // id.
            lua_getfield(L(), -1, "id");
            tables.steps.push_back(stringOnTop());
            lua_pop(L(), 1);
        });
        lua_pop(L(), 1);
        lua_getfield(L(), -1, "GIVES");
        forEachInList([&] { tables.gives.push_back(stringOnTop()); });
        lua_pop(L(), 1);
        lua_getfield(L(), -1, "NEEDS");
        if (!lua_istable(L(), -1)) {
            throw std::runtime_error("Story.NEEDS is not a table");
        }
        // A nil key asks lua_next for the first pair. Each later call takes the previous key off
        // the stack and pushes the next key with its value.
        lua_pushnil(L());
        while (lua_next(L(), -2) != 0) {
            // The value lies on top of the key, but stringOnTop reads only the top, so the key is
            // copied above both. The stack is then Story, NEEDS, key, value, key; popping the copy
            // leaves the value on top for forEachInList.
            lua_pushvalue(L(), -2);
            const auto step = stringOnTop();
            lua_pop(L(), 1);
            // Looking the step up creates its entry even if its list is empty. A step that needs
            // nothing thus still counts as having an entry, and storyProblems does not report it.
            auto& needs = tables.needs[step];
            forEachInList([&] { needs.push_back(needOnTop()); });
            // Removes only the value; the key has to stay for the next lua_next.
            lua_pop(L(), 1);
        }
        // The last lua_next has taken the key away and pushed nothing, so only NEEDS and Story are
        // left to pop.
        lua_pop(L(), 2);
        return tables;
    }

    // Lets the Lua helper StoryTalksFor try the character at every step and once past the last.
    // The helper sets Game.state anew each time, so the answer for one character does not depend
    // on who was asked about before.
    bool talksFor(const std::string& character)
    {
        lua_getglobal(L(), "StoryTalksFor");
        lua_pushstring(L(), character.c_str());
        if (lua_pcall(L(), 1, 1, 0) != LUA_OK) {
            // Copied before the pop, because Lua may free the text once it is off the stack. The
            // pop keeps the stack level, so the same state can answer for the next character.
            const std::string error = lua_tostring(L(), -1);
            lua_pop(L(), 1);
            throw std::runtime_error(fmt::format("Story.talk(scene, \"{}\") failed: {}", character, error));
        }
        const bool talks = lua_toboolean(L(), -1) != 0;
        lua_pop(L(), 1);
        return talks;
    }

private:
    lua_State* L() const { return state.get(); }

    std::string stringOnTop() const
    {
        // Checked by type because lua_tostring would also accept a number. A step id of 3, for
        // instance, is refused with "a number where the story's tables want a text". The value is
        // only read, not popped; that is left to the caller.
        if (lua_type(L(), -1) != LUA_TSTRING) {
            throw std::runtime_error(fmt::format("a {} where the story's tables want a text",
                luaL_typename(L(), -1)));
        }
        return lua_tostring(L(), -1);
    }

    // Reads one optional text of the table on top. An absent field becomes an empty string, which
    // is how Need says "not given"; a field holding anything but a text still throws.
    std::string fieldOnTop(const char* name) const
    {
        lua_getfield(L(), -1, name);
        const std::string value = lua_isnil(L(), -1) ? std::string() : stringOnTop();
        lua_pop(L(), 1);
        return value;
    }

    Need needOnTop() const
    {
        // The values are matched to the members of Need by position. All five are strings, so a
        // changed order in either place would compile and quietly mix up doors and zones.
        return {fieldOnTop("scene"), fieldOnTop("item"), fieldOnTop("door"), fieldOnTop("zone"), fieldOnTop("call")};
    }

    // Runs `each` with every element of the list on top of the stack pushed
    // in turn (and popped after).
    void forEachInList(const std::function<void()>& each) const
    {
        if (!lua_istable(L(), -1)) {
            throw std::runtime_error("a list of the story's tables is not a table");
        }
        // Lua lists count from 1, so the last index equals the length. The callback has to leave
        // the element on top, as the pop after it removes exactly one value.
        const auto count = luaL_len(L(), -1);
        for (lua_Integer index = 1; index <= count; ++index) {
            lua_rawgeti(L(), -1, index);
            each();
            lua_pop(L(), 1);
        }
    }

    std::unique_ptr<lua_State, decltype(&lua_close)> state;
};

// The real content of the resource folder; the story's talk through `script`.
Content resourceContent(StoryScript& script)
{
    Content content;
    // Read from disk at each call, with nothing kept between calls. A missing map gives nullopt,
    // but a map that is not valid JSON throws from parse and ends the test instead of becoming a
    // line in the list of problems.
    content.map = [](const std::string& scene) -> std::optional<Json> {
        const auto text = readText(ResourceFolder / "maps" / (scene + ".json"));
        if (!text) {
            return std::nullopt;
        }
        return Json::parse(*text);
    };
    content.script = [](const std::string& scene) { return readText(ResourceFolder / "lua" / (scene + ".lua")); };
    content.itemType = [](const std::string& id) {
        return fs::is_regular_file(ResourceFolder / "items" / (id + ".json"));
    };
    // Holds a reference, so the StoryScript must outlive the Content made from it. The other
    // lookups need only the resource folder.
    content.storyTalksFor = [&script](const std::string& character) { return script.talksFor(character); };
    content.scenes.assign(dz::scenes::All.begin(), dz::scenes::All.end());
    return content;
}

std::string orNothing(const std::string& name)
{
    // A name comes back in quotes, the empty one as the bare word nothing: a door without a
    // function is reported as "runs nothing", a cat with one as "runs 'onCat'".
    return name.empty() ? std::string("nothing") : fmt::format("'{}'", name);
}

// The zones of a map, or none.
Json zonesOf(const Json& map)
{
    // With zones missing or not a list, the search in checkNeed goes over an empty array, so the
    // door or zone is reported as absent instead of the lookup throwing.
    return map.contains("zones") && map.at("zones").is_array() ? map.at("zones") : Json::array();
}

// No onSelect gives an empty string, the same value an empty Need::call has, so the two can be
// compared directly.
std::string onSelectOf(const Json& entry)
{
    return entry.value("onSelect", std::string());
}

// What is wrong with one entry of Story.NEEDS.
void checkNeed(const std::string& step, const Need& need, const Content& content, std::vector<std::string>& problems)
{
    const auto problem = [&](const std::string& what) { problems.push_back(fmt::format("step '{}': {}", step, what)); };
    const auto map = content.map(need.scene);
    if (!map) {
        // Everything after this reads the map, so without one the check ends with this single
        // line.
        problem(fmt::format("there is no map maps/{}.json", need.scene));
        return;
    }
    // Each non-empty name counts 1. An entry with both an item and a door gives 2 and one with
    // neither gives 0; both are reported, and the check stops because it could not tell what to
    // look for.
    const int kinds = int(!need.item.empty()) + int(!need.door.empty()) + int(!need.zone.empty());
    if (kinds != 1) {
        problem(fmt::format("an entry for {} names {} of item, door and zone instead of one", need.scene, kinds));
        return;
    }
    if (!need.item.empty()) {
        // Items are keyed by type, and the places where one stands are in its "instances". A type
        // that is absent, is not an object or has no instances ends up as an empty array, so all
        // three read as "has no item".
        const auto items = map->value("items", Json::object());
        const auto found = items.find(need.item);
        const auto instances
            = found != items.end() && found->is_object() ? found->value("instances", Json::array()) : Json::array();
        if (instances.empty()) {
            problem(fmt::format("{} has no item '{}'", need.scene, need.item));
        }
        // Each instance has to run the function, so an item placed three times with one wrong
        // onSelect yields one line. With no instances the loop does nothing and the line above
        // stands alone.
        for (const auto& instance : instances) {
            if (!need.call.empty() && onSelectOf(instance) != need.call) {
                problem(fmt::format("the item '{}' in {} runs {} instead of '{}'", need.item, need.scene,
                    orNothing(onSelectOf(instance)), need.call));
            }
        }
    } else {
        const bool door = !need.door.empty();
        const auto zones = zonesOf(*map);
        // The first zone that matches is the one checked. A door is known by the scene its
        // transition leads to, whatever the zone is called; any other zone is known by its name.
        const auto match = std::find_if(zones.begin(), zones.end(), [&](const Json& zone) {
            if (door) {
                // A transition without a scene gives an empty string here, which cannot match
                // because need.door is not empty on this path.
                return zone.contains("transition") && zone.at("transition").value("scene", "") == need.door;
            }
            return zone.value("name", "") == need.zone;
        });
        const auto what = door ? fmt::format("door to {}", need.door) : fmt::format("zone '{}'", need.zone);
        // For a door without a call, being there is enough. A door with a call and any named zone
        // must run exactly that call, so a zone listed with an empty call is reported if it runs
        // anything. A zone that was not found is reported once and its function is not looked at.
        if (match == zones.end()) {
            problem(fmt::format("{} has no {}", need.scene, what));
        } else if ((!door || !need.call.empty()) && onSelectOf(*match) != need.call) {
            problem(fmt::format("the {} in {} runs {} instead of {}", what, need.scene, orNothing(onSelectOf(*match)),
                orNothing(need.call)));
        }
    }
    if (!need.call.empty()) {
        // The map naming a function is not enough; the script of the same scene must define it.
        // The search is for the plain text "function onJudge(", so a definition written as an
        // assignment, or with a space before the bracket, does not count, nor does one in another
        // script.
        const auto script = content.script(need.scene);
        if (!script || script->find("function " + need.call + "(") == std::string::npos) {
            problem(fmt::format("lua/{}.lua defines no function '{}'", need.scene, need.call));
        }
    }
}

// The characters a scene script hands to the story, outside comment lines.
std::vector<std::string> talkedTo(const std::string& script)
{
    // Matches a call with one plain word as its first argument and a quoted name as its second:
    // Story.talk(scene, "judge") gives judge. A name held in a variable is not seen. The pattern
    // is static because building a regex is costly and this runs for each scene and each fault.
    static const std::regex talk(R"re(Story\.talk\(\s*\w+\s*,\s*"([^"]*)"\s*\))re");
    std::vector<std::string> characters;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // Only a line that starts with "--" after its indentation is left out; a comment behind
        // code is still searched. The test against npos must come first, since compare throws when
        // the start lies beyond the end, as it would for a blank line.
        const auto start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 2, "--") == 0) {
            continue;
        }
        // Walks over all matches, so two calls on one line are both found. A character spoken to
        // in several places is listed as often.
        for (auto match = std::sregex_iterator(line.begin(), line.end(), talk); match != std::sregex_iterator();
             ++match) {
            characters.push_back((*match)[1].str());
        }
    }
    return characters;
}

// Everything the story's tables say about the content that the content does
// not bear out, one line per fault.
std::vector<std::string> storyProblems(const StoryTables& story, const Content& content)
{
    std::vector<std::string> problems;
    // Steps and needs are compared in both directions: here a step without an entry, below an
    // entry for an unknown step. A misspelt id in NEEDS therefore shows up twice, once under each
    // name.
    for (const auto& step : story.steps) {
        if (!story.needs.contains(step)) {
            problems.push_back(fmt::format("step '{}': Story.NEEDS has no entry for it", step));
        }
    }
    for (const auto& [step, needs] : story.needs) {
        if (std::find(story.steps.begin(), story.steps.end(), step) == story.steps.end()) {
            problems.push_back(fmt::format("Story.NEEDS names the step '{}', which Story.STEPS does not have", step));
        }
        // The needs are checked even when their step is unknown, so one run lists all the faults.
        for (const auto& need : needs) {
            checkNeed(step, need, content, problems);
        }
    }
    // Items the story hands out need not stand on any map, so they are checked only for having an
    // item type to create them from.
    for (const auto& id : story.gives) {
        if (!content.itemType(id)) {
            problems.push_back(fmt::format("Story.GIVES: there is no item type '{}' (items/{}.json)", id, id));
        }
    }
    for (const auto& scene : content.scenes) {
        const auto script = content.script(scene);
        // A scene without a script has no calls to check. It is a fault only when a need asks for
        // a function in it, and checkNeed reports that.
        if (!script) {
            continue;
        }
        const auto map = content.map(scene);
        // Without a map the items are an empty object, so each character named in the script is
        // reported as missing from the scene.
        const auto items = map ? map->value("items", Json::object()) : Json::object();
        for (const auto& character : talkedTo(*script)) {
            const auto call = fmt::format("lua/{}.lua: Story.talk(scene, \"{}\")", scene, character);
            if (!items.contains(character)) {
                problems.push_back(fmt::format("{}, but {} has no item '{}'", call, scene, character));
            }
            // Independent of the check above: a character who is neither on the map nor known to
            // the story gets two lines.
            if (!content.storyTalksFor(character)) {
                problems.push_back(fmt::format("{}, but the story has nothing to say for '{}'", call, character));
            }
        }
    }
    return problems;
}

// Each line starts with its own line break, so the text can follow straight after a message, and
// an empty list adds nothing to it.
std::string listed(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

TEST(StoryContent, EveryStepFindsItsPeopleThingsAndDoorsOnTheMapsAndInTheScripts)
{
    StoryScript script;
    const auto story = script.tables();
    // With empty tables the loops in storyProblems would have nothing to visit and the test would
    // pass without checking anything.
    ASSERT_FALSE(story.steps.empty());
    ASSERT_FALSE(story.gives.empty());
    const auto content = resourceContent(script);
    // Every scene hands at least one character to the story; a scan that
    // finds none has stopped reading the scripts.
    std::size_t talks = 0;
    for (const auto& scene : content.scenes) {
        talks += talkedTo(content.script(scene).value_or("")).size();
    }
    EXPECT_GT(talks, 0u);
    const auto problems = storyProblems(story, content);
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// A fault put into the tables or the content, and the line that must report it.
struct StoryFault {
    std::string title;
    // Receives copies it may change freely, either the tables or the lookups of the content.
    std::function<void(StoryTables&, Content&)> put;
    // The complete line, compared for equality, so rewording a message in checkNeed or
    // storyProblems means changing it here as well.
    std::string reported;
};

// The content as it is, but `scene`'s script changed by `change`.
void changeScript(Content& content, const std::string& scene, std::function<std::string(std::string)> change)
{
    // The old lookup is copied into the new one before being replaced; a reference to
    // content.script would make the lambda call itself without end. Since each change wraps the
    // one before, several can be stacked. A scene without a script stays without one.
    content.script = [original = content.script, scene, change](const std::string& name) {
        auto text = original(name);
        if (text && name == scene) {
            text = change(*text);
        }
        return text;
    };
}

TEST(StoryContent, TheCheckReportsEachKindOfFaultByStepAndPlace)
{
    // Most cases add a wrong need beside the real ones, while others add a step or a gift or
    // change a script. The expected lines lean on the real content: the cat in EuclidHouse runs
    // onCat, and the door from Zarvello to EuclidHouse runs nothing. Changing those maps means
    // changing the cases.
    const std::vector<StoryFault> faults{
        {"an item the map lacks",
            [](StoryTables& story, Content&) {
                // The strings after the scene are item, door, zone and call, in the order of Need,
                // with "" for what is not asked.
                story.needs["judge"].push_back({"CourthouseInterior", "juggler", "", "", ""});
            },
            "step 'judge': CourthouseInterior has no item 'juggler'"},
        {"an item answered by another function",
            [](StoryTables& story, Content&) {
                story.needs["wallet"].push_back({"EuclidHouse", "cat", "", "", "onDog"});
            },
            "step 'wallet': the item 'cat' in EuclidHouse runs 'onCat' instead of 'onDog'"},
        {"a door the map does not have",
            [](StoryTables& story, Content&) { story.needs["guest"].push_back({"Zarvello", "", "Africa", "", ""}); },
            "step 'guest': Zarvello has no door to Africa"},
        {"a door without the function that guards it",
            [](StoryTables& story, Content&) {
                story.needs["ranger"].push_back({"Zarvello", "", "EuclidHouse", "", "onCampGate"});
            },
            "step 'ranger': the door to EuclidHouse in Zarvello runs nothing instead of 'onCampGate'"},
        {"a zone that runs something else",
            [](StoryTables& story, Content&) {
                story.needs["deliver"].push_back({"Zarvello", "", "", "City Plaza", "onDuckPond"});
            },
            "step 'deliver': the zone 'City Plaza' in Zarvello runs 'onFountain' instead of 'onDuckPond'"},
        {"a zone the map does not have",
            [](StoryTables& story, Content&) {
                story.needs["deliver"].push_back({"Zarvello", "", "", "Town Hall", "onFountain"});
            },
            "step 'deliver': Zarvello has no zone 'Town Hall'"},
        {"a scene without a map",
            [](StoryTables& story, Content&) { story.needs["cake"].push_back({"Bakery", "baker", "", "", ""}); },
            "step 'cake': there is no map maps/Bakery.json"},
        {"a step without its entry",
            [](StoryTables& story, Content&) { story.steps.push_back("parade"); },
            "step 'parade': Story.NEEDS has no entry for it"},
        {"an entry for a step the story does not have",
            [](StoryTables& story, Content&) { story.needs["parade"] = {}; },
            "Story.NEEDS names the step 'parade', which Story.STEPS does not have"},
        {"a gift without an item type",
            [](StoryTables& story, Content&) { story.gives.push_back("bunting"); },
            "Story.GIVES: there is no item type 'bunting' (items/bunting.json)"},
        {"a script function renamed",
            [](StoryTables&, Content& content) {
                // Only the script changes. The map still names onJudge, so its check passes, and
                // the fault can come only from the search for "function onJudge(", which no longer
                // finds anything.
                changeScript(content, "CourthouseInterior", [](std::string text) {
                    return std::regex_replace(text, std::regex("function onJudge\\("), "function onTheJudge(");
                });
            },
            "step 'judge': lua/CourthouseInterior.lua defines no function 'onJudge'"},
        {"a character handed to the story who is not on the map",
            [](StoryTables&, Content& content) {
                // The line break in front puts the call on a line of its own. Without it, a script
                // ending in a comment line would swallow the call and talkedTo would skip it.
                changeScript(content, "EuclidHouse",
                    [](std::string text) { return text + "\nStory.talk(scene, \"judge\")\n"; });
            },
            "lua/EuclidHouse.lua: Story.talk(scene, \"judge\"), but EuclidHouse has no item 'judge'"},
        {"a character the story has nothing to say for",
            [](StoryTables&, Content& content) {
                changeScript(content, "FireStationInterior",
                    [](std::string text) { return text + "\nStory.talk(scene, \"dalmatian\")\n"; });
            },
            "lua/FireStationInterior.lua: Story.talk(scene, \"dalmatian\"), but the story has nothing to say for "
            "'dalmatian'"},
    };
    StoryScript script;
    const auto story = script.tables();
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.title);
        // Tables and content are taken fresh for each fault, so no case sees the damage of
        // another. The Lua state is shared, because no fault changes it.
        auto broken = story;
        auto content = resourceContent(script);
        fault.put(broken, content);
        const auto problems = storyProblems(broken, content);
        // The expected line must be among those reported, not the only one, since a single fault
        // may break more than one rule.
        EXPECT_NE(std::find(problems.begin(), problems.end(), fault.reported), problems.end())
            << "expected: " << fault.reported << "\nreported:" << listed(problems);
    }
}

// ---------------------------------------------------------------- the play

// The quest played through the real game screen.
class StoryPlay : public dz::test::AreaVisit {
protected:
    // The id of the step the story is on, as the scripts themselves tell it.
    static std::string storyStep(dz::GameScreen& game)
    {
        // Asks Story.current in the game's own Lua state. The substitute text is no step's id, so
        // a failed call shows up as a plain mismatch in the comparison instead of reading from an
        // empty answer.
        const auto answer = dz::CallLuaFunction(game.getLuaState(), "current", "Story", {});
        if (!answer || answer->empty()) {
            return "(no answer)";
        }
        return dz::GetLuaValue<std::string>(answer->front());
    }

    // Game.state.story, as a save keeps it.
    static Json storyState(const dz::GameScreen& game)
    {
        // With no story in the state an empty object comes back, so callers can ask for "guest" or
        // "finished" with a default.
        return game.snapshot().scriptState.value("story", Json::object());
    }

    // Puts the story on the step `id`, as a game saved there would be, with
    // `guest` chosen (or the choice kept when empty). What the player did
    // lies in the quest flags and stays as it is.
    static void startAt(dz::GameScreen& game, const std::string& id, const std::string& guest = "")
    {
        // Doubled braces are how fmt writes single ones, so the Lua code sees an ordinary empty
        // table. The arguments fill the gaps in order: the id, the guest twice, the id again for
        // the error. The return inside the loop means that the error is reached only if no step
        // has that id.
        const auto chunk = fmt::format(R"lua(
            for number, step in ipairs(Story.STEPS) do
                if step.id == "{}" then
                    Game.state.story = Game.state.story or {{}}
                    local story = Game.state.story
                    story.step = number
                    story.finished = false
                    if "{}" ~= "" then
                        story.guest = "{}"
                    end
                    return
                end
            end
            error("no step '{}'")
        )lua", id, guest, guest, id);
        // An ASSERT in a helper leaves only the helper; the test that called it carries on with
        // the failure recorded. The line after asks the scripts themselves, so the new step is
        // known to be the one they see.
        ASSERT_EQ(luaL_dostring(game.getLuaState(), chunk.c_str()), LUA_OK) << lua_tostring(game.getLuaState(), -1);
        ASSERT_EQ(storyStep(game), id);
    }

    // Every text shown in a window since the last clear and the caption,
    // with the lines the wrapping broke joined again.
    bool sawSaid(dz::GameScreen& game, const std::string& part) const
    {
        // Works on copies, so joining the wrapped lines leaves the recorded windows as they were.
        // Each text is searched by itself: a phrase may run over a line break but not from one
        // window into the next.
        auto seen = shown;
        seen.push_back(current(game).getDescriptionText().text());
        for (auto text : seen) {
            std::replace(text.begin(), text.end(), '\n', ' ');
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The journal's page (J), its lines joined.
    std::string journal(dz::GameScreen& game)
    {
        // Throws away the windows recorded so far and the keys still waiting. Any sawSaid about an
        // earlier conversation has to come before the call, or it finds only the journal's page.
        shown.clear();
        answers.clear();
        press(game, Key::J);
        // An EXPECT because this function returns a value, which rules out ASSERT. That is also
        // why the line below has to cope with no window at all.
        EXPECT_EQ(shown.size(), 1u) << "J opens one window";
        auto text = shown.empty() ? std::string() : shown.front();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    // To `area` from wherever the player is (by way of the city).
    void goTo(dz::GameScreen& game, const std::string& area)
    {
        // Two legs at most: home to the city, then out to the area. Starting in the city skips the
        // first, ending there the second, and already being there skips both.
        const auto here = current(game).getName();
        if (here == area) {
            return;
        }
        if (here != "Zarvello") {
            home(game, here);
        }
        if (area != "Zarvello") {
            travel(game, area);
        }
        ASSERT_EQ(current(game).getName(), area);
    }

    // Uses the item `id` answering one window per entry of `windows`.
    void talk(dz::GameScreen& game, const std::string& id, const std::vector<std::vector<Key>>& windows)
    {
        // One inner list is one window: {{Space, Space}} is a window that takes two presses,
        // {{Space}, {Space}} two windows with one each. Keys left over from earlier are dropped
        // first, so they cannot answer for this item.
        answers.clear();
        for (const auto& keys : windows) {
            queue(keys);
        }
        use(game, id);
        // Keys that nobody used mean that a window did not open. They are cleared afterwards, so
        // one failure does not spill into the next conversation.
        EXPECT_TRUE(answers.empty()) << "fewer windows than expected from " << id;
        answers.clear();
    }

    // SPACE on the first tile of the zone called `name` in the current scene.
    static void spaceOnZone(dz::GameScreen& game, const std::string& name)
    {
        spaceOnZoneAfter(game, name, [] {});
    }

    // The same, with `meanwhile` happening between the step onto the zone
    // and SPACE.
    static void spaceOnZoneAfter(dz::GameScreen& game, const std::string& name, const std::function<void()>& meanwhile)
    {
        auto& scene = current(game);
        for (const auto& zone : scene.getBackground()->getZones()) {
            if (zone.name == name) {
                // Stands on the top left corner of the first zone with that name. The step and the
                // key press are separate, which leaves room for a change of health between them.
                standOn(scene, {zone.rect.left, zone.rect.top});
                meanwhile();
                press(game, Key::Space);
                return;
            }
        }
        // Reached only if no zone had the name. Without it a renamed zone would go unnoticed here
        // and surface later as a story that does not move.
        ADD_FAILURE() << "no zone '" << name << "' in " << scene.getName();
    }

    // Puts the item straight into the pocket, without visiting the place where it lies on a map.
    void carry(dz::GameScreen& game, const std::string& id) { game.getPlayer()->addItem(madeItems.createItem(id)); }
};

// What the journal says while the story is on each step: the goal, with the
// chosen guest, its place and prices filled in.
const std::map<std::string, std::string> JournalGoals{
    {"wallet", "Now: Your wallet has gone missing again."},
    {"judge", "Now: Apply to organise Founders' Day: Judge Marbleton"},
    {"permit", "Now: Get the festival permit stamped by Officer Brody"},
    {"badge", "Now: Officer Brody cannot stamp anything without his badge."},
    {"guest", "Now: Fly to Arizona and invite the tortoise. Tickets ($40) at Zarvello Airport"},
    {"doctor", "Now: A sunburnt organiser will not do."},
    {"ranger", "Now: The speech needs the founders' names."},
    {"logbook", "Now: The names are in Ranger Dot's logbook"},
    {"cake", "Now: Order the Founders' cake ($15) from Mr. Wong"},
    {"deliver", "Now: Carry the cake to the fountain on City Plaza"},
    {"finished", "The story is finished: Founders' Day was a triumph."},
};

// One move of the play-through and how the game stands after it.
struct StoryMove {
    std::string title;
    // Runs in the game the earlier moves have left behind, so it may count on where the player
    // stands and what is carried.
    std::function<void(dz::GameScreen&)> play;
    // The step after the move; the same as before it when the move is meant to get the player
    // nowhere, such as asking Brody again without the badge.
    std::string step;
    std::string says;
    float balance;
    int health;
    // Only what matters to this move is listed; things named in neither list are not checked.
    std::vector<std::string> carrying;
    std::vector<std::string> notCarrying;
    // The line the journal lists among what is done.
    std::string done;
};

TEST_F(StoryPlay, ANewGameGoesStepByStepToTheFestivalAndBackToTheIntro)
{
    using K = Key;
    // The moves form one chain in one game, so their order cannot change. The money runs 40 + 20
    // (wallet) = 60, + 30 (badge) = 90, - 40 (ticket) = 50, - 25 (nurse) = 25, + 15 (logbook) =
    // 40, - 15 (cake) = 25. Health drops from 100 to 70 in the desert and is back at 100 after the
    // nurse.
    const std::vector<StoryMove> moves{
        {"the wallet at home holds $20 and the flyer",
            [&](dz::GameScreen& game) {
                goTo(game, "EuclidHouse");
                talk(game, "wallet", {{K::Space, K::Space}});
            },
            "judge", "ZARVELLO TURNS 100!", 60.f, 100, {}, {}, "- Found the wallet: $20 and a flyer."},
        {"the judge hires Dabbo, who picks the tortoise",
            [&](dz::GameScreen& game) {
                goTo(game, "CourthouseInterior");
                talk(game, "judge", {{K::Space}, {K::Space}});
            },
            "permit", "The tortoise! Splendid.", 60.f, 100, {}, {},
            "- Hired by Judge Marbleton. Star guest: the tortoise."},
        {"Officer Brody needs his badge to stamp the permit",
            [&](dz::GameScreen& game) {
                goTo(game, "PoliceStationInterior");
                talk(game, "police_officer", {{K::Space, K::Space}});
            },
            "badge", "the stamp needs my badge number", 60.f, 100, {}, {"festival_permit"},
            "- Asked Officer Brody for the festival permit."},
        {"without the badge Brody stamps nothing",
            [&](dz::GameScreen& game) { talk(game, "police_officer", {}); },
            "badge", "No badge, no stamp.", 60.f, 100, {}, {"festival_permit"}, ""},
        {"the badge from the park earns $30 and the stamp",
            [&](dz::GameScreen& game) {
                goTo(game, "Zarvello");
                use(game, "police_badge");
                // Checked before leaving the park, so that a badge not picked up is told apart
                // from Brody not taking it.
                ASSERT_TRUE(game.getPlayer()->hasItem("police_badge"));
                goTo(game, "PoliceStationInterior");
                talk(game, "police_officer", {{K::Space}, {K::Space}});
            },
            "guest", "Officer Brody stamps the festival permit.", 90.f, 100, {"festival_permit"}, {"police_badge"},
            "- Gave Officer Brody his badge back. Permit stamped."},
        {"the agent sells the ticket to Arizona for $40",
            [&](dz::GameScreen& game) {
                goTo(game, "ZarvelloAirport");
                talk(game, "ticket_agent", {{K::Space}, {K::Space}});
            },
            "guest", "Off to invite the tortoise? The flight to Arizona is $40.", 50.f, 100, {"ticket_arizona"}, {},
            ""},
        {"the tortoise accepts and the desert sun takes 30 health",
            [&](dz::GameScreen& game) {
                // Goes through the airport's gate directly, because goTo would first take the
                // player home to the city. Afterwards the ticket must be gone and the balance
                // unchanged at 50, since the flight was paid for at the counter.
                const auto gate = doorTo(current(game), "ArizonaDesert");
                ASSERT_TRUE(gate);
                ASSERT_TRUE(through(game, *gate, "ArizonaDesert"));
                talk(game, "tortoise", {{K::Space, K::Space, K::Space}});
            },
            "doctor", "-30 health", 50.f, 70, {"festival_permit"}, {"ticket_arizona"},
            "- Invited the tortoise in Arizona. Came back sunburnt."},
        {"the doctor will not sign below 100 health",
            [&](dz::GameScreen& game) {
                goTo(game, "Hospital");
                talk(game, "doctor", {{K::Space}});
            },
            "doctor", "Health 70? I can only sign for 100.", 50.f, 70, {}, {}, ""},
        {"the nurse heals for $25",
            [&](dz::GameScreen& game) { talk(game, "nurse", {{K::Space}, {K::Space}}); },
            "doctor", "You feel as good as new.", 25.f, 100, {}, {}, ""},
        {"the nurse sends the healed organiser back to the doctor",
            [&](dz::GameScreen& game) { talk(game, "nurse", {}); },
            "doctor", "Dr. Okafor is waiting to sign your form.", 25.f, 100, {}, {}, ""},
        {"the doctor signs at 100 health",
            [&](dz::GameScreen& game) { talk(game, "doctor", {{K::Space}}); },
            "ranger", "Fit to organise!", 25.f, 100, {}, {}, "- Dr. Okafor signed: fit to organise."},
        {"Ranger Dot has lost the logbook with the founders' names",
            [&](dz::GameScreen& game) {
                goTo(game, "DeathCampInterior");
                talk(game, "ranger", {{K::Space, K::Space}});
            },
            "logbook", "Which I have lost.", 25.f, 100, {}, {"speech_notes"},
            "- Asked Ranger Dot for the founders' names."},
        {"the logbook from the jetty earns $15 and the speech notes",
            [&](dz::GameScreen& game) {
                // No goTo here: the move before ended in this area, and the logbook lies in it.
                use(game, "logbook");
                ASSERT_TRUE(game.getPlayer()->hasItem("logbook"));
                talk(game, "ranger", {{K::Space, K::Space}});
            },
            "cake", "here's $15 for your trouble.", 40.f, 100, {"speech_notes"}, {"logbook"},
            "- Copied the founders' names out of Ranger Dot's logbook."},
        {"Mr. Wong sells the Founders' cake for $15",
            [&](dz::GameScreen& game) {
                goTo(game, "ChineseRestaurantInterior");
                talk(game, "waiter", {{K::Space}, {K::Space}});
            },
            "deliver", "Mr. Wong boxes the cake.", 25.f, 100, {"founders_cake"}, {},
            "- Bought the Founders' cake from Mr. Wong."},
        {"the cake at the fountain on City Plaza starts the festival",
            [&](dz::GameScreen& game) {
                goTo(game, "Zarvello");
                // spaceOnZone does not drop waiting keys as talk does, so it is done by hand.
                answers.clear();
                spaceOnZone(game, "City Plaza");
            },
            "finished", "A game by Pendrix Studios", 25.f, 100, {},
            {"founders_cake", "speech_notes", "festival_permit"}, "- Delivered the cake. Founders' Day began!"},
    };

    auto game = build();
    ASSERT_EQ(storyStep(*game), "wallet");
    EXPECT_TRUE(sawSaid(*game, "First goal: Your wallet has gone missing again."))
        << current(*game).getDescriptionText().text();
    // The page of a new game has a goal but no "Done:" part, since nothing has been done yet.
    const auto first = journal(*game);
    EXPECT_NE(first.find(JournalGoals.at("wallet")), std::string::npos) << first;
    EXPECT_EQ(first.find("Done:"), std::string::npos) << first;
    auto& player = *game->getPlayer();
    ASSERT_FLOAT_EQ(player.getBalance(), 40.f);

    for (const auto& move : moves) {
        SCOPED_TRACE(move.title);
        // Taken before the move, to tell a move that advances the story from one that only talks.
        // Clearing the windows makes sure that the words looked for below were said in this move.
        const auto before = storyStep(*game);
        shown.clear();
        move.play(*game);
        // Ends the test on a wrong step, because each later move builds on this one and would only
        // fail in its wake.
        ASSERT_EQ(storyStep(*game), move.step);
        EXPECT_TRUE(sawSaid(*game, move.says)) << move.says;
        // "Now: " is five characters long, so cutting five leaves the goal itself. Reaching the
        // end brings no new goal and is left out.
        if (move.step != before && move.step != "finished") {
            // The caption announces the new goal (the journal's, without its "Now: ").
            EXPECT_TRUE(sawSaid(*game, "New goal: " + JournalGoals.at(move.step).substr(5)));
        }
        EXPECT_FLOAT_EQ(player.getBalance(), move.balance);
        EXPECT_EQ(player.getHealth(), move.health);
        for (const auto& id : move.carrying) {
            EXPECT_TRUE(player.hasItem(id)) << "carries " << id;
        }
        for (const auto& id : move.notCarrying) {
            EXPECT_FALSE(player.hasItem(id)) << "does not carry " << id;
        }
        // Opened only after the checks on what was said, since reading the journal clears the
        // recorded windows.
        const auto page = journal(*game);
        EXPECT_NE(page.find(JournalGoals.at(move.step)), std::string::npos) << page;
        if (!move.done.empty()) {
            EXPECT_NE(page.find(move.done), std::string::npos) << page;
        }
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // the complaints themselves.
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }

    const auto story = storyState(*game);
    EXPECT_EQ(story.value("finished", false), true) << story.dump();
    EXPECT_EQ(story.value("guest", ""), "arizona") << story.dump();
    // The festival ends the game for the intro menu at the next update.
    const auto next = game->update();
    EXPECT_EQ(next.action, dz::ScreenAction::ChangeScreen);
    // Guards the cast below, which throws if the value is missing or is of any type other than
    // exactly std::uint16_t.
    ASSERT_FALSE(next.data.empty());
    EXPECT_EQ(boost::any_cast<std::uint16_t>(next.data), dz::screen_id::Intro);
    // And only once: the game goes on where it was, should the player come back to it.
    EXPECT_EQ(game->update().action, dz::ScreenAction::None);
    const auto last = journal(*game);
    EXPECT_NE(last.find("The story is finished"), std::string::npos) << last;
    EXPECT_EQ(last.find("Now:"), std::string::npos) << last;
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

// The judge's question and how each answer leaves the story.
struct JudgeAnswer {
    std::string title;
    std::vector<Key> keys;
    std::string step;
    // Empty when the judge hires nobody; the state then holds no guest, and the default of the
    // lookup is what gets compared.
    std::string guest;
    std::string says;
};

TEST_F(StoryPlay, TheJudgeHiresOnlyWhenARealGuestIsChosen)
{
    // The question opens on its first entry. SPACE alone picks the tortoise, one Down the giraffe
    // and two Downs the juggling, which must leave the story where it was, just as closing the
    // window does.
    const std::vector<JudgeAnswer> cases{
        {"the tortoise", {Key::Space}, "permit", "arizona", "The tortoise! Splendid."},
        {"the giraffe", {Key::Down, Key::Space}, "permit", "africa", "The giraffe! Splendid."},
        {"juggling is no guest", {Key::Down, Key::Down, Key::Space}, "judge", "", "Objection sustained."},
        {"no answer at all", {Key::Escape}, "judge", "", "Take your time."},
    };
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.title);
        auto game = build();
        startAt(*game, "judge");
        goTo(*game, "CourthouseInterior");
        shown.clear();
        // Being hired opens a second window, which takes one more SPACE; a refusal does not.
        // Queueing that key in every case would make talk report a window too few for the
        // refusals.
        talk(*game, "judge", answer.step == "permit" ? std::vector<std::vector<Key>>{answer.keys, {Key::Space}}
                                                      : std::vector<std::vector<Key>>{answer.keys});
        EXPECT_EQ(storyStep(*game), answer.step);
        EXPECT_EQ(storyState(*game).value("guest", ""), answer.guest);
        EXPECT_TRUE(sawSaid(*game, answer.says)) << answer.says;
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

// A guest chosen at the judge's: who accepts, who declines, and what the
// journal and the airport say about it.
struct GuestBranch {
    std::vector<Key> choice;
    std::string guest;
    std::string animal;
    std::string goal;
    std::string agentSays;
    float price;
    std::string ticket;
    std::string acceptingArea;
    std::string accepting;
    // The area of the other animal, the one that was not chosen.
    std::string decliningArea;
    std::string declining;
    std::string done;
};

TEST_F(StoryPlay, OnlyTheChosenGuestAcceptsAndTheOtherStaysLoyal)
{
    const std::vector<GuestBranch> branches{
        {{Key::Space}, "arizona", "the tortoise", "Now: Fly to Arizona and invite the tortoise. Tickets ($40)",
            "Off to invite the tortoise? The flight to Arizona is $40.", 40.f, "ticket_arizona", "ArizonaDesert",
            "tortoise", "Africa", "giraffe", "- Invited the tortoise in Arizona. Came back sunburnt."},
        {{Key::Down, Key::Space}, "africa", "the giraffe", "Now: Fly to Africa and invite the giraffe. Tickets ($60)",
            "Off to invite the giraffe? The flight to Africa is $60.", 60.f, "ticket_africa", "Africa", "giraffe",
            "ArizonaDesert", "tortoise", "- Invited the giraffe in Africa. Came back sunburnt."},
    };
    for (const auto& branch : branches) {
        SCOPED_TRACE(branch.guest);
        auto game = build();
        auto& player = *game->getPlayer();
        // A new game starts with $40, which is not enough for the $60 flight to Africa. The same
        // $100 in both branches keeps the sums alike.
        player.setBalance(100.f);
        startAt(*game, "judge");
        goTo(*game, "CourthouseInterior");
        talk(*game, "judge", {branch.choice, {Key::Space}});
        ASSERT_EQ(storyState(*game).value("guest", ""), branch.guest);
        // On to the guest; the judge's choice stays.
        startAt(*game, "guest");
        const auto page = journal(*game);
        EXPECT_NE(page.find(branch.goal), std::string::npos) << page;

        // The agent names the guest's flight, which is the one bought.
        goTo(*game, "ZarvelloAirport");
        shown.clear();
        // The agent lists Arizona first and Africa second, so the giraffe's flight needs one Down.
        const auto flight = branch.guest == "arizona" ? std::vector<Key>{Key::Space}
                                                      : std::vector<Key>{Key::Down, Key::Space};
        talk(*game, "ticket_agent", {flight, {Key::Space}});
        EXPECT_TRUE(sawSaid(*game, branch.agentSays)) << branch.agentSays;
        EXPECT_TRUE(player.hasItem(branch.ticket));
        EXPECT_FLOAT_EQ(player.getBalance(), 100.f - branch.price);

        // The animal not chosen is visited first, while the story is still on the step "guest";
        // once the right one accepts, the story moves on to the doctor. The visit must cost no
        // health either, since the sunburn belongs to the invitation.
        goTo(*game, branch.decliningArea);
        shown.clear();
        talk(*game, branch.declining, {});
        const auto declined = "It would love to come, but you invited " + branch.animal + ". Loyalty matters.";
        EXPECT_TRUE(sawSaid(*game, declined)) << declined;
        EXPECT_EQ(storyStep(*game), "guest");
        EXPECT_EQ(player.getHealth(), 100);

        goTo(*game, branch.acceptingArea);
        talk(*game, branch.accepting, {{Key::Space, Key::Space, Key::Space}});
        EXPECT_EQ(storyStep(*game), "doctor");
        EXPECT_EQ(player.getHealth(), 70);
        const auto after = journal(*game);
        EXPECT_NE(after.find(branch.done), std::string::npos) << after;
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

TEST_F(StoryPlay, TheSunburnNeverLeavesLessThanTenHealth)
{
    // The sun takes 30 but stops at 10: 41 goes to 11, and 40 lands exactly on the limit. 25 would
    // fall to -5 and is held at 10, and 10 stays as it is.
    const std::vector<std::pair<int, int>> healthBeforeAndAfter{{100, 70}, {41, 11}, {40, 10}, {25, 10}, {10, 10}};
    auto game = build();
    for (const auto& [before, after] : healthBeforeAndAfter) {
        SCOPED_TRACE(before);
        // One game serves all the pairs, so the story is put back on this step each time; the
        // round before has moved it on to "doctor". From the second round on the player is already
        // in the desert and goTo returns at once.
        startAt(*game, "guest");
        goTo(*game, "ArizonaDesert");
        // Set after the journey, so that nothing on the way can change the number the sunburn
        // starts from.
        game->getPlayer()->setHealth(before);
        talk(*game, "tortoise", {{Key::Space, Key::Space, Key::Space}});
        EXPECT_EQ(game->getPlayer()->getHealth(), after);
        EXPECT_EQ(storyStep(*game), "doctor");
    }
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

// The health on each tile walked in the city with the cake, from the health
// it was bought with; whether the cake is still whole at the end.
struct CakeWalk {
    std::string title;
    int boughtWith;
    // One entry is one step onto a new tile with that health, so the list also gives the length of
    // the walk.
    std::vector<int> healthOnEachTile;
    bool whole;
};

TEST_F(StoryPlay, AnyHealthLostInTheCityWithTheCakeSquashesIt)
{
    // A loss is measured against the health last seen, not against the health at purchase. In the
    // last walk 60 rises to 75 with the hot dog and then drops to 70: still above 60, but 5 less
    // than before, so the cake is lost.
    const std::vector<CakeWalk> walks{
        {"unhurt", 100, {100, 100, 100}, true},
        {"one bump", 100, {100, 99}, false},
        {"a hot dog on the way is no harm", 60, {75, 75}, true},
        {"a bump after the hot dog counts from the new health", 60, {75, 70}, false},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.title);
        auto game = build();
        auto& player = *game->getPlayer();
        startAt(*game, "cake");
        player.setBalance(100.f);
        // Must come before the purchase, because the health at that moment is what the first tile
        // is compared with.
        player.setHealth(walk.boughtWith);
        goTo(*game, "ChineseRestaurantInterior");
        talk(*game, "waiter", {{Key::Space}, {Key::Space}});
        ASSERT_EQ(storyStep(*game), "deliver");
        goTo(*game, "Zarvello");
        float column = 100.f;
        for (const auto health : walk.healthOnEachTile) {
            // The health changes first and the step follows, so it is the step that has to notice
            // the loss. The column goes up by one each time, which makes every step a move to a
            // different tile.
            player.setHealth(health);
            standOn(current(*game), {column++, 60.f});
        }
        EXPECT_EQ(player.hasItem("founders_cake"), walk.whole);
        // A squashed cake sends the story back to buying one; a whole one leaves it waiting at the
        // fountain.
        EXPECT_EQ(storyStep(*game), walk.whole ? "deliver" : "cake");
        if (!walk.whole) {
            // Has to stand before the journal call below, which clears what was said.
            EXPECT_TRUE(sawSaid(*game, "SPLAT. The car got the cake.")) << current(*game).getDescriptionText().text();
            const auto page = journal(*game);
            EXPECT_NE(page.find(JournalGoals.at("cake")), std::string::npos) << page;
            // Without the cake the fountain is only a fountain.
            shown.clear();
            queue({Key::Down, Key::Space});
            spaceOnZone(*game, "City Plaza");
            EXPECT_TRUE(sawSaid(*game, "make a wish?"));
            EXPECT_EQ(storyStep(*game), "cake");
        }
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

// The health the player has when SPACE is pressed at the fountain, without
// a step in between since the cake was bought with full health.
struct FountainArrival {
    std::string title;
    // Takes effect on the plaza itself, after the last step, so the check made on each tile cannot
    // catch it.
    int health;
    std::string step;
    std::string says;
};

TEST_F(StoryPlay, ACakeBumpedRightAtTheFountainIsNotDelivered)
{
    // With 95 the loss of 5 is first seen when SPACE is pressed, so the fountain has to compare
    // the health itself before it accepts the cake. With 100 nothing is lost and the festival
    // begins.
    const std::vector<FountainArrival> arrivals{
        {"unhurt", 100, "finished", "A game by Pendrix Studios"},
        {"bumped while standing there", 95, "cake", "SPLAT. The car got the cake."},
    };
    for (const auto& arrival : arrivals) {
        SCOPED_TRACE(arrival.title);
        auto game = build();
        auto& player = *game->getPlayer();
        startAt(*game, "cake");
        goTo(*game, "ChineseRestaurantInterior");
        talk(*game, "waiter", {{Key::Space}, {Key::Space}});
        goTo(*game, "Zarvello");
        // On the plaza first; the car comes while the player stands there.
        spaceOnZoneAfter(*game, "City Plaza", [&] { player.setHealth(arrival.health); });
        EXPECT_EQ(storyStep(*game), arrival.step);
        EXPECT_TRUE(sawSaid(*game, arrival.says)) << arrival.says;
        // True of both arrivals: the cake has either been delivered or been squashed.
        EXPECT_FALSE(player.hasItem("founders_cake"));
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

// A thing found but still in the pocket when the story first asks for it is
// handed over then and there, with its reward and what the story gives.
struct CarriedWhenAsked {
    std::string title;
    std::string askedAt;
    std::string area;
    std::string owner;
    std::string thing;
    std::vector<std::vector<Key>> windows;
    float reward;
    std::string gift;
    // Two steps on from askedAt: the step that would send the player looking for the thing is
    // passed by.
    std::string stepAfter;
    std::string says;
};

TEST_F(StoryPlay, AThingCarriedWhenTheStoryFirstAsksForItIsHandedOverAtOnce)
{
    // The badge is asked for at "permit", and handing it over at once leads to "guest" without
    // stopping at "badge". The logbook likewise leads from "ranger" to "cake" without "logbook".
    const std::vector<CarriedWhenAsked> cases{
        {"the badge", "permit", "PoliceStationInterior", "police_officer", "police_badge", {{Key::Space}, {Key::Space}},
            30.f, "festival_permit", "guest", "My badge! Number 404!"},
        {"the logbook", "ranger", "DeathCampInterior", "ranger", "logbook", {{Key::Space, Key::Space}}, 15.f,
            "speech_notes", "cake", "My logbook!"},
    };
    for (const auto& thing : cases) {
        SCOPED_TRACE(thing.title);
        auto game = build();
        auto& player = *game->getPlayer();
        startAt(*game, thing.askedAt);
        goTo(*game, thing.area);
        carry(*game, thing.thing);
        // The reward is measured as a difference, so the case does not depend on how much money a
        // new game starts with.
        const float balance = player.getBalance();
        shown.clear();
        talk(*game, thing.owner, thing.windows);
        EXPECT_TRUE(sawSaid(*game, thing.says)) << thing.says;
        EXPECT_FALSE(sawSaid(*game, "Bring it back")) << "asked for what the player holds";
        EXPECT_FALSE(player.hasItem(thing.thing));
        EXPECT_TRUE(player.hasItem(thing.gift));
        EXPECT_FLOAT_EQ(player.getBalance(), balance + thing.reward);
        EXPECT_EQ(storyStep(*game), thing.stepAfter);
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

// A thing returned to its owner before the story asked for it: the owner
// then does at once what the step after asks for, and that step is passed by.
struct DoneBefore {
    std::string title;
    // A step earlier than askedAt, when the story has no interest in the thing yet.
    std::string returnedAt;
    std::string area;
    std::string owner;
    std::string thing;
    std::vector<std::vector<Key>> returnWindows;
    float reward;
    std::string askedAt;
    std::vector<std::vector<Key>> askWindows;
    std::string gift;
    std::string stepAfter;
    std::string done;
};

TEST_F(StoryPlay, WhatWasReturnedBeforeTheStoryAskedIsNotAskedForAgain)
{
    // The badge is returned during "judge" for its $30. At "permit" Brody then stamps in a single
    // window, without paying again, and the story goes on to "guest". The logbook takes the same
    // way from "doctor" by "ranger" to "cake", with $15.
    const std::vector<DoneBefore> cases{
        {"the badge", "judge", "PoliceStationInterior", "police_officer", "police_badge", {{Key::Space, Key::Space}},
            30.f, "permit", {{Key::Space}}, "festival_permit", "guest",
            "- Gave Officer Brody his badge back. Permit stamped."},
        {"the logbook", "doctor", "DeathCampInterior", "ranger", "logbook", {{Key::Space, Key::Space}}, 15.f,
            "ranger", {{Key::Space}}, "speech_notes", "cake",
            "- Copied the founders' names out of Ranger Dot's logbook."},
    };
    for (const auto& thing : cases) {
        SCOPED_TRACE(thing.title);
        auto game = build();
        auto& player = *game->getPlayer();
        startAt(*game, thing.returnedAt);
        goTo(*game, thing.area);
        carry(*game, thing.thing);
        const float balance = player.getBalance();
        talk(*game, thing.owner, thing.returnWindows);
        EXPECT_FALSE(player.hasItem(thing.thing));
        // The owner pays on the first visit, although the story has not asked yet.
        EXPECT_FLOAT_EQ(player.getBalance(), balance + thing.reward);
        EXPECT_EQ(storyStep(*game), thing.returnedAt) << "the owner's own reward leaves the story alone";

        // Moves only the story. That the thing was returned is remembered elsewhere in the game's
        // state, which is what the owner has to go by on the second visit.
        startAt(*game, thing.askedAt);
        shown.clear();
        talk(*game, thing.owner, thing.askWindows);
        EXPECT_TRUE(player.hasItem(thing.gift));
        // The balance is still the one before the first visit plus one reward, so a second payment
        // would show here.
        EXPECT_FLOAT_EQ(player.getBalance(), balance + thing.reward) << "no second reward";
        EXPECT_EQ(storyStep(*game), thing.stepAfter);
        const auto page = journal(*game);
        EXPECT_NE(page.find(thing.done), std::string::npos) << page;
        EXPECT_EQ(complaints(), std::vector<std::string>{});
    }
}

TEST_F(StoryPlay, TheStoryAndTheGuestSurviveSavingAndLoading)
{
    // Declared outside the block so that the save and the page outlive the first game. That game
    // is gone before the second is built, and nothing but the save can carry the story over.
    std::optional<dz::SavedGame> saved;
    std::string page;
    {
        auto game = build();
        goTo(*game, "EuclidHouse");
        talk(*game, "wallet", {{Key::Space, Key::Space}});
        goTo(*game, "CourthouseInterior");
        // Down picks the giraffe, the second entry. A load that lost the choice and fell back to
        // the first entry would therefore be noticed.
        talk(*game, "judge", {{Key::Down, Key::Space}, {Key::Space}});
        goTo(*game, "PoliceStationInterior");
        talk(*game, "police_officer", {{Key::Space, Key::Space}});
        ASSERT_EQ(storyStep(*game), "badge");
        page = journal(*game);
        // Goes through text and back, as a save on disk would, so anything that JSON cannot carry
        // is lost here and not only in a real save.
        const auto text = dz::toJson(game->snapshot()).dump();
        saved = dz::readSavedGame(Json::parse(text), dz::GameScreen::saveChecks(resources));
    }
    auto game = build(saved);
    EXPECT_EQ(storyStep(*game), "badge");
    EXPECT_EQ(storyState(*game).value("guest", ""), "africa");
    EXPECT_NE(page.find("Star guest: the giraffe."), std::string::npos) << page;
    // The whole page must be the same, which covers the goal and each line of what was done at
    // once.
    EXPECT_EQ(journal(*game), page);
    // The loaded game goes on from there: the judge still speaks of the badge
    // and of the giraffe chosen before the save.
    goTo(*game, "CourthouseInterior");
    talk(*game, "judge", {});
    EXPECT_TRUE(sawSaid(*game, "Lost his badge again?"));
    EXPECT_EQ(complaints(), std::vector<std::string>{});
}

} // namespace

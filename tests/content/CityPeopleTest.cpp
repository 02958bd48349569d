// The people and things of the city as the game builds them: Dabbo from the
// player file with every state the game selects, every item a map places made
// by the item factory, and every scene script parsed and run against a
// stand-in of the script API, so a typo or a misused call shows up here and
// not in front of a player.

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/ScriptState.hpp"
#include "bridge/LuaBridge.hpp"
#include "bridge/LuaRegistry.hpp"
#include "bridge/LuaTestSupport.hpp"
#include "support/Display.hpp"
#include "world/ItemFactory.hpp"
#include "world/ItemInfo.hpp"
#include "world/Player.hpp"

namespace {

using Json = nlohmann::json;

// Each name is used three ways: maps/<name>.json, lua/<name>.lua, and the global Lua table that
// holds the scene's callbacks. All three have to agree in spelling, and a scene left out of this
// list gets neither its items nor its callbacks tested.
const std::vector<std::string> SceneNames{"Zarvello", "EuclidHouse", "Hospital", "CourthouseInterior",
    "PoliceStationInterior", "FireStationInterior", "ChineseRestaurantInterior", "DeathCampInterior", "ArizonaDesert",
    "ZarvelloAirport", "Africa"};

std::string resource(const std::string& name)
{
    return std::string(DZ_RESOURCE_DIR) + "/" + name;
}

// The stream is not checked here. If the file cannot be opened there is nothing to read, and the
// parser throws, which GoogleTest reports as a failure of the calling test.
Json readJson(const std::string& name)
{
    std::ifstream stream(resource(name));
    return Json::parse(stream);
}

// These words are the standing states themselves and also the stems of the others: "up" gives
// "up_walking", "up_punch" and so on.
const std::vector<std::string> Directions{"up", "down", "left", "right"};

// Members are built in the order written and destroyed in reverse, so the display is there before
// the resource manager and is still held when the manager and its textures go.
class CityPeople : public ::testing::Test {
protected:
    dz::test::HeldDisplay display;
    dz::ResourceManager resources{DZ_RESOURCE_DIR, nullptr};
};

TEST_F(CityPeople, DabboHasEveryStateTheGameSelectsAndAHitBoxAtHisFeet)
{
    // The file is read through the resource manager and converted by hand instead of going through
    // the item factory, so the id and the texture have to be filled in before a player can be
    // built from it.
    const auto file = resources.getJson("dabbo.json");
    ASSERT_TRUE(file);
    auto info = file->get<dz::ItemInfo>();
    info.id = "@player";
    info.texturePointer = resources.cacheTexture("textures/dabbo.png");
    ASSERT_NE(info.texturePointer, nullptr);
    ASSERT_TRUE(info.size);
    EXPECT_EQ(info.size->x, 32u);
    EXPECT_TRUE(info.size->y == 48u || info.size->y == 32u);
    const auto sheet = info.texturePointer->getSize();

    // Expected frame count per state: four directions with one standing, one walking and four
    // action states each, 24 in all. Zero is not a real count but marks the standing states, which
    // may have one or two frames.
    std::map<std::string, unsigned> frames;
    for (const auto& word : Directions) {
        frames[word] = 0;
        frames[word + "_walking"] = 6;
        for (const std::string action : {"_punch", "_arrow", "_spellcast", "_dance"}) {
            frames[word + action] = 6;
        }
    }
    // Collects the sheet rows already taken. Inserting a row a second time reports false, which is
    // how two states sharing one row are caught.
    std::set<int> rows;
    for (const auto& [state, count] : frames) {
        SCOPED_TRACE(state);
        // This has to stop the test, because at() on the next line would throw for a state that is
        // absent.
        ASSERT_EQ(info.states.count(state), 1u);
        const auto& s = info.states.at(state);
        // A state may give its own frame count; without one the count of the whole item applies.
        const unsigned n = s.frameCount.value_or(info.frameCount);
        if (count == 0) {
            EXPECT_TRUE(n == 1 || n == 2);
        } else {
            EXPECT_EQ(n, count);
        }
        EXPECT_EQ(s.source.x, 0);
        EXPECT_TRUE(rows.insert(s.source.y).second) << "one state per row";
        // Frames lie side by side from the left edge, so a state of 6 frames that are 32 wide
        // needs a sheet at least 192 wide.
        EXPECT_LE(n * info.size->x, sheet.x);
        // The source row is counted in frames, not pixels. With frames 48 high, row 23 ends at 24
        // * 48 = 1152, and the sheet must reach that far down. One is added because the bottom
        // edge of the row matters, not its top.
        EXPECT_LE(static_cast<unsigned>(s.source.y + 1) * info.size->y, sheet.y);
    }
    // The explicit hit box sits at the feet, in the lower part of the frame.
    ASSERT_TRUE(info.hitbox);
    // Whole-number arithmetic: for a frame 48 high the box may start at 32 or lower, for one 32
    // high at 21 or lower. The two checks after it keep the box inside the frame.
    EXPECT_GE(info.hitbox->top, info.size->y * 2 / 3);
    EXPECT_LE(info.hitbox->top + info.hitbox->height, info.size->y);
    EXPECT_LE(info.hitbox->width, info.size->x);

    // Every action the game triggers plays in every direction and comes back
    // to standing.
    dz::ManualTime time;
    // Time is moved by hand in the loop below, so the animations advance by exact steps and the
    // test does not wait for them.
    dz::Player player(info, dz::ItemInstanceInfo{});
    // Each direction is a separate bit (1, 2, 4, 8), which is the form setDirection is given here.
    const std::map<std::string, int> facing{{"up", 1}, {"down", 2}, {"left", 4}, {"right", 8}};
    for (const auto& [word, direction] : facing) {
        SCOPED_TRACE(word);
        // The standing state has to be set last: it is the base the player must return to once an
        // action has played out, and the checks below compare against it.
        player.setBaseState(word + "_walking");
        player.setBaseState(word);
        player.setDirection(direction);
        // Pointers to member functions let one loop drive all four actions. They run one after
        // another on the same player, so an action that did not finish would also disturb the next
        // one.
        for (const auto action : {&dz::Player::punch, &dz::Player::arrow, &dz::Player::spellcast, &dz::Player::dance}) {
            (player.*action)();
            bool played = false;
            // Twelve steps of 200 ms give each action 2.4 seconds to start and finish.
            for (int tick = 0; tick < 12; ++tick) {
                time.advance(sf::milliseconds(200));
                ASSERT_NO_THROW(player.update());
                // Remembers whether any step showed a state other than standing. Looking only at
                // the end could not tell an action that played and finished from one that never
                // started.
                played = played || player.getCurrentState() != word;
            }
            EXPECT_TRUE(played);
            // Checked after the last step only, since the moment at which the action ends is left
            // open.
            EXPECT_EQ(player.getCurrentState(), word);
        }
    }
}

TEST_F(CityPeople, EveryItemAMapPlacesIsMadeByTheItemFactory)
{
    dz::ItemFactory factory(resources);
    int placed = 0;
    for (const auto& scene : SceneNames) {
        const auto map = readJson("maps/" + scene + ".json");
        // A map without items is allowed and skipped. Once the section exists, every entry must
        // have an array of instances.
        if (!map.contains("items")) {
            continue;
        }
        for (const auto& [id, entry] : map.at("items").items()) {
            SCOPED_TRACE(scene + ": " + id);
            // Declared outside the macro because ASSERT_NO_THROW wraps its statement in a block of
            // its own, and the item is needed after it.
            std::shared_ptr<dz::Item> item;
            ASSERT_NO_THROW(item = factory.createItem(id));
            const auto& info = item->getDescription();
            EXPECT_FALSE(info.name.empty());
            EXPECT_FALSE(info.description.empty());
            const auto sheet = info.texturePointer->getSize();
            for (const auto& [name, state] : info.states) {
                // Frames times frame width must fit the sheet, or the animation would run past its
                // right edge. The state's own frame count wins over the item's, as it does for the
                // player.
                EXPECT_LE(state.frameCount.value_or(info.frameCount) * item->getFrameSize().x, sheet.x) << name;
                EXPECT_NO_THROW(item->setBaseState(name));
            }
            ASSERT_TRUE(entry.at("instances").is_array());
            for (const auto& instance : entry.at("instances")) {
                const auto placement = instance.get<dz::ItemInstanceInfo>();
                // Both coordinates are optional values, so this asks whether they are given at
                // all, not whether they differ from zero.
                ASSERT_TRUE(placement.x && placement.y);
                ++placed;
            }
        }
    }
    // Counts instances over all scenes together, so the test cannot pass merely because the maps
    // had nothing to look at.
    EXPECT_GE(placed, 20);
}

TEST_F(CityPeople, StreetLifeIsPlaced)
{
    // Reading with at() makes the test fail with an exception if the street map has no items
    // section at all.
    const auto items = readJson("maps/Zarvello.json").at("items");
    for (const std::string id : {"coin", "dollar", "hotdog_vendor", "street_musician", "police_badge"}) {
        EXPECT_TRUE(items.contains(id)) << id;
    }
    // Money comes back after a while, some of it somewhere new every time.
    for (const std::string id : {"coin", "dollar"}) {
        SCOPED_TRACE(id);
        int respawning = 0;
        int random = 0;
        for (const auto& instance : items.at(id).at("instances")) {
            // An instance without a delay counts as zero and so as not coming back. One that does
            // is enough for each kind of money.
            respawning += instance.value("respawn-delay", 0.0) > 0.0 ? 1 : 0;
            // The x of an instance is either a number or the word "random". Comparing a number
            // with the word is simply false, so fixed places are not counted.
            random += instance.at("x") == "random" ? 1 : 0;
        }
        EXPECT_GT(respawning, 0);
        EXPECT_GT(random, 0);
    }
    // The badge goes into the inventory: it is obtainable and not consumed by a script.
    dz::ItemFactory factory(resources);
    // Being obtainable comes from the item's description, made through the factory, while the
    // absence of a selection script is a matter of the map entry. Both are needed, so both are
    // checked.
    EXPECT_TRUE(factory.createItem("police_badge")->isObtainable());
    EXPECT_FALSE(items.at("police_badge").contains("onSelect"));
}

// --- scripts -----------------------------------------------------------------

TEST(CityScripts, EveryScriptParses)
{
    int files = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(resource("lua"))) {
        SCOPED_TRACE(entry.path().string());
        // A fresh state for each file, so nothing left by one script can affect the next.
        dz::test::LuaState L;
        // Loading only compiles the file and does not run it, so no script API is needed here. On
        // failure Lua leaves the error message on top of the stack, and the text after the check
        // is evaluated only in that case.
        EXPECT_EQ(luaL_loadfile(L, entry.path().string().c_str()), LUA_OK) << lua_tostring(L, -1);
        ++files;
    }
    EXPECT_GE(files, 12); // at least the eleven scenes and the shared helpers
}

// A stand-in for the game's script API: the global tables and the scene,
// player, window, item and text objects with the methods scripts may call,
// each checking it was called on the right object (the colon, not the dot)
// with arguments of the right kind. Option and yes/no windows answer from
// Fake.answers (0-based option, or nil for ESCAPE).
const char* const FakeApi = R"lua(
Fake = { answers = {}, shown = {}, cached = {}, items = {}, resources = FAKE_RESOURCES }

local function check(cond, message) if not cond then error(message, 3) end end
local function isObject(value, kind) return type(value) == "table" and value.__kind == kind end
local function text(value, what) check(type(value) == "string" or type(value) == "number", what .. " must be text") end
local function answer() return table.remove(Fake.answers, 1) end

ModalType = { Default = 0, Messages = 1, Options = 2, Inventory = 3 }
ModalAlignment = { Top = 0, Center = 1, Bottom = 2 }

local function logger(level) return function(message) text(message, "Log." .. level) end end
Log = { trace = logger("trace"), debug = logger("debug"), info = logger("info"), warn = logger("warn"),
        error = logger("error"), critical = logger("critical") }

local function sound(service)
    return {
        cache = function(name) text(name, "sound name"); Fake.cached[name] = true end,
        play = function(name)
            text(name, "sound name")
            check(name == "" or Fake.cached[name], "never cached: " .. name)
        end,
        stop = function(name) text(name, "sound name") end,
        pause = function(name) text(name, "sound name") end,
    }
end
Audio = { Music = sound("music"), Sound = sound("sound") }

local function makeItem(id)
    local file = io.open(Fake.resources .. "/items/" .. id .. ".json")
    check(file ~= nil, "no item description for " .. id)
    file:close()
    local item = { __kind = "Item", itemId = id }
    function item:id() check(isObject(self, "Item"), "Item:id"); return self.itemId end
    function item:name() check(isObject(self, "Item"), "Item:name"); return self.itemId end
    function item:description() check(isObject(self, "Item"), "Item:description"); return "" end
    function item:obtainable() check(isObject(self, "Item"), "Item:obtainable"); return false end
    function item:setObtainable(v) check(isObject(self, "Item"), "Item:setObtainable") end
    for _, m in ipairs({ "setBaseState", "interruptState", "queueState" }) do
        item[m] = function(self, state) check(isObject(self, "Item"), "Item:" .. m); text(state, "state") end
    end
    return item
end
ItemFactory = { createItem = function(id) text(id, "item id"); return makeItem(id) end }

local function window(kind)
    local w = { __kind = "Window", kind = kind, options = {}, messages = {} }
    local function own(self, m) check(isObject(self, "Window"), "window:" .. m .. " needs the window") end
    function w:exec()
        own(self, "exec")
        if self.kind == ModalType.Options then self.selection = answer() end
        if self.kind == ModalType.Default then table.insert(Fake.shown, self.text) end
    end
    function w:setText(t) own(self, "setText"); text(t, "window text"); self.text = t end
    function w:setHeight(h) own(self, "setHeight"); check(type(h) == "number", "height") end
    function w:setWidth(v) own(self, "setWidth"); check(type(v) == "number", "width") end
    function w:setAlignment(a) own(self, "setAlignment"); check(math.type(a) == "integer", "alignment") end
    if kind == ModalType.Messages then
        function w:pushMessage(m)
            own(self, "pushMessage"); text(m, "message")
            table.insert(self.messages, m); table.insert(Fake.shown, m)
        end
    end
    if kind == ModalType.Options then
        function w:addOption(o) own(self, "addOption"); text(o, "option"); table.insert(self.options, o) end
        function w:getSelection()
            own(self, "getSelection")
            if self.selection ~= nil and self.selection >= #self.options then return nil end
            return self.selection
        end
    end
    return w
end

function Fake.player()
    local p = { __kind = "Player", balance = 40, health = 100, inventory = {}, x = 0, y = 0 }
    local function own(self, m) check(isObject(self, "Player"), "player:" .. m .. " needs the player") end
    function p:getBalance() own(self, "getBalance"); return self.balance end
    function p:setBalance(b) own(self, "setBalance"); check(type(b) == "number", "balance"); self.balance = b end
    function p:getHealth() own(self, "getHealth"); return self.health end
    function p:setHealth(h)
        own(self, "setHealth")
        check(math.type(h) == "integer" or (type(h) == "number" and h == math.floor(h)), "health must be whole")
        self.health = math.max(0, math.min(100, h))
    end
    function p:addItem(item)
        own(self, "addItem"); check(isObject(item, "Item"), "addItem needs an item")
        table.insert(self.inventory, item)
    end
    function p:hasItem(item)
        own(self, "hasItem")
        for _, i in ipairs(self.inventory) do if i == item then return true end end
        return false
    end
    function p:hasItemByName(id) own(self, "hasItemByName"); text(id, "item id")
        for _, i in ipairs(self.inventory) do if i.itemId == id then return true end end; return false end
    function p:removeItem(item) own(self, "removeItem") end
    function p:removeItemByName(id) own(self, "removeItemByName"); text(id, "item id")
        for k, i in ipairs(self.inventory) do if i.itemId == id then table.remove(self.inventory, k); return end end end
    function p:setPosition(x, y) own(self, "setPosition"); self.x, self.y = x, y end
    function p:getPosition() own(self, "getPosition"); return self.x, self.y end
    function p:setBaseState(s) own(self, "setBaseState"); text(s, "state") end
    return p
end

function Fake.zone(name)
    local zone = {__kind = "Zone", zoneName = name}
    function zone:getName() check(isObject(self, "Zone"), "Zone:getName"); return self.zoneName end
    return zone
end

function Fake.scene(name, width, height)
    local s = { __kind = "Scene", sceneName = name, width = width, height = height, player = Fake.player(),
                caption = "" }
    local function own(self, m) check(isObject(self, "Scene"), "scene:" .. m .. " needs the scene") end
    local caption = { __kind = "DescriptionText" }
    function caption:setText(t)
        check(isObject(self, "DescriptionText"), "setText needs the text box"); text(t, "caption"); s.caption = t
    end
    function caption:getText()
        check(isObject(self, "DescriptionText"), "getText needs the text box"); return s.caption
    end
    function s:name() own(self, "name"); return self.sceneName end
    function s:getDescriptionWindow() own(self, "getDescriptionWindow"); return caption end
    function s:getPlayer() own(self, "getPlayer"); return self.player end
    function s:setPlayerTile(x, y) own(self, "setPlayerTile") end
    function s:getPlayerTile() own(self, "getPlayerTile"); return 0, 0 end
    function s:addItem(item) own(self, "addItem"); check(isObject(item, "Item"), "addItem needs an item") end
    function s:removeItem(item) own(self, "removeItem"); check(isObject(item, "Item"), "removeItem needs an item") end
    function s:getWorldTileRect() own(self, "getWorldTileRect"); return 0, 0, self.width, self.height end
    function s:getGlobalRect() own(self, "getGlobalRect"); return 0, 0, self.width * 32, self.height * 32 end
    function s:createModal(kind)
        own(self, "createModal"); check(math.type(kind) == "integer", "window type"); return window(kind)
    end
    return s
end

Utils = {
    showModal = function(scene, t)
        check(isObject(scene, "Scene"), "showModal needs the scene"); text(t, "text"); table.insert(Fake.shown, t)
    end,
    showYesNo = function(scene, t)
        check(isObject(scene, "Scene"), "showYesNo needs the scene"); text(t, "text"); return answer() == 0
    end,
    openUrl = function(address) text(address, "address") end,
}
)lua";

class SceneScripts : public ::testing::Test {
protected:
    SceneScripts()
    {
        // The registry gets a plain pointer to the fixture's own resource manager, so it is valid
        // only as long as the fixture lives.
        dz::lua::registerPointer(L, dz::lua::RegistrySlot::ResourceManager, &resources);
        // Sets the global require to the game's function, so it must be in place before the first
        // scene script asks for the shared helpers.
        lua_register(L, "require", dz::dz_lua_require);
        dz::ScriptState::install(L);
        const std::string prelude = std::string("FAKE_RESOURCES = '") + DZ_RESOURCE_DIR + "'\n" + FakeApi;
        run(prelude);
    }

    // Reports a Lua error as a failure but lets the test go on, so one broken callback does not
    // hide the others. The message is popped to keep the stack level. Each call is a chunk of its
    // own: a local disappears with it, and only globals reach the next call.
    void run(const std::string& code)
    {
        if (luaL_dostring(L, code.c_str()) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    void loadScene(const std::string& scene)
    {
        // A fatal check in a helper ends only the helper. The calling test carries on after a
        // scene that failed to load.
        ASSERT_TRUE(dz::loadSceneScript(L, scene, resource("lua/" + scene + ".lua"))) << scene;
    }

    // Runs `code` and returns the global `result` as text ("nil", "true", a number...).
    std::string evaluate(const std::string& code)
    {
        // Clearing the global first means that code which fails before setting it yields "nil" and
        // not the value of an earlier call.
        run("result = nil\n" + code);
        lua_getglobal(L, "result");
        // luaL_tolstring pushes the text as a further value, so two entries are popped afterwards.
        // The text is copied into the string first because its memory belongs to Lua.
        std::string value = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return value;
    }

    dz::test::LuaState L;
    dz::ResourceManager resources{DZ_RESOURCE_DIR, nullptr};
};

TEST_F(SceneScripts, EveryCallbackOfEveryMapRunsWithEveryAnswer)
{
    // Every function a map file names, called the way the scene calls it,
    // with each option chosen in turn, ESCAPE, and with empty pockets.
    for (const auto& scene : SceneNames) {
        SCOPED_TRACE(scene);
        loadScene(scene);
        const auto map = readJson("maps/" + scene + ".json");
        std::vector<std::pair<std::string, std::string>> calls; // function, extra arguments
        for (const std::string callback : {"onInit", "onEnter", "onExit"}) {
            // The map may name another function for a callback; otherwise the callback's own name
            // is used. Since each name is later required to be a function, a scene has to define
            // all of these even when its map does not mention them.
            calls.push_back({map.value(callback, callback), ""});
        }
        calls.push_back({map.value("onTileUpdate", std::string("onTileUpdate")), ", 0, 0"});
        calls.push_back({map.value("onTileUpdate", std::string("onTileUpdate")), ", 20, 10"});
        for (const auto& zone : map.at("zones")) {
            if (zone.contains("onSelect")) {
                // Dumping the name as JSON puts it in double quotes and escapes quotes inside it,
                // so a name such as Park arrives in the Lua call as "Park".
                calls.push_back({zone.at("onSelect"), ", Fake.zone(" + nlohmann::json(zone.at("name")).dump() + ")"});
            }
        }
        if (map.contains("items")) {
            for (const auto& [id, entry] : map.at("items").items()) {
                if (entry.contains("onSelect")) {
                    calls.push_back({entry.at("onSelect"), ", ItemFactory.createItem('" + id + "')"});
                }
            }
        }
        for (const auto& [function, arguments] : calls) {
            SCOPED_TRACE(function);
            // Asked separately so that a misspelt name in the map is reported as such, and not
            // only as an error about calling nil.
            EXPECT_EQ(evaluate("result = type(" + scene + "." + function + ")"), "function");
            // Three answers are supplied because a callback may open several windows; when they
            // run out, further windows get nil. An answer beyond the last option also comes back
            // as nil, so 2 in a window with two options acts like ESCAPE. The entry "nil" makes an
            // empty list.
            for (const std::string answers : {"0, 0, 0", "1, 1, 1", "2, 2, 2", "nil"}) {
                for (const std::string money : {"40", "0"}) {
                    // Every run gets a new scene and player, eight runs per function, but globals
                    // the scripts keep carry over from one run to the next.
                    run("local s = Fake.scene('" + scene + "', 40, 22); s.player.balance = " + money
                        + "; Fake.answers = {" + answers + "}; " + scene + "." + function + "(s" + arguments + ")");
                }
            }
        }
    }
}

TEST_F(SceneScripts, MoneyPeopleAndPlacesDoWhatTheySay)
{
    loadScene("Zarvello");
    // Left global on purpose: each case below runs as a separate chunk and could not see locals
    // made here.
    run("scene = Fake.scene('Zarvello', 192, 120)\nplayer = scene.player\n");
    struct Case {
        std::string what;
        // The code must leave its outcome in the global result, which is compared as text with the
        // expected string.
        std::string code;
        std::string expected;
    };
    // Every case starts from 40 dollars and 100 health unless its code says otherwise. A hot dog
    // gives 40 - 3 = 37 and 50 + 15 = 65; at 95 health the same 15 would make 110, and 100 is
    // expected. Lemonade gives 38 and 60. The tourist is helped twice but pays 5 once, hence 45.
    // Amounts must stay whole numbers, because Lua would write a fractional type as 41.0 and not
    // 41.
    const std::vector<Case> cases {
        {"a coin is a dollar, used up",
            "local kept = Zarvello.onCoin(scene, ItemFactory.createItem('coin'))"
            " result = tostring(kept) .. ' ' .. player.balance",
            "true 41"},
        {"a bill is five dollars", "Zarvello.onDollar(scene, ItemFactory.createItem('dollar')) result = player.balance",
            "45"},
        {"a hot dog costs three and heals",
            "player.health = 50 Fake.answers = {0}"
            " local kept = Zarvello.onHotDogVendor(scene, ItemFactory.createItem('hotdog_vendor'))"
            " result = tostring(kept) .. ' ' .. player.balance .. ' ' .. player.health",
            "false 37 65"},
        {"no money, no hot dog",
            "player.balance = 2 player.health = 50 Fake.answers = {0}"
            " Zarvello.onHotDogVendor(scene, ItemFactory.createItem('hotdog_vendor'))"
            " result = player.balance .. ' ' .. player.health .. ' ' .. #Fake.shown",
            "2 50 1"},
        {"declining costs nothing",
            "Fake.answers = {1} Zarvello.onHotDogVendor(scene, ItemFactory.createItem('hotdog_vendor'))"
            " result = player.balance",
            "40"},
        {"the tourist pays once for the right way",
            "Fake.answers = {1} Zarvello.onTourist(scene, ItemFactory.createItem('tourist'))"
            " Fake.answers = {1} Zarvello.onTourist(scene, ItemFactory.createItem('tourist'))"
            " result = player.balance",
            "45"},
        {"lemonade",
            "player.health = 50 Fake.answers = {0} Zarvello.onLemonadeStand(scene, "
            "ItemFactory.createItem('lemonade_stand'))"
            " result = player.balance .. ' ' .. player.health",
            "38 60"},
        {"health never passes 100",
            "player.health = 95 Fake.answers = {0} Zarvello.onHotDogVendor(scene, "
            "ItemFactory.createItem('hotdog_vendor'))"
            " result = player.health",
            "100"},
        {"the camp asks first",
            "Fake.answers = {1} local no = Zarvello.onCampGate(scene, {})"
            " Fake.answers = {0} local yes = Zarvello.onCampGate(scene, {})"
            " result = tostring(no) .. ' ' .. tostring(yes)",
            "false true"},
        {"a wish costs a dollar", "Fake.answers = {0} Zarvello.onFountain(scene, {}) result = player.balance", "39"},
        {"the newsstand sells the news, and the paper comes along",
            "Fake.answers = {0} Zarvello.onNewsstand(scene, ItemFactory.createItem('newsstand'))"
            " result = player.balance .. ' ' .. #Fake.shown .. ' ' .. tostring(player:hasItemByName('newspaper'))",
            "39 2 true"},
        {"no paper without paying",
            "player.balance = 0 Fake.answers = {0} Zarvello.onNewsstand(scene, ItemFactory.createItem('newsstand'))"
            " result = player.balance .. ' ' .. tostring(player:hasItemByName('newspaper'))",
            "0 false"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Puts back the player, the messages shown and the answers, so a newspaper bought in one
        // case is not found in the next. What the scripts themselves remember is not reset, so the
        // order of the cases can matter.
        run("player.balance = 40 player.health = 100 player.inventory = {} Fake.shown = {} Fake.answers = {}");
        EXPECT_EQ(evaluate(entry.code), entry.expected);
    }
}

// Both scenes load into one Lua state. If the second load built the shared tables anew, the mark
// set in between would be lost and the result would be "nil".
TEST_F(SceneScripts, SharedStateSurvivesLoadingTheHelpersAgain)
{
    loadScene("Zarvello");
    run("Quest.touristHelped = true");
    loadScene("Hospital"); // requires the helpers once more
    EXPECT_EQ(evaluate("result = Quest.touristHelped"), "true");
    EXPECT_EQ(evaluate("result = type(Common.pay)"), "function");
}

} // namespace

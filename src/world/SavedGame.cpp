/*
 * Turns a saved game into JSON text and JSON text back into a saved game. On the way out, saveText
 * builds a document with toJson, has Mender bring its values within the save limits, and then cuts
 * script values for as long as the text is too long. On the way in, parseSaveText bounds the
 * nesting before it builds a document, and readSavedGame hands that document to Reader and then
 * picks up the slot marks. Reading throws SaveError over the version, the current scene and the
 * player's tile; other damage is repaired or dropped with a warning. Both directions use the
 * constants of save_limits, so a limit changed there moves the writer and the reader together.
 */
#include "world/SavedGame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/Utf8.hpp"

namespace dz {

namespace {

using Json = nlohmann::json;
using namespace save_limits;

// Being noreturn, this lets callers use an iterator right after testing it against end(), with no
// else branch. Giving it a path that returns would turn those uses into reads past the end.
[[noreturn]] void refuse(const std::string& what)
{
    throw SaveError(what);
}

// Reads the fields of a document, mending what it can and saying what it
// mended. Whatever the file holds, every loop here is over what is in it, so
// reading is linear in the file's size.
class Reader {
public:
    // Both arguments are kept as a reference and a pointer, not copied, so they must outlive the
    // Reader. A null `warnings` is allowed and means repairs happen silently.
    Reader(const SaveChecks& checks, std::vector<std::string>* warnings)
        : checks(checks)
        , warnings(warnings)
    {
    }

    SavedGame game(const Json& document)
    {
        if (!document.is_object()) {
            refuse("the file does not hold a saved game");
        }
        // The version is judged before any other field, so a file in another format is refused for
        // its version and not for some field it happens to lack.
        const auto version = document.find("version");
        if (version == document.end()) {
            refuse("the file has no \"version\"");
        }
        // is_number_integer accepts signed and unsigned JSON integers but no floats, so a version
        // written as 1.0 or as a text is refused too. The type test must stay first, because get
        // throws the library's own exception on a text.
        if (!version->is_number_integer() || version->get<std::int64_t>() != SavedGame::FormatVersion) {
            refuse(fmt::format("it was written in another format (version {}, this game reads version {})",
                version->dump(), SavedGame::FormatVersion));
        }
        SavedGame game;
        game.scene = sceneName(document);
        const auto player = document.find("player");
        if (player == document.end()) {
            refuse("the file has no \"player\"");
        }
        if (!player->is_object()) {
            refuse("\"player\" of the file is not an object");
        }
        readPlayer(*player, game);
        game.clock = clockOf(document);
        readScenes(document, game);
        // A missing or mistyped switch falls back to true here, for traffic and collisions alike,
        // with a warning.
        game.traffic = flag(document, "traffic", "the file", true);
        game.collisions = flag(document, "collisions", "the file", true);
        readDoors(document, game);
        readScriptState(document, game);
        return game;
    }

private:
    // Callers format their message before the null test here, so a Reader without a warning list
    // still does that work; what it skips is the storing.
    void warn(std::string what)
    {
        if (warnings != nullptr) {
            warnings->push_back(std::move(what));
        }
    }

    // The current scene cannot be repaired, so an unknown name throws here, while readScenes
    // merely drops an unknown scene from what is remembered.
    std::string sceneName(const Json& document)
    {
        const auto scene = document.find("scene");
        if (scene == document.end()) {
            refuse("the file has no \"scene\"");
        }
        if (!scene->is_string()) {
            refuse("\"scene\" of the file is not a text");
        }
        auto name = scene->get<std::string>();
        // An unset check accepts every name; testing it first also keeps an empty function from
        // being called.
        if (checks.knownScene && !checks.knownScene(name)) {
            refuse(fmt::format("the game has no scene '{}'", name));
        }
        return name;
    }

    // The number `key` of `object` within [lowest, highest]; a missing or
    // mistyped one is `fallback`, one out of range the nearest end.
    double number(const Json& object, const char* key, const std::string& where, double lowest, double highest,
        double fallback)
    {
        const auto value = object.find(key);
        if (value == object.end()) {
            warn(fmt::format("{} has no \"{}\"; it is taken as {}", where, key, fallback));
            return fallback;
        }
        if (!value->is_number()) {
            warn(fmt::format("\"{}\" of {} is not a number ({}); it is taken as {}", key, where, value->dump(), fallback));
            return fallback;
        }
        const double number = value->get<double>();
        // This has to come before the range test: NaN compares false with both ends and would pass
        // as being in range. Infinities also take the fallback instead of the nearest end.
        if (!std::isfinite(number)) {
            warn(fmt::format("\"{}\" of {} is out of range ({}); it is taken as {}", key, where, value->dump(), fallback));
            return fallback;
        }
        if (number < lowest || number > highest) {
            // With health's range of 1 to 100, a value of 250 becomes 100 and -5 becomes 1. The
            // fallback plays no part for a number that is merely too large or too small.
            const double clamped = std::clamp(number, lowest, highest);
            warn(fmt::format("\"{}\" of {} is out of range ({}); it is taken as {}", key, where, value->dump(), clamped));
            return clamped;
        }
        return number;
    }

    // Reads through number(), so the value is already clamped when it is rounded down: 2.7 becomes
    // 2 with a warning, and 0.4 with a lowest of 1 has become 1 before the floor is taken. One bad
    // value can therefore give a range warning and a rounding warning.
    long long whole(const Json& object, const char* key, const std::string& where, double lowest, double highest,
        double fallback)
    {
        const double read = number(object, key, where, lowest, highest, fallback);
        const double kept = std::floor(read);
        if (kept != read) {
            warn(fmt::format("\"{}\" of {} is not a whole number ({}); it is taken as {}", key, where, read, kept));
        }
        // Rounding down could drop under a `lowest` that has a fraction, say from 1.5 to 1; the
        // max keeps the lower bound true for such a range as well.
        return static_cast<long long>(std::max(kept, lowest));
    }

    // Nothing is converted: 0, 1 or the text "true" counts as mistyped and gives the fallback.
    bool flag(const Json& object, const char* key, const std::string& where, bool fallback)
    {
        const auto value = object.find(key);
        if (value == object.end() || !value->is_boolean()) {
            warn(fmt::format("\"{}\" of {} is {}; it is taken as {}", key, where,
                value == object.end() ? "missing" : "not true or false", fallback));
            return fallback;
        }
        return value->get<bool>();
    }

    // A tile [column, row]; nothing when there is no such pair. A coordinate
    // out of range is clamped; `randomAllowed` keeps -1, a map's "random".
    std::optional<sf::Vector2f> tile(const Json& object, const char* key, const std::string& where,
        bool randomAllowed = false)
    {
        const auto value = object.find(key);
        // An absent key gives no warning here, because a scene's arrival tile may rightly be
        // missing. Callers that need the tile, readPlayer and readScene, report its absence
        // themselves.
        if (value == object.end()) {
            return std::nullopt;
        }
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number()) {
            warn(fmt::format("\"{}\" of {} is not a tile [column, row] ({})", key, where, value->dump()));
            return std::nullopt;
        }
        // Shared by both coordinates, so a pair with two bad values gives one warning that shows
        // the whole pair.
        bool clamped = false;
        const auto coordinate = [&](const Json& json) {
            const double read = json.get<double>();
            // Has to run before the clamp, which would turn -1 into 0. With `randomAllowed`, [-1,
            // 5] stays as it is; without it, the same pair becomes [0, 5]. The match is exact, so
            // -2 is clamped to 0 either way.
            if (randomAllowed && read == -1.0) {
                return -1.f;
            }
            const double kept = std::isfinite(read) ? std::clamp(read, 0.0, double(LargestTile)) : 0.0;
            // NaN is unequal to everything, so a coordinate replaced by 0 for not being finite is
            // reported here as well.
            clamped = clamped || kept != read;
            return static_cast<float>(kept);
        };
        const sf::Vector2f result(coordinate((*value)[0]), coordinate((*value)[1]));
        if (clamped) {
            warn(fmt::format("\"{}\" of {} is out of range ({}); it is taken as [{},{}]", key, where, value->dump(),
                result.x, result.y));
        }
        return result;
    }

    // The item type of an entry; nothing, with a warning, when the entry has
    // none or the game has no such type (an add-on removed, an item renamed).
    std::optional<std::string> itemType(const Json& entry, const std::string& where)
    {
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            warn(fmt::format("{} has no item type; it is left out", where));
            return std::nullopt;
        }
        auto name = type->get<std::string>();
        // Runs when the caller set a check; without one, any text passes as an item type. Callers
        // drop the whole entry when nothing is returned.
        if (checks.knownItemType && !checks.knownItemType(name)) {
            warn(fmt::format("{} names the unknown item type '{}'; it is left out", where, name));
            return std::nullopt;
        }
        return name;
    }

    void readPlayer(const Json& player, SavedGame& game)
    {
        // The player's position has no sensible substitute, so this is the one field of the player
        // that refuses the file. The coordinates themselves may still be clamped with a warning.
        const auto place = tile(player, "tile", "the player");
        if (!place) {
            refuse("\"tile\" of the player is not a tile [column, row]");
        }
        game.tile = *place;
        game.facing = facing(player);
        // A player with no health left is over, not saved.
        game.health = static_cast<int>(whole(player, "health", "the player", 1, 100, 100));
        // Cash may be negative, down to -LargestCash. If it is missing it becomes 0, whereas
        // missing health becomes the full 100.
        game.cash = static_cast<float>(number(player, "cash", "the player", -LargestCash, LargestCash, 0));
        readInventory(player, game);
    }

    int facing(const Json& player)
    {
        const auto value = player.find("facing");
        // The value has to equal one of the four directions before get<int>() is reached, so that
        // conversion cannot meet a number too large for an int. The comparison with end() must
        // come first, as it guards the dereferences after it.
        const bool direction = value != player.end() && value->is_number_integer() &&
                               (*value == Direction::Up || *value == Direction::Down || *value == Direction::Left ||
                                   *value == Direction::Right);
        if (!direction) {
            warn(fmt::format("\"facing\" of the player is not a direction ({}); the player faces down",
                value == player.end() ? std::string("missing") : value->dump()));
            return Direction::Down;
        }
        return value->get<int>();
    }

    // Counts stay counts here; the total is capped, so the objects the game
    // makes of them are bounded whatever the file says.
    void readInventory(const Json& player, SavedGame& game)
    {
        const auto inventory = player.find("inventory");
        if (inventory == player.end() || !inventory->is_array()) {
            warn("\"inventory\" of the player is not a list; the player carries nothing");
            return;
        }
        // Stays at or below LargestInventory after every entry, which keeps the unsigned
        // subtraction below from wrapping round.
        unsigned carried = 0;
        for (std::size_t index = 0; index < inventory->size(); ++index) {
            const auto entryName = fmt::format("inventory entry {}", index + 1);
            const Json& entry = (*inventory)[index];
            if (!entry.is_object()) {
                warn(fmt::format("{} is not an object; it is left out", entryName));
                continue;
            }
            auto type = itemType(entry, entryName);
            if (!type) {
                continue;
            }
            // The lower bound of 1 means a count of 0 or less becomes 1 instead of removing the
            // entry. A missing count is 1 too.
            auto count = static_cast<unsigned>(whole(entry, "count", entryName, 1, LargestCount, 1));
            if (carried + count > LargestInventory) {
                // With room for 10 more, an entry of 25 keeps 10; the next entry of 5 then finds
                // no room, keeps 0 and is dropped.
                count = LargestInventory - carried;
                warn(fmt::format("{} would make the player carry more than {} items; {} of it are kept", entryName,
                    LargestInventory, count));
                if (count == 0) {
                    // The loop goes on when the inventory is full, so each later entry that is
                    // otherwise valid gets its own warning.
                    continue;
                }
            }
            carried += count;
            game.inventory.push_back({std::move(*type), count});
        }
    }

    // Stays in 64-bit integers and does not go through number(), whose double cannot hold every
    // large integer. A float such as 12.5 is not rounded; it counts as mistyped and gives
    // EarliestClock, while an integer outside the range goes to the nearest end.
    std::int64_t clockOf(const Json& document)
    {
        const auto clock = document.find("clock");
        if (clock != document.end() && clock->is_number_integer()) {
            const auto value = clock->get<std::int64_t>();
            if (value >= EarliestClock && value <= LatestClock) {
                return value;
            }
            const auto kept = std::clamp(value, EarliestClock, LatestClock);
            warn(fmt::format("\"clock\" of the file is out of range ({}); it is taken as {}", clock->dump(), kept));
            return kept;
        }
        warn(fmt::format("\"clock\" of the file is not a whole number ({}); it is taken as {}",
            clock == document.end() ? std::string("missing") : clock->dump(), EarliestClock));
        return EarliestClock;
    }

    void readScenes(const Json& document, SavedGame& game)
    {
        const auto scenes = document.find("scenes");
        if (scenes == document.end() || !scenes->is_object()) {
            warn("\"scenes\" of the file is not an object; no scene remembers anything");
            return;
        }
        for (const auto& [name, scene] : scenes->items()) {
            // A scene the game no longer has costs only that scene's memory; the others still
            // load.
            if (checks.knownScene && !checks.knownScene(name)) {
                warn(fmt::format("the game has no scene '{}'; what it remembers is left out", name));
                continue;
            }
            if (!scene.is_object()) {
                warn(fmt::format("scene '{}' is not an object; it remembers nothing", name));
                continue;
            }
            game.scenes[name] = readScene(scene, fmt::format("scene '{}'", name));
        }
    }

    SavedScene readScene(const Json& object, const std::string& where)
    {
        SavedScene scene;
        // Left empty without complaint when the key is absent. The value -1 has no special meaning
        // here, unlike for the tiles of taken items below.
        scene.arrival = tile(object, "arrival", where);
        const auto taken = object.find("taken");
        if (taken == object.end() || !taken->is_array()) {
            warn(fmt::format("\"taken\" of {} is not a list; nothing of it is taken", where));
            return scene;
        }
        for (std::size_t index = 0; index < taken->size(); ++index) {
            const auto entryName = fmt::format("taken item {} of {}", index + 1, where);
            const Json& entry = (*taken)[index];
            if (!entry.is_object()) {
                warn(fmt::format("{} is not an object; it is left out", entryName));
                continue;
            }
            auto type = itemType(entry, entryName);
            // Read even when the type was rejected, so that a warning about a malformed tile is
            // not lost. Here -1 survives as a coordinate.
            const auto place = tile(entry, "tile", entryName, true);
            if (!type || !place) {
                // itemType has already warned when the type is what is missing, so this message is
                // kept for entries whose type was good.
                if (type) {
                    warn(fmt::format("{} has no tile; it is left out", entryName));
                }
                continue;
            }
            SavedTakenItem item{std::move(*type), *place, std::nullopt};
            // contains comes first because operator[] on a const document must not be given a
            // missing key. Absent and null both leave the time unset; a mistyped value becomes 0,
            // which is a set time and not the same thing.
            if (entry.contains("respawnIn") && !entry["respawnIn"].is_null()) {
                item.respawnIn = static_cast<float>(number(entry, "respawnIn", entryName, 0, LongestRespawn, 0));
            }
            scene.taken.push_back(std::move(item));
        }
        return scene;
    }

    void readDoors(const Json& document, SavedGame& game)
    {
        const auto doors = document.find("doorsSeen");
        // Older saves have none.
        if (doors == document.end()) {
            return;
        }
        if (!doors->is_array()) {
            warn("\"doorsSeen\" of the file is not a list; no door has been seen");
            return;
        }
        for (std::size_t index = 0; index < doors->size(); ++index) {
            if (!(*doors)[index].is_string()) {
                warn(fmt::format("entry {} of \"doorsSeen\" is not a text; it is left out", index + 1));
                continue;
            }
            // Texts are taken in file order, with duplicates kept, and are not checked against the
            // doors of the game.
            game.doorsSeen.push_back((*doors)[index].get<std::string>());
        }
    }

    // What the scripts saved is theirs to make sense of; only a state that is
    // not a table at all cannot be handed to them.
    void readScriptState(const Json& document, SavedGame& game)
    {
        const auto state = document.find("scriptState");
        // A list at the top is refused as well, since the state must be an object. Inside it,
        // lists and objects may be mixed freely.
        if (state == document.end() || !state->is_object()) {
            warn("\"scriptState\" of the file is not an object; the scripts start with an empty Game.state");
            return;
        }
        game.scriptState = *state;
    }

    // A reference to the caller's checks, so a Reader must not outlive the call it is made for.
    const SaveChecks& checks;
    std::vector<std::string>* warnings;
};

Json tileJson(sf::Vector2f tile)
{
    // The order is column, then row, as Reader::tile expects it.
    return Json::array({tile.x, tile.y});
}

// Brings a document made by toJson inside the reader's limits. Clamping is
// done on the document, not on a copy of the game, so a game that needs
// nothing costs one look at each value.
class Mender {
public:
    explicit Mender(SaveNotes& notes)
        : notes(notes)
    {
    }

    // Changes the document in place. operator[] on a JSON object inserts null for a missing key,
    // so this relies on toJson having written each key named here; a key renamed there has to be
    // renamed here and in Reader.
    void document(Json& document)
    {
        player(document["player"]);
        clampClock(document["clock"]);
        scenes(document["scenes"]);
        texts(document["doorsSeen"], "a door seen");
        scriptTable(document["scriptState"], "Game.state", ScriptNesting);
    }

private:
    // The scripts' state lies two levels inside the document.
    static constexpr int ScriptNesting = DeepestNesting - 2;

    void note(std::string what) { notes.game.push_back(std::move(what)); }

    // Clamps the number `value` into [lowest, highest] (a value that is not
    // finite becomes `fallback`).
    void clamp(Json& value, double lowest, double highest, double fallback, const std::string& what)
    {
        // Integers take this branch so that they stay integers in the file: a health of 140 is
        // saved as 100, not 100.0. Values that are not numbers pass through untouched.
        if (!value.is_number_float()) {
            if (value.is_number() && (value.get<double>() < lowest || value.get<double>() > highest)) {
                const auto kept = std::clamp(value.get<double>(), lowest, highest);
                note(fmt::format("{} {} is out of range; saved as {}", what, value.dump(), kept));
                value = static_cast<std::int64_t>(kept);
            }
            return;
        }
        const double number = value.get<double>();
        // An infinite cash becomes the fallback 0, not LargestCash; the nearest end is used for
        // finite numbers only.
        const double kept = std::isfinite(number) ? std::clamp(number, lowest, highest) : fallback;
        // Also true for NaN, which differs from any replacement, so that case is noted and
        // rewritten like the rest.
        if (kept != number) {
            note(fmt::format("{} {} is out of range; saved as {}", what, number, kept));
            value = kept;
        }
    }

    void clampTile(Json& tile, bool randomAllowed, const std::string& what)
    {
        for (auto& coordinate : tile) {
            // Mirrors the exception in Reader::tile: a -1 that the reader would keep must not be
            // clamped to 0 on its way out.
            if (!(randomAllowed && coordinate.is_number() && coordinate.get<double>() == -1.0)) {
                clamp(coordinate, 0, LargestTile, 0, what);
            }
        }
    }

    void clampClock(Json& clock)
    {
        // Compared as 64-bit integers instead of through clamp(), which works in doubles and could
        // round a large clock.
        const auto value = clock.get<std::int64_t>();
        if (value < EarliestClock || value > LatestClock) {
            const auto kept = std::clamp(value, EarliestClock, LatestClock);
            note(fmt::format("the clock {} is out of range; saved as {}", value, kept));
            clock = kept;
        }
    }

    void player(Json& player)
    {
        clampTile(player["tile"], false, "the player's tile");
        const int facing = player["facing"].get<int>();
        if (facing != Direction::Up && facing != Direction::Down && facing != Direction::Left &&
            facing != Direction::Right) {
            note(fmt::format("the player's facing {} is not a direction; saved as facing down", facing));
            player["facing"] = static_cast<int>(Direction::Down);
        }
        clamp(player["health"], 1, 100, 100, "the player's health");
        clamp(player["cash"], -LargestCash, LargestCash, 0, "the player's cash");
        inventory(player["inventory"]);
    }

    void inventory(Json& inventory)
    {
        // Kept entries are moved into a new list, so leaving one out needs no erasing from the
        // middle of the old one.
        Json kept = Json::array();
        unsigned carried = 0;
        for (auto& entry : inventory) {
            // A reference into `entry`, used by the notes below; it must not be used after the
            // entry is moved into `kept`.
            const auto& type = entry["type"].get_ref<const std::string&>();
            if (!isValidUtf8(type)) {
                note(fmt::format("an item type that is not valid UTF-8 is left out of the save"));
                continue;
            }
            auto count = entry["count"].get<unsigned>();
            if (count < 1 || count > LargestCount) {
                const auto clamped = std::clamp(count, 1u, LargestCount);
                note(fmt::format("{} items '{}' are more than a save holds; {} are saved", count, type, clamped));
                count = clamped;
            }
            // The same cap as in Reader::readInventory, applied in the same order, so an inventory
            // saved here is not trimmed again on loading. `carried` never passes the limit, which
            // keeps the subtraction from wrapping.
            if (carried + count > LargestInventory) {
                const unsigned room = LargestInventory - carried;
                note(fmt::format("{} items '{}' would make more than {} items in all; {} are saved", count, type,
                    LargestInventory, room));
                count = room;
            }
            if (count == 0) {
                continue;
            }
            carried += count;
            entry["count"] = count;
            kept.push_back(std::move(entry));
        }
        inventory = std::move(kept);
    }

    void scenes(Json& scenes)
    {
        // There is no increment in the loop head because erase already returns the next scene;
        // stepping again after an erase would skip one or run past the end.
        for (auto scene = scenes.begin(); scene != scenes.end();) {
            if (!isValidUtf8(scene.key())) {
                note(fmt::format("a scene name that is not valid UTF-8 is left out of the save"));
                scene = scenes.erase(scene);
                continue;
            }
            const auto where = fmt::format("scene '{}'", scene.key());
            auto& record = scene.value();
            // Tested with contains because operator[] would insert a null arrival, which the
            // reader would then report as a malformed tile.
            if (record.contains("arrival")) {
                clampTile(record["arrival"], false, fmt::format("the arrival tile of {}", where));
            }
            Json kept = Json::array();
            for (auto& item : record["taken"]) {
                const auto& type = item["type"].get_ref<const std::string&>();
                if (!isValidUtf8(type)) {
                    note(fmt::format("a taken item of {} whose type is not valid UTF-8 is left out of the save", where));
                    continue;
                }
                clampTile(item["tile"], true, fmt::format("the tile of a taken item of {}", where));
                // Null stands for no respawn time and has to stay null. toJson always writes the
                // key, so looking it up adds nothing.
                if (!item["respawnIn"].is_null()) {
                    clamp(item["respawnIn"], 0, LongestRespawn, 0, fmt::format("a taken item's time of {}", where));
                }
                kept.push_back(std::move(item));
            }
            record["taken"] = std::move(kept);
            ++scene;
        }
    }

    void texts(Json& list, const char* what)
    {
        Json kept = Json::array();
        for (auto& text : list) {
            if (!isValidUtf8(text.get_ref<const std::string&>())) {
                note(fmt::format("{} that is not valid UTF-8 is left out of the save", what));
                continue;
            }
            kept.push_back(std::move(text));
        }
        list = std::move(kept);
    }

    // Records the loss and nothing more; taking the value out of its table is up to the caller.
    // Script losses go to notes.script, apart from the game's own in notes.game.
    void refuseScript(const std::string& path, const std::string& why)
    {
        notes.script.push_back(fmt::format("{}: {}, left out of the save", path, why));
    }

    // False when `value` cannot be written at all and must be left out.
    bool scriptValue(Json& value, const std::string& path, int room)
    {
        switch (value.type()) {
        case Json::value_t::string:
            if (!isValidUtf8(value.get_ref<const std::string&>())) {
                refuseScript(path, "not valid UTF-8");
                return false;
            }
            return true;
        case Json::value_t::number_float:
            if (!std::isfinite(value.get<double>())) {
                refuseScript(path, "a number that is not finite");
                return false;
            }
            return true;
        case Json::value_t::object:
        case Json::value_t::array:
            // Checked before going down, so the recursion through scriptTable stops at the limit
            // however deep the scripts nested their tables.
            if (room < 0) {
                refuseScript(path, fmt::format("tables nested deeper than the save's {} levels", ScriptNesting));
                return false;
            }
            // A table within the limit is kept even if nothing inside it could be, in which case
            // it is saved empty or as a list of nulls.
            scriptTable(value, path, room);
            return true;
        case Json::value_t::binary:
        case Json::value_t::discarded:
            refuseScript(path, "not a value a save holds");
            return false;
        default:
            return true;
        }
    }

    // The table `table` whose contents may nest `room` levels further.
    void scriptTable(Json& table, const std::string& path, int room)
    {
        if (table.is_array()) {
            std::size_t index = 0;
            for (auto& entry : table) {
                ++index;
                // A list keeps its places: a value left out reads back as nothing.
                if (!scriptValue(entry, fmt::format("{}[{}]", path, index), room - 1)) {
                    // In a list of three whose second value is NaN, the second becomes null and
                    // the third stays third. Erasing it would shift later values to other indexes.
                    entry = nullptr;
                }
            }
            return;
        }
        for (auto entry = table.begin(); entry != table.end();) {
            const bool validKey = isValidUtf8(entry.key());
            // Built before any erase, since the key belongs to the element that may go.
            const auto entryPath = fmt::format("{}.{}", path, entry.key());
            if (!validKey) {
                refuseScript(entryPath, "a key that is not valid UTF-8");
            }
            // An invalid key ends the test at once, so its value is not examined and the loss is
            // noted a single time.
            if (!validKey || !scriptValue(entry.value(), entryPath, room - 1)) {
                entry = table.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    SaveNotes& notes;
};

// The text of a document; nothing in it can make this throw once mended,
// and a byte that slipped through is replaced rather than losing the save.
std::string textOf(const Json& document)
{
    return document.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Leaves out script values, the largest first, until `excess` bytes (of
// their text without indentation) are gone. Returns how many went.
std::size_t cutScriptValues(Json& table, const std::string& path, std::size_t excess, SaveNotes& notes)
{
    struct Child {
        std::size_t size;
        std::string path;
        // Points into the table being cut. Sorting moves the Child records but not the values, so
        // the pointers stay good until something is erased.
        Json* value;
        std::string key;
    };
    std::vector<Child> children;
    std::size_t index = 0;
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        ++index;
        // A null frees nothing worth having, and a list value cut in an earlier round is now null.
        // Skipping nulls means each round has to remove something new or return 0.
        if (entry->is_null()) {
            continue;
        }
        // key() throws for an iterator over a list, so each use of it below depends on this flag.
        const bool list = table.is_array();
        // Sizes are counted as compact JSON. For an object, the key adds its two quotes, a colon
        // and a comma: key ab with value 17 counts 2 + 2 + 4 = 8 bytes. A list entry counts its
        // value alone.
        children.push_back({entry->dump(-1, ' ', false, Json::error_handler_t::replace).size() +
                                (list ? 0 : entry.key().size() + 4),
            list ? fmt::format("{}[{}]", path, index) : fmt::format("{}.{}", path, entry.key()), &entry.value(),
            list ? std::string() : entry.key()});
    }
    // Largest first, so that few values are lost; the order among equal sizes is not defined.
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.size > b.size; });
    if (children.empty()) {
        return 0;
    }
    // One value holding more than all that must go: the cut is somewhere
    // inside it, unless it holds nothing smaller.
    const auto& largest = children.front();
    if (largest.size > excess && (largest.value->is_object() || largest.value->is_array()) &&
        !largest.value->empty()) {
        // Brackets and list commas are not counted, so the contents can add up to less than
        // `excess` although the table itself is larger. Then the cut falls through to the loop
        // below, where the whole table goes as the first child.
        if (const auto cut = cutScriptValues(*largest.value, largest.path, excess, notes); cut >= excess) {
            return cut;
        }
    }
    std::size_t cut = 0;
    std::vector<std::string> erased;
    // With an excess of 100 and sizes of 80, 50 and 10, the first two go, making 130, and the
    // third stays.
    for (const auto& child : children) {
        if (cut >= excess) {
            break;
        }
        notes.script.push_back(fmt::format("{}: the save would be larger than {} bytes, left out of the save",
            child.path, LargestFile));
        cut += child.size;
        if (table.is_array()) {
            *child.value = nullptr;
        } else {
            erased.push_back(child.key);
        }
    }
    // Erasing waits until the loop above is over, so no child's pointer is used after the object
    // has changed. List entries were set to null there instead, to keep their places.
    for (const auto& key : erased) {
        table.erase(key);
    }
    return cut;
}

} // namespace

namespace {

// Follows the nesting of a text being parsed and stops the parser at the
// first object or list deeper than DeepestNesting; builds nothing.
class DepthCheck : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return deeper(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return shallower(); }
    bool start_array(std::size_t) override { return deeper(); }
    bool end_array() override { return shallower(); }
    // Returning false ends the parse. tooDeep stays false on this path, which is how parseSaveText
    // tells bad syntax from deep nesting.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        invalid = true;
        return false;
    }

    bool tooDeep = false;
    bool invalid = false;

private:
    bool deeper()
    {
        // Returning false stops the parser at this bracket, so the flag is not overwritten by a
        // later, shallower one. With a limit of 3, three nested lists pass and the fourth opening
        // bracket ends the parse.
        tooDeep = ++depth > DeepestNesting;
        return !tooDeep;
    }
    bool shallower()
    {
        --depth;
        return true;
    }

    // Zero outside the document; the outermost object or list is level 1.
    int depth = 0;
};

// The marks a slot is chosen and shown by. They only help choose, so a
// wrong one is left at its default rather than refusing the game.
void readSlotMarks(const Json& document, SavedGame& game)
{
    // A negative time becomes 0. Nothing in this function warns or throws over a missing or
    // mistyped mark, unlike the fields that Reader handles.
    if (const auto at = document.find("savedAt"); at != document.end() && at->is_number_integer()) {
        game.savedAt = std::max<std::int64_t>(0, at->get<std::int64_t>());
    }
    if (const auto place = document.find("place"); place != document.end() && place->is_string()) {
        game.place = place->get<std::string>();
    }
    if (const auto safe = document.find("safe"); safe != document.end() && safe->is_boolean()) {
        game.safe = safe->get<bool>();
    }
}

} // namespace

// Copies the game as it stands, with no range or UTF-8 checks; those are Mender's work, which
// depends on the keys and value types laid down here.
Json toJson(const SavedGame& game)
{
    // Starts as an explicit empty list because a default Json is null: a player with nothing would
    // be saved as null, and the reader would warn that the inventory is not a list. The scenes
    // object below is explicit for the same reason.
    Json inventory = Json::array();
    for (const auto& entry : game.inventory) {
        inventory.push_back({{"type", entry.type}, {"count", entry.count}});
    }
    Json scenes = Json::object();
    for (const auto& [name, scene] : game.scenes) {
        Json taken = Json::array();
        for (const auto& item : scene.taken) {
            Json record = {{"type", item.type}, {"tile", tileJson(item.tile)}};
            // The key is written even without a time, as null, which the reader takes as unset.
            record["respawnIn"] = item.respawnIn ? Json(*item.respawnIn) : Json(nullptr);
            taken.push_back(std::move(record));
        }
        Json record = {{"taken", std::move(taken)}};
        // Left out altogether when unset, since the reader accepts an absent tile silently but
        // warns about a null one.
        if (scene.arrival) {
            record["arrival"] = tileJson(*scene.arrival);
        }
        scenes[name] = std::move(record);
    }
    return {
        {"version", SavedGame::FormatVersion},
        {"scene", game.scene},
        {"player",
            {{"tile", tileJson(game.tile)}, {"facing", game.facing}, {"health", game.health}, {"cash", game.cash},
                {"inventory", std::move(inventory)}}},
        {"clock", game.clock},
        {"scenes", std::move(scenes)},
        {"traffic", game.traffic},
        {"collisions", game.collisions},
        {"doorsSeen", game.doorsSeen},
        {"scriptState", game.scriptState},
        {"savedAt", game.savedAt},
        {"place", game.place},
        {"safe", game.safe},
    };
}

std::string saveText(const SavedGame& game, SaveNotes& notes)
{
    // The mending and cutting below work on this document, so the running game keeps its own
    // values, including those left out of the save.
    auto document = toJson(game);
    Mender(notes).document(document);
    auto text = textOf(document);
    // Each round leaves out at least the excess counted without indentation,
    // which the indented text exceeds, so this ends; the scripts' state is
    // the only part of a save that grows without the game's say.
    while (text.size() >= LargestFile && !document["scriptState"].empty()) {
        // The text has to end up shorter than LargestFile, hence the + 1: at a limit of 1000, a
        // text of 1000 bytes has an excess of 1, and one of 1040 an excess of 41.
        const auto excess = text.size() - LargestFile + 1;
        // A state holding nothing but nulls is not empty yet offers nothing to cut; without this
        // break the loop would never end.
        if (cutScriptValues(document["scriptState"], "Game.state", excess, notes) == 0) {
            break;
        }
        text = textOf(document);
    }
    // The text is returned even when it is still too long; the entry in notes.game is the caller's
    // sign of it.
    if (text.size() >= LargestFile) {
        notes.game.push_back(fmt::format("the save is {} bytes, more than the {} a save may hold", text.size(),
            LargestFile));
    }
    return text;
}

// Parses twice. The first pass follows the nesting without building anything, so the document
// built by the second is known to be no deeper than DeepestNesting, which also bounds code that
// walks it recursively. Either failure throws SaveError.
Json parseSaveText(const std::string& text)
{
    DepthCheck check;
    if (!Json::sax_parse(text, &check)) {
        if (check.tooDeep) {
            refuse(fmt::format("it is nested deeper than {} levels", DeepestNesting));
        }
        refuse("the file is not valid JSON");
    }
    // With exceptions switched off, a failed parse comes back as a discarded value, so it has to
    // be tested before use.
    auto document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        refuse("the file is not valid JSON");
    }
    return document;
}

SavedGame readSavedGame(const Json& document, const SaveChecks& checks, std::vector<std::string>* warnings)
{
    // Reader runs first and may throw, so slot marks are taken only from a document whose version,
    // scene and player were accepted. They are read without warnings, even when the caller passed
    // a list.
    auto game = Reader(checks, warnings).game(document);
    readSlotMarks(document, game);
    return game;
}

} // namespace dz

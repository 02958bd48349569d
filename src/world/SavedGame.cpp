#include "world/SavedGame.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace dz {

namespace {

using Json = nlohmann::json;

// 1 January 1975 and 1 January 2075, in microseconds since 1970: the game
// clock starts in 1975 and a century of play is more than anyone plays.
constexpr std::int64_t EarliestClock = 157'766'400'000'000;
constexpr std::int64_t LatestClock = 3'313'526'400'000'000;
constexpr float LargestTile = 10'000.f;
constexpr float LargestCash = 1e9f;
constexpr float LongestRespawn = 365.f * 24.f * 3600.f;
constexpr unsigned LargestCount = 10'000;

[[noreturn]] void refuse(const std::string& what)
{
    throw SaveError(what);
}

const Json& member(const Json& object, const std::string& key, const std::string& where)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        refuse(fmt::format("{} has no \"{}\"", where, key));
    }
    return *found;
}

const Json& objectAt(const Json& object, const std::string& key, const std::string& where)
{
    const Json& value = member(object, key, where);
    if (!value.is_object()) {
        refuse(fmt::format("\"{}\" of {} is not an object", key, where));
    }
    return value;
}

const Json& arrayAt(const Json& object, const std::string& key, const std::string& where)
{
    const Json& value = member(object, key, where);
    if (!value.is_array()) {
        refuse(fmt::format("\"{}\" of {} is not a list", key, where));
    }
    return value;
}

double numberAt(const Json& object, const std::string& key, const std::string& where, double lowest, double highest)
{
    const Json& value = member(object, key, where);
    if (!value.is_number()) {
        refuse(fmt::format("\"{}\" of {} is not a number", key, where));
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < lowest || number > highest) {
        refuse(fmt::format("\"{}\" of {} is out of range ({})", key, where, value.dump()));
    }
    return number;
}

// A number that must be whole (a count, a health, a direction).
long long wholeAt(const Json& object, const std::string& key, const std::string& where, double lowest, double highest)
{
    const double number = numberAt(object, key, where, lowest, highest);
    if (number != std::floor(number)) {
        refuse(fmt::format("\"{}\" of {} is not a whole number ({})", key, where, object.at(key).dump()));
    }
    return static_cast<long long>(number);
}

std::string textAt(const Json& object, const std::string& key, const std::string& where)
{
    const Json& value = member(object, key, where);
    if (!value.is_string()) {
        refuse(fmt::format("\"{}\" of {} is not a text", key, where));
    }
    return value.get<std::string>();
}

bool flagAt(const Json& object, const std::string& key, const std::string& where)
{
    const Json& value = member(object, key, where);
    if (!value.is_boolean()) {
        refuse(fmt::format("\"{}\" of {} is not true or false", key, where));
    }
    return value.get<bool>();
}

// `randomAllowed` accepts -1, a map's "random" coordinate.
sf::Vector2f tileAt(const Json& object, const std::string& key, const std::string& where, bool randomAllowed = false)
{
    const Json& value = member(object, key, where);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        refuse(fmt::format("\"{}\" of {} is not a tile [column, row]", key, where));
    }
    const sf::Vector2f tile(value[0].get<float>(), value[1].get<float>());
    const auto inside = [randomAllowed](float coordinate) {
        return (std::isfinite(coordinate) && coordinate >= 0.f && coordinate <= LargestTile) ||
               (randomAllowed && coordinate == -1.f);
    };
    if (!inside(tile.x) || !inside(tile.y)) {
        refuse(fmt::format("\"{}\" of {} is out of range ({})", key, where, value.dump()));
    }
    return tile;
}

Json tileJson(sf::Vector2f tile)
{
    return Json::array({tile.x, tile.y});
}

std::string itemTypeAt(const Json& object, const std::string& where, const SaveChecks& checks)
{
    std::string type = textAt(object, "type", where);
    if (checks.knownItemType && !checks.knownItemType(type)) {
        refuse(fmt::format("{} names the unknown item type '{}'", where, type));
    }
    return type;
}

int facingAt(const Json& object)
{
    const int facing = static_cast<int>(wholeAt(object, "facing", "the player", 0, 15));
    if (facing != Direction::Up && facing != Direction::Down && facing != Direction::Left &&
        facing != Direction::Right) {
        refuse(fmt::format("\"facing\" of the player is not a direction ({})", facing));
    }
    return facing;
}

SavedScene readScene(const Json& object, const std::string& where, const SaveChecks& checks)
{
    SavedScene scene;
    if (object.contains("arrival")) {
        scene.arrival = tileAt(object, "arrival", where);
    }
    const Json& taken = arrayAt(object, "taken", where);
    for (std::size_t index = 0; index < taken.size(); ++index) {
        const auto entryName = fmt::format("taken item {} of {}", index + 1, where);
        const Json& entry = taken[index];
        if (!entry.is_object()) {
            refuse(fmt::format("{} is not an object", entryName));
        }
        SavedTakenItem item;
        item.type = itemTypeAt(entry, entryName, checks);
        item.tile = tileAt(entry, "tile", entryName, true);
        if (entry.contains("respawnIn") && !entry["respawnIn"].is_null()) {
            item.respawnIn = static_cast<float>(numberAt(entry, "respawnIn", entryName, 0, LongestRespawn));
        }
        scene.taken.push_back(std::move(item));
    }
    return scene;
}

// The marks a slot is chosen and shown by. They only help choose, so a
// wrong one is left at its default rather than refusing the game.
void readSlotMarks(const Json& document, SavedGame& game)
{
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

Json toJson(const SavedGame& game)
{
    Json inventory = Json::array();
    for (const auto& entry : game.inventory) {
        inventory.push_back({{"type", entry.type}, {"count", entry.count}});
    }
    Json scenes = Json::object();
    for (const auto& [name, scene] : game.scenes) {
        Json taken = Json::array();
        for (const auto& item : scene.taken) {
            Json record = {{"type", item.type}, {"tile", tileJson(item.tile)}};
            record["respawnIn"] = item.respawnIn ? Json(*item.respawnIn) : Json(nullptr);
            taken.push_back(std::move(record));
        }
        Json record = {{"taken", std::move(taken)}};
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

SavedGame readSavedGame(const Json& document, const SaveChecks& checks)
{
    if (!document.is_object()) {
        refuse("the file does not hold a saved game");
    }
    const Json& version = member(document, "version", "the file");
    if (!version.is_number_integer() || version.get<std::int64_t>() != SavedGame::FormatVersion) {
        refuse(fmt::format("it was written in another format (version {}, this game reads version {})",
            version.dump(), SavedGame::FormatVersion));
    }
    SavedGame game;
    game.scene = textAt(document, "scene", "the file");
    if (checks.knownScene && !checks.knownScene(game.scene)) {
        refuse(fmt::format("the game has no scene '{}'", game.scene));
    }
    const Json& player = objectAt(document, "player", "the file");
    game.tile = tileAt(player, "tile", "the player");
    game.facing = facingAt(player);
    // A player with no health left is over, not saved.
    game.health = static_cast<int>(wholeAt(player, "health", "the player", 1, 100));
    game.cash = static_cast<float>(numberAt(player, "cash", "the player", -LargestCash, LargestCash));
    const Json& inventory = arrayAt(player, "inventory", "the player");
    for (std::size_t index = 0; index < inventory.size(); ++index) {
        const auto entryName = fmt::format("inventory entry {}", index + 1);
        if (!inventory[index].is_object()) {
            refuse(fmt::format("{} is not an object", entryName));
        }
        SavedInventoryEntry entry;
        entry.type = itemTypeAt(inventory[index], entryName, checks);
        entry.count = static_cast<unsigned>(wholeAt(inventory[index], "count", entryName, 1, LargestCount));
        game.inventory.push_back(std::move(entry));
    }
    const Json& clock = member(document, "clock", "the file");
    if (!clock.is_number_integer() || clock.get<std::int64_t>() < EarliestClock ||
        clock.get<std::int64_t>() > LatestClock) {
        refuse(fmt::format("\"clock\" of the file is out of range ({})", clock.dump()));
    }
    game.clock = clock.get<std::int64_t>();
    for (const auto& [name, scene] : objectAt(document, "scenes", "the file").items()) {
        if (checks.knownScene && !checks.knownScene(name)) {
            refuse(fmt::format("the game has no scene '{}'", name));
        }
        if (!scene.is_object()) {
            refuse(fmt::format("scene '{}' is not an object", name));
        }
        game.scenes[name] = readScene(scene, fmt::format("scene '{}'", name), checks);
    }
    game.traffic = flagAt(document, "traffic", "the file");
    game.collisions = flagAt(document, "collisions", "the file");
    if (document.contains("doorsSeen")) {
        const Json& doors = arrayAt(document, "doorsSeen", "the file");
        for (std::size_t index = 0; index < doors.size(); ++index) {
            if (!doors[index].is_string()) {
                refuse(fmt::format("entry {} of \"doorsSeen\" is not a text", index + 1));
            }
            game.doorsSeen.push_back(doors[index].get<std::string>());
        }
    }
    game.scriptState = objectAt(document, "scriptState", "the file");
    readSlotMarks(document, game);
    return game;
}

} // namespace dz

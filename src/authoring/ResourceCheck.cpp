/*
 * Checks a resource folder without playing and gathers what it finds in one report of problems and
 * notes. The player is read first, because each map is held against the player's states; the maps
 * then collect the script functions they name, and the scripts are searched as text and run to see
 * whether those functions exist. Item descriptions are read once and kept for later maps. Failures
 * inside one file become entries in the report, so the rest of the folder is still checked.
 * runResourceCheck prints the result and turns it into an exit code.
 */
#include "authoring/ResourceCheck.hpp"

#include "audio/SoundCaptions.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <lua.hpp>
#include <spdlog/sinks/ostream_sink.h>

#include "bridge/Interpreter.hpp"
#include "bridge/LuaBridge.hpp"
#include "core/Logging.hpp"
#include "core/Messages.hpp"
#include "core/TextScan.hpp"
#include "files/RegularFile.hpp"
#include "resources/PictureSize.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/LuaApi.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/VehicleInfo.hpp"
#include "world/Background.hpp"
#include "world/BlockedAreas.hpp"
#include "world/ItemFactory.hpp"
#include "world/MapLabels.hpp"
#include "world/SceneNames.hpp"
#include "world/SceneRecords.hpp"

namespace dz {

namespace fs = boost::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* PlayerFile = "dabbo.json";
constexpr const char* PlayerTexture = "textures/dabbo.png";

// The line of a byte offset in a text, counted from 1.
int lineOf(const std::string& text, std::size_t offset)
{
    // An offset past the end counts as the end, which keeps the iterator below inside the text.
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// Lines of byte offsets that come in order, each counted from the last, so a
// script with a finding on every line is still read once.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text(text) {}

    int at(std::size_t offset)
    {
        offset = std::min(offset, text.size());
        // Going back starts again from the top. After at(40), at(90) counts just the 50 characters
        // between, while at(10) counts from 0; the answer is right either way, but callers should
        // ask in rising order to keep it quick.
        if (offset < counted) {
            counted = 0;
            line = 1;
        }
        line += static_cast<int>(std::count(text.begin() + static_cast<long>(counted),
            text.begin() + static_cast<long>(offset), '\n'));
        counted = offset;
        return line;
    }

private:
    // The counter doesn't own the text, so the string behind the view must outlive it.
    std::string_view text;
    // `line` is the line that the offset `counted` lies on; the two must change together.
    std::size_t counted = 0;
    int line = 1;
};

// The parser's message without its "[json.exception…] parse error at line
// 3, column 5: " preamble, which the report says in its own way.
std::string parseMessage(const std::string& what)
{
    // The end of the preamble is the first ": " after "column ", since the bracketed part before
    // it could hold other colons. A message without that pattern is returned whole.
    const auto column = what.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Gives the corners and not the size: a rectangle at 2, 3 that is 4 wide and 5 high reads "2, 3,
// 6, 8".
std::string rectText(const sf::FloatRect& rect)
{
    return fmt::format("{}, {}, {}, {}", rect.left, rect.top, rect.left + rect.width, rect.top + rect.height);
}

// What a script error names: "lua/<file>.lua:<line>: message", found in the
// interpreter's text however the file's path was spelt or shortened.
struct ScriptPosition {
    std::string file;
    int line = 0;
    std::string text;
};

std::optional<ScriptPosition> scriptPosition(const std::string& message)
{
    const auto found = scan::findLinePosition(message);
    if (!found) {
        return std::nullopt;
    }
    // Walks back from the dot to the start of the path; the 4 added to the dot's place takes in
    // ".lua" itself.
    const std::size_t start = scan::runBackward(message, found->dot, scan::inPath);
    std::string path = message.substr(start, found->dot + 4 - start);
    // The last "lua/" is taken, as the resource folder's own path may contain one too:
    // "/lua/game/lua/Town.lua" becomes "lua/Town.lua". When the path was cut so short that no
    // "lua/" is left, the file name alone is put behind it.
    const auto folder = path.rfind("lua/");
    path = folder == std::string::npos ? "lua/" + fs::path(path).filename().string() : path.substr(folder);
    return ScriptPosition{path, found->line, message.substr(found->end)};
}

// The script functions whose first argument names an item type.
constexpr std::array<std::string_view, 3> ItemFunctions{"createItem", "hasItemByName", "removeItemByName"};

// Finds the item functions' names in a text in order, each name's next
// place kept, so a long script is read once per name.
class ItemCalls {
public:
    // Looks up the first place of each name once, so find only has to search again for a name it
    // has passed.
    explicit ItemCalls(std::string_view text) : text(text)
    {
        for (std::size_t index = 0; index < ItemFunctions.size(); ++index) {
            next[index] = text.find(ItemFunctions[index]);
        }
    }

    // The first name at or after `from`, and its place.
    std::optional<std::pair<std::size_t, std::string_view>> find(std::size_t from)
    {
        std::optional<std::pair<std::size_t, std::string_view>> first;
        for (std::size_t index = 0; index < ItemFunctions.size(); ++index) {
            // A name that no longer occurs holds npos, which is never less than `from`, so it
            // isn't searched for again. Because places already passed are forgotten, `from` must
            // not go down between calls.
            if (next[index] < from) {
                next[index] = text.find(ItemFunctions[index], from);
            }
            if (next[index] != std::string_view::npos && (!first || next[index] < first->first)) {
                first = std::pair{next[index], ItemFunctions[index]};
            }
        }
        return first;
    }

private:
    std::string_view text;
    std::array<std::size_t, ItemFunctions.size()> next{};
};

// Collects what the scripts' logger reports while the checker runs them,
// instead of printing it.
class ScriptLogCapture {
public:
    // Swaps the logger's sinks for one that writes to `lines`. The old sinks and level are saved
    // first, because the logger lives on after the check and must get them back.
    ScriptLogCapture() : logger(log::initializeLogger("Lua")), sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(lines))
    {
        // The bare message, without time or level, is what scriptPosition needs to search and what
        // the report shows.
        sink->set_pattern("%v");
        savedSinks = logger->sinks();
        savedLevel = logger->level();
        logger->sinks() = {sink};
        // Messages below a warning are not findings, so they are left out of the capture.
        logger->set_level(spdlog::level::warn);
    }
    ~ScriptLogCapture()
    {
        // The logger must let go of the sink here, before the members are destroyed, as the sink
        // writes into `lines`.
        logger->sinks() = savedSinks;
        logger->set_level(savedLevel);
    }
    ScriptLogCapture(const ScriptLogCapture&) = delete;
    ScriptLogCapture& operator=(const ScriptLogCapture&) = delete;

    // The lines logged since the last call.
    std::vector<std::string> take()
    {
        // A message of several lines comes back as several entries, and blank lines are dropped.
        std::vector<std::string> result;
        std::istringstream text(lines.str());
        for (std::string line; std::getline(text, line);) {
            if (!line.empty()) {
                result.push_back(line);
            }
        }
        // Emptying the buffer is what ties the next call's lines to the next script.
        lines.str("");
        return result;
    }

private:
    // Declared before the sink, which is built with a reference to it.
    std::ostringstream lines;
    log::Logger logger;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    std::vector<spdlog::sink_ptr> savedSinks;
    spdlog::level::level_enum savedLevel;
};

// SFML's own complaints about unreadable pictures go to the report instead.
class QuietSfml {
public:
    // Without a buffer the stream discards what is written to it. Putting the old buffer back also
    // clears the stream's error state, so SFML can report again afterwards.
    QuietSfml() : saved(sf::err().rdbuf(nullptr)) {}
    ~QuietSfml() { sf::err().rdbuf(saved); }
    QuietSfml(const QuietSfml&) = delete;
    QuietSfml& operator=(const QuietSfml&) = delete;

private:
    std::streambuf* saved;
};

} // namespace

std::string ContentProblem::toString() const
{
    return line > 0 ? fmt::format("{}:{}: {}", file, line, text) : fmt::format("{}: {}", file, text);
}

ResourceCheck::ResourceCheck(fs::path folder) : folder(std::move(folder)) {}

// An equal finding is kept once, since several maps can lead to the same picture or sound. The
// order of discovery is kept, and it is the order of the printed report.
void ResourceCheck::problem(const std::string& file, int line, std::string text)
{
    ContentProblem found{file, line, std::move(text)};
    if (std::find(report.problems.begin(), report.problems.end(), found) == report.problems.end()) {
        report.problems.push_back(std::move(found));
    }
}

// Notes go into a list of their own and do not count as problems, so they leave the exit code
// alone.
void ResourceCheck::note(const std::string& file, int line, std::string text)
{
    report.notes.push_back({file, line, std::move(text)});
}

// Tests first whether the name stays inside the folder, so a path that leads out is never looked
// at on disk. Whatever is neither a regular file nor of the other kind counts as missing.
ResourceCheck::FileState ResourceCheck::fileState(const std::string& name) const
{
    if (!ResourceManager::staysInside(folder, name)) {
        return FileState::Outside;
    }
    switch (RegularFile::kindOf((folder / name).string())) {
    case RegularFile::Kind::Regular:
        return FileState::Usable;
    case RegularFile::Kind::Other:
        return FileState::NotRegular;
    default:
        return FileState::Missing;
    }
}

// Stricter than being there: a folder or a pipe of that name gives false.
bool ResourceCheck::exists(const std::string& name) const
{
    return fileState(name) == FileState::Usable;
}

// The problem is filed under `by`, the file that names the missing one, because that is where the
// name can be corrected. Nothing is opened, so a file that is only needed does not add to the
// count of checked files.
void ResourceCheck::needFile(const std::string& name, const std::string& by, int line, const std::string& what)
{
    switch (fileState(name)) {
    case FileState::Outside:
        problem(by, line, fmt::format("{} '{}' leaves the resource folder", what, name));
        break;
    case FileState::Missing:
        problem(by, line, fmt::format("{} '{}' does not exist", what, name));
        break;
    case FileState::NotRegular:
        problem(by, line, fmt::format("{} '{}' is not a regular file", what, name));
        break;
    case FileState::Usable:
        break;
    }
}

// `required` only decides whether a missing file is a problem; a file that is there but cannot be
// used is reported either way. An empty result therefore needs no further report from the caller,
// except for an optional file that is missing.
std::optional<Json> ResourceCheck::readJson(const std::string& name, bool required)
{
    switch (fileState(name)) {
    case FileState::Missing:
        if (required) {
            problem(name, "missing");
        }
        return std::nullopt;
    case FileState::Outside:
        problem(name, "leaves the resource folder");
        return std::nullopt;
    case FileState::NotRegular:
        problem(name, "is not a regular file");
        return std::nullopt;
    case FileState::Usable:
        break;
    }
    // Counted before it is read, so a file with a syntax error is still among the files checked.
    // The set counts a file once however often it is read.
    checkedFiles.insert(name);
    const auto contents = RegularFile::read((folder / name).string(), RegularFile::DocumentLimit);
    if (!contents.ok()) {
        problem(name, contents.problem);
        return std::nullopt;
    }
    const std::string& text = contents.bytes;
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        problem(name, lineOf(text, error.byte == 0 ? 0 : error.byte - 1), parseMessage(error.what()));
    }
    return std::nullopt;
}

std::optional<ResourceCheck::Picture> ResourceCheck::readPicture(const std::string& name, const std::string& by)
{
    if (!exists(name)) {
        // needFile asks for the state again to pick the fitting words, and files the problem under
        // `by`; the problems further down belong to the picture itself.
        needFile(name, by, 0, "picture");
        return std::nullopt;
    }
    checkedFiles.insert(name);
    // The game refuses these before decoding, and so does the check.
    if (const auto tooLarge = PictureSize::problemInFile((folder / name).string()); !tooLarge.empty()) {
        problem(name, tooLarge);
        return std::nullopt;
    }
    // Silences SFML only until this function returns, by whichever way it leaves.
    const QuietSfml quiet;
    sf::Image image;
    if (!image.loadFromFile((folder / name).string())) {
        problem(name, "cannot be read as a picture");
        return std::nullopt;
    }
    // The earlier test went by the file; this one holds the decoded picture to a limit as well.
    if (const auto tooLarge = PictureSize::problem(image.getSize()); !tooLarge.empty()) {
        problem(name, tooLarge);
        return std::nullopt;
    }
    return Picture{image.getSize()};
}

// Holds an item's frames and hit boxes against its picture. Items, the player and vehicle kinds
// all come through here, and `file` is the description that gets the blame, not the picture.
void ResourceCheck::checkFrames(const ItemInfo& info, const Picture& picture, const std::string& file)
{
    // Without a size of its own the item is a single frame as large as the picture.
    const sf::Vector2u frame = info.size.value_or(picture.size);
    if (frame.x == 0 || frame.y == 0) {
        problem(file, "the frame size is 0");
        return;
    }
    // Hit boxes are measured from the frame's own corner, so they are compared with the frame and
    // not with the picture.
    const auto inside = [&](const UnsignedRect& rect) {
        return rect.left + rect.width <= frame.x && rect.top + rect.height <= frame.y;
    };
    if (info.hitbox && !inside(*info.hitbox)) {
        problem(file, "the hit box reaches out of the frame");
    }
    for (const auto& [id, state] : info.states) {
        // A state's own frame count goes before the item's.
        const unsigned count = state.frameCount.value_or(info.frameCount);
        // A state's frames lie side by side in one row. source.x is added as pixels, while
        // source.y is multiplied as a row number: 4 frames of 32x48 with source (0, 1) end at 128
        // across and 96 down, which just fits a picture of 128x96.
        const long right = static_cast<long>(count) * frame.x + state.source.x;
        const long bottom = static_cast<long>(state.source.y + 1) * frame.y;
        if (state.source.x < 0 || state.source.y < 0 || right > static_cast<long>(picture.size.x)
            || bottom > static_cast<long>(picture.size.y)) {
            problem(file, fmt::format("the frames of state '{}' reach out of the {}x{} picture", id, picture.size.x,
                              picture.size.y));
        }
        if (state.hitbox && !inside(*state.hitbox)) {
            problem(file, fmt::format("the hit box of state '{}' reaches out of the frame", id));
        }
    }
    // An item without any states may name a default state without a complaint.
    if (!info.defaultState.empty() && !info.states.empty() && info.states.count(info.defaultState) == 0) {
        problem(file, fmt::format("the default state '{}' is not one of its states", info.defaultState));
    }
}

// Reads an item's description once and answers from `items` after that, failures included.
std::optional<ItemInfo> ResourceCheck::readItem(const std::string& id)
{
    if (const auto known = items.find(id); known != items.end()) {
        return known->second;
    }
    // The empty entry is made before anything can fail, so a bad description is reported once and
    // later calls get an empty result without reading it again.
    auto& entry = items[id];
    const auto file = ItemFactory::descriptionName(id);
    // Not required here, because only the caller knows which map placed the item; checkPlacedItems
    // reports the missing description under that map.
    const auto document = readJson(file, false);
    if (!document) {
        return std::nullopt;
    }
    try {
        if (!document->is_object() || !document->contains("name")) {
            problem(file, "an item description is an object with at least a \"name\"");
            return std::nullopt;
        }
        auto info = document->get<ItemInfo>();
        info.id = id;
        // An item "lamp" without a texture uses "items/lamp.png".
        if (info.texture.empty()) {
            info.texture = fmt::format("items/{}.png", id);
        }
        if (const auto picture = readPicture(info.texture, file)) {
            checkFrames(info, *picture, file);
        }
        // Kept even when the picture is bad, so that the states named by maps can still be
        // checked.
        entry = info;
    } catch (const std::exception& error) {
        problem(file, error.what());
    }
    return entry;
}

// Fills `player`, which checkScene needs for the player's starting state. If the file is unusable
// `player` stays empty and checkScene leaves that test out.
void ResourceCheck::checkPlayer()
{
    const auto document = readJson(PlayerFile);
    if (!document) {
        return;
    }
    try {
        auto info = document->get<ItemInfo>();
        // Set whatever the description says, so the frames are held against this picture.
        info.texture = PlayerTexture;
        if (const auto picture = readPicture(PlayerTexture, PlayerFile)) {
            checkFrames(info, *picture, PlayerFile);
        }
        player = info;
    } catch (const std::exception& error) {
        problem(PlayerFile, error.what());
    }
}

// Joins the built-in scene names with those of the map files. A built-in scene without a map is
// thus still passed to checkScene, and a map added to the folder needs no entry in the list.
std::set<std::string> ResourceCheck::sceneNames() const
{
    std::set<std::string> names;
    for (const auto scene : scenes::All) {
        names.emplace(scene);
    }
    // With an error code, a folder that is missing or cannot be listed ends the loop instead of
    // throwing.
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder / "maps", error), end; !error && entry != end; entry.increment(error)) {
        // "Town.roads.json" has the stem "Town.roads", which still has an extension and is passed
        // over; "Town.json" has the stem "Town" and is taken.
        const auto path = entry->path();
        // "<Scene>.roads.json" and the like describe a scene; they are not one.
        if (path.extension() == ".json" && path.stem().extension().empty()) {
            names.insert(path.stem().string());
        }
    }
    return names;
}

// Checks one map with its picture and collects in wantedFunctions the script functions it names.
// An exception from a reader ends the checks of this map and is reported as one problem; the next
// map is not affected.
void ResourceCheck::checkScene(const std::string& scene, const std::set<std::string>& scenes)
{
    const auto file = fmt::format("maps/{}.json", scene);
    const auto map = readJson(file);
    // Read before the map is tested, so a broken map does not hide a broken picture.
    const auto picture = readPicture(fmt::format("maps/{}.png", scene), file);
    if (!map) {
        return;
    }
    if (!map->is_object()) {
        problem(file, "a map file is a JSON object");
        return;
    }
    try {
        const Background background(scene, *map, picture ? picture->size : sf::Vector2u{});
        const auto tiles = background.getWorldTileRect();
        // Without its picture a map has no size to hold things against.
        const bool sized = picture.has_value();
        for (const auto& zone : background.getZones()) {
            if (sized && (zone.rect.left < 0 || zone.rect.top < 0 || zone.rect.left + zone.rect.width >= tiles.width
                || zone.rect.top + zone.rect.height >= tiles.height)) {
                problem(file, fmt::format("zone '{}' ({}) lies outside the {}x{} tiles of the map", zone.name,
                                  rectText(zone.rect), tiles.width, tiles.height));
            }
            // `scenes` must hold the names of all scenes before the first map is checked, as a
            // door may lead to one that comes later.
            if (zone.transition && scenes.count(zone.transition->scene) == 0) {
                problem(file, fmt::format("the door '{}' leads to scene '{}', which does not exist", zone.name,
                                  zone.transition->scene));
            }
            // Read and kept, but the game does not act on them.
            if (zone.transition && !zone.transition->enabled) {
                note(file, 0, fmt::format("the door '{}' says \"enabled\": false, but the game lets the player "
                                          "through all the same; leave the zone out to close the way",
                                  zone.name));
            }
            if (zone.transition && !zone.transition->onSelect.empty()) {
                note(file, 0, fmt::format("the door '{}' names \"onSelect\" inside \"transition\", which is not "
                                          "called; the zone's own \"onSelect\" is",
                                  zone.name));
            }
            if (!zone.onSelect.empty()) {
                // Only remembered here; checkScripts looks the function up once the scene's script
                // has run.
                wantedFunctions[scene].insert(zone.onSelect);
            }
        }
        // What these readers throw on a bad record is caught below and reported for this map.
        readBlockedAreas(background);
        readMapLabels(*map);
        if (map->contains("player")) {
            const auto avatar = map->at("player").get<AvatarInfo>();
            if (sized && (avatar.start.x < 0 || avatar.start.y < 0 || avatar.start.x >= tiles.width
                || avatar.start.y >= tiles.height)) {
                problem(file, fmt::format("the player starts on tile ({}, {}), outside the map", avatar.start.x,
                                  avatar.start.y));
            }
            if (player && !avatar.state.empty() && player->states.count(avatar.state) == 0) {
                problem(file, fmt::format("the player's state '{}' is not one of the states in {}", avatar.state,
                                  PlayerFile));
            }
        } else {
            problem(file, message::missingPlayerRecord());
        }
        if (map->contains("background-music")) {
            const auto music = map->at("background-music").get<BackgroundMusic>();
            if (!music.file.empty()) {
                needFile(music.file, file, 0, "music");
            }
        }
        // A size of 0 tells checkPlacedItems that the map's size is unknown.
        checkPlacedItems(file, *map, sized ? sf::Vector2f{tiles.width, tiles.height} : sf::Vector2f{});
        if (map->contains("vehicles")) {
            checkTraffic(file, *map, {tiles.width, tiles.height});
        }
    } catch (const std::exception& error) {
        problem(file, error.what());
    }
}

// Goes through the map's items by type: first the description, then each placed instance against
// the map's size and the description's states.
void ResourceCheck::checkPlacedItems(const std::string& file, const Json& map, sf::Vector2f tiles)
{
    const auto found = map.find("items");
    if (found == map.end() || !found->is_object()) {
        return;
    }
    // "maps/Town.json" gives "Town", the same key that checkScene uses for wantedFunctions.
    const std::string scene = fs::path(file).stem().string();
    for (const auto& [type, entry] : found->items()) {
        // The type is a key in the map and becomes part of a file name, so it is tested before
        // readItem uses it.
        if (!ResourceManager::staysInside(ItemFactory::descriptionName(type))) {
            problem(file, fmt::format("the item type '{}' names a file outside the resource folder", type));
            continue;
        }
        const auto info = readItem(type);
        if (!info) {
            // A description that exists but could not be used was already reported by readItem.
            if (!exists(ItemFactory::descriptionName(type))) {
                problem(file, fmt::format("item '{}' has no description ({})", type,
                                  ItemFactory::descriptionName(type)));
            }
            continue;
        }
        if (!entry.is_object() || !entry.contains("instances")) {
            continue;
        }
        // The entry is itself read as an instance to supply defaults for its list, which is why x
        // and y are tested only after applyDefaults.
        auto defaults = entry.get<ItemInstanceInfo>();
        for (const auto& instance : entry.at("instances")) {
            auto placement = instance.get<ItemInstanceInfo>();
            placement.applyDefaults(defaults);
            if (!placement.x || !placement.y) {
                problem(file, fmt::format("an item '{}' has no \"x\" or no \"y\"", type));
                continue;
            }
            // Exactly -1 is let through, and a size of 0 turns the test off. On a map 20 tiles
            // wide, -1 and 19.5 pass while -0.5 and 20 are reported.
            const auto off = [](float value, float size) {
                return size > 0.f && value != -1.f && (value < 0.f || value >= size);
            };
            if (off(*placement.x, tiles.x) || off(*placement.y, tiles.y)) {
                problem(file, fmt::format("an item '{}' lies on tile ({}, {}), outside the map", type, *placement.x,
                                  *placement.y));
            }
            if (!placement.defaultState.empty() && info->states.count(placement.defaultState) == 0) {
                problem(file, fmt::format("an item '{}' starts in state '{}', which {} does not have", type,
                                  placement.defaultState, ItemFactory::descriptionName(type)));
            }
            if (placement.onSelect && !placement.onSelect->empty()) {
                wantedFunctions[scene].insert(*placement.onSelect);
            }
        }
    }
}

// Expects the caller to have seen "vehicles" in the map, as at() throws without it.
void ResourceCheck::checkTraffic(const std::string& file, const Json& map, sf::Vector2f tiles)
{
    // Has its own catch, so a fault in the roads does not keep the vehicle kinds from being
    // checked.
    try {
        PathFactory paths(sf::Vector2i(static_cast<int>(tiles.x), static_cast<int>(tiles.y)));
        readRoadNetwork(map, paths);
    } catch (const std::exception& error) {
        problem(file, fmt::format("the road network: {}", error.what()));
    }
    const auto& vehicles = map.at("vehicles");
    if (!vehicles.is_object() || !vehicles.contains("assets")) {
        return;
    }
    for (const auto& asset : vehicles.at("assets")) {
        // Caught for each kind, so one bad record does not hide those after it.
        try {
            auto info = asset.get<VehicleInfo>();
            const auto what = fmt::format("the vehicle kind '{}'", info.name);
            // x is the slowest speed and y the fastest. 40 to 40 is accepted; 60 to 40 and 0 to 40
            // are reported.
            if (!(info.speed.x > 0.f) || !(info.speed.y >= info.speed.x)) {
                problem(file, fmt::format("{} drives between {} and {}: speeds are above 0, slowest first", what,
                                  info.speed.x, info.speed.y));
            }
            needFile(info.hornSound, file, 0, what + ": horn");
            for (const char* direction : {"up", "down", "left", "right"}) {
                if (info.states.count(direction) == 0) {
                    problem(file, fmt::format("{} has no state '{}'", what, direction));
                }
            }
            if (info.texture.empty()) {
                problem(file, fmt::format("{} has no \"texture\"", what));
            } else if (const auto picture = readPicture(info.texture, file)) {
                checkFrames(info, *picture, file);
            }
        } catch (const std::exception& error) {
            problem(file, fmt::format("a vehicle kind: {}", error.what()));
        }
    }
}

// Searches the script as plain text without running it, so names in branches that seldom run are
// found too, and so are names inside Lua comments.
void ResourceCheck::checkScriptLiterals(const std::string& file)
{
    const std::string text = RegularFile::read((folder / file).string(), RegularFile::DocumentLimit).bytes;
    checkNamedAudio(file, text);
    checkItemCalls(file, text);
    checkAudioCalls(file, text);
}

// Every "sounds/…" or "music/…" string literal names a file that must exist.
void ResourceCheck::checkNamedAudio(const std::string& file, std::string_view text)
{
    // One counter serves the whole pass, because quotes are met in rising order.
    LineCounter lines(text);
    for (auto quote = text.find_first_of("\"'"); quote != std::string_view::npos;
         quote = text.find_first_of("\"'", quote + 1)) {
        const std::size_t start = quote + 1;
        const std::string_view rest = text.substr(start);
        const char* const what = rest.starts_with("sounds/") ? "sound" : rest.starts_with("music/") ? "music" : nullptr;
        if (what == nullptr) {
            continue;
        }
        // The place just after the folder's slash. With the quote of "sounds/a.wav" at 10, start
        // is 11, folderEnd 18 and end 23. A bare "sounds/" ends at 18 too and is not checked, as
        // it is likely to be joined to a name at run time.
        const std::size_t folderEnd = rest.find('/') + start + 1;
        const std::size_t end = scan::runForward(text, start, scan::inPath);
        // The run stopped although the next character still belongs to a path, so it hit the
        // length limit and the name is not complete.
        if (end < text.size() && scan::inPath(text[end])) {
            problem(file, lines.at(quote),
                fmt::format("a {} named in a literal of over {} characters", what, scan::MaxToken));
        } else if (end > folderEnd && end < text.size() && scan::isQuote(text[end])) {
            needFile(std::string(text.substr(start, end - start)), file, lines.at(quote), what);
            // Moves on to the closing quote, so that it isn't taken for the start of another
            // literal.
            quote = end;
        }
    }
}

// The item functions given a literal type must name a type with a description.
void ResourceCheck::checkItemCalls(const std::string& file, std::string_view text)
{
    ItemCalls calls(text);
    LineCounter lines(text);
    std::size_t from = 0;
    for (auto call = calls.find(from); call; call = calls.find(from)) {
        const auto [at, function] = *call;
        from = at + 1;
        // A name that is not followed by a bracket is no call; this also drops longer words such
        // as "createItems".
        const std::size_t open = scan::skipSpace(text, at + function.size());
        if (open >= text.size() || text[open] != '(') {
            continue;
        }
        const int line = lines.at(at);
        const std::size_t quote = scan::skipSpace(text, open + 1);
        // Continues at the argument and not behind it, so an item function called inside the
        // brackets is found as well.
        from = quote;
        // The end of the text stands for "no literal": it is the result both for an argument
        // without a quote and for a literal that is never closed.
        const std::size_t close = quote < text.size() && scan::isQuote(text[quote])
            ? scan::runForward(text, quote + 1, [](char c) { return !scan::isQuote(c); })
            : text.size();
        if (close < text.size() && !scan::isQuote(text[close])) {
            problem(file, line,
                fmt::format("the item type given to {} is over {} characters long", function, scan::MaxToken));
            continue;
        }
        if (close >= text.size()) {
            note(file, line, fmt::format("the item type given to {} is worked out while the script runs and was not "
                                         "checked",
                                 function));
            continue;
        }
        // With createItem at 100, the bracket is at 110 and the quote at 111. For "apple" the
        // closing quote is at 117, the type is the 5 characters from 112, and the search goes on
        // at 118.
        from = close + 1;
        const std::string type(text.substr(quote + 1, close - quote - 1));
        if (!exists(ItemFactory::descriptionName(type))) {
            problem(file, line, fmt::format("item type '{}' has no description ({})", type,
                                    ItemFactory::descriptionName(type)));
        }
    }
}

// A sound or tune whose name the script computes cannot be checked; say so.
void ResourceCheck::checkAudioCalls(const std::string& file, std::string_view text)
{
    constexpr std::string_view Audio = "Audio.";
    LineCounter lines(text);
    for (auto at = text.find(Audio); at != std::string_view::npos; at = text.find(Audio, at + 1)) {
        std::size_t next = at + Audio.size();
        // Tries the choices at `next` and moves `next` past the one that fits. An empty result
        // leaves `next` where it was.
        const auto word = [&text, &next](std::initializer_list<std::string_view> choices) -> std::string_view {
            for (const auto choice : choices) {
                if (text.substr(next).starts_with(choice)) {
                    next += choice.size();
                    return choice;
                }
            }
            return {};
        };
        const auto kind = word({"Sound.", "Music."});
        // The verb is looked for only when a kind was found, because `next` has not moved
        // otherwise.
        const auto verb = kind.empty() ? std::string_view() : word({"cache", "play"});
        if (verb.empty()) {
            continue;
        }
        const std::size_t open = scan::skipSpace(text, next);
        if (open >= text.size() || text[open] != '(') {
            continue;
        }
        const std::size_t argument = scan::skipSpace(text, open + 1);
        // Only an argument that starts like a bare expression gets a note; quoted names under
        // "sounds/" and "music/" belong to checkNamedAudio.
        if (argument >= text.size() || !scan::inPath(text[argument]) || text[argument] == ')') {
            continue;
        }
        const auto close = scan::findWithin(text, argument, ')');
        std::string given;
        if (close) {
            given = text.substr(argument, *close - argument);
        } else {
            // Too long, or never closed: its first line is enough to find it by.
            const auto lineEnd = text.find('\n', argument);
            // Without a line break lineEnd is npos, and min still limits the excerpt to 80
            // characters.
            given = std::string(text.substr(argument, std::min(lineEnd, argument + 80) - argument)) + "...";
        }
        // The kind still ends in its dot, which is cut off: "Sound." is shown as "Sound".
        note(file, lines.at(at),
            fmt::format("the file given to Audio.{}.{} ({}) is worked out while the script runs and was not checked",
                kind.substr(0, kind.size() - 1), verb, given));
    }
}

// Works in two stages: each Lua file is searched as text, then the scenes' scripts are run.
// wantedFunctions must be complete by now, so the maps have to be checked first.
void ResourceCheck::checkScripts(const std::set<std::string>& scenes)
{
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder / "lua", error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".lua") {
            const auto file = "lua/" + entry->path().filename().string();
            // A FIFO would hang the check; a link out of the folder is refused by the game.
            if (const auto state = fileState(file); state == FileState::NotRegular) {
                problem(file, "is not a regular file");
                continue;
            } else if (state == FileState::Outside) {
                problem(file, "leaves the resource folder");
                continue;
            }
            checkedFiles.insert(file);
            checkScriptLiterals(file);
        }
    }

    // Every scene script in one interpreter with the game's script
    // interface, as the game runs them.
    ResourceManager resources(folder, nullptr);
    // A check runs without a display: items a script makes draw nothing.
    resources.makeNoTextures();
    ItemFactory factory(resources);
    // Declared after the factory and the resources it is set up with, so it is destroyed before
    // them.
    lua::Interpreter interpreter;
    lua_State* L = interpreter.state();
    initLuaState(L, factory, resources);
    // Starts after the interface is set up, so that only what the scripts report is collected, and
    // ends before the interpreter goes.
    ScriptLogCapture capture;
    for (const auto& scene : scenes) {
        const auto file = fmt::format("lua/{}.lua", scene);
        // A script that is no regular file or leads out of the folder was reported in the loop
        // above. A missing one matters only if the map names functions, and the message gives the
        // first of them as an example.
        if (const auto state = fileState(file); state != FileState::Usable) {
            if (state == FileState::Missing && wantedFunctions.count(scene) != 0) {
                problem(fmt::format("maps/{}.json", scene),
                    fmt::format("names script functions ({}) but there is no {}", *wantedFunctions[scene].begin(),
                        file));
            }
            continue;
        }
        const bool loaded = loadSceneScript(L, scene, (folder / file).string());
        // Emptied after each script, also when loading failed, so the messages are not blamed on
        // the next scene. A message without a position is filed under the scene's own script.
        for (const auto& line : capture.take()) {
            if (const auto where = scriptPosition(line)) {
                problem(where->file, where->line, where->text);
            } else {
                problem(file, line);
            }
        }
        if (!loaded) {
            continue;
        }
        for (const auto& function : wantedFunctions[scene]) {
            // A scene's functions are fields of a global table that has the scene's name.
            lua_getglobal(L, scene.c_str());
            lua_getfield(L, -1, function.c_str());
            if (!lua_isfunction(L, -1)) {
                problem(fmt::format("maps/{}.json", scene),
                    fmt::format("names the script function '{}', which {} does not define", function, file));
            }
            // Takes off the field and the table, so the stack stays level however many functions
            // are looked up.
            lua_pop(L, 2);
        }
    }
}

void ResourceCheck::checkSoundCaptions()
{
    // Without the file no sound is captioned, which is not wrong.
    const auto json = readJson(SoundCaptions::FileName, false);
    if (!json) {
        return;
    }
    try {
        // Written out again because parse takes text. Going through readJson first gives syntax
        // errors a line number and the usual file checks, so what is left for parse to refuse is
        // the shape of the content.
        const auto captions = SoundCaptions::parse(json->dump());
        for (const auto& [name, caption] : captions.entries()) {
            needFile(name, SoundCaptions::FileName, 0, "captioned sound");
        }
    } catch (const std::invalid_argument& error) {
        problem(SoundCaptions::FileName, error.what());
    }
}

// The order matters: the player before the maps that name its states, and the maps before the
// scripts whose functions they name.
ContentReport ResourceCheck::run()
{
    report = {};
    boost::system::error_code error;
    // Nothing else is tried without a folder, as every file in it would be reported as missing.
    if (!fs::is_directory(folder, error) || error) {
        report.readable = false;
        return report;
    }
    checkPlayer();
    const auto scenes = sceneNames();
    for (const auto& scene : scenes) {
        checkScene(scene, scenes);
    }
    // Item descriptions no map places may still be made by scripts.
    for (fs::directory_iterator entry(folder / "items", error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".json") {
            // Items that a map has already placed are answered from `items` and not read twice.
            readItem(entry->path().stem().string());
        }
    }
    checkScripts(scenes);
    checkSoundCaptions();
    report.filesChecked = checkedFiles.size();
    return report;
}

// Returns 0 without problems, 1 with at least one and 2 when the folder cannot be read. Notes are
// printed but do not change the code.
int runResourceCheck(const std::string& folder, std::ostream& out)
{
    const auto report = ResourceCheck(folder).run();
    if (!report.readable) {
        out << fmt::format("{}: the resource folder cannot be read\n", folder);
        return 2;
    }
    for (const auto& found : report.problems) {
        out << found.toString() << '\n';
    }
    for (const auto& found : report.notes) {
        out << "note: " << found.toString() << '\n';
    }
    // A set, so a file with several problems counts once: two problems in one map and one in a
    // script print as "3 problems in 2 files".
    std::set<std::string> files;
    for (const auto& found : report.problems) {
        files.insert(found.file);
    }
    if (report.problems.empty()) {
        out << fmt::format("{} files checked in {}: no problems\n", report.filesChecked, folder);
        return 0;
    }
    out << fmt::format("{} files checked in {}: {} problem{} in {} file{}\n", report.filesChecked, folder,
        report.problems.size(), report.problems.size() == 1 ? "" : "s", files.size(), files.size() == 1 ? "" : "s");
    return 1;
}

} // namespace dz

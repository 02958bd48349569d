/*
 * Keeps a scene's items in one list, from their placement on the map through pickup and return,
 * and answers which of them are near a place. Map items and returning ones both go through
 * createPlacedItem and place, while scripts append through add. An item that leaves goes through
 * remove, and its placement is then kept in respawnQueue or in gone, the two sources of what taken
 * saves. Searches, drawing and collision boxes ask near, whose grid is rebuilt after a list
 * change. Blocked areas must be set before createFromMap if random placements are to avoid them,
 * and an index into the list is good only until the list changes.
 */
#include "world/SceneItems.hpp"

#include "bridge/ScriptObject.hpp"
#include "core/Direction.hpp"
#include "core/RandomNumber.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/ItemFactory.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace dz {

namespace {

// Rectangles that merely share an edge do not overlap: one from x = 0 to 32 and one from 32 to 64
// have no width in common. An item's tile may thus lie right beside a blocked area.
bool overlaps(const sf::FloatRect& a, const sf::FloatRect& b)
{
    sf::FloatRect overlap;
    return a.intersects(b, overlap) && overlap.width > 0.f && overlap.height > 0.f;
}

} // namespace

SceneItems::SceneItems(std::string sceneName, std::shared_ptr<Background> background,
    std::shared_ptr<ItemFactory> factory, lua_State* lua, std::shared_ptr<spdlog::logger> logger)
    : sceneName(std::move(sceneName)),
      background(std::move(background)),
      factory(std::move(factory)),
      luaState(lua),
      logger(std::move(logger))
{
}

// Members are destroyed in reverse order of declaration: the script references go before the list,
// and the list before the share in the factory whose cache the items point into.
SceneItems::~SceneItems() = default;

void SceneItems::createFromMap()
{
    logger->debug("scene {} loading items", sceneName);
    const auto* document = background->getMapJson();
    // A map without a document or without an "items" object simply yields no items. Type entries
    // of the wrong shape are skipped below in the same way, but an error while building or placing
    // an item ends the loading.
    if (document != nullptr && document->is_object()) {
        const auto found = document->find("items");
        if (found != document->end() && found->is_object()) {
            for (const auto& [type, entry] : found->items()) {
                if (!entry.is_object()) {
                    continue;
                }
                const auto instances = entry.find("instances");
                if (instances == entry.end() || !instances->is_array()) {
                    continue;
                }
                logger->trace("loading item '{}'", type);
                // The type's own entry is read as if it were an instance, which lets it supply
                // defaults for the instances listed inside it. The type name exists only as the
                // JSON key, so it is put into the id by hand.
                auto defaults = entry.get<ItemInstanceInfo>();
                defaults.id = type;
                for (const auto& instance : *instances) {
                    auto placement = instance.get<ItemInstanceInfo>();
                    placement.applyDefaults(defaults);
                    place(createPlacedItem(placement));
                }
            }
        }
    }
    // Fixes the base for the limit in add. It stays the same when map items are taken later.
    mapItems = list.size();
    logger->debug("scene '{}' loaded {} items", sceneName, list.size());
}

std::shared_ptr<Item> SceneItems::createPlacedItem(const ItemInstanceInfo& placement) const
{
    // The factory's and the item's own errors speak of JSON keys and state
    // names; say which description they are about, so an author knows
    // which file to open.
    try {
        return factory->createItem(placement);
    } catch (const std::exception& error) {
        throw std::runtime_error(
            fmt::format("item '{}' (items/{}.json): {}", placement.id, placement.id, error.what()));
    }
}

void SceneItems::place(const std::shared_ptr<Item>& item)
{
    const auto& placement = item->getPlacement();
    // Both coordinates are checked before anything is changed, so a throw leaves the list and the
    // item as they were.
    if (!placement.x) {
        throw std::runtime_error(fmt::format(
            "scene '{}' with item '{}' has an invalid 'x' coordinate", sceneName, item->getDescription().id));
    }
    if (!placement.y) {
        throw std::runtime_error(fmt::format(
            "scene '{}' with item '{}' has an invalid 'y' coordinate", sceneName, item->getDescription().id));
    }

    // Only the item's position gets the drawn tile; its placement keeps the -1. A randomly placed
    // item therefore draws a new tile when it returns, and a saved game matches it by the -1.
    item->setPosition(background->tileToPixel(tileFor({*placement.x, *placement.y})));

    if (placement.scale) {
        item->setScale(*placement.scale);
    } else {
        fitToGrid(*item);
    }

    makeReference(item);
    list.push_back(item);
    gridStale = true;
}

sf::Vector2f SceneItems::tileFor(sf::Vector2f placement) const
{
    // A fully given tile is taken as it is, even on blocked ground.
    if (placement.x != -1.f && placement.y != -1.f) {
        return placement;
    }
    // Enough draws to find open ground on a map that is mostly walls, few
    // enough to cost nothing on one that is all walls.
    constexpr int Draws = 64;
    const auto tiles = background->getWorldTileRect();
    sf::Vector2f tile = placement;
    for (int draw = 0; draw < Draws; ++draw) {
        // Only a coordinate of -1 is drawn, the other stays: {-1, 5} on a map 20 tiles wide tries
        // x from 0 to 19 in row 5. The inner max keeps the range valid on a map of no width.
        if (placement.x == -1.f) {
            tile.x = static_cast<float>(RandomNumber<int>(0, std::max(static_cast<int>(tiles.width) - 1, 0)));
        }
        if (placement.y == -1.f) {
            tile.y = static_cast<float>(RandomNumber<int>(0, std::max(static_cast<int>(tiles.height) - 1, 0)));
        }
        const auto corner = background->tileToPixel(tile);
        // Measuring from this tile's corner to the next one's gives the square in world pixels,
        // the unit of the blocked areas.
        const auto end = background->tileToPixel(tile + sf::Vector2f(1.f, 1.f));
        const sf::FloatRect square(corner, end - corner);
        if (std::none_of(blocked.begin(), blocked.end(), [&square](const sf::FloatRect& area) { return overlaps(square, area); })) {
            break;
        }
    }
    // When all 64 draws hit blocked ground, the last one is used anyway.
    return tile;
}

void SceneItems::fitToGrid(Item& item) const
{
    // Without a scale of its own an item covers exactly one tile.
    const auto tileSize = background->getTileSize();
    const auto mapScale = background->getScale();
    const auto frame = item.getFrameSize();
    // Each axis is fitted by itself, so a frame of other proportions is stretched. A 16 pixel tile
    // at map scale 2 and a frame 64 pixels wide give 32 / 64 = 0.5. A frame extent of 0 gives 1
    // instead of a division by zero.
    const auto fit = [](float extent, unsigned frameExtent) {
        return frameExtent == 0 ? 1.f : extent / static_cast<float>(frameExtent);
    };
    item.setScale(fit(tileSize.x * mapScale.x, frame.x), fit(tileSize.y * mapScale.y, frame.y));
}

bool SceneItems::add(const std::shared_ptr<Item>& item)
{
    if (!item) {
        return false;
    }
    // Compares the present size of the list, so items that leave make room again. With 50 items
    // from the map, adding is refused once the list holds 20050.
    if (list.size() >= mapItems + ScriptItemLimit) {
        if (!fullLogged) {
            fullLogged = true;
            logger->error("script error in Scene:addItem: too many items (scene '{}' takes no more than {} from "
                          "scripts); no more are added",
                sceneName, ScriptItemLimit);
        }
        return false;
    }
    // No script object is made here; reference makes one when it is first asked for.
    list.push_back(item);
    gridStale = true;
    return true;
}

bool SceneItems::remove(std::shared_ptr<Item> item)
{
    // Compares pointers, so an equal item that is another object does not match.
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    gridStale = true;
    if (item) {
        // The number is cleared along with the registry entry, so an item that is listed again
        // gets a new script object from reference instead of a stale number.
        references.erase(item.get());
        item->setScriptReference(0);
    }
    return true;
}

// Needs a non-null item. The placement must end up in one record only: an entry left in gone by
// discard is dropped before the return is queued, or a saved game would list the item twice.
void SceneItems::takeAway(std::shared_ptr<Item> item, sf::Time now)
{
    remove(item);
    const auto& placement = item->getPlacement();
    if (!canRespawn(placement)) {
        return;
    }
    // The item's own script may have removed it already; the pickup decides
    // whether it comes back.
    forgetGone(placement);
    // One return per moment: a second item due at the very same time stays away.
    if (item->getRespawnDelay() <= 0.f ||
        !respawnQueue.emplace(now + sf::seconds(item->getRespawnDelay()), placement).second) {
        // Reached without a delay, where emplace is not even tried, or when emplace found the due
        // time taken. Either way the placement is recorded, so taken still reports the item.
        gone.push_back(placement);
    }
}

void SceneItems::discard(std::shared_ptr<Item> item)
{
    // Removal comes first: an item that was not in the list leaves no second record.
    if (remove(item) && canRespawn(item->getPlacement())) {
        gone.push_back(item->getPlacement());
    }
}

bool SceneItems::samePlace(const ItemInstanceInfo& placement, const std::string& type, sf::Vector2f tile)
{
    // canRespawn must be asked first, as it makes sure that x and y hold values before they are
    // read.
    return canRespawn(placement) && placement.id == type && *placement.x == tile.x && *placement.y == tile.y;
}

void SceneItems::forgetGone(const ItemInstanceInfo& placement)
{
    const sf::Vector2f tile{*placement.x, *placement.y};
    // Stops at the first match, since two items of one type on the same tile have an entry each.
    const auto found = std::find_if(gone.begin(), gone.end(), [&placement, tile](const ItemInstanceInfo& entry) {
        return samePlace(entry, placement.id, tile);
    });
    if (found != gone.end()) {
        gone.erase(found);
    }
}

std::vector<SavedTakenItem> SceneItems::taken(sf::Time now) const
{
    std::vector<SavedTakenItem> saved;
    // Entries reach gone and respawnQueue only after canRespawn has accepted them, so x and y can
    // be read here without a check.
    for (const auto& placement : gone) {
        saved.push_back({placement.id, {*placement.x, *placement.y}, std::nullopt});
    }
    for (const auto& [due, placement] : respawnQueue) {
        // An item due at 15 s leaves 3 s when saved at 12 s. One that is due but not yet placed
        // again is saved as 0 rather than as a negative time.
        saved.push_back({placement.id, {*placement.x, *placement.y}, std::max(0.f, (due - now).asSeconds())});
    }
    return saved;
}

void SceneItems::restoreTaken(const std::vector<SavedTakenItem>& saved, sf::Time now)
{
    for (const auto& entry : saved) {
        // Each match is removed before the next entry is looked up, so two saved items of one type
        // and tile take away two different items.
        const auto found = std::find_if(list.begin(), list.end(),
            [&entry](const auto& item) { return samePlace(item->getPlacement(), entry.type, entry.tile); });
        if (found == list.end()) {
            logger->debug("scene '{}' has no item '{}' at {}, {} to take away", sceneName, entry.type, entry.tile.x,
                entry.tile.y);
            continue;
        }
        // Copied out of the list because remove erases the entry and makes the iterator invalid,
        // while the placement is still needed below.
        const auto item = *found;
        remove(item);
        if (entry.respawnIn) {
            // Saved times that meet on one moment are kept apart by a
            // microsecond, so each saved return still happens.
            auto due = now + sf::seconds(*entry.respawnIn);
            while (!respawnQueue.emplace(due, item->getPlacement()).second) {
                due += sf::microseconds(1);
            }
        } else {
            gone.push_back(item->getPlacement());
        }
    }
}

bool SceneItems::canRespawn(const ItemInstanceInfo& placement)
{
    // An item comes back from its placement record: its type and its tile.
    // Items a script made and added have neither, so they do not come back.
    return !placement.id.empty() && placement.x && placement.y;
}

void SceneItems::respawnDue(sf::Time time)
{
    // The map is sorted by due time, so the first entry is the earliest and the loop can stop at
    // one that is not yet due.
    while (!respawnQueue.empty() && respawnQueue.begin()->first < time) {
        // The placement is copied and its entry erased before the item is built. A failure is thus
        // not tried again, and the loop moves on.
        const auto placement = respawnQueue.begin()->second;
        respawnQueue.erase(respawnQueue.begin());
        // A respawn happens in the middle of play: one that cannot be built
        // is reported and dropped rather than ending the game.
        try {
            place(createPlacedItem(placement));
        } catch (const std::exception& error) {
            logger->error("scene '{}' could not bring back an item: {}", sceneName, error.what());
        }
    }
}

std::optional<std::size_t> SceneItems::indexUnder(const sf::FloatRect& reach) const
{
    // near gives candidates in list order, so the first real overlap is the lowest index. The
    // exact test is needed because the grid works with boxes larger than the hit box.
    for (const auto index : near(reach)) {
        if (list[index] && overlaps(list[index]->getGlobalHitBox(), reach)) {
            return index;
        }
    }
    return std::nullopt;
}

namespace {

// Everything of an item that can show or be hit: its frame and the hit box
// of every state (a script may change the base state later).
sf::FloatRect reachOf(const Item& item)
{
    sf::FloatRect box = item.getGlobalBounds();
    const auto join = [&box](const sf::FloatRect& other) {
        // The right and bottom edges are worked out before left and top change, because they
        // depend on the old values. Joining 0 to 10 with 5 to 20 gives left 0 and width 20.
        const float right = std::max(box.left + box.width, other.left + other.width);
        const float bottom = std::max(box.top + box.height, other.top + other.height);
        box.left = std::min(box.left, other.left);
        box.top = std::min(box.top, other.top);
        box.width = right - box.left;
        box.height = bottom - box.top;
    };
    join(item.getGlobalHitBox());
    for (const auto& [state, hitbox] : item.getHitboxes()) {
        // The hit boxes of the states are in the item's own coordinates; its transform brings them
        // into the world like the other boxes.
        join(item.getTransform().transformRect({static_cast<float>(hitbox.left), static_cast<float>(hitbox.top),
            static_cast<float>(hitbox.width), static_cast<float>(hitbox.height)}));
    }
    // The highlight's outline is drawn just outside the hit box.
    constexpr float Outline = 4.f;
    return {box.left - Outline, box.top - Outline, box.width + 2.f * Outline, box.height + 2.f * Outline};
}

} // namespace

const std::vector<std::size_t>& SceneItems::near(const sf::FloatRect& area) const
{
    // The size alone would miss one item leaving and another arriving between two questions, so
    // functions that change the list must also set gridStale. The boxes are measured here and
    // stand until the next rebuild.
    if (gridStale || gridItems != list.size()) {
        std::vector<sf::FloatRect> boxes;
        boxes.reserve(list.size());
        for (const auto& item : list) {
            // A null entry still gets an empty box, which keeps box numbers equal to list indexes.
            boxes.push_back(item ? reachOf(*item) : sf::FloatRect{});
        }
        grid.rebuild(boxes);
        gridItems = list.size();
        gridStale = false;
    }
    // The answer goes into one shared buffer, so a loop over it must not ask near again, directly
    // or through another search.
    grid.query(area, nearby);
    return nearby;
}

namespace {

// How far apart two rectangles are along one axis (0 when they overlap on it).
float gapAlong(float firstStart, float firstEnd, float secondStart, float secondEnd)
{
    // For 0 to 10 and 14 to 20 the differences are 4 and -20, so the gap is 4. For 0 to 10 and 5
    // to 20 both are negative and the 0 wins.
    return std::max({0.f, secondStart - firstEnd, firstStart - secondEnd});
}

// Whether `target` lies on the side of `body` that `facing` turns away from.
bool behind(const sf::FloatRect& body, const sf::FloatRect& target, int facing)
{
    // y grows downwards, so behind someone facing up means below the body. The target must lie
    // wholly past the edge; one that reaches alongside the body is not behind.
    switch (facing) {
    case Direction::Up: return target.top >= body.top + body.height;
    case Direction::Down: return target.top + target.height <= body.top;
    case Direction::Left: return target.left >= body.left + body.width;
    case Direction::Right: return target.left + target.width <= body.left;
    default: return false;
    }
}

// Whether `target` lies on the side of `body` that `facing` looks at.
bool inFront(const sf::FloatRect& body, const sf::FloatRect& target, int facing)
{
    // Measured from the body's middle, not its edge: facing up with a body from y = 100 to 120, a
    // target ending at 110 or above is in front.
    switch (facing) {
    case Direction::Up: return target.top + target.height <= body.top + body.height / 2.f;
    case Direction::Down: return target.top >= body.top + body.height / 2.f;
    case Direction::Left: return target.left + target.width <= body.left + body.width / 2.f;
    case Direction::Right: return target.left >= body.left + body.width / 2.f;
    default: return false;
    }
}

} // namespace

std::optional<std::size_t> SceneItems::indexInReach(const sf::FloatRect& body, int facing, float reach) const
{
    // An overlapped item wins whatever the facing, even if another one lies straight ahead.
    if (const auto under = indexUnder(body)) {
        return under;
    }
    std::optional<std::size_t> best;
    std::pair<float, bool> bestScore{0.f, false};
    const sf::FloatRect around(body.left - reach, body.top - reach, body.width + 2.f * reach, body.height + 2.f * reach);
    for (const auto index : near(around)) {
        if (!list[index]) {
            continue;
        }
        const auto box = list[index]->getGlobalHitBox();
        // The search box is square, so its corners lie farther away than `reach`. With a reach of
        // 32, an item 30 pixels off on both axes is found by the grid, but its gap is about 42 and
        // it is dropped.
        const float gap = std::hypot(gapAlong(body.left, body.left + body.width, box.left, box.left + box.width),
            gapAlong(body.top, body.top + body.height, box.top, box.top + box.height));
        if (gap > reach || behind(body, box, facing)) {
            continue;
        }
        // Nearer wins; at the same distance, the one in front.
        const std::pair<float, bool> score{gap, !inFront(body, box, facing)};
        // Pairs compare the gap first and then the flag, where false sorts before true; hence the
        // negated inFront. On a full tie the strict comparison keeps the item that comes earlier
        // in the list.
        if (!best || score < bestScore) {
            best = index;
            bestScore = score;
        }
    }
    return best;
}

int SceneItems::reference(const std::shared_ptr<Item>& item)
{
    // 0 stands for no script object. Without a Lua state makeReference does nothing and the answer
    // stays 0.
    if (item->getScriptReference() == 0) {
        makeReference(item);
    }
    return item->getScriptReference();
}

void SceneItems::makeReference(const std::shared_ptr<Item>& item)
{
    if (luaState == nullptr) {
        return;
    }
    lua::pushWeak(luaState, lua::ItemType, item);
    // The map is keyed by the item's address, so the entry has to go when the item leaves the
    // list, which remove sees to. The number is read from the stored reference, not from the
    // temporary that was assigned to it.
    const auto& made = references[item.get()] = lua::Reference(luaState);
    item->setScriptReference(made.get());
}

void SceneItems::update()
{
    // Walks the live list, so an item's update must not add or remove items.
    for (const auto& item : list) {
        item->update();
    }
}

void SceneItems::update(const sf::FloatRect& area)
{
    for (const auto index : near(area)) {
        list[index]->update();
    }
}

void SceneItems::draw(sf::RenderTarget& target, const sf::FloatRect& area) const
{
    batch.clear();
    // Candidates come in ascending list order, so later items are added to the batch after earlier
    // ones.
    for (const auto index : near(area)) {
        list[index]->addTo(batch);
    }
    target.draw(batch);
}

void SceneItems::solidBoxesNear(const sf::FloatRect& area, std::vector<sf::FloatRect>& boxes) const
{
    // Cleared first, so a caller can pass the same vector again and again. The boxes belong to the
    // grid's candidates and may lie slightly outside `area`.
    boxes.clear();
    for (const auto index : near(area)) {
        if (list[index]->getDescription().solid) {
            boxes.push_back(list[index]->getGlobalHitBox());
        }
    }
}

void SceneItems::toggleHighlight()
{
    for (const auto& item : list) {
        // Each item flips its own state, so items that differ before the call still differ after
        // it.
        item->setHighlighted(!item->isHighlighted());
    }
}

} // namespace dz

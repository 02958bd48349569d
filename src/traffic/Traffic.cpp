#include "traffic/Traffic.hpp"

#include "traffic/PathFactory.hpp"
#include "core/Direction.hpp"
#include "core/RectMath.hpp"
#include "core/SelectRandomly.hpp"
#include "traffic/TurningPoint.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "world/Background.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace dz {

namespace {

// Half a tile between a car and the one ahead.
constexpr float GapInTiles = 0.5f;

sf::FloatRect grown(const sf::FloatRect& rect, float margin)
{
    return {rect.left - margin, rect.top - margin, rect.width + 2.f * margin, rect.height + 2.f * margin};
}

// The box moved `distance` in `direction`, as the spacing rule looks ahead.
sf::FloatRect ahead(sf::FloatRect box, unsigned direction, float distance)
{
    switch (direction) {
    case Direction::Up: box.top -= distance; break;
    case Direction::Down: box.top += distance; break;
    case Direction::Left: box.left -= distance; break;
    case Direction::Right: box.left += distance; break;
    default: break;
    }
    return box;
}

// A quick first look for rectangles of positive size: false only where
// sf::Rect::intersects is false too (touching edges still pass).
bool mayTouch(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height
        && b.top <= a.top + a.height;
}

} // namespace

bool Traffic::Zone::touches(const sf::FloatRect& box) const
{
    return area.intersects(box);
}

Traffic::Traffic(CollisionHandler onCollision, std::size_t vehicleCap)
    : onCollision(std::move(onCollision)), vehicleCap(vehicleCap)
{
    vehicles.reserve(vehicleCap + 1);
    boxes.reserve(vehicleCap + 1);
    clearEntries.reserve(64);
}

Traffic::~Traffic() = default;

void Traffic::setFactory(std::unique_ptr<VehicleFactory> value)
{
    factory = std::move(value);
    layOutZones();
}

void Traffic::layOutZones()
{
    zones.clear();
    longestCar = {};
    if (!factory || !factory->getBackground()) {
        return;
    }
    const auto& background = *factory->getBackground();
    tileSize = background.tileToPixel({1.f, 1.f});
    const sf::FloatRect tiles = background.getWorldTileRect();
    mapTiles = {static_cast<int>(tiles.width), static_cast<int>(tiles.height)};
    const sf::Vector2f corner = background.tileToPixel({tiles.width, tiles.height});
    mapRect = {0.f, 0.f, corner.x, corner.y};
    gap = GapInTiles * std::min(tileSize.x, tileSize.y);

    longestStep = 0.f;
    for (const auto& kind : factory->getVehicleInfos()) {
        const sf::Vector2f scale = kind.scale.value_or(sf::Vector2f{1.f, 1.f});
        longestStep = std::max(longestStep, std::max(kind.speed.x, kind.speed.y) * std::max(std::abs(scale.x), std::abs(scale.y)));
        // A kind may leave its hit boxes to be found in its picture: a car
        // of it knows them.
        const Vehicle sample(kind, factory->getBackground());
        for (const auto& [id, box] : sample.getHitboxes()) {
            const float width = static_cast<float>(box.width) * std::abs(scale.x);
            const float height = static_cast<float>(box.height) * std::abs(scale.y);
            longestCar.x = std::max({longestCar.x, width, height});
            longestCar.y = std::max(longestCar.y, std::min(width, height));
        }
    }
    if (!factory->pathFactory) {
        return;
    }

    // The tiles of one intersection lie at most two apart: group them.
    std::vector<sf::FloatRect> crossings;
    for (const auto& point : factory->pathFactory->getTurningPoints()) {
        const sf::Vector2f at = background.tileToPixel(
            {static_cast<float>(point.position.x), static_cast<float>(point.position.y)});
        sf::FloatRect tile{at.x, at.y, tileSize.x, tileSize.y};
        const sf::FloatRect reach = grown(tile, 1.5f * std::max(tileSize.x, tileSize.y));
        for (auto other = crossings.begin(); other != crossings.end();) {
            if (other->intersects(reach)) {
                tile = boundingBox(tile, *other);
                other = crossings.erase(other);
            } else {
                ++other;
            }
        }
        crossings.push_back(tile);
    }
    // A car turns about its top-left corner, so while it turns its hit box
    // reaches beyond the intersection to the right and down by up to a car.
    const float reachOut = std::max(0.f, longestCar.x - std::min(tileSize.x, tileSize.y));
    for (const auto& crossing : crossings) {
        zones.push_back({{crossing.left, crossing.top, crossing.width + reachOut, crossing.height + reachOut}, nullptr});
    }
    // Zones too close for a car to stand between them, with its gap and one
    // more step, are one zone: no car ever waits for a crossing while it
    // still stands in another. The merged zone covers everything between
    // them, so no car can stop in a hole inside it either.
    const float apart = longestCar.x + gap + longestStep;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < zones.size() && !merged; ++a) {
            for (std::size_t b = a + 1; b < zones.size() && !merged; ++b) {
                if (zones[b].touches(grown(zones[a].area, apart))) {
                    zones[a].area = boundingBox(zones[a].area, zones[b].area);
                    zones.erase(zones.begin() + static_cast<long>(b));
                    merged = true;
                }
            }
        }
    }
}

std::vector<sf::FloatRect> Traffic::getCrossingZones() const
{
    std::vector<sf::FloatRect> result;
    for (const auto& zone : zones) {
        result.push_back(zone.area);
    }
    return result;
}

void Traffic::step(sf::Time time, const sf::FloatRect* obstacle)
{
    boxes.resize(vehicles.size());
    for (std::size_t index = 0; index < vehicles.size(); ++index) {
        boxes[index] = vehicles[index]->getGlobalHitBox();
    }
    for (std::size_t index = 0; index < vehicles.size();) {
        // Held by value: a collision runs a window, and the car must outlive it.
        const auto vehicle = vehicles[index];
        sf::FloatRect next = boxes[index];
        // Told before it plans, so the step it plans and the one it makes
        // both stop where they would run through the player.
        vehicle->setObstacle(obstacle ? std::optional<sf::FloatRect>(*obstacle) : std::nullopt);
        if (vehicle->getVehicleState() == Vehicle::VehicleState::Moving) {
            const Vehicle::Step planned = vehicle->nextStep();
            const bool clear = !planned.moves || mayDrive(index, planned);
            vehicle->setHeld(!clear);
            if (clear && planned.moves) {
                next = planned.hitBox;
                reserveZones(next, vehicle.get());
            }
        }
        if (vehicle->update()) {
            releaseZones(vehicle.get(), {}, {});
            vehicles.erase(vehicles.begin() + static_cast<long>(index));
            boxes.erase(boxes.begin() + static_cast<long>(index));
            ++left;
            continue;
        }
        boxes[index] = vehicle->getGlobalHitBox();
        releaseZones(vehicle.get(), boxes[index], next);
        if (obstacle && vehicle->isBlocked(*obstacle)) {
            if (vehicle->getVehicleState() == Vehicle::VehicleState::Moving && onCollision) {
                onCollision(*vehicle);
            }
            vehicle->setVehicleState(Vehicle::VehicleState::Blocked);
        } else if (vehicle->getVehicleState() == Vehicle::VehicleState::Blocked) {
            vehicle->setVehicleState(Vehicle::VehicleState::Moving);
        }
        ++index;
    }
    spawn(time);
}

bool Traffic::mayDrive(std::size_t index, const Vehicle::Step& next) const
{
    if (!isSpaceClear(index, next.hitBox, next.direction)) {
        return false;
    }
    const Vehicle& vehicle = *vehicles[index];
    for (const auto& zone : zones) {
        if (zone.holder == &vehicle || !zone.touches(next.hitBox)) {
            continue;
        }
        if (zone.holder != nullptr || !hasRoomBeyond(index, next, zone)) {
            return false;
        }
    }
    return true;
}

bool Traffic::isSpaceClear(std::size_t index, const sf::FloatRect& box, unsigned direction) const
{
    const sf::FloatRect& current = boxes[index];
    // Only a car within the box or its gap ahead can be in the way: one
    // cheap look at that rectangle passes over the rest of the road, so
    // the rule costs little more with ten times the cars.
    const sf::FloatRect near = boundingBox(box, ahead(box, direction, gap));
    for (std::size_t other = 0; other < boxes.size(); ++other) {
        if (!mayTouch(near, boxes[other])) {
            continue;
        }
        // Cars that already overlap (put there by hand) may drive apart.
        if (other == index || current.intersects(boxes[other])) {
            continue;
        }
        if (box.intersects(boxes[other]) || isPathBlocked(box, boxes[other], direction, gap)) {
            return false;
        }
    }
    return true;
}

bool Traffic::hasRoomBeyond(std::size_t index, const Vehicle::Step& entering, const Zone& zone) const
{
    // Nobody stops inside a crossing: a car that could not get out of it
    // would keep it from everyone else, and queues that wait for each other
    // round a block would never move again.
    const Vehicle& vehicle = *vehicles[index];
    Vehicle::Step ahead = entering;
    for (std::size_t steps = 0; steps < LookAheadSteps; ++steps) {
        if (!ahead.moves || ahead.isFinished) {
            // The route ends inside the crossing: it is gone from there.
            return true;
        }
        if (!zone.touches(ahead.hitBox)) {
            return isSpaceClear(index, ahead.hitBox, ahead.direction);
        }
        ahead = vehicle.stepAfter(ahead);
    }
    // Too slow to see the far side: it has the crossing to itself anyway.
    return true;
}

void Traffic::reserveZones(const sf::FloatRect& box, const Vehicle* vehicle)
{
    for (auto& zone : zones) {
        if (zone.holder == nullptr && zone.touches(box)) {
            zone.holder = vehicle;
        }
    }
}

void Traffic::releaseZones(const Vehicle* vehicle, const sf::FloatRect& box, const sf::FloatRect& next)
{
    for (auto& zone : zones) {
        if (zone.holder == vehicle && !zone.touches(box) && !zone.touches(next)) {
            zone.holder = nullptr;
        }
    }
}

bool Traffic::isEntryClear(const TurningPoint& entry) const
{
    // Room for a car of any kind, and the gap behind it.
    const sf::FloatRect room = entryBox(entry);
    const bool zoneFree = std::none_of(zones.begin(), zones.end(),
        [&room](const Zone& zone) { return zone.holder != nullptr && zone.touches(room); });
    return zoneFree && std::none_of(boxes.begin(), boxes.end(), [&](const sf::FloatRect& box) {
        return room.intersects(box) || isPathBlocked(room, box, entry.direction, gap);
    });
}

void Traffic::spawn(sf::Time time)
{
    const auto seconds = static_cast<long long>(time.asSeconds());
    if (!factory || !factory->pathFactory || vehicles.size() >= vehicleCap || seconds == 0 || seconds % 5 != 0) {
        return;
    }
    const auto& entries = factory->pathFactory->getEdges();
    clearEntries.clear();
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        if (isEntryClear(entries[entry])) {
            clearEntries.push_back(entry);
        }
    }
    // Every entry taken (or none in the map): the next frame tries again.
    const auto chosen = select_randomly(clearEntries);
    if (chosen == clearEntries.end()) {
        return;
    }
    // No kinds: nothing to spawn either.
    auto vehicle = factory->createVehicle(*chosen);
    if (!vehicle) {
        return;
    }
    fitToMapEdges(*vehicle, entries[*chosen]);
    reserveZones(vehicle->getGlobalHitBox(), vehicle.get());
    addVehicle(std::move(vehicle));
    ++spawned;
}

bool Traffic::isOutside(sf::Vector2i tile) const
{
    return tile.x < 0 || tile.y < 0 || tile.x >= mapTiles.x || tile.y >= mapTiles.y;
}

sf::FloatRect Traffic::entryBox(const TurningPoint& entry) const
{
    const sf::Vector2f corner{static_cast<float>(entry.position.x) * tileSize.x,
        static_cast<float>(entry.position.y) * tileSize.y};
    const bool across = entry.direction == Direction::Left || entry.direction == Direction::Right;
    sf::FloatRect box{corner.x, corner.y, across ? longestCar.x : longestCar.y, across ? longestCar.y : longestCar.x};
    if (!isOutside(entry.position - directionStep(entry.direction))) {
        return box;
    }
    switch (entry.direction) {
    case Direction::Right:
        box.left = mapRect.left - box.width;
        break;
    case Direction::Left:
        box.left = mapRect.left + mapRect.width;
        break;
    case Direction::Down:
        box.top = mapRect.top - box.height;
        break;
    case Direction::Up:
        box.top = mapRect.top + mapRect.height;
        break;
    default:
        break;
    }
    return box;
}

void Traffic::fitToMapEdges(Vehicle& vehicle, const TurningPoint& entry) const
{
    // Out at the far end: a car driving left or up stands on its last
    // waypoint with its tail still on the map, so that waypoint moves out by
    // the car's length.
    Path route = vehicle.getPath();
    const sf::FloatRect box = vehicle.getGlobalHitBox();
    if (route.points.size() >= 2) {
        const sf::Vector2f last = route.points.back();
        const sf::Vector2f before = route.points[route.points.size() - 2];
        const sf::Vector2i lastTile{static_cast<int>(last.x), static_cast<int>(last.y)};
        const float length = std::max(box.width, box.height);
        const float tilesX = std::ceil(length / tileSize.x);
        const float tilesY = std::ceil(length / tileSize.y);
        if (isOutside(lastTile) && last.x < before.x && last.x < 0.f) {
            route.points.back().x = -tilesX - 1.f;
        } else if (isOutside(lastTile) && last.y < before.y && last.y < 0.f) {
            route.points.back().y = -tilesY - 1.f;
        }
        if (route.points.back() != last) {
            vehicle.setPath(route);
        }
    }
    // In at the near end: from just outside the map, when the entry lies on
    // its border.
    if (!isOutside(entry.position - directionStep(entry.direction))) {
        return;
    }
    const sf::FloatRect placed = vehicle.getGlobalHitBox();
    sf::Vector2f shift;
    switch (entry.direction) {
    case Direction::Right:
        shift.x = std::min(0.f, mapRect.left - (placed.left + placed.width));
        break;
    case Direction::Left:
        shift.x = std::max(0.f, mapRect.left + mapRect.width - placed.left);
        break;
    case Direction::Down:
        shift.y = std::min(0.f, mapRect.top - (placed.top + placed.height));
        break;
    case Direction::Up:
        shift.y = std::max(0.f, mapRect.top + mapRect.height - placed.top);
        break;
    default:
        break;
    }
    vehicle.move(shift);
    vehicle.updateHighlight();
}

void Traffic::addVehicle(std::shared_ptr<Vehicle> vehicle)
{
    if (vehicle) {
        boxes.push_back(vehicle->getGlobalHitBox());
        vehicles.push_back(std::move(vehicle));
    }
}

} // namespace dz

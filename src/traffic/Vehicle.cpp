#include "traffic/Vehicle.hpp"

#include "core/RectMath.hpp"
#include "world/Background.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dz {

namespace {

// Steps are at least this far apart; a step is due once the clock shows more.
constexpr sf::Int32 StepMilliseconds = 100;

// How far a car cut short at the obstacle drives into it: enough to overlap
// whatever the rounding, too little to be seen.
constexpr float ObstacleBite = 1.f;

// One pixel in `direction` (a single direction; anything else is no way).
sf::Vector2f unitTowards(unsigned direction)
{
    switch (direction) {
    case Direction::Up:
        return {0.f, -1.f};
    case Direction::Down:
        return {0.f, 1.f};
    case Direction::Left:
        return {-1.f, 0.f};
    case Direction::Right:
        return {1.f, 0.f};
    default:
        return {};
    }
}

// How far `box`'s front, driving in `direction`, is from `other`'s near side.
float distanceAhead(const sf::FloatRect& box, const sf::FloatRect& other, unsigned direction)
{
    switch (direction) {
    case Direction::Up:
        return box.top - (other.top + other.height);
    case Direction::Down:
        return other.top - (box.top + box.height);
    case Direction::Left:
        return box.left - (other.left + other.width);
    case Direction::Right:
        return other.left - (box.left + box.width);
    default:
        return 0.f;
    }
}

const char* stateFor(unsigned direction)
{
    switch (direction) {
    case Direction::Up:
        return "up";
    case Direction::Left:
        return "left";
    case Direction::Right:
        return "right";
    default:
        return "down";
    }
}

} // namespace

Vehicle::Vehicle(const VehicleInfo& info, std::shared_ptr<Background> background)
    : Item(info, info.instance), background(std::move(background))
{
    setBaseState("down");
}

bool Vehicle::update()
{
    Item::update();
    if (state == VehicleState::Moving && !held && moveClock.getElapsedTime().asMilliseconds() > StepMilliseconds) {
        doMove();
        moveClock.restart();
    }
    return path.isFinished;
}

void Vehicle::setPath(const Path& route)
{
    if (route.points.size() < 2) {
        throw std::out_of_range("a vehicle route needs two waypoints at least");
    }
    path = route;
    worldPoints.clear();
    worldPoints.reserve(route.points.size());
    for (const auto& point : route.points) {
        worldPoints.push_back(background->tileToPixel(point));
    }
    setDirection(directionTowards(1, route.points[0]));
    setPosition(worldPoints[0]);
    updateHighlight();
}

void Vehicle::setDirection(unsigned value)
{
    direction = value;
    setBaseState(stateFor(value));
}

bool Vehicle::isBlocked(const sf::FloatRect& rect) const
{
    return isPathBlocked(getGlobalHitBox(), rect, direction, 0.f);
}

Vehicle::Step Vehicle::standing() const
{
    Step step;
    step.position = getPosition();
    step.direction = direction;
    step.hitBox = getGlobalHitBox();
    step.currentIndex = path.currentIndex;
    step.lapCount = path.lapCount;
    step.isFinished = path.isFinished;
    return step;
}

Vehicle::Step Vehicle::planMove(const Step& from) const
{
    Step move = from;
    move.moves = false;
    move.turns = false;
    // Without a route there is nowhere to go, and a finished one is done.
    if (path.points.size() < 2 || from.isFinished) {
        return move;
    }
    const std::size_t target = nextIndex(from.currentIndex);
    // The picture's corner, which sits where the car stands whatever way it faces.
    const auto bounds = getGlobalBounds();
    const sf::Vector2f corner = from.position + sf::Vector2f(bounds.left, bounds.top) - getPosition();
    const sf::Vector2f tile = tileUnder(corner);

    if (tile == path.points[target]) {
        move.position = background->tileToPixel(tile);
        advance(move);
        move.direction = directionTowards(nextIndex(move.currentIndex), tile);
        move.turns = true;
    } else {
        const sf::Vector2f scale = getScale();
        const sf::Vector2f goal = worldPoints[target];
        bool reached = false;
        switch (from.direction) {
        case Direction::Up:
            move.position.y -= speed * scale.y;
            reached = goal.y >= move.position.y;
            break;
        case Direction::Down:
            move.position.y += speed * scale.y;
            reached = move.position.y >= goal.y;
            break;
        case Direction::Left:
            move.position.x -= speed * scale.x;
            reached = goal.x >= move.position.x;
            break;
        case Direction::Right:
            move.position.x += speed * scale.x;
            reached = move.position.x >= goal.x;
            break;
        default:
            // A combined direction stands still.
            return move;
        }
        if (reached) {
            advance(move);
            move.position = worldPoints[move.currentIndex];
            move.direction = directionTowards(nextIndex(move.currentIndex), tileUnder(move.position));
            move.turns = true;
        }
    }
    move.moves = true;
    move.hitBox = hitBoxAt(move.position, move.direction);
    return stopAtObstacle(from, move);
}

Vehicle::Step Vehicle::stopAtObstacle(const Step& from, const Step& move) const
{
    // Collisions are looked for where a car stands after its step. A step
    // that starts before the obstacle and ends beyond it would never be
    // seen, so the car stops on the way instead.
    if (!obstacle || from.hitBox.intersects(*obstacle) || move.hitBox.intersects(*obstacle)) {
        return move;
    }
    const sf::Vector2f way = unitTowards(from.direction);
    // The road the step covers, up to where it turns.
    const sf::FloatRect driven = boundingBox(from.hitBox, hitBoxAt(move.position, from.direction));
    if (!driven.intersects(*obstacle)) {
        return move;
    }
    const sf::Vector2f travel = move.position - from.position;
    const float length = travel.x * way.x + travel.y * way.y;
    // Only a car driving forward can run through anything.
    if (length <= 0.f) {
        return move;
    }
    const float toObstacle = std::max(0.f, distanceAhead(from.hitBox, *obstacle, from.direction));
    Step cut = from;
    cut.moves = true;
    cut.turns = false;
    cut.position = from.position + way * std::min(length, toObstacle + ObstacleBite);
    cut.hitBox = hitBoxAt(cut.position, from.direction);
    return cut;
}

void Vehicle::doMove()
{
    const Step move = planMove(standing());
    if (!move.moves) {
        return;
    }
    setPosition(move.position);
    path.currentIndex = move.currentIndex;
    path.lapCount = move.lapCount;
    path.isFinished = move.isFinished;
    if (move.turns) {
        setDirection(move.direction);
    }
    updateHighlight();
}

Vehicle::Step Vehicle::nextStep() const
{
    return planMove(standing());
}

Vehicle::Step Vehicle::stepAfter(const Step& step) const
{
    return planMove(step);
}

sf::FloatRect Vehicle::hitBoxAt(sf::Vector2f position, unsigned facing) const
{
    if (facing == direction && position == getPosition()) {
        return getGlobalHitBox();
    }
    const auto& boxes = getHitboxes();
    const auto found = boxes.find(stateFor(facing));
    const UnsignedRect box = found == boxes.end() ? UnsignedRect{} : found->second;
    // As the item's own transform would place it (vehicles neither rotate
    // nor move their origin).
    const sf::Vector2f scale = getScale();
    const sf::Vector2f origin = getOrigin();
    return {position.x + (static_cast<float>(box.left) - origin.x) * scale.x,
        position.y + (static_cast<float>(box.top) - origin.y) * scale.y, static_cast<float>(box.width) * scale.x,
        static_cast<float>(box.height) * scale.y};
}

std::size_t Vehicle::nextIndex() const
{
    return nextIndex(path.currentIndex);
}

std::size_t Vehicle::nextIndex(std::size_t index) const
{
    const std::size_t next = index + 1;
    if (next == path.points.size()) {
        return path.isLoop ? 0 : index;
    }
    return next;
}

void Vehicle::advance(Step& step) const
{
    if (step.currentIndex + 1 == path.points.size()) {
        if (path.isLoop) {
            step.currentIndex = 0;
            ++step.lapCount;
        } else {
            step.isFinished = true;
        }
    } else {
        ++step.currentIndex;
    }
}

unsigned Vehicle::directionTowards(std::size_t index, sf::Vector2f from) const
{
    const sf::Vector2f delta = path.points[index] - from;
    unsigned result = 0;
    if (delta.x > 0.f) {
        result |= Direction::Right;
    } else if (delta.x < 0.f) {
        result |= Direction::Left;
    }
    if (delta.y > 0.f) {
        result |= Direction::Down;
    } else if (delta.y < 0.f) {
        result |= Direction::Up;
    }
    return result;
}

sf::Vector2f Vehicle::tileUnder(sf::Vector2f pixel) const
{
    // Dividing a tile's world position back by scale and tile size can come
    // out a hair below the whole tile (at a scale such as 1280/3000 for about
    // one waypoint in 25). A car put onto a waypoint would then stand on the
    // tile before it, face a combined direction and never move again. So the
    // tile is corrected until its own world position lies on it.
    sf::Vector2f tile = background->pixelToTile(pixel);
    const sf::Vector2f corner = background->tileToPixel(tile);
    const sf::Vector2f nextCorner = background->tileToPixel(tile + sf::Vector2f(1.f, 1.f));
    const sf::Vector2f previousCorner = background->tileToPixel(tile - sf::Vector2f(1.f, 1.f));
    if (nextCorner.x > corner.x && nextCorner.x <= pixel.x) {
        tile.x += 1.f;
    } else if (previousCorner.x < corner.x && corner.x > pixel.x) {
        tile.x -= 1.f;
    }
    if (nextCorner.y > corner.y && nextCorner.y <= pixel.y) {
        tile.y += 1.f;
    } else if (previousCorner.y < corner.y && corner.y > pixel.y) {
        tile.y -= 1.f;
    }
    return tile;
}

bool isPathBlocked(const sf::FloatRect& a, const sf::FloatRect& b, unsigned direction, float distance)
{
    sf::FloatRect moved = a;
    switch (direction) {
    case Direction::Up:
        moved.top -= distance;
        break;
    case Direction::Down:
        moved.top += distance;
        break;
    case Direction::Left:
        moved.left -= distance;
        break;
    case Direction::Right:
        moved.left += distance;
        break;
    default:
        return false;
    }
    // sf::Rect::intersects counts only a strictly positive overlap, so
    // rectangles that share an edge are apart.
    return moved.intersects(b);
}

} // namespace dz

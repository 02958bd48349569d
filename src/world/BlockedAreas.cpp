/*
 * Supports movement on a map with three independent functions that keep no state between calls.
 * One turns the map's blocked tile rectangles into pixel rectangles, the form in which another
 * takes its obstacles when it shortens a move along one axis. The third searches outwards from a
 * tile for one that a caller's test accepts.
 */
#include "world/BlockedAreas.hpp"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <stdexcept>
#include <string>

#include "world/Background.hpp"
#include "world/Grammars.hpp"

namespace dz {

// The rectangles use the background's scale and tile size at the time of the call, so they must be
// read again if either changes.
std::vector<sf::FloatRect> readBlockedAreas(const Background& background)
{
    std::vector<sf::FloatRect> areas;
    const auto* map = background.getMapJson();
    if (map == nullptr || !map->is_object() || !map->contains("blocked")) {
        return areas;
    }
    for (const auto& entry : map->at("blocked").get_ref<const nlohmann::json::array_t&>()) {
        const auto& text = entry.get_ref<const std::string&>();
        const auto rect = FloatRectParser{}.parse(text);
        if (!rect) {
            throw std::runtime_error("blocked area '" + text + "' is not \"x1, y1, x2, y2\"");
        }
        // Puts reversed corners in order, then adds 1 to the far edges because the last tile is
        // blocked as a whole. "2, 3, 4, 3" becomes 2 to 5 by 3 to 4, which with 16-pixel tiles at
        // scale 1 is a 48x16 area at (32, 48).
        const float left = std::min(rect->left, rect->left + rect->width);
        const float top = std::min(rect->top, rect->top + rect->height);
        const float right = std::max(rect->left, rect->left + rect->width) + 1.f;
        const float bottom = std::max(rect->top, rect->top + rect->height) + 1.f;
        const auto first = background.tileToPixel({left, top});
        const auto last = background.tileToPixel({right, bottom});
        areas.emplace_back(first, last - first);
    }
    return areas;
}

float freeTravel(const sf::FloatRect& box, float delta, bool horizontal, const std::vector<sf::FloatRect>& obstacles)
{
    const float start = horizontal ? box.left : box.top;
    const float length = horizontal ? box.width : box.height;
    const float crossStart = horizontal ? box.top : box.left;
    const float crossEnd = crossStart + (horizontal ? box.height : box.width);
    for (const auto& obstacle : obstacles) {
        const float low = horizontal ? obstacle.left : obstacle.top;
        const float high = low + (horizontal ? obstacle.width : obstacle.height);
        const float crossLow = horizontal ? obstacle.top : obstacle.left;
        const float crossHigh = crossLow + (horizontal ? obstacle.height : obstacle.width);
        // Merely touching sideways is no overlap, so a box can slide along a wall it rests
        // against.
        if (crossEnd <= crossLow || crossStart >= crossHigh) {
            continue;
        }
        // Only what lies wholly ahead counts; the sweep covers the whole
        // step, so a fast step cannot pass through a thin wall.
        if (delta > 0.f && low >= start + length) {
            // A box from 10 to 20 moving by 8 towards an obstacle at 25 gets 5. The gap is never
            // negative, so the move can shrink to 0 but not turn round, and the order of obstacles
            // does not matter.
            delta = std::min(delta, low - (start + length));
        } else if (delta < 0.f && high <= start) {
            // The same with signs reversed: the larger of two negative values is the shorter move.
            delta = std::max(delta, high - start);
        }
    }
    return delta;
}

std::optional<sf::Vector2f> nearestOpenTile(
    sf::Vector2f tile, int columns, int rows, const std::function<bool(sf::Vector2f)>& open, std::size_t mostTried)
{
    using Step = std::pair<int, int>;
    // Steps are whole-number offsets from the start, so visited tiles compare exactly even when
    // the start has a fraction.
    const auto place = [tile](Step step) {
        return sf::Vector2f(tile.x + static_cast<float>(step.first), tile.y + static_cast<float>(step.second));
    };
    const auto onMap = [columns, rows](sf::Vector2f at) {
        return at.x >= 0.f && at.y >= 0.f && at.x < static_cast<float>(columns) && at.y < static_cast<float>(rows);
    };
    std::deque<Step> waiting{{0, 0}};
    std::set<Step> seen{{0, 0}};
    std::size_t tried = 0;
    // The start is tried without a map check, and a limit of 0 returns nothing without calling the
    // test.
    while (!waiting.empty() && tried < mostTried) {
        const Step step = waiting.front();
        waiting.pop_front();
        ++tried;
        if (open(place(step))) {
            return place(step);
        }
        // This order settles ties between equally near tiles: right, left, down, then up.
        for (const Step& next : {Step{step.first + 1, step.second}, Step{step.first - 1, step.second},
                 Step{step.first, step.second + 1}, Step{step.first, step.second - 1}}) {
            // Tiles are marked when queued, not when tried, so one reached from two neighbours
            // waits only once.
            if (onMap(place(next)) && seen.insert(next).second) {
                waiting.push_back(next);
            }
        }
    }
    return std::nullopt;
}

} // namespace dz

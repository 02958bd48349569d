#include "FuzzTarget.hpp"

#include <cstdlib>
#include <tuple>

#include "traffic/Intersection.hpp"
#include "traffic/RoadNotation.hpp"
#include "world/Grammars.hpp"

// One input feeds every small notation of the map files: zone rectangles,
// vectors, and the road network's turning points and intersections.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = asText(data, size);
    dz::FloatRectParser().parse(text);
    dz::VectorFloatParser().parse(text);
    dz::TurningPointParser().parse(text);
    if (const auto entry = dz::IntersectionParser().parse(text)) {
        const auto& [position, type, first, second] = *entry;
        if (const auto tile = dz::truncateToTile(position)) {
            const auto points = dz::makeIntersection(*tile, type, first, second);
            if (points.size() != 2 && points.size() != 4) {
                std::abort();
            }
        }
    }
    return 0;
}

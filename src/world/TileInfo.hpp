#pragma once

#include <cstdint>

#include <SFML/System/Vector2.hpp>
#include <boost/any.hpp>

namespace dz {

// What lies on one tile of a map. When `type` is Zone, `info` holds a copy of
// the dz::Zone found there; otherwise it is empty.
struct TileInfo {
    enum class Type : std::uint32_t {
        None = 0,
        Zone = 1,
    };

    Type type = Type::None;
    boost::any info;
    sf::Vector2f tile;
};

} // namespace dz

#pragma once

#include <cstddef>
#include <vector>

#include <SFML/System/Vector2.hpp>

namespace dz {

// A vehicle's route: waypoints in tile coordinates (whole numbers held as
// floats) and how far along them the vehicle is.
struct Path {
    std::vector<sf::Vector2f> points;
    std::size_t currentIndex = 0;
    std::size_t lapCount = 0;
    bool isLoop = true;
    bool isFinished = false;
};

} // namespace dz

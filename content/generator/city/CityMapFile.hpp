#pragma once

#include <string>

namespace dz::content::city {

// "maps/Zarvello.json": placement of the picture, camera, the player's start,
// music, callbacks, zones, items, and the road network with the vehicle kinds.
std::string cityMapFile();

// "maps/Zarvello.roads.json": what every tile of the picture is, street-wise,
// so the road the traffic is routed on can be checked against the picture.
std::string roadMaskFile();

} // namespace dz::content::city

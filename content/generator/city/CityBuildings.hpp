#pragma once

#include "city/CityPlan.hpp"
#include "kit/Canvas.hpp"

namespace dz::content::city {

// Paints a building of the plan into the map picture: its roof seen from
// above and, at the bottom of its rectangle, its front wall with windows, the
// door and the sign. Its shadow is painted separately, before any building,
// so neighbours never shade each other's walls.
void paintBuilding(Canvas& canvas, const Building& building);
void paintBuildingShadow(Canvas& canvas, const Building& building);

} // namespace dz::content::city

#pragma once

#include "kit/Canvas.hpp"

namespace dz::content {

// The eight pictures of the intro slide show, at 320 x 180 in palette inks.
Canvas paintStreetAtDusk();
Canvas paintHospital();
Canvas paintAirport();
Canvas paintDesertRoad();
Canvas paintSavanna();
Canvas paintGoldenDragon();
Canvas paintCourthouse();
Canvas paintCampInTheWoods();

// The studio emblem on the splash screen, at 300 x 200.
Canvas paintStudioEmblem();

} // namespace dz::content

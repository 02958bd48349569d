#pragma once

#include "kit/Canvas.hpp"

namespace dz::content::city {

// The map picture of the city, one canvas pixel per map pixel.
Canvas paintCity();

} // namespace dz::content::city

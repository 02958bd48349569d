#pragma once

#include "kit/AssetCatalog.hpp"

namespace dz::content {

// The catalog of everything the game ships: every family of Families.hpp.
AssetCatalog gameCatalog();

} // namespace dz::content

#pragma once

#include "AssetCatalog.hpp"

namespace dz::content {

// Each family of assets registers itself here; gameCatalog() calls them all.
// The family name given to the catalog is also a build step in
// content/CMakeLists.txt.
void addFrontEndPictures(AssetCatalog& catalog); // "frontend": splash and intro pictures
void addInterfaceSounds(AssetCatalog& catalog); // "sounds": menu blips, farewell jingle
void addIntroMusic(AssetCatalog& catalog); // "music": the intro tune

} // namespace dz::content

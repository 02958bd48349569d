#pragma once

#include "kit/AssetCatalog.hpp"

namespace dz::content {

// Each family of assets registers itself here; gameCatalog() calls them all.
// The family name given to the catalog is also a build step in
// content/CMakeLists.txt.
void addFrontEndPictures(AssetCatalog& catalog); // "frontend": splash and intro pictures
void addInterfaceSounds(AssetCatalog& catalog); // "sounds": menu blips, farewell jingle
void addIntroMusic(AssetCatalog& catalog); // "music": the intro tune
void addPlayer(AssetCatalog& catalog); // "sprites": Dabbo's sprite sheet and description
void addVehicles(AssetCatalog& catalog); // "sprites": the city's vehicle kinds
void addStreetItems(AssetCatalog& catalog); // "sprites": coins, bills, the badge and the people of the streets
void addStreetSounds(AssetCatalog& catalog); // "sounds": footsteps, pick-up chime, horns, playground
void addCityMusic(AssetCatalog& catalog); // "music": the city's tune
void addAreaItems(AssetCatalog& catalog); // "sprites": the people, animals and things of the ten areas
void addAreaMusic(AssetCatalog& catalog); // "music": a tune for each of the ten areas
void addAreas(AssetCatalog& catalog); // "areas": the ten scenes beyond the city, pictures and map files
void addCity(AssetCatalog& catalog); // "city": the city's map picture, map file and road mask

} // namespace dz::content

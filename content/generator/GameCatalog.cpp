/*
 * Builds the whole asset catalog by handing one empty AssetCatalog to each family function in turn
 * and returning the filled result by value.
 */
#include "GameCatalog.hpp"

#include "Families.hpp"

namespace dz::content {

AssetCatalog gameCatalog()
{
    AssetCatalog catalog;
    addFrontEndPictures(catalog);
    addInterfaceSounds(catalog);
    addIntroMusic(catalog);
    addPlayer(catalog);
    addVehicles(catalog);
    addStreetItems(catalog);
    addStreetSounds(catalog);
    addCityMusic(catalog);
    addCity(catalog);
    addAreaItems(catalog);
    addAreaMusic(catalog);
    addAreas(catalog);
    return catalog;
}

} // namespace dz::content

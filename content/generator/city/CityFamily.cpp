/*
 * Registers the city's picture, map data and road mask under "city", handing the catalog functions
 * to call instead of finished content.
 */
#include "Families.hpp"
#include "city/CityMapFile.hpp"
#include "city/CityPicture.hpp"

namespace dz::content {

void addCity(AssetCatalog& catalog)
{
    catalog.addPicture("city", "maps/Zarvello.png", [] { return city::paintCity().toImage(1); });
    catalog.addText("city", "maps/Zarvello.json", city::cityMapFile);
    catalog.addText("city", "maps/Zarvello.roads.json", city::roadMaskFile);
}

} // namespace dz::content

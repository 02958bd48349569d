// The sprite sheets of the city's vehicle kinds. The kinds themselves live
// with the building blocks, because the city's map file lists them and the
// city and area pictures park their cars.

#include "Families.hpp"
#include "kit/Vehicles.hpp"

namespace dz::content {

void addVehicles(AssetCatalog& catalog)
{
    for (const auto& texture : vehicleTextures()) {
        catalog.addPicture("sprites", texture, [texture] { return vehicleSheet(texture).toImage(1); });
    }
}

} // namespace dz::content

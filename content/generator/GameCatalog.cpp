#include "AssetCatalog.hpp"
#include "Families.hpp"

namespace dz::content {

AssetCatalog gameCatalog()
{
    AssetCatalog catalog;
    addFrontEndPictures(catalog);
    addInterfaceSounds(catalog);
    addIntroMusic(catalog);
    return catalog;
}

} // namespace dz::content

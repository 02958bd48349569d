#pragma once

#include "world/TileInfo.hpp"
#include "world/Zone.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <nlohmann/json.hpp>

namespace dz {

class ResourceManager;

enum class CameraMode : std::uint32_t {
    Fixed = 0,
    Follow = 1,
};

// A scene's ground: the map picture "maps/<name>.png" drawn as one sprite,
// with the tile grid, camera settings and zones of "maps/<name>.json".
//
// Everything in a scene is measured in tiles of this grid:
//   pixel position of a tile = tile * tile size * map scale (its top-left corner)
//   tile of a pixel position = floor(position / map scale / tile size)
class Background : public sf::Sprite {
public:
    // Zones are kept ordered by their rect's left edge, then its top edge;
    // size and name play no part, so a second rect with the same top-left
    // corner is not stored (the first one read wins).
    struct zone_compare {
        bool operator()(const Zone& a, const Zone& b) const;
    };
    using ZoneSet = std::set<Zone, zone_compare>;

    static inline const sf::Vector2f DefaultTileSize{16.f, 16.f};

    // Loads the picture and the map file of the scene `name`. A missing
    // picture leaves the sprite without texture; a missing map file leaves the
    // defaults (16 x 16 tiles, fixed camera, no zoom, no zones). Malformed JSON
    // or a zone missing a required key throws the JSON library's error.
    Background(const std::string& name, ResourceManager& resources, sf::RenderTarget& target,
        sf::Vector2f tileSize = DefaultTileSize);

    // A ground known only by its map document and the size of its picture,
    // for tools that run a scene's logic without a display: nothing is drawn
    // and no file is read. An "auto" scale, which fits the picture to a
    // window, counts as 1 here.
    Background(const std::string& name, nlohmann::json map, sf::Vector2u pictureSize,
        sf::Vector2f tileSize = DefaultTileSize);

    // The zone covering `tile` (a tile coordinate, not a pixel position).
    // Rect edges count as inside; where rects overlap, the one ordered first
    // answers.
    TileInfo getTileInfo(sf::Vector2f tile) const;

    // The map's size in whole tiles: (0, 0, columns, rows). It does not change
    // with the sprite's scale. A map without picture or with a tile size of 0
    // in one direction spans 0 tiles that way.
    sf::FloatRect getWorldTileRect() const;

    // The tile arithmetic above, with the sprite's current scale. A zero
    // scale or tile size component maps every pixel to tile 0 in that axis.
    sf::Vector2f tileToPixel(sf::Vector2f tile) const;
    sf::Vector2f pixelToTile(sf::Vector2f pixel) const;

    const std::string& getName() const { return name; }
    sf::Vector2f getTileSize() const { return tileSize; }
    CameraMode getCameraMode() const { return cameraMode; }
    float getZoomMin() const { return zoomMin; }
    float getZoomMax() const { return zoomMax; }
    const ZoneSet& getZones() const { return zones; }

    // The parsed map file, or null when there is none. Other parts of the
    // scene (items, music, the road network) read their keys from it.
    const nlohmann::json* getMapJson() const { return mapJson.get(); }

private:
    void initBackground(const sf::RenderTarget* target);
    void initZones();
    void applyScale(const nlohmann::json& value, const sf::RenderTarget* target);

    std::unique_ptr<sf::Texture> texture;
    ZoneSet zones;
    sf::Vector2f tileSize;
    // Shared with the scene and its traffic, which read the same file.
    std::shared_ptr<const nlohmann::json> mapJson;
    std::string name;
    CameraMode cameraMode = CameraMode::Fixed;
    float zoomMin = 0.f;
    float zoomMax = 0.f;
};

} // namespace dz

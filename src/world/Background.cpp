/*
 * Builds a scene's ground from a map document and a picture, then answers questions about its tile
 * grid and zones. Both constructors first fix the picture's size on the sprite, then read the
 * settings and then the zones. The settings come second because an automatic scale is worked out
 * from the loaded picture. Later queries read the resulting tile size, zone set and current sprite
 * scale, so changing the scale changes every tile and pixel conversion made afterwards.
 */
#include "world/Background.hpp"

#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "resources/ResourceManager.hpp"
#include "world/Grammars.hpp"
#include "world/JsonReaders.hpp"

#include <algorithm>
#include <cmath>

namespace dz {

namespace {

// floor(extent / size), or 0 when the division means nothing.
float wholeTiles(float extent, float size)
{
    // Negated so that NaN lands here along with zero and negative sizes.
    if (!(size > 0.f)) {
        return 0.f;
    }
    const float tiles = std::floor(extent / size);
    // A tiny size can overflow the quotient to infinity, which counts as no tiles too.
    return std::isfinite(tiles) ? tiles : 0.f;
}

float safeDivide(float value, float divisor)
{
    return divisor == 0.f ? 0.f : value / divisor;
}

// Takes the zone by value because each rect of a zone is stored as its own copy. Text that does
// not parse adds nothing.
void insertRect(Background::ZoneSet& zones, Zone zone, const std::string& text)
{
    if (const auto rect = FloatRectParser{}.parse(text)) {
        zone.rect = *rect;
        zones.insert(std::move(zone));
    }
}

} // namespace

// A zone at (2, 5) comes before one at (2, 7), and both come before one at (3, 0). Two zones for
// which neither comes first count as equal, and the set keeps only one of them.
bool Background::zone_compare::operator()(const Zone& a, const Zone& b) const
{
    if (a.rect.left != b.rect.left) {
        return a.rect.left < b.rect.left;
    }
    return a.rect.top < b.rect.top;
}

Background::Background(
    const std::string& name, ResourceManager& resources, sf::RenderTarget& target, sf::Vector2f tileSize)
    : tileSize(tileSize), name(name)
{
    // Stays empty when the loader gives back no picture without throwing, so the warning then ends
    // after the file name.
    std::string why;
    try {
        texture = resources.loadUniquePtr<sf::Texture>("maps/" + name + ".png");
    } catch (const ResourceManager::UnusableFile& error) {
        why = fmt::format(": {}", error.what());
    }
    if (texture) {
        // Passing true resets the texture rect to the whole picture; getWorldTileRect later takes
        // the picture size from that rect.
        setTexture(*texture, true);
    } else {
        // The scene still works without its ground; the author should hear of it.
        log::initializeLogger("Scene")->warn("could not load map picture 'maps/{}.png'{}", name, why);
    }
    mapJson = resources.getSharedJson("maps/" + name + ".json");
    initBackground(&target);
    initZones();
}

Background::Background(const std::string& name, nlohmann::json map, sf::Vector2u pictureSize, sf::Vector2f tileSize)
    : tileSize(tileSize), mapJson(std::make_shared<const nlohmann::json>(std::move(map))), name(name)
{
    // With no texture set, this rect alone gives the sprite its size, which is what the tile count
    // is computed from.
    setTextureRect({0, 0, static_cast<int>(pictureSize.x), static_cast<int>(pictureSize.y)});
    // The null target is what makes an "auto" scale come out as 1.
    initBackground(nullptr);
    initZones();
}

void Background::initBackground(const sf::RenderTarget* target)
{
    // Each absent setting keeps the value its member already has, so returning early leaves all
    // the defaults in place.
    if (!mapJson || !mapJson->is_object()) {
        return;
    }
    const auto found = mapJson->find("background");
    if (found == mapJson->end() || !found->is_object()) {
        return;
    }
    const auto& settings = *found;
    if (const auto scale = settings.find("scale"); scale != settings.end()) {
        applyScale(*scale, target);
    }
    if (const auto tiles = settings.find("tiles"); tiles != settings.end()) {
        sf::Vector2f size;
        readVector(*tiles, size);
        // The map is cut into picture size / tile size tiles, and the game
        // keeps a record for each: a tile of 0.05 pixels makes billions. A
        // size of 0 spans no tiles at all and is left as it is. Written so
        // that NaN is refused too.
        const auto usable = [](float side) { return side == 0.f || side >= 1.f; };
        if (!usable(size.x) || !usable(size.y)) {
            throw std::runtime_error(fmt::format(
                "background: tiles of {}x{} pixels: a tile is at least 1 pixel wide and high", size.x, size.y));
        }
        tileSize = size;
    }
    if (const auto position = settings.find("position"); position != settings.end()) {
        sf::Vector2f place;
        readVector(*position, place);
        setPosition(place);
    }
    if (const auto camera = settings.find("camera"); camera != settings.end() && camera->is_string()) {
        // Any text other than "follow" selects the fixed camera.
        cameraMode = camera->get<std::string>() == "follow" ? CameraMode::Follow : CameraMode::Fixed;
    }
    if (const auto zoom = settings.find("zoom"); zoom != settings.end() && zoom->is_object()) {
        // The limits are taken only as a pair; one without the other leaves both unchanged.
        if (zoom->contains("min") && zoom->contains("max")) {
            zoomMin = readNumber<float>(zoom->at("min"));
            zoomMax = readNumber<float>(zoom->at("max"));
        }
    }
}

void Background::applyScale(const nlohmann::json& value, const sf::RenderTarget* target)
{
    if (value.is_string() && value.get<std::string>() == "auto") {
        // Without a picture or a window there is nothing to fit.
        if (!target || !texture || texture->getSize().x == 0 || texture->getSize().y == 0) {
            setScale(1.f, 1.f);
            return;
        }
        const auto window = canvasSize(*target);
        const auto picture = texture->getSize();
        // Each axis is fitted on its own, so the picture's proportions may change: a 1600x300
        // picture on an 800x600 canvas gets the scale (0.5, 2).
        setScale(static_cast<float>(window.x) / static_cast<float>(picture.x),
            static_cast<float>(window.y) / static_cast<float>(picture.y));
    } else if (value.is_object()) {
        sf::Vector2f scale;
        readVector(value, scale);
        setScale(scale);
    } else {
        // Every other form, a plain number included, leaves the picture unscaled.
        setScale(1.f, 1.f);
    }
}

void Background::initZones()
{
    if (!mapJson || !mapJson->is_object()) {
        return;
    }
    const auto found = mapJson->find("zones");
    if (found == mapJson->end() || !found->is_array()) {
        return;
    }
    for (const auto& element : *found) {
        // Read before the rects are looked up, so a malformed zone raises its error even when it
        // covers nothing.
        const Zone zone = readZone(element);
        const auto rects = element.find("rects");
        if (rects == element.end()) {
            continue;
        }
        if (rects->is_array()) {
            for (const auto& entry : *rects) {
                // An entry that is not text throws here, whereas text that is not a rectangle is
                // skipped by insertRect.
                insertRect(zones, zone, entry.get<std::string>());
            }
        } else {
            insertRect(zones, zone, rects->get<std::string>());
        }
    }
}

TileInfo Background::getTileInfo(sf::Vector2f tile) const
{
    TileInfo result;
    result.tile = tile;
    // Walks the zones in set order and stops at the first hit, which settles overlaps.
    for (const auto& zone : zones) {
        const float right = zone.rect.left + zone.rect.width;
        const float bottom = zone.rect.top + zone.rect.height;
        // Corners may be written in reverse: "5, 2, 3, 4" gives left 5 and width -2, so right is 3
        // and the range becomes 3 to 5. std::minmax returns references here, so both arguments
        // must be named variables that outlive the call, not temporaries.
        const auto [minX, maxX] = std::minmax(zone.rect.left, right);
        const auto [minY, maxY] = std::minmax(zone.rect.top, bottom);
        if (minX <= tile.x && tile.x <= maxX && minY <= tile.y && tile.y <= maxY) {
            result.type = TileInfo::Type::Zone;
            result.info = zone;
            break;
        }
    }
    return result;
}

sf::FloatRect Background::getWorldTileRect() const
{
    // The unscaled picture size equals the scaled size divided by the scale,
    // without the rounding that dividing floats back would bring.
    const auto picture = getLocalBounds();
    // Partial tiles at the right and bottom are dropped: a 100x50 picture with 16x16 tiles spans 6
    // columns and 3 rows.
    return {0.f, 0.f, wholeTiles(picture.width, tileSize.x), wholeTiles(picture.height, tileSize.y)};
}

sf::Vector2f Background::tileToPixel(sf::Vector2f tile) const
{
    const auto scale = getScale();
    return {tile.x * tileSize.x * scale.x, tile.y * tileSize.y * scale.y};
}

sf::Vector2f Background::pixelToTile(sf::Vector2f pixel) const
{
    const auto scale = getScale();
    // Undoes the scale first, then the tile size: pixel 70 at scale 2 with 16-pixel tiles gives
    // 35, then 2.19, so tile 2. Rounding down rather than towards zero puts pixel -1 in tile -1
    // instead of tile 0.
    return {std::floor(safeDivide(safeDivide(pixel.x, scale.x), tileSize.x)),
        std::floor(safeDivide(safeDivide(pixel.y, scale.y), tileSize.y))};
}

} // namespace dz

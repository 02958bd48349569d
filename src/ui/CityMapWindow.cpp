/*
 * Turns the map's content into shapes once and places them again at every layout. The constructor
 * makes the shapes for labels, doors and the player and pins each to a tile point in `pinned`.
 * layoutContent fits the picture into the box, keeps the result in pictureOrigin and pictureScale,
 * and moves the pins to where toWindow puts their tiles. toWindow reads those two fields, so its
 * answer fits the box only after a layout.
 */
#include "ui/CityMapWindow.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <SFML/Graphics/RectangleShape.hpp>

#include "core/Letterbox.hpp"

namespace dz {

namespace {

// Room left around the box, and inside it around the picture; the title
// takes a band at the top.
constexpr float WindowMargin = 20.f;
constexpr float Padding = 12.f;
constexpr float TitleBand = 36.f;
constexpr unsigned TitleSize = 20;
constexpr unsigned SmallestTitleSize = 12;
constexpr unsigned DistrictSize = 20;
constexpr unsigned StreetSize = 11;
constexpr unsigned PlaceSize = 12;
constexpr unsigned DoorSize = 12;
constexpr float DoorMarkerSize = 7.f;
constexpr float PlayerRadius = 6.f;
// A picture's size when the map has none: one pixel in four per tile.
constexpr float NominalTilePixels = 4.f;

const sf::Color DoorColour(255, 200, 40);
const sf::Color PlayerColour(230, 30, 30);

} // namespace

CityMapWindow::CityMapWindow(Screen& parent, CityMapContent shown)
    : ModalWindow(parent), content(std::move(shown)), picture(std::make_shared<sf::Sprite>()),
      playerMarker(std::make_shared<sf::CircleShape>(PlayerRadius))
{
    text->setCharacterSize(TitleSize);
    text->setString(Title);
    if (content.picture != nullptr) {
        // The sprite keeps a pointer to the texture, not a copy, so the texture must outlive this
        // window. `true` resets the sprite's rectangle to the whole texture.
        picture->setTexture(*content.picture, true);
        addDrawable(picture);
    }
    // Districts first, so street names and doors are drawn over them.
    for (const auto kind : {CityMapContent::LabelKind::District, CityMapContent::LabelKind::Place,
             CityMapContent::LabelKind::Street}) {
        for (const auto& label : content.labels) {
            if (label.kind == kind) {
                addLabel(label);
            }
        }
    }
    for (const auto& door : content.doors) {
        addDoor(door);
    }
    // Added last, so the player's marker is drawn over names and doors that share its spot.
    addPlayer();

    const auto window = sf::Vector2f(canvasSize(target));
    // An 800 by 600 canvas asks for a 760 by 560 box; one under 40 pixels asks for zero, not a
    // negative size.
    requestedSize = {std::max(0.f, window.x - 2.f * WindowMargin), std::max(0.f, window.y - 2.f * WindowMargin)};
    setAlignment(Alignment::Center);
}

// Tries the title from size 20 down and stops at the first that fits beside the left padding. If
// none does, it stays at 12.
float CityMapWindow::fitContent(float width, float /*tallest*/)
{
    // The title fits every canvas players use; a narrower one writes it
    // smaller rather than past the box.
    for (unsigned size = TitleSize; size >= SmallestTitleSize; --size) {
        text->setCharacterSize(size);
        const auto bounds = text->getLocalBounds();
        if (Padding + bounds.left + bounds.width <= width) {
            break;
        }
    }
    // The box is as large as asked; the map is fitted into it.
    return 0.f;
}

// Only presses count, so releasing the key that opened the map does not close it again.
PollResult CityMapWindow::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    return {};
}

// With a picture of 400 by 200 pixels for 100 by 50 tiles at scale 2, a tile is 8 pixels wide, and
// tile (10, 5) lands 80 right of and 40 below pictureOrigin. Without a tile size every point falls
// on the origin instead of dividing by zero.
sf::Vector2f CityMapWindow::toWindow(sf::Vector2f tile) const
{
    const float tileWidth = content.tiles.x > 0.f ? pictureScale * pictureSize().x / content.tiles.x : 0.f;
    const float tileHeight = content.tiles.y > 0.f ? pictureScale * pictureSize().y / content.tiles.y : 0.f;
    return {pictureOrigin.x + tile.x * tileWidth, pictureOrigin.y + tile.y * tileHeight};
}

sf::Vector2f CityMapWindow::pictureSize() const
{
    if (content.picture != nullptr) {
        return sf::Vector2f(content.picture->getSize());
    }
    // Four pixels a tile in both directions keeps the city's proportions, so labels spread as they
    // would over a picture.
    return content.tiles * NominalTilePixels;
}

void CityMapWindow::layoutContent()
{
    const auto corner = box->getPosition();
    const auto size = box->getSize();
    text->setPosition(corner + sf::Vector2f(Padding, 6.f));

    const sf::Vector2f room(std::max(0.f, size.x - 2.f * Padding), std::max(0.f, size.y - TitleBand - Padding));
    const auto natural = pictureSize();
    // The smaller ratio makes both sides fit and keeps the proportions. A 760 by 560 box leaves
    // 736 by 512, so a 400 by 200 picture takes min(1.84, 2.56) and shows as 736 by 368. The spare
    // 144 pixels of height are split above and below it.
    pictureScale = natural.x > 0.f && natural.y > 0.f ? std::min(room.x / natural.x, room.y / natural.y) : 0.f;
    const sf::Vector2f shown = natural * pictureScale;
    // Whole pixels keep the small picture and the labels crisp.
    pictureOrigin = {static_cast<float>(static_cast<int>(corner.x + Padding + (room.x - shown.x) / 2.f)),
        static_cast<float>(static_cast<int>(corner.y + TitleBand + (room.y - shown.y) / 2.f))};
    picture->setPosition(pictureOrigin);
    picture->setScale(pictureScale, pictureScale);

    const sf::FloatRect area(pictureOrigin, shown);
    for (const auto& pin : pinned) {
        // Worked out afresh from the tile each time, so shifts made by keepInside do not add up
        // over repeated layouts. The offset is in window pixels and does not grow with the
        // picture.
        const auto place = toWindow(pin.tile) + pin.offset;
        pin.shape->setPosition(static_cast<float>(static_cast<int>(place.x)), static_cast<float>(static_cast<int>(place.y)));
        keepInside(*pin.shape, area);
    }
}

void CityMapWindow::keepInside(sf::Transformable& shape, const sf::FloatRect& area)
{
    // Markers are left alone, since moving one would show a door or the player in the wrong place.
    const auto* drawn = dynamic_cast<const sf::Text*>(&shape);
    if (drawn == nullptr) {
        return;
    }
    // A name near the edge is moved in rather than cut off by the frame.
    const auto bounds = drawn->getGlobalBounds();
    // Gives the shift along one axis. For an area from 100 to 300, a text from 95 to 150 moves by
    // 5 and one from 250 to 310 by -10. A text longer than the area stays put, as no shift could
    // fit it.
    const auto inward = [](float low, float high, float areaLow, float areaHigh) {
        if (high - low > areaHigh - areaLow) {
            return 0.f;
        }
        return low < areaLow ? areaLow - low : high > areaHigh ? areaHigh - high : 0.f;
    };
    const float dx = inward(bounds.left, bounds.left + bounds.width, area.left, area.left + area.width);
    const float dy = inward(bounds.top, bounds.top + bounds.height, area.top, area.top + area.height);
    shape.move(std::round(dx), std::round(dy));
}

std::shared_ptr<sf::Text> CityMapWindow::makeText(
    const std::string& value, unsigned size, sf::Color colour, float outline)
{
    // Decoded as UTF-8 because SFML would otherwise read a std::string in the locale's encoding
    // and garble accented names. The caller must pin the returned text, or layoutContent will not
    // place it.
    auto shape = std::make_shared<sf::Text>(sf::String::fromUtf8(value.begin(), value.end()), font, size);
    shape->setFillColor(colour);
    shape->setOutlineColor(sf::Color::Black);
    shape->setOutlineThickness(outline);
    texts.push_back(shape);
    addDrawable(shape);
    return shape;
}

void CityMapWindow::addLabel(const CityMapContent::Label& label)
{
    using Kind = CityMapContent::LabelKind;
    const unsigned size = label.kind == Kind::District ? DistrictSize : label.kind == Kind::Place ? PlaceSize : StreetSize;
    const sf::Color colour = label.kind == Kind::District ? sf::Color::White
        : label.kind == Kind::Place                       ? sf::Color(170, 255, 170)
                                                          : sf::Color(225, 225, 225);
    auto shape = makeText(label.text, size, colour, label.kind == Kind::District ? 2.f : 1.f);
    // Centred on its point, turned with the street it names.
    const auto bounds = shape->getLocalBounds();
    // Measured after the size and outline are set, as both change the bounds. Glyphs do not start
    // at the text's own zero point, hence the added left and top. Rotation turns about this
    // origin, so a vertical name stays centred too.
    shape->setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f);
    if (label.vertical) {
        shape->setRotation(90.f);
    }
    pinned.push_back({shape, label.centre, {}});
}

void CityMapWindow::addDoor(const CityMapContent::Door& door)
{
    auto marker = std::make_shared<sf::RectangleShape>(sf::Vector2f(DoorMarkerSize, DoorMarkerSize));
    marker->setFillColor(DoorColour);
    marker->setOutlineColor(sf::Color::Black);
    marker->setOutlineThickness(1.f);
    marker->setOrigin(DoorMarkerSize / 2.f, DoorMarkerSize / 2.f);
    addDrawable(marker);
    pinned.push_back({marker, door.centre, {}});
    if (door.seen) {
        auto name = makeText(door.name, DoorSize, DoorColour, 1.f);
        const auto bounds = name->getLocalBounds();
        name->setOrigin(bounds.left, bounds.top + bounds.height / 2.f);
        // The marker reaches 4.5 pixels from its centre with its outline, so an offset of 7 starts
        // the name 2.5 pixels to its right.
        pinned.push_back({name, door.centre, {DoorMarkerSize, 0.f}});
    }
}

void CityMapWindow::addPlayer()
{
    playerMarker->setFillColor(PlayerColour);
    playerMarker->setOutlineColor(sf::Color::White);
    playerMarker->setOutlineThickness(2.f);
    // A circle's position is the corner of its bounding square, so the origin moves to its centre.
    playerMarker->setOrigin(PlayerRadius, PlayerRadius);
    addDrawable(playerMarker);
    pinned.push_back({playerMarker, content.player, {}});
    auto you = makeText("You", DoorSize, sf::Color::White, 2.f);
    const auto bounds = you->getLocalBounds();
    you->setOrigin(bounds.left + bounds.width / 2.f, bounds.top + bounds.height);
    // The text's bottom edge sits 10 pixels above the player's point; the circle with its outline
    // reaches 8, which leaves a gap of 2.
    pinned.push_back({you, content.player, {0.f, -PlayerRadius - 4.f}});
}

} // namespace dz

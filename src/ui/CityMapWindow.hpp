#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "ui/ModalWindow.hpp"

namespace dz {

// What the city map shows, in the city's tile units (x across, y down).
struct CityMapContent {
    enum class LabelKind { District, Street, Place };
    struct Label {
        std::string text;
        sf::Vector2f centre;
        LabelKind kind = LabelKind::Street;
        bool vertical = false;
    };
    struct Door {
        std::string name;
        sf::Vector2f centre;
        // Only a door the player has seen is named on the map.
        bool seen = false;
    };

    // The city's picture, drawn small; may be null (the map then shows only
    // its labels on the box).
    const sf::Texture* picture = nullptr;
    // The picture's size in tiles.
    sf::Vector2f tiles;
    std::vector<Label> labels;
    std::vector<Door> doors;
    sf::Vector2f player;
};

// The whole city drawn small over most of the game window, with its
// districts, streets and places, the doors the player can go through (named
// once seen) and where the player stands. Any key or mouse button closes it.
class CityMapWindow : public ModalWindow {
public:
    static constexpr const char* Title = "Map of Zarvello - any key closes it";

    CityMapWindow(Screen& parent, CityMapContent content);

    PollResult poll(const sf::Event& event) override;

    // Where a tile position lands in the window.
    sf::Vector2f toWindow(sf::Vector2f tile) const;
    // The texts on the map besides the title: labels, door names and "You".
    const std::vector<std::shared_ptr<sf::Text>>& getTexts() const { return texts; }
    const sf::CircleShape& getPlayerMarker() const { return *playerMarker; }

protected:
    // The title keeps to its one line above the picture: on a canvas too
    // narrow for it, it is written smaller rather than wrapped.
    float fitContent(float width, float tallest) override;
    void layoutContent() override;

private:
    // The picture's own size, or a nominal one without a picture.
    sf::Vector2f pictureSize() const;
    // Moves a text that would stick out of the picture back inside it.
    static void keepInside(sf::Transformable& shape, const sf::FloatRect& area);
    void addLabel(const CityMapContent::Label& label);
    void addDoor(const CityMapContent::Door& door);
    void addPlayer();
    std::shared_ptr<sf::Text> makeText(const std::string& value, unsigned size, sf::Color colour, float outline);

    CityMapContent content;
    std::shared_ptr<sf::Sprite> picture;
    std::shared_ptr<sf::CircleShape> playerMarker;
    std::vector<std::shared_ptr<sf::Text>> texts;
    // Each map element and the tile point it stands for, placed again
    // whenever the box moves.
    struct Pinned {
        std::shared_ptr<sf::Transformable> shape;
        sf::Vector2f tile;
        sf::Vector2f offset;
    };
    std::vector<Pinned> pinned;
    sf::Vector2f pictureOrigin;
    float pictureScale = 1.f;
};

} // namespace dz

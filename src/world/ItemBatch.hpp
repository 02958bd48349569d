#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace sf {
class Sprite;
class Texture;
class Transform;
} // namespace sf

namespace dz {

class OpaqueArea;

// Sprites gathered for one frame and drawn with as few draw calls as the
// picture allows. A sprite joins the last group of its texture unless
// something added after that group overlaps it; otherwise it starts a new
// group. The screen thus shows exactly what drawing each piece in the order
// it was added shows, while a crowd of items from a few sheets costs a few
// draws instead of one per item (the software renderer pays for each one).
class ItemBatch : public sf::Drawable {
public:
    // Forgets the pieces; the memory is kept for the next frame.
    void clear();
    // A sprite as `transform` places it; one without a texture draws nothing.
    // Given where its sheet shows anything, only that part of the frame is
    // drawn (a smooth or mirrored sprite is drawn whole: its edges blend
    // with the margin).
    void add(const sf::Sprite& sprite, const sf::Transform& transform, const OpaqueArea* shown = nullptr);
    // Something drawn on its own (an outline), in its place in the order;
    // it must live until the batch is drawn or cleared.
    void add(const sf::Drawable& drawable, const sf::FloatRect& bounds);

    // How many draw calls the pieces take.
    std::size_t drawCalls() const { return groupCount; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    struct Group {
        const sf::Texture* texture = nullptr;  // null: `drawable` alone
        const sf::Drawable* drawable = nullptr;
        std::vector<sf::Vertex> vertices;
        std::vector<sf::FloatRect> boxes;      // one per piece, to test overlaps
        sf::FloatRect reach;                   // all boxes together
    };

    // The group a piece with this texture and box joins (a new one when no
    // earlier group can take it without drawing over what came after).
    Group& groupFor(const sf::Texture* texture, const sf::FloatRect& box);
    Group& newGroup();

    // Groups are reused across frames: only the first `groupCount` are live.
    std::vector<Group> groups;
    std::size_t groupCount = 0;
};

} // namespace dz

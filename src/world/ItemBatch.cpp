/*
 * Turns sprites into coloured, textured triangles and merges those of one texture into shared
 * vertex lists without changing what ends up on top. An added sprite is worked out to its placed
 * corner positions at once, then groupFor picks the list it goes to, and draw replays the lists in
 * order. Groups hold only pointers to textures and drawables, so these must live until the batch
 * has been drawn. Pieces pile up until clear is called.
 */
#include "world/ItemBatch.hpp"

#include "core/RectMath.hpp"
#include "world/OpaqueArea.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include <algorithm>

namespace dz {

namespace {

bool overlaps(const sf::FloatRect& a, const sf::FloatRect& b)
{
    // The comparisons are strict: boxes that only share an edge, such as 0..10 and 10..20, do not
    // overlap and may still be merged.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

} // namespace

void ItemBatch::clear()
{
    // Slots past groupCount hold no pieces, so only the live ones need emptying.
    for (std::size_t index = 0; index < groupCount; ++index) {
        groups[index].vertices.clear();
        groups[index].boxes.clear();
    }
    groupCount = 0;
}

void ItemBatch::add(const sf::Sprite& sprite, const sf::Transform& transform, const OpaqueArea* shown)
{
    const sf::Texture* texture = sprite.getTexture();
    if (texture == nullptr) {
        return;
    }
    const sf::Transform placed = transform * sprite.getTransform();
    sf::IntRect source = sprite.getTextureRect();
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sf::FloatRect local(0.f, 0.f, bounds.width, bounds.height);
    if (shown != nullptr && source.width > 0 && source.height > 0 && !texture->isSmooth()) {
        const sf::IntRect part = shown->within(source);
        if (part.width == 0 || part.height == 0) {
            return;
        }
        // Shifts the quad by what was trimmed so the pixels stay put: for a frame at 64 whose
        // shown part starts at 70, the quad starts at local x 6.
        local = sf::FloatRect(static_cast<float>(part.left - source.left), static_cast<float>(part.top - source.top),
            static_cast<float>(part.width), static_cast<float>(part.height));
        source = part;
    }
    const sf::Color color = sprite.getColor();

    // The corners as a sprite makes them: a negative source width or height
    // mirrors the picture, the quad keeps its size.
    const float left = static_cast<float>(source.left);
    const float top = static_cast<float>(source.top);
    const float right = left + static_cast<float>(source.width);
    const float bottom = top + static_cast<float>(source.height);
    const float x0 = local.left;
    const float y0 = local.top;
    const float x1 = local.left + local.width;
    const float y1 = local.top + local.height;
    const sf::Vertex topLeft(placed.transformPoint(x0, y0), color, {left, top});
    const sf::Vertex bottomLeft(placed.transformPoint(x0, y1), color, {left, bottom});
    const sf::Vertex topRight(placed.transformPoint(x1, y0), color, {right, top});
    const sf::Vertex bottomRight(placed.transformPoint(x1, y1), color, {right, bottom});

    // For a rotated sprite this upright box is larger than the quad, so the test may report an
    // overlap that is not there but does not miss a real one.
    const sf::FloatRect box = placed.transformRect(local);
    Group& group = groupFor(texture, box);
    group.vertices.insert(group.vertices.end(), {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight});
}

void ItemBatch::add(const sf::Drawable& drawable, const sf::FloatRect& bounds)
{
    Group& group = newGroup();
    group.drawable = &drawable;
    group.boxes.push_back(bounds);
    group.reach = bounds;
}

ItemBatch::Group& ItemBatch::groupFor(const sf::Texture* texture, const sf::FloatRect& box)
{
    // Walk back from the last group: the piece may join a group of its
    // texture only if nothing drawn after that group lies under it.
    for (std::size_t index = groupCount; index-- > 0;) {
        Group& group = groups[index];
        // Tested before the overlap: within one group later vertices draw over earlier ones, so
        // covering the group's own pieces is harmless.
        if (group.texture == texture) {
            group.boxes.push_back(box);
            group.reach = boundingBox(group.reach, box);
            return group;
        }
        // The reach rejects cheaply, the boxes decide: pieces at 0..10 and 90..100 reach over
        // 0..100, yet a piece at 40..50 passes between them.
        if (overlaps(group.reach, box)
            && std::any_of(group.boxes.begin(), group.boxes.end(),
                [&box](const sf::FloatRect& other) { return overlaps(other, box); })) {
            break;
        }
    }
    Group& group = newGroup();
    group.texture = texture;
    group.boxes.push_back(box);
    group.reach = box;
    return group;
}

ItemBatch::Group& ItemBatch::newGroup()
{
    if (groupCount == groups.size()) {
        groups.emplace_back();
    }
    Group& group = groups[groupCount++];
    // A reused slot still carries an earlier frame's pointers. Its lists were emptied by clear,
    // and the caller overwrites the reach.
    group.texture = nullptr;
    group.drawable = nullptr;
    return group;
}

void ItemBatch::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (std::size_t index = 0; index < groupCount; ++index) {
        const Group& group = groups[index];
        if (group.drawable != nullptr) {
            target.draw(*group.drawable, states);
            continue;
        }
        sf::RenderStates textured = states;
        textured.texture = group.texture;
        target.draw(group.vertices.data(), group.vertices.size(), sf::Triangles, textured);
    }
}

} // namespace dz

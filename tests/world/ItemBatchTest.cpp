/*
 * Checks that ItemBatch saves draw calls without changing the picture. Sprites of the same sheet
 * are gathered into groups, and a sprite may join an earlier group only if nothing added after
 * that group lies under it. One test counts the groups for chosen layouts, another confirms that
 * invisible sprites add none, and the last renders the same pieces singly and batched and compares
 * the pixels.
 */
#include "world/ItemBatch.hpp"

#include "world/OpaqueArea.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 4x2 sheet of two 2x2 frames, each pixel its own colour, half of them
// half see-through, so a wrong source rectangle, mirror or blend shows.
sf::Image sheetPicture(sf::Uint8 hue)
{
    sf::Image image;
    image.create(4, 2);
    for (unsigned y = 0; y < 2; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            // The last pixel gives 40 * 7 = 280, which wraps to 24 in a byte. That is still
            // different from the other seven steps, so every pixel keeps its own colour.
            const auto step = static_cast<sf::Uint8>(40 * (y * 4 + x));
            image.setPixel(x, y, sf::Color(hue, step, static_cast<sf::Uint8>(255 - step), (x + y) % 2 ? 255 : 128));
        }
    }
    return image;
}

// The hue fills the red channel and tells two sheets apart. Sprites only point to their texture,
// so the result must be kept in a variable that outlives them.
sf::Texture sheet(sf::Uint8 hue)
{
    sf::Texture texture;
    texture.loadFromImage(sheetPicture(hue));
    return texture;
}

// At the default scale of 8, a 2 x 2 frame covers 16 x 16 pixels, which the overlap cases count
// on.
sf::Transform placedAt(float x, float y, float scale = 8.f)
{
    sf::Transformable placement;
    placement.setPosition(x, y);
    placement.setScale(scale, scale);
    return placement.getTransform();
}

TEST(ItemBatch, ASpriteJoinsTheLastGroupOfItsSheetUnlessSomethingLaterLiesUnderIt)
{
    const sf::Texture first = sheet(10);
    const sf::Texture second = sheet(200);
    const sf::RectangleShape outline({4.f, 4.f});
    struct Piece {
        const sf::Texture* texture; // null: the outline, over 0..40 x 0..40
        float x;
    };
    struct Case {
        const char* trace;
        std::vector<Piece> pieces;
        std::size_t drawCalls;
    };
    // With frames 16 wide, one at 100 reaches 116 and so lies under one at 110, which has to start
    // a third group. Frames at 0, 16 and 32 only touch, so the third joins the first.
    const Case cases[] = {
        {"one sheet, apart", {{&first, 0.f}, {&first, 100.f}, {&first, 200.f}}, 1},
        {"another sheet between, apart", {{&first, 0.f}, {&second, 100.f}, {&first, 200.f}}, 2},
        {"another sheet between lies under the last", {{&first, 0.f}, {&second, 100.f}, {&first, 110.f}}, 3},
        {"edges that touch do not overlap", {{&first, 0.f}, {&second, 16.f}, {&first, 32.f}}, 2},
        {"an outline between lies under it", {{&first, 0.f}, {nullptr, 0.f}, {&first, 8.f}}, 3},
        {"an outline elsewhere", {{&first, 0.f}, {nullptr, 0.f}, {&first, 300.f}}, 2},
        {"joins an earlier group past an unrelated later one",
            {{&first, 0.f}, {&second, 100.f}, {&first, 200.f}, {&second, 300.f}, {&first, 400.f}}, 2},
    };
    for (const auto& [trace, pieces, drawCalls] : cases) {
        SCOPED_TRACE(trace);
        dz::ItemBatch batch;
        batch.add(sf::Sprite(first), placedAt(-1000.f, 0.f)); // cleared below, must not count
        batch.clear();
        for (const auto& piece : pieces) {
            if (piece.texture == nullptr) {
                // The bounds passed in decide the overlap, not the shape itself: they are 40 x 40
                // although the outline is 4 x 4.
                batch.add(outline, {piece.x, 0.f, 40.f, 40.f});
            } else {
                batch.add(sf::Sprite(*piece.texture, {0, 0, 2, 2}), placedAt(piece.x, 0.f));
            }
        }
        EXPECT_EQ(batch.drawCalls(), drawCalls);
    }
}

TEST(ItemBatch, NothingToShowDrawsNothing)
{
    sf::Image empty;
    empty.create(4, 4, sf::Color::Transparent);
    sf::Texture emptyTexture;
    emptyTexture.loadFromImage(empty);
    const dz::OpaqueArea nothingShown(empty);

    dz::ItemBatch batch;
    // One sprite has no texture at all. The other has one, but its opaque area, taken from a fully
    // transparent picture, is empty.
    batch.add(sf::Sprite(), placedAt(0.f, 0.f));
    batch.add(sf::Sprite(emptyTexture), placedAt(0.f, 0.f), &nothingShown);
    EXPECT_EQ(batch.drawCalls(), 0u);
}

sf::Image render(const std::vector<const sf::Drawable*>& pieces, const std::vector<sf::Transform>& transforms)
{
    sf::RenderTexture target;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(target.create(96, 48));
    target.clear(sf::Color(30, 60, 90));
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        target.draw(*pieces[index], transforms[index]);
    }
    // A RenderTexture's texture is up to date only after display, so the copy has to come after
    // it.
    target.display();
    return target.getTexture().copyToImage();
}

TEST(ItemBatch, DrawsTheSamePixelsAsDrawingEachPieceInOrder)
{
    const sf::Texture first = sheet(10);
    const sf::Texture second = sheet(200);
    // A 6x6 frame whose picture fills only the middle 2x3: the batch draws
    // just that part, which must look the same.
    sf::Image framedPicture;
    framedPicture.create(6, 6, sf::Color(0, 255, 0, 0));
    for (unsigned y = 2; y < 5; ++y) {
        framedPicture.setPixel(2, y, sf::Color(250, 10, 10, 255));
        framedPicture.setPixel(3, y, sf::Color(10, 10, 250, 90));
    }
    sf::Texture framedTexture;
    framedTexture.loadFromImage(framedPicture);
    const dz::OpaqueArea framedShown(framedPicture);
    const dz::OpaqueArea firstShown(sheetPicture(10));
    sf::Sprite framed(framedTexture);
    sf::Sprite plain(first, {0, 0, 2, 2});
    sf::Sprite secondFrame(first, {2, 0, 2, 2});
    // The negative width reads the right-hand frame from x 4 back to x 2, which mirrors it.
    sf::Sprite mirrored(second, {4, 0, -2, 2});
    sf::Sprite tinted(second, {0, 0, 2, 2});
    tinted.setColor(sf::Color(255, 128, 0, 200));
    sf::Sprite offset(first, {0, 0, 4, 2});
    // The sprite's own position must be combined with the transform given to the batch: at scale 5
    // this moves it by 5 pixels.
    offset.setPosition(1.f, 1.f);
    sf::RectangleShape outline({30.f, 14.f});
    outline.setFillColor(sf::Color::Transparent);
    outline.setOutlineColor(sf::Color::Yellow);
    outline.setOutlineThickness(2.f);
    outline.setPosition(6.f, 10.f);

    // Overlapping pieces of two sheets and an outline between them.
    const std::vector<const sf::Sprite*> sprites{&plain, &mirrored, &secondFrame, &tinted, &offset, &framed};
    const std::vector<sf::Transform> transforms{placedAt(0.f, 0.f), placedAt(8.f, 4.f), placedAt(40.f, 0.f),
        placedAt(48.f, 8.f), placedAt(20.f, 20.f, 5.f), placedAt(54.f, 2.f, 6.f)};
    // Entries match the sprites by index. Some are null, so adding with and without an opaque area
    // is covered.
    const std::vector<const dz::OpaqueArea*> shown{&firstShown, nullptr, &firstShown, nullptr, &firstShown, &framedShown};

    std::vector<const sf::Drawable*> oneByOne(sprites.begin(), sprites.end());
    std::vector<sf::Transform> oneByOneTransforms = transforms;
    // The outline goes third in both lists, the same place the batch gets it below. Its transform
    // is the identity because it already carries its own position.
    oneByOne.insert(oneByOne.begin() + 2, &outline);
    oneByOneTransforms.insert(oneByOneTransforms.begin() + 2, sf::Transform::Identity);
    const sf::Image expected = render(oneByOne, oneByOneTransforms);

    dz::ItemBatch batch;
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        if (index == 2) {
            // The global bounds include the 2 pixel border, so they run from x 4 to 38 and from y
            // 8 to 26.
            batch.add(outline, outline.getGlobalBounds());
        }
        batch.add(*sprites[index], transforms[index], shown[index]);
    }
    // Seven pieces must take fewer than seven calls. Otherwise nothing was joined and equal pixels
    // would prove little.
    EXPECT_LT(batch.drawCalls(), oneByOne.size());
    const sf::Image batched = render({&batch}, {sf::Transform::Identity});

    const sf::Vector2u size = expected.getSize();
    std::size_t differing = 0;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            differing += expected.getPixel(x, y) != batched.getPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0u);
}

} // namespace

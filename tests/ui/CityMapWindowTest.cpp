/*
 * Checks a city map window built from a made-up map of 192 by 120 tiles. The fixture fills one
 * content object with a picture, labels, doors and the player's place, and each test builds its
 * window from that. Expected positions come from the window's own conversion from tiles to window
 * points, and are compared with the bounds of the texts and the marker. One test also draws the
 * map and reads a pixel back, and another repeats the title checks on canvases of several sizes.
 */
#include "ui/CityMapWindow.hpp"

#include <cmath>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"

namespace {

using Kind = dz::CityMapContent::LabelKind;

class CityMapWindowTest : public ::testing::Test {
protected:
    CityMapWindowTest()
    {
        sf::Image image;
        // Four pixels to a tile, which gives 768 by 480, so the picture has the same 1.6 to 1
        // shape as the tiles.
        image.create(192 * 4, 120 * 4, sf::Color(40, 120, 40));
        picture.loadFromImage(image);
        content.picture = &picture;
        content.tiles = {192.f, 120.f};
        // The last label is centred half a tile from the left edge, so its text would stick out if
        // it were simply centred there. Jade Street is the one label with its flag set, and the
        // one expected to run downwards.
        content.labels = {{"Chinatown", {28.f, 46.f}, Kind::District, false},
            {"Jade Street", {41.f, 67.f}, Kind::Street, true}, {"Duck Pond", {149.5f, 68.f}, Kind::Place, false},
            {"Far West District", {0.5f, 60.f}, Kind::District, false}};
        content.doors = {{"Hospital", {143.f, 41.f}, true}, {"Zarvello Airport", {178.f, 90.f}, false}};
        content.player = {52.f, 77.f};
    }

    // Finds a text by its exact string and returns the first match, or null if there is none. The
    // pointer is borrowed from the window, so it must not be used once the window is gone.
    const sf::Text* text(const dz::CityMapWindow& window, const std::string& value) const
    {
        for (const auto& shape : window.getTexts()) {
            if (shape->getString().toAnsiString() == value) {
                return shape.get();
            }
        }
        return nullptr;
    }

    static sf::Vector2f centreOf(const sf::FloatRect& bounds)
    {
        return {bounds.left + bounds.width / 2.f, bounds.top + bounds.height / 2.f};
    }

    dz::test::WindowResources window;
    // The content points at this texture, so it has to live as long as windows use the content.
    sf::Texture picture;
    dz::CityMapContent content;
};

TEST_F(CityMapWindowTest, AnyKeyOrMouseButtonClosesIt)
{
    dz::CityMapWindow map(window.parent, content);
    for (const auto key : {sf::Keyboard::A, sf::Keyboard::M, sf::Keyboard::Escape, sf::Keyboard::Space}) {
        const auto answer = map.poll(dz::test::keyPressed(key));
        EXPECT_TRUE(answer.handled) << key;
        EXPECT_EQ(answer.action, dz::ScreenAction::CloseWindow) << key;
    }
    sf::Event click{};
    click.type = sf::Event::MouseButtonPressed;
    EXPECT_EQ(map.poll(click).action, dz::ScreenAction::CloseWindow);

    sf::Event move{};
    move.type = sf::Event::MouseMoved;
    EXPECT_FALSE(map.poll(move).handled);
    EXPECT_FALSE(map.poll(dz::test::keyReleased(sf::Keyboard::A)).handled);
}

TEST_F(CityMapWindowTest, TheWholeCityFitsInsideTheBoxKeepingItsShape)
{
    dz::CityMapWindow map(window.parent, content);
    const auto box = map.getBox().getGlobalBounds();
    const auto topLeft = map.toWindow({0.f, 0.f});
    const auto bottomRight = map.toWindow(content.tiles);
    EXPECT_TRUE(box.contains(topLeft));
    // A rectangle's contains() leaves out the right and bottom edges, so the corner is moved in by
    // one pixel before it is tested.
    EXPECT_TRUE(box.contains(bottomRight - sf::Vector2f(1.f, 1.f)));
    EXPECT_NEAR((bottomRight.x - topLeft.x) / (bottomRight.y - topLeft.y), 192.f / 120.f, 0.01f);
    // Most of the window is map.
    EXPECT_GT(bottomRight.x - topLeft.x, 1000.f);
    EXPECT_EQ(map.getText().getString().toAnsiString(), dz::CityMapWindow::Title);
}

TEST_F(CityMapWindowTest, NamesStandWhereTheyBelong)
{
    dz::CityMapWindow map(window.parent, content);
    for (const std::string name : {"Chinatown", "Jade Street", "Duck Pond"}) {
        SCOPED_TRACE(name);
        const auto* label = text(map, name);
        ASSERT_NE(label, nullptr);
        const auto& wanted = name == "Chinatown" ? content.labels[0] : name == "Jade Street" ? content.labels[1] : content.labels[2];
        const auto at = map.toWindow(wanted.centre);
        const auto centre = centreOf(label->getGlobalBounds());
        EXPECT_NEAR(centre.x, at.x, 1.5f);
        EXPECT_NEAR(centre.y, at.y, 1.5f);
    }
    // A north-south street's name runs down the street.
    const auto street = text(map, "Jade Street")->getGlobalBounds();
    EXPECT_GT(street.height, street.width);
    // A name at the very edge is moved in, not cut off.
    const auto edge = text(map, "Far West District")->getGlobalBounds();
    EXPECT_GE(edge.left, map.toWindow({0.f, 0.f}).x);
}

TEST_F(CityMapWindowTest, OnlyDoorsThePlayerHasSeenAreNamed)
{
    dz::CityMapWindow map(window.parent, content);
    const auto* seen = text(map, "Hospital");
    ASSERT_NE(seen, nullptr);
    // The name starts about 7 pixels to the right of the door's own point, give or take 2.
    EXPECT_NEAR(seen->getGlobalBounds().left, map.toWindow({143.f, 41.f}).x + 7.f, 2.f);
    EXPECT_EQ(text(map, "Zarvello Airport"), nullptr);
}

TEST_F(CityMapWindowTest, TheMarkerShowsWhereThePlayerStands)
{
    dz::CityMapWindow map(window.parent, content);
    const auto marker = centreOf(map.getPlayerMarker().getGlobalBounds());
    const auto at = map.toWindow(content.player);
    EXPECT_NEAR(marker.x, at.x, 1.f);
    EXPECT_NEAR(marker.y, at.y, 1.f);
    const auto* you = text(map, "You");
    ASSERT_NE(you, nullptr);
    EXPECT_LT(you->getGlobalBounds().top + you->getGlobalBounds().height, marker.y);

    // Drawn: the marker's red shows at its place on the canvas.
    window.canvas.clear();
    // Drawing goes between clear() and display(), because the canvas texture is not sure to hold
    // what was drawn until display() is called.
    map.draw();
    window.canvas.display();
    // The tile's place can fall between pixels, so it is rounded to the nearest one before the
    // read.
    const auto pixel = window.canvas.getTexture().copyToImage().getPixel(
        static_cast<unsigned>(std::lround(at.x)), static_cast<unsigned>(std::lround(at.y)));
    EXPECT_EQ(pixel, sf::Color(230, 30, 30));
}

TEST_F(CityMapWindowTest, WithoutAPictureTheNamesStillShow)
{
    content.picture = nullptr;
    dz::CityMapWindow map(window.parent, content);
    const auto* label = text(map, "Chinatown");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(map.getBox().getGlobalBounds().contains(centreOf(label->getGlobalBounds())));
}

TEST_F(CityMapWindowTest, TheTitleStaysInTheBoxAboveTheMapOnEveryCanvas)
{
    // A copy, since the shared list is const and one more size is added here.
    auto sizes = dz::test::PlayerCanvasSizes;
    // Narrower than any player's: the title no longer fits at its size.
    sizes.push_back({400, 300});
    for (const auto size : sizes) {
        SCOPED_TRACE(dz::test::sizeName(size));
        dz::test::SizedCanvas canvas(window.resources, size);
        dz::CityMapWindow map(canvas.parent, content);
        const auto title = map.getText().getGlobalBounds();
        EXPECT_TRUE(dz::test::isInside(map.getBorder().getGlobalBounds(), canvas.area()));
        EXPECT_TRUE(dz::test::isInside(title, map.getBox().getGlobalBounds()));
        EXPECT_LE(title.top + title.height, map.toWindow({0.f, 0.f}).y);
        EXPECT_EQ(map.getText().getString().toAnsiString(), dz::CityMapWindow::Title);
        // The title may shrink on the 400 by 300 canvas, so the character size of 20 is checked
        // just for the player sizes.
        if (size != sf::Vector2u(400, 300)) {
            EXPECT_EQ(map.getText().getCharacterSize(), 20u);
        }
    }
}

} // namespace

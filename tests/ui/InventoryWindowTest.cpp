/*
 * Checks the window that lists what the player carries. The fixture collects one entry per item,
 * and the window groups them by id into one option per type with a count. The tests read the
 * options back as labels, and drive the selection with key presses through poll. A list too long
 * for its box scrolls: a run of shown rows moves with the selection, and markers tell whether more
 * rows lie above or below. The last test draws such a list and examines the pixels.
 */
#include "ui/InventoryWindow.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/WindowResources.hpp"
#include "ui/CanvasSizes.hpp"

namespace {

class InventoryWindowTest : public ::testing::Test {
protected:
    // What the player hands the window: one entry per carried item, in the
    // order they were taken.
    void carry(const std::string& id, const std::string& name, int count = 1)
    {
        for (int copy = 0; copy < count; ++copy) {
            carried.push_back({id, name});
        }
    }

    static std::vector<std::string> labels(const dz::InventoryWindow& inventory)
    {
        std::vector<std::string> shown;
        for (const auto& option : inventory.getOptions()) {
            shown.push_back(option->getString().toAnsiString());
        }
        return shown;
    }

    // One of each of the content's 42 item types, with names as long as
    // its longest.
    void carryEveryType()
    {
        // The names repeat in turn, so types share names and only the ids tell them apart. The ids
        // are padded to two digits so that their text order is their number order: type02 comes
        // before type10.
        const std::vector<std::string> names{"Ticket to Arizona", "Fortune Cookie", "Apple", "Ranger's Logbook"};
        for (int type = 0; type < TypeCount; ++type) {
            carry(fmt::format("type{:02}", type), names[static_cast<std::size_t>(type) % names.size()]);
        }
    }

    static constexpr int TypeCount = 42;
    dz::test::WindowResources window;
    std::vector<dz::InventoryEntry> carried;
};

TEST_F(InventoryWindowTest, GroupsItemsByTypeInIdOrder)
{
    // The pear is taken first and its name also sorts first, so apple at the top shows that the
    // order comes from the id alone.
    carry("pear", "A pear");
    carry("apple", "Zesty apple", 2);
    // A later item of a type counts, but the type keeps its first item's name.
    carry("apple", "Bruised apple");

    dz::InventoryWindow inventory(window.parent, carried, false);
    EXPECT_EQ(inventory.getText().getString().toAnsiString(), "You are carrying...");
    EXPECT_EQ(inventory.getAlignment(), dz::ModalWindow::Alignment::Center);
    EXPECT_FALSE(inventory.getDebug());
    EXPECT_EQ(labels(inventory), (std::vector<std::string>{"   Zesty apple x 3", "   A pear x 1"}));
}

TEST_F(InventoryWindowTest, DebugLabelsShowTheIdsAndReplaceTheOldOptions)
{
    carry("apple", "Zesty apple", 2);
    carry("pear", "A pear");
    dz::InventoryWindow inventory(window.parent, carried, true);
    EXPECT_EQ(labels(inventory), (std::vector<std::string>{"   Zesty apple (apple) x 2", "   A pear (pear) x 1"}));

    // Changing the flag rebuilds the labels at once, without a new window.
    inventory.setDebug(false);
    EXPECT_FALSE(inventory.getDebug());
    EXPECT_EQ(labels(inventory), (std::vector<std::string>{"   Zesty apple x 2", "   A pear x 1"}));
    // Box, border, message and the two current options: the replaced texts are gone.
    const auto& drawables = inventory.getDrawables();
    // Three fixed parts plus two options make five. Options left over from the old labels would
    // make seven, and both sets would be drawn on top of each other.
    ASSERT_EQ(drawables.size(), 5u);
    EXPECT_EQ(drawables[3], inventory.getOptions()[0]);
    EXPECT_EQ(drawables[4], inventory.getOptions()[1]);
}

TEST_F(InventoryWindowTest, TheBoxGrowsWithTheNumberOfTypes)
{
    struct Case {
        int types;
        float height;
    };
    // The height goes in steps: 175 up to four types, 350 from five to nine, 700 from ten. Each
    // type is carried twice, so nine types are 18 items and still get 350, which shows that types
    // are counted and not items.
    for (const auto& [types, height] : {Case{0, 175.f}, Case{1, 175.f}, Case{4, 175.f}, Case{5, 350.f},
                                        Case{9, 350.f}, Case{10, 700.f}, Case{12, 700.f}}) {
        SCOPED_TRACE(types);
        carried.clear();
        for (int type = 0; type < types; ++type) {
            carry("item" + std::to_string(type), "Item", 2);
        }
        dz::InventoryWindow inventory(window.parent, carried, false);
        EXPECT_EQ(inventory.getOptions().size(), static_cast<std::size_t>(types));
        EXPECT_EQ(inventory.getBox().getSize(), sf::Vector2f(832.f, height));
        // The box is centred on the 720-pixel canvas, so its top is 360 less half its height.
        EXPECT_EQ(inventory.getBox().getPosition(), sf::Vector2f(224.f, 360.f - height / 2.f));
        EXPECT_EQ(inventory.getBorder().getSize(), sf::Vector2f(832.f, height));
    }
}

TEST_F(InventoryWindowTest, WorksLikeAnOptionsWindow)
{
    carry("apple", "Apple");
    carry("pear", "Pear");
    carry("plum", "Plum");
    dz::InventoryWindow inventory(window.parent, carried, false);
    // Up from the first option wraps round to the last, which is index 2 of three.
    inventory.poll(dz::test::keyPressed(sf::Keyboard::Up));
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getSelector().getPosition().y, inventory.getOptions()[2]->getPosition().y);
    // New labels mean new text objects, so the kept selection has to be highlighted again on the
    // new one.
    inventory.setDebug(true);
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getOptions()[2]->getFillColor(), sf::Color::Yellow);
}

TEST_F(InventoryWindowTest, ALongListScrollsWithTheSelectionAlwaysInSight)
{
    using dz::test::isInside;
    carryEveryType();
    const auto count = static_cast<unsigned>(TypeCount);
    for (const auto size : dz::test::PlayerCanvasSizes) {
        SCOPED_TRACE(dz::test::sizeName(size));
        dz::test::SizedCanvas canvas(window.resources, size);
        dz::InventoryWindow inventory(canvas.parent, carried, false);
        const auto box = inventory.getBox().getGlobalBounds();
        EXPECT_TRUE(isInside(inventory.getBorder().getGlobalBounds(), canvas.area()));
        // The scrolling checks below mean nothing if all the rows fit, so the test stops here in
        // that case.
        ASSERT_TRUE(inventory.isScrolling());
        EXPECT_GE(inventory.getShownCount(), 3u);
        EXPECT_LT(inventory.getShownCount(), count);
        if (size == sf::Vector2u(1280, 720)) {
            // The tallest box holds most of a screenful at the full size.
            EXPECT_GE(inventory.getShownCount(), 20u);
            EXPECT_EQ(inventory.getOptions()[0]->getCharacterSize(), 22u);
        }

        // Down all the way and round to the first again.
        for (unsigned step = 0; step <= count; ++step) {
            const unsigned chosen = step % count;
            SCOPED_TRACE(chosen);
            ASSERT_EQ(inventory.getSelection(), chosen);
            const unsigned first = inventory.getFirstShown();
            const unsigned shown = inventory.getShownCount();
            EXPECT_GE(chosen, first);
            EXPECT_LT(chosen, first + shown);
            EXPECT_TRUE(isInside(inventory.getOptions()[chosen]->getGlobalBounds(), box));
            EXPECT_TRUE(isInside(inventory.getSelector().getGlobalBounds(), box));
            EXPECT_EQ(inventory.getSelector().getPosition().y, inventory.getOptions()[chosen]->getPosition().y);
            // A marker counts as showing exactly when rows are hidden on its side. With first at 0
            // and 20 rows shown of 42, only the lower one shows.
            EXPECT_EQ(inventory.showsMoreAbove(), first > 0);
            EXPECT_EQ(inventory.showsMoreBelow(), first + shown < count);
            const auto above = inventory.getMoreAbove().getGlobalBounds();
            const auto below = inventory.getMoreBelow().getGlobalBounds();
            EXPECT_TRUE(isInside(above, box));
            EXPECT_TRUE(isInside(below, box));
            // The rows are held clear of both markers' places even when a marker is not showing,
            // so a row never lies where a marker will appear after scrolling.
            for (unsigned index = first; index < first + shown; ++index) {
                const auto row = inventory.getOptions()[index]->getGlobalBounds();
                EXPECT_GE(row.top, above.top + above.height) << index;
                EXPECT_LE(row.top + row.height, below.top) << index;
            }
            if (step < count) {
                inventory.poll(dz::test::keyPressed(sf::Keyboard::Down));
            }
        }
        EXPECT_EQ(inventory.getFirstShown(), 0u);
        EXPECT_FALSE(inventory.showsMoreAbove());
        EXPECT_TRUE(inventory.showsMoreBelow());

        // Up from the first wraps round to the last, at the end of the list.
        inventory.poll(dz::test::keyPressed(sf::Keyboard::Up));
        EXPECT_EQ(inventory.getSelection(), count - 1);
        // At the end of the list the shown rows finish exactly at the last type, with no empty
        // rows after it.
        EXPECT_EQ(inventory.getFirstShown() + inventory.getShownCount(), count);
        EXPECT_TRUE(inventory.showsMoreAbove());
        EXPECT_FALSE(inventory.showsMoreBelow());
        // The selection is still the type's place in the list, as scripts read it.
        EXPECT_EQ(dz::test::lettersOf(inventory.getOptions()[count - 1]->getString()), "FortuneCookiex1");
    }
}

TEST_F(InventoryWindowTest, OnlyTheRowsInTheBoxAndTheMarkersAreDrawn)
{
    carryEveryType();
    dz::test::SizedCanvas canvas(window.resources, {800, 600});
    dz::InventoryWindow inventory(canvas.parent, carried, false);
    // Half way down the list, so there are rows above and below it.
    for (int step = 0; step < TypeCount / 2; ++step) {
        inventory.poll(dz::test::keyPressed(sf::Keyboard::Down));
    }
    ASSERT_TRUE(inventory.showsMoreAbove());
    ASSERT_TRUE(inventory.showsMoreBelow());
    // Red is the background because the window is not expected to use it, so any other colour
    // outside the frame was drawn by the window.
    canvas.texture.clear(sf::Color::Red);
    inventory.draw();
    canvas.texture.display();
    const auto picture = canvas.texture.getTexture().copyToImage();

    // Nothing is drawn outside the box and its border (give or take the
    // pixel the border's half-pixel edge may colour).
    auto framed = inventory.getBorder().getGlobalBounds();
    framed.left -= 1.f;
    framed.top -= 1.f;
    framed.width += 2.f;
    framed.height += 2.f;
    bool outside = false;
    for (unsigned y = 0; y < 600 && !outside; ++y) {
        for (unsigned x = 0; x < 800 && !outside; ++x) {
            // The half moves the point from the pixel's corner to its centre, so a pixel counts as
            // inside the frame when its middle is.
            const sf::Vector2f point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            outside = !framed.contains(point) && picture.getPixel(x, y) != sf::Color::Red;
        }
    }
    EXPECT_FALSE(outside);

    // Both markers are drawn, in the border's colour.
    for (const auto* marker : {&inventory.getMoreAbove(), &inventory.getMoreBelow()}) {
        const auto bounds = marker->getGlobalBounds();
        bool drawn = false;
        for (auto x = static_cast<unsigned>(bounds.left); x < bounds.left + bounds.width && !drawn; ++x) {
            for (auto y = static_cast<unsigned>(bounds.top); y < bounds.top + bounds.height && !drawn; ++y) {
                // One pixel in the exact colour is enough, as the edges of the letters are blended
                // with what is behind them.
                drawn = picture.getPixel(x, y) == sf::Color::Cyan;
            }
        }
        EXPECT_TRUE(drawn) << marker->getString().toAnsiString();
    }
}

} // namespace

#include "ui/InventoryWindow.hpp"

#include <gtest/gtest.h>

#include "support/WindowResources.hpp"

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

    dz::test::WindowResources window;
    std::vector<dz::InventoryEntry> carried;
};

TEST_F(InventoryWindowTest, GroupsItemsByTypeInIdOrder)
{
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

    inventory.setDebug(false);
    EXPECT_FALSE(inventory.getDebug());
    EXPECT_EQ(labels(inventory), (std::vector<std::string>{"   Zesty apple x 2", "   A pear x 1"}));
    // Box, border, message and the two current options: the replaced texts are gone.
    const auto& drawables = inventory.getDrawables();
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
    inventory.poll(dz::test::keyPressed(sf::Keyboard::Up));
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getSelector().getPosition().y, inventory.getOptions()[2]->getPosition().y);
    inventory.setDebug(true);
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getOptions()[2]->getFillColor(), sf::Color::Yellow);
}

} // namespace

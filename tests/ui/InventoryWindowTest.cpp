#include "ui/InventoryWindow.hpp"

#include <gtest/gtest.h>

#include "support/SpriteSheet.hpp"
#include "support/WindowResources.hpp"
#include "world/Item.hpp"
#include "world/Player.hpp"

namespace {

class InventoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(texture.loadFromImage(dz::test::makeSheet(8, 8)));
        playerInfo.id = "@player";
        playerInfo.texturePointer = &texture;
        player = std::make_shared<dz::Player>(playerInfo, dz::ItemInstanceInfo{});
    }

    // Descriptions live as long as the fixture, like the factory's cache.
    const dz::ItemInfo& describe(const std::string& id, const std::string& name)
    {
        auto& info = descriptions[id];
        info.id = id;
        info.name = name;
        info.texturePointer = &texture;
        return info;
    }

    void carry(const std::string& id, const std::string& name, int count = 1)
    {
        const auto& info = describe(id, name);
        for (int copy = 0; copy < count; ++copy) {
            player->addItem(std::make_shared<dz::Item>(info, dz::ItemInstanceInfo{}));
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
    sf::Texture texture;
    dz::ItemInfo playerInfo;
    std::map<std::string, dz::ItemInfo> descriptions;
    std::shared_ptr<dz::Player> player;
};

TEST_F(InventoryWindowTest, GroupsItemsByTypeInIdOrder)
{
    carry("pear", "A pear");
    carry("apple", "Zesty apple", 2);
    const auto firstApple = player->getItemByName("apple");

    dz::InventoryWindow inventory(window.parent, player, false);
    EXPECT_EQ(inventory.getText().getString().toAnsiString(), "You are carrying...");
    EXPECT_EQ(inventory.getAlignment(), dz::ModalWindow::Alignment::Center);
    EXPECT_FALSE(inventory.getDebug());
    EXPECT_EQ(labels(inventory), (std::vector<std::string>{"   Zesty apple x 2", "   A pear x 1"}));

    const auto& groups = inventory.getGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.at("apple").count, 2u);
    EXPECT_EQ(groups.at("apple").item, firstApple);
    EXPECT_EQ(groups.at("pear").count, 1u);
}

TEST_F(InventoryWindowTest, DebugLabelsShowTheIdsAndReplaceTheOldOptions)
{
    carry("apple", "Zesty apple", 2);
    carry("pear", "A pear");
    dz::InventoryWindow inventory(window.parent, player, true);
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
        player = std::make_shared<dz::Player>(playerInfo, dz::ItemInstanceInfo{});
        for (int type = 0; type < types; ++type) {
            carry("item" + std::to_string(type), "Item", 2);
        }
        dz::InventoryWindow inventory(window.parent, player, false);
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
    dz::InventoryWindow inventory(window.parent, player, false);
    inventory.poll(dz::test::keyPressed(sf::Keyboard::Up));
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getSelector().getPosition().y, inventory.getOptions()[2]->getPosition().y);
    inventory.setDebug(true);
    EXPECT_EQ(inventory.getSelection(), 2u);
    EXPECT_EQ(inventory.getOptions()[2]->getFillColor(), sf::Color::Yellow);
}

} // namespace

/*
 * Checks the base Screen's two lists, the drawables and the updateables, using small objects that
 * count their calls. Drawing drops empty drawables, hiding a screen stops its drawing but not its
 * updates, and closing empties both lists. The fixture supplies the resources and render texture
 * that each screen is built on.
 */
#include "core/Screen.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "resources/ResourceManager.hpp"

namespace {

struct CountingDrawable : sf::Drawable {
    // Mutable because sf::Drawable declares draw() as const, and the count has to go up inside it.
    mutable int draws = 0;
    void draw(sf::RenderTarget&, sf::RenderStates) const override { ++draws; }
};

struct CountingUpdateable : dz::IUpdateable {
    int updates = 0;
    bool update() override
    {
        ++updates;
        return true;
    }
};

class ScreenBase : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no screen is drawn on a
    // texture that could not be created.
    void SetUp() override { ASSERT_TRUE(target.create(64, 64)); }

    dz::ResourceManager resources{"/nonexistent", nullptr};
    sf::RenderTexture target;
};

TEST_F(ScreenBase, EmptyDrawablesAreDroppedWhileDrawing)
{
    dz::Screen screen(resources, target);
    auto first = std::make_shared<CountingDrawable>();
    auto last = std::make_shared<CountingDrawable>();
    screen.addDrawable(first);
    // Two empty entries in a row, since a loop that steps on after erasing one would skip the
    // second.
    screen.addDrawable(nullptr);
    screen.addDrawable(nullptr);
    screen.addDrawable(last);
    screen.draw();
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(last->draws, 1);
    ASSERT_EQ(screen.getDrawables().size(), 2u);
    EXPECT_EQ(screen.getDrawables()[1], last);
}

TEST_F(ScreenBase, InvisibleLayerDrawsNothingButStillUpdates)
{
    dz::Screen screen(resources, target);
    auto drawable = std::make_shared<CountingDrawable>();
    auto updateable = std::make_shared<CountingUpdateable>();
    screen.addDrawable(drawable);
    screen.addDrawable(nullptr);
    screen.addUpdateable(updateable);
    screen.setVisible(false);
    screen.draw();
    const auto result = screen.update();
    EXPECT_EQ(drawable->draws, 0);
    // The empty entry is still there: it is removed while drawing, and a hidden screen does not
    // get that far.
    EXPECT_EQ(screen.getDrawables().size(), 2u);
    EXPECT_EQ(updateable->updates, 1);
    EXPECT_EQ(result.action, dz::ScreenAction::None);
    EXPECT_TRUE(result.data.empty());
}

TEST_F(ScreenBase, RemoveUpdateableRemovesEveryEntryOfThatObject)
{
    dz::Screen screen(resources, target);
    auto twice = std::make_shared<CountingUpdateable>();
    auto other = std::make_shared<CountingUpdateable>();
    screen.addUpdateable(twice);
    screen.addUpdateable(other);
    // The same object stands on both sides of another one, so removing only the first match or
    // only neighbouring ones would leave an entry behind.
    screen.addUpdateable(twice);
    // Removing null matches nothing here, so all three entries stay.
    screen.removeUpdateable(nullptr);
    EXPECT_EQ(screen.getUpdateables().size(), 3u);
    screen.removeUpdateable(twice);
    ASSERT_EQ(screen.getUpdateables().size(), 1u);
    EXPECT_EQ(screen.getUpdateables()[0], other);
}

TEST_F(ScreenBase, BasePollAnswersNothingAndCloseEmptiesBothLists)
{
    dz::Screen screen(resources, target);
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = sf::Keyboard::Space;
    const auto answer = screen.poll(event);
    EXPECT_FALSE(answer.handled);
    EXPECT_EQ(answer.action, dz::ScreenAction::None);
    EXPECT_TRUE(answer.data.empty());

    screen.addDrawable(std::make_shared<CountingDrawable>());
    screen.addUpdateable(std::make_shared<CountingUpdateable>());
    screen.close();
    EXPECT_TRUE(screen.getDrawables().empty());
    EXPECT_TRUE(screen.getUpdateables().empty());
}

} // namespace

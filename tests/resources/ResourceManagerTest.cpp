#include "resources/ResourceManager.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        sf::Image picture;
        picture.create(4, 2, sf::Color::Green);
        boost::filesystem::create_directories(dir / "items");
        ASSERT_TRUE(picture.saveToFile((dir / "items" / "coin.png").string()));
        std::vector<sf::Int16> samples(441, 1000);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
        boost::filesystem::create_directories(dir / "sounds");
        ASSERT_TRUE(buffer.saveToFile((dir / "sounds" / "pickup.wav").string()));
    }

    TempDir dir;
    dz::ResourceManager resources{dir.path(), nullptr};
};

TEST_F(Resources, FileNamesJoinTheFolderAndTheName)
{
    EXPECT_EQ(resources.getFilename("maps/Zarvello.json"), (dir / "maps/Zarvello.json").string());
}

TEST_F(Resources, CachedTextureIsLoadedOnceAndSharedByName)
{
    EXPECT_EQ(resources.getTexture("items/coin.png"), nullptr);
    sf::Texture* first = resources.cacheTexture("items/coin.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSize(), sf::Vector2u(4, 2));
    // Replacing the file proves the second call does not read it again.
    boost::filesystem::remove(dir / "items" / "coin.png");
    EXPECT_EQ(resources.cacheTexture("items/coin.png"), first);
    EXPECT_EQ(resources.getTexture("items/coin.png"), first);
}

TEST_F(Resources, FailedLoadsAreNotCachedAndAreTriedAgain)
{
    EXPECT_EQ(resources.cacheTexture("items/missing.png"), nullptr);
    EXPECT_EQ(resources.cacheSound("sounds/missing.wav"), nullptr);
    EXPECT_EQ(resources.getTexture("items/missing.png"), nullptr);
    EXPECT_EQ(resources.getSound("sounds/missing.wav"), nullptr);
    boost::filesystem::copy_file(dir / "items" / "coin.png", dir / "items" / "missing.png");
    EXPECT_NE(resources.cacheTexture("items/missing.png"), nullptr);
}

TEST_F(Resources, NamesAreCacheKeysAsWritten)
{
    sf::SoundBuffer* plain = resources.cacheSound("sounds/pickup.wav");
    sf::SoundBuffer* doubled = resources.cacheSound("sounds//pickup.wav");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(doubled, nullptr);
    EXPECT_NE(plain, doubled);
    EXPECT_EQ(resources.cacheSound("sounds/pickup.wav"), plain);
    EXPECT_EQ(resources.getSound("sounds//pickup.wav"), doubled);
    resources.clearCaches();
    EXPECT_EQ(resources.getSound("sounds/pickup.wav"), nullptr);
}

TEST_F(Resources, JsonIsEmptyForMissingFilesAndThrowsForInvalidOnes)
{
    dir.write("maps/good.json", R"({"background": {"camera": "follow"}})");
    dir.write("maps/bad.json", R"({"background": )");
    EXPECT_FALSE(resources.getJson("maps/none.json").has_value());
    const auto good = resources.getJson("maps/good.json");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["background"]["camera"], "follow");
    EXPECT_THROW(resources.getJson("maps/bad.json"), nlohmann::json::parse_error);
}

TEST_F(Resources, UncachedLoadersHandOutFreshObjectsOrNothing)
{
    EXPECT_TRUE(resources.load<sf::Texture>("items/coin.png").has_value());
    EXPECT_FALSE(resources.load<sf::Font>("fonts/none.ttf").has_value());
    EXPECT_NE(resources.loadUniquePtr<sf::Texture>("items/coin.png"), nullptr);
    EXPECT_EQ(resources.loadPtr<sf::Texture>("items/none.png"), nullptr);
    EXPECT_NE(resources.openUniquePtr<sf::Music>("sounds/pickup.wav"), nullptr);
    EXPECT_EQ(resources.openUniquePtr<sf::Music>("music/none.wav"), nullptr);
    EXPECT_EQ(resources.getTexture("items/coin.png"), nullptr);
}

TEST_F(Resources, NoRegisteredManagerWithoutAnInterpreterSlot)
{
    EXPECT_EQ(dz::ResourceManager::l_get(nullptr), nullptr);
}

} // namespace

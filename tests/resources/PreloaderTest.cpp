#include "resources/Preloader.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "resources/ContextPool.hpp"
#include "resources/ResourceManager.hpp"
#include "support/SfmlErrors.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::Preloader;
using dz::test::TempDir;

// A picture whose every pixel differs from its neighbours, tall enough to be
// made in several bands, and a short sound.
class Preloading : public ::testing::Test {
protected:
    void SetUp() override
    {
        boost::filesystem::create_directories(dir / "maps");
        picture.create(600, 700);
        for (unsigned y = 0; y < picture.getSize().y; ++y) {
            for (unsigned x = 0; x < picture.getSize().x; ++x) {
                // Noise, so the file is as large as a city's map picture is.
                const unsigned hash = (x * 2654435761u) ^ (y * 2246822519u);
                picture.setPixel(x, y, sf::Color(hash % 256, (hash >> 8) % 256, (hash >> 16) % 256, 255));
            }
        }
        ASSERT_TRUE(picture.saveToFile(file("maps/town.png")));
        sf::Image small;
        small.create(3, 2, sf::Color::Blue);
        ASSERT_TRUE(small.saveToFile(file("maps/hut.png")));
        boost::filesystem::create_directories(dir / "sounds");
        std::vector<sf::Int16> samples{1, -2, 3, -4, 5, -6};
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, 22050));
        ASSERT_TRUE(buffer.saveToFile(file("sounds/beep.wav")));
        boost::filesystem::create_directories(dir / "broken");
        std::ofstream(file("broken/torn.png")) << "not a picture";
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    std::vector<Preloader::File> pictures() const
    {
        return {{"maps/town.png", file("maps/town.png")}, {"maps/hut.png", file("maps/hut.png")},
            {"broken/torn.png", file("broken/torn.png")}};
    }

    TempDir dir;
    sf::Image picture;
    dz::ContextPool contexts;
};

TEST_F(Preloading, TexturesAndSoundsAreTheFilesWithOrWithoutHelpers)
{
    for (const unsigned helpers : {0u, 1u, 3u}) {
        SCOPED_TRACE(helpers);
        Preloader ahead(pictures(), {{"sounds/beep.wav", file("sounds/beep.wav")}}, helpers, contexts);
        const auto town = ahead.takeTexture("maps/town.png");
        ASSERT_NE(town, nullptr);
        const auto pixels = town->copyToImage();
        ASSERT_EQ(pixels.getSize(), picture.getSize());
        EXPECT_EQ(pixels.getPixel(0, 0), picture.getPixel(0, 0));
        EXPECT_EQ(pixels.getPixel(599, 699), picture.getPixel(599, 699));
        EXPECT_EQ(pixels.getPixel(17, 450), picture.getPixel(17, 450));
        const auto sound = ahead.takeSound("sounds/beep.wav");
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->samples, (std::vector<sf::Int16>{1, -2, 3, -4, 5, -6}));
        EXPECT_EQ(sound->channels, 2u);
        EXPECT_EQ(sound->sampleRate, 22050u);
        // The hut is never asked for: it goes with the preloader.
    }
}

TEST_F(Preloading, EachFileIsHandedOutOnceAndOnlyWhenItReads)
{
    Preloader ahead(pictures(), {}, 1, contexts);
    EXPECT_NE(ahead.takeTexture("maps/hut.png"), nullptr);
    EXPECT_EQ(ahead.takeTexture("maps/hut.png"), nullptr) << "taken twice";
    EXPECT_EQ(ahead.takeTexture("broken/torn.png"), nullptr) << "not a picture";
    EXPECT_EQ(ahead.takeTexture("maps/elsewhere.png"), nullptr) << "not on the list";
    EXPECT_FALSE(ahead.takeSound("maps/town.png")) << "a picture is not a sound";
}

TEST_F(Preloading, TheResourceManagerTakesWhatWasReadAheadAndReadsTheRestItself)
{
    dz::ResourceManager resources(dir.path(), nullptr);
    resources.startPreload({"maps/town.png", "../outside.png", "broken/torn.png"}, {"sounds/beep.wav"});
    const auto* town = resources.cacheTexture("maps/town.png");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getSize(), picture.getSize());
    EXPECT_EQ(resources.cacheTexture("maps/town.png"), town);
    EXPECT_EQ(resources.cacheTexture("broken/torn.png"), nullptr);
    const auto hut = resources.loadUniquePtr<sf::Texture>("maps/hut.png");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->getSize(), sf::Vector2u(3, 2));
    const auto* beep = resources.cacheSound("sounds/beep.wav");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->getSampleCount(), 6u);
    EXPECT_THROW(resources.cacheTexture("../outside.png"), std::runtime_error);
    EXPECT_THROW(resources.cacheSound("../outside.wav"), std::runtime_error);
    resources.endPreload();
    // Nothing is kept for a name refused before.
    EXPECT_EQ(resources.getSound("../outside.wav"), nullptr);
}

} // namespace

namespace {

TEST_F(Preloading, ALargePictureReservedAheadIsFilledInWithItsPixels)
{
    // The town's file is over the size that is reserved on the calling thread.
    ASSERT_GT(boost::filesystem::file_size(dir / "maps/town.png"), 256u * 1024u);
    Preloader ahead(pictures(), {}, 1, contexts, true);
    const auto town = ahead.takeTexture("maps/town.png");
    ASSERT_NE(town, nullptr);
    const auto pixels = town->copyToImage();
    ASSERT_EQ(pixels.getSize(), picture.getSize());
    EXPECT_EQ(pixels.getPixel(0, 0), picture.getPixel(0, 0)) << "the pixel set while reserving is overwritten";
    EXPECT_EQ(pixels.getPixel(599, 699), picture.getPixel(599, 699));
    EXPECT_NE(ahead.takeTexture("maps/hut.png"), nullptr);
}

TEST_F(Preloading, ManyHelpersFailingAtOnceReportEveryFileOnAWholeLine)
{
    // A folder that lacks most of its pictures, some torn, read by more
    // helpers than any machine gets, while this thread takes them too.
    std::vector<Preloader::File> files = pictures();
    std::vector<std::string> absent;
    for (int scene = 0; scene < 24; ++scene) {
        const std::string name = "maps/Scene" + std::to_string(scene) + ".png";
        files.push_back({name, file(name)});
        absent.push_back(file(name));
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const dz::test::SfmlErrors errors;
        {
            Preloader ahead(files, {}, 8, contexts);
            for (const auto& each : files) {
                const auto texture = ahead.takeTexture(each.name);
                EXPECT_EQ(texture == nullptr, each.name != "maps/town.png" && each.name != "maps/hut.png")
                    << each.name;
            }
        }
        std::vector<std::string> lines;
        std::istringstream text(errors.text());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        // One report a file that cannot be read, each on a line of its own.
        std::size_t reports = 0;
        for (const auto& line : lines) {
            if (line.rfind("Failed to load image \"", 0) == 0) {
                ++reports;
            }
        }
        EXPECT_EQ(reports, absent.size() + 1) << errors.text();
        for (const auto& path : absent) {
            const auto prefix = "Failed to load image \"" + path + "\". Reason: ";
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }),
                1)
                << path << "\n"
                << errors.text();
        }
    }
}

} // namespace

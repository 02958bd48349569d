/*
 * Checks that pictures and sounds read ahead by helper threads come out the same as the files,
 * once each, and that failures are reported cleanly when many helpers fail together. A Preloader
 * gets lists of names with their paths, a number of helpers and a pool of contexts; the test
 * thread then takes results by name while the helpers may still be working. One test goes through
 * ResourceManager instead, which puts its own cache and name checks on top. The tests that count
 * error messages capture them around the preloader's whole life, since only its end guarantees
 * that the helpers have finished writing.
 */
#include "resources/Preloader.hpp"

#include <algorithm>
#include <cstdint>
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
    // Writes two good pictures, one good sound and one file that only looks like a picture by its
    // name. The tests list or ask for these by the same relative names.
    void SetUp() override
    {
        boost::filesystem::create_directories(dir / "maps");
        picture.create(600, 700);
        for (unsigned y = 0; y < picture.getSize().y; ++y) {
            for (unsigned x = 0; x < picture.getSize().x; ++x) {
                // Noise, so the file is as large as a city's map picture is.
                const unsigned hash = (x * 2654435761u) ^ (y * 2246822519u);
                // Unsigned products wrap, so the noise is the same in each run. It hardly
                // compresses, which keeps the PNG over the 256 KiB that a later test requires.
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
        // Two channels, so the six samples are three stereo frames.
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 2, 22050));
        ASSERT_TRUE(buffer.saveToFile(file("sounds/beep.wav")));
        boost::filesystem::create_directories(dir / "broken");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(file("broken/torn.png")) << "not a picture";
    }

    std::string file(const std::string& name) const { return (dir / name).string(); }

    std::vector<Preloader::File> pictures() const
    {
        return {{"maps/town.png", file("maps/town.png")}, {"maps/hut.png", file("maps/hut.png")},
            {"broken/torn.png", file("broken/torn.png")}};
    }

    // Declared first and so destroyed last: the folder outlives the other members.
    TempDir dir;
    sf::Image picture;
    // The preloaders are locals of the test bodies, so they are gone before the pool they were
    // given.
    dz::ContextPool contexts;
};

TEST_F(Preloading, TexturesAndSoundsAreTheFilesWithOrWithoutHelpers)
{
    // With 0 there is no helper to do the reading, yet taking a texture or sound must give the
    // same result.
    for (const unsigned helpers : {0u, 1u, 3u}) {
        SCOPED_TRACE(helpers);
        Preloader ahead(pictures(), {{"sounds/beep.wav", file("sounds/beep.wav")}}, helpers, contexts);
        const auto town = ahead.takeTexture("maps/town.png");
        ASSERT_NE(town, nullptr);
        const auto pixels = town->copyToImage();
        ASSERT_EQ(pixels.getSize(), picture.getSize());
        EXPECT_EQ(pixels.getPixel(0, 0), picture.getPixel(0, 0));
        EXPECT_EQ(pixels.getPixel(599, 699), picture.getPixel(599, 699));
        // The corners cover the first and last bands; this pixel lies well inside, where a band
        // put at the wrong height would show.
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
    // A take hands over ownership, so the second one finds nothing although the file is still
    // there.
    EXPECT_EQ(ahead.takeTexture("maps/hut.png"), nullptr) << "taken twice";
    EXPECT_EQ(ahead.takeTexture("broken/torn.png"), nullptr) << "not a picture";
    EXPECT_EQ(ahead.takeTexture("maps/elsewhere.png"), nullptr) << "not on the list";
    EXPECT_FALSE(ahead.takeSound("maps/town.png")) << "a picture is not a sound";
}

TEST_F(Preloading, TheResourceManagerTakesWhatWasReadAheadAndReadsTheRestItself)
{
    dz::ResourceManager resources(dir.path(), nullptr);
    // The list may hold a name that leaves the folder: it raises no error here, only when
    // cacheTexture is asked for it below.
    resources.startPreload({"maps/town.png", "../outside.png", "broken/torn.png"}, {"sounds/beep.wav"});
    const auto* town = resources.cacheTexture("maps/town.png");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getSize(), picture.getSize());
    // The preloader gives a texture out once, so this second call has to be answered from the
    // manager's cache.
    EXPECT_EQ(resources.cacheTexture("maps/town.png"), town);
    EXPECT_EQ(resources.cacheTexture("broken/torn.png"), nullptr);
    // Not on the list above, so the manager has to read this one itself.
    const auto hut = resources.loadUniquePtr<sf::Texture>("maps/hut.png");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->getSize(), sf::Vector2u(3, 2));
    const auto* beep = resources.cacheSound("sounds/beep.wav");
    ASSERT_NE(beep, nullptr);
    // SFML counts samples over all channels: 3 frames x 2 channels = 6.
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
    // The last argument turns on reserving: a large texture is made at its full size first and its
    // pixels are filled in later.
    Preloader ahead(pictures(), {}, 1, contexts, true);
    const auto town = ahead.takeTexture("maps/town.png");
    ASSERT_NE(town, nullptr);
    const auto pixels = town->copyToImage();
    ASSERT_EQ(pixels.getSize(), picture.getSize());
    EXPECT_EQ(pixels.getPixel(0, 0), picture.getPixel(0, 0)) << "the pixel set while reserving is overwritten";
    EXPECT_EQ(pixels.getPixel(599, 699), picture.getPixel(599, 699));
    // The hut has six pixels and a file far below that size, so one preloader serves files on both
    // sides of the limit.
    EXPECT_NE(ahead.takeTexture("maps/hut.png"), nullptr);
}

TEST_F(Preloading, ManyHelpersFailingAtOnceReportEveryFileOnAWholeLine)
{
    // A folder that lacks most of its pictures, some torn, read by more
    // helpers than any machine gets, while this thread takes them too.
    std::vector<Preloader::File> files = pictures();
    // Full paths, not names, because the error messages quote the path.
    std::vector<std::string> absent;
    for (int scene = 0; scene < 24; ++scene) {
        const std::string name = "maps/Scene" + std::to_string(scene) + ".png";
        files.push_back({name, file(name)});
        absent.push_back(file(name));
    }
    // Contexts made beforehand, as the loading screen does.
    contexts.prepare(8);
    // Clashes between threads depend on timing, so the same work is done three times, with a new
    // preloader and a new capture in each round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const dz::test::SfmlErrors errors;
        {
            // The inner block ends the preloader before the messages are read below; a helper
            // still at work could add a line after the count.
            Preloader ahead(files, {}, 8, contexts);
            for (const auto& each : files) {
                const auto texture = ahead.takeTexture(each.name);
                // Only the town and the hut can be read; the torn file and the 24 absent scenes
                // must come back null.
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
            // rfind with position 0 matches only at the start of the line, so a report that ran
            // into another one's line is not counted.
            if (line.rfind("Failed to load image \"", 0) == 0) {
                ++reports;
            }
        }
        // The 24 absent scenes and the torn picture: 25 reports.
        EXPECT_EQ(reports, absent.size() + 1) << errors.text();
        for (const auto& path : absent) {
            const auto prefix = "Failed to load image \"" + path + "\". Reason: ";
            // Exactly one: a file tried by both a helper and the taking thread would be reported
            // twice.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }),
                1)
                << path << "\n"
                << errors.text();
        }
    }
}

// A mono 16-bit WAV file at 8000 Hz.
void writeWave(const std::string& path, const std::vector<sf::Int16>& samples)
{
    std::ofstream out(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    const auto word = [&out](std::uint32_t value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            out.put(static_cast<char>((value >> (8 * at)) & 0xff));
        }
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header - 8 = 36, plus the
    // samples. For 64 samples that is 36 + 128 = 164.
    word(36 + data, 4);
    out << "WAVEfmt ";
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(8000, 4);
    // Bytes per second, 8000 x 2; the next two fields are bytes per frame and bits per sample.
    word(16000, 4);
    word(2, 2);
    word(16, 2);
    out << "data";
    word(data, 4);
    for (const auto sample : samples) {
        word(static_cast<std::uint16_t>(sample), 2);
    }
}

// A plain TEST, because the SetUp of the Preloading fixture writes a WAV through SFML, which this
// test has to avoid.
TEST(PreloadingSounds, HelpersOpeningTheFirstSoundsOfTheRunAtOnceReadEveryOne)
{
    TempDir dir;
    boost::filesystem::create_directories(dir / "sounds");
    const auto file = [&dir](const std::string& name) { return (dir / name).string(); };
    dz::ContextPool contexts;
    // Nothing has opened a sound in this process yet (the files are written
    // without SFML, which would open its sound readers): every helper meets
    // its first one at the same moment.
    std::vector<Preloader::File> sounds;
    for (int sound = 0; sound < 8; ++sound) {
        const std::string name = "sounds/tone" + std::to_string(sound) + ".wav";
        // Each tone has a value of its own, from 100 to 800, so samples delivered under the wrong
        // name are noticed.
        writeWave(file(name), std::vector<sf::Int16>(64, static_cast<sf::Int16>(100 * (sound + 1))));
        sounds.push_back({name, file(name)});
        // Missing files alternate with good ones, so helpers report errors while others are
        // opening sounds.
        sounds.push_back({"sounds/gone" + std::to_string(sound) + ".wav", file("sounds/gone" + std::to_string(sound) + ".wav")});
    }
    // Contexts made beforehand, as the loading screen does, so no helper waits for one.
    contexts.prepare(8);
    // Starts after the contexts are made, so a message from making them would not be counted.
    const dz::test::SfmlErrors errors;
    {
        Preloader ahead({}, sounds, 8, contexts);
        for (int sound = 0; sound < 8; ++sound) {
            SCOPED_TRACE(sound);
            const auto tone = ahead.takeSound("sounds/tone" + std::to_string(sound) + ".wav");
            ASSERT_TRUE(tone);
            EXPECT_EQ(tone->samples, std::vector<sf::Int16>(64, static_cast<sf::Int16>(100 * (sound + 1))));
            EXPECT_FALSE(ahead.takeSound("sounds/gone" + std::to_string(sound) + ".wav"));
        }
    }
    // Read once the helpers are done: they may still be reporting before.
    const auto reported = errors.text();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 8) << "one report a missing file, nothing else:\n"
                                                                   << reported;
    // The helpers finish in no fixed order, so the lines are searched for and not compared in
    // sequence.
    for (int sound = 0; sound < 8; ++sound) {
        const auto line = "Failed to open sound file \"" + file("sounds/gone" + std::to_string(sound) + ".wav") + "\"";
        EXPECT_NE(reported.find(line), std::string::npos) << line << "\n" << reported;
    }
}

} // namespace

/*
 * Checks how resource names become files and how loaded objects are kept. A name is first held to
 * the resource folder, by its text and by where its links lead; then the file must be a regular
 * one, and a picture must fit the size limits. Refusals at these steps throw, whereas a missing
 * file gives an empty result, and the tests hold the loaders to that difference. The cache
 * functions keep what they load under the name as written, the load and open functions hand out
 * fresh objects, and fonts and shared documents are read again only when their file has changed.
 * Most tests share a fixture with one small picture and one short sound.
 */
#include "resources/ResourceManager.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "support/Fifo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

// Gives each test a folder of its own with items/coin.png, 4x2 pixels, and sounds/pickup.wav, and
// a manager rooted there.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        sf::Image picture;
        picture.create(4, 2, sf::Color::Green);
        boost::filesystem::create_directories(dir / "items");
        ASSERT_TRUE(picture.saveToFile((dir / "items" / "coin.png").string()));
        // 441 samples at 44100 Hz on one channel: 10 ms of sound.
        std::vector<sf::Int16> samples(441, 1000);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
        boost::filesystem::create_directories(dir / "sounds");
        ASSERT_TRUE(buffer.saveToFile((dir / "sounds" / "pickup.wav").string()));
    }

    // Must stay above resources, whose initializer uses its path.
    TempDir dir;
    dz::ResourceManager resources{dir.path(), nullptr};
};

TEST_F(Resources, FileNamesJoinTheFolderAndTheName)
{
    // No such map is in the folder: the name is joined without asking whether the file exists.
    EXPECT_EQ(resources.getFilename("maps/Zarvello.json"), (dir / "maps/Zarvello.json").string());
}

TEST_F(Resources, CachedTextureIsLoadedOnceAndSharedByName)
{
    // getTexture only looks in the cache, so it finds nothing although the file is there.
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
    // Once a file appears under the name that failed, the next call loads it: the failure was not
    // remembered.
    boost::filesystem::copy_file(dir / "items" / "coin.png", dir / "items" / "missing.png");
    EXPECT_NE(resources.cacheTexture("items/missing.png"), nullptr);
}

TEST_F(Resources, NamesAreCacheKeysAsWritten)
{
    // Both spellings open the same file, but each gets its own cache entry and its own buffer.
    sf::SoundBuffer* plain = resources.cacheSound("sounds/pickup.wav");
    sf::SoundBuffer* doubled = resources.cacheSound("sounds//pickup.wav");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(doubled, nullptr);
    EXPECT_NE(plain, doubled);
    EXPECT_EQ(resources.cacheSound("sounds/pickup.wav"), plain);
    EXPECT_EQ(resources.getSound("sounds//pickup.wav"), doubled);
    resources.clearCaches();
    // The cache has dropped its entries, so plain and doubled must not be used from here on.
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
    // Invalid text throws, so a broken map cannot be mistaken for one that does not exist.
    EXPECT_THROW(resources.getJson("maps/bad.json"), nlohmann::json::parse_error);
}

TEST_F(Resources, JsonOfAFolderIsEmptyLikeAMissingFile)
{
    dir.write("maps/inner/good.json", "{}");
    EXPECT_FALSE(resources.getJson("maps").has_value());
    EXPECT_FALSE(resources.getJson("maps/inner/").has_value());
    // An empty name joins to the resource folder itself, which is a folder like the two above.
    EXPECT_FALSE(resources.getJson("").has_value());
}

TEST(ResourceNames, OnlyNamesThatStayInsideTheFolderAreFileNames)
{
    // The test creates no such folder: these names are judged by their text alone.
    const dz::ResourceManager resources{"/games/dz/Resources", nullptr};
    // Going up is fine as long as the path never rises above its start: a/b/../../c goes two down,
    // two up and ends at c. The empty name is the folder itself.
    for (const std::string name : {"items/a.json", "./items/a.json", "items/../items/a.json", "items//a.json",
             "lua/../x.lua", "a/b/../../c", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(dz::ResourceManager::staysInside(name));
        // The spelling is kept: names stay cache keys as written.
        EXPECT_EQ(resources.getFilename(name), (boost::filesystem::path("/games/dz/Resources") / name).string());
    }
    // Each of these is absolute or rises above the folder at some step: items/../../x goes one
    // down and two up. The name with a NUL is built with its length, 12, since the literal alone
    // would stop at the NUL.
    for (const std::string& name : std::vector<std::string>{"../x", "items/../../x", "/etc/passwd", "a/../../b", "..",
             "./..", "items/./../..", "lua/../../outside.lua",
             // Cut at the NUL when opened, this name would end in "..".
             std::string("lua/../..\0/x", 12)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(dz::ResourceManager::staysInside(name));
        try {
            resources.getFilename(name);
            // Reached only when getFilename did not throw.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            const std::string expected = "resource name '" + name + "' leaves the resource folder";
            // what() is a C string, so for the name holding a NUL both sides are compared only up
            // to it.
            EXPECT_STREQ(error.what(), expected.c_str());
        }
    }
}

// The files beside the folder exist and are valid. A loader that let such a name through would
// therefore succeed, and not just come back empty, so the missing exception would show.
TEST(ResourceNames, NoLoaderOpensAFileBesideTheFolder)
{
    TempDir outer;
    sf::Image picture;
    picture.create(2, 2, sf::Color::Red);
    boost::filesystem::create_directories(outer / "Resources");
    ASSERT_TRUE(picture.saveToFile((outer / "secret.png").string()));
    outer.write("secret.json", R"({"password": "swordfish"})");
    std::vector<sf::Int16> samples(441, 1000);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
    ASSERT_TRUE(buffer.saveToFile((outer / "secret.wav").string()));

    dz::ResourceManager resources{outer / "Resources", nullptr};
    EXPECT_THROW(resources.getJson("../secret.json"), std::runtime_error);
    EXPECT_THROW(resources.cacheTexture("items/../../secret.png"), std::runtime_error);
    EXPECT_THROW(resources.cacheSound("../secret.wav"), std::runtime_error);
    EXPECT_THROW(resources.load<sf::Texture>("../secret.png"), std::runtime_error);
    EXPECT_THROW(resources.load<sf::SoundBuffer>("../secret.wav"), std::runtime_error);
    EXPECT_THROW(resources.loadUniquePtr<sf::Texture>("../secret.png"), std::runtime_error);
    EXPECT_THROW(resources.loadPtr<sf::Texture>("../secret.png"), std::runtime_error);
    EXPECT_THROW(resources.openUniquePtr<sf::Music>("../secret.wav"), std::runtime_error);
    // An absolute path to an existing file is refused like a climbing one.
    EXPECT_THROW(resources.getJson((outer / "secret.json").string()), std::runtime_error);
    // Lookups in the cache return null for such names, and this also shows that the refused loads
    // left no entry behind.
    EXPECT_EQ(resources.getTexture("items/../../secret.png"), nullptr);
    EXPECT_EQ(resources.getSound("../secret.wav"), nullptr);
}

// What a loader does with `name`: "loaded", "empty", or the error's message.
template <typename Load>
std::string outcomeOf(Load load)
{
    try {
        // Takes whatever converts to bool: an optional, a raw or smart pointer, or a plain bool.
        return load() ? "loaded" : "empty";
    } catch (const std::exception& error) {
        // Returning the message lets a test compare its whole text, which EXPECT_THROW cannot do.
        return error.what();
    }
}

// A link inside the folder may lead anywhere; where it really leads decides.
TEST(ResourceNames, ALinkThatLeadsOutOfTheFolderIsRefusedLikeAClimbingName)
{
    namespace fs = boost::filesystem;
    TempDir outer;
    const auto folder = outer / "Resources";
    outer.write("Resources/lua/real.lua", "x = 1");
    outer.write("elsewhere/evil.lua", "os.exit(1)");
    outer.write("elsewhere/secret.json", R"({"password": "swordfish"})");
    sf::Image picture;
    picture.create(2, 2, sf::Color::Red);
    ASSERT_TRUE(picture.saveToFile((outer / "elsewhere/secret.png").string()));
    fs::create_directories(folder / "items");
    // A relative target counts from the link's own folder: this one leads to lua/real.lua, and
    // items/scripts below leads to Resources/lua. Both stay inside and must be accepted.
    fs::create_symlink("real.lua", folder / "lua/alias.lua");
    fs::create_symlink("../lua", folder / "items/scripts");
    // Three ways out: a linked script, a linked folder and a linked picture. Their names look
    // harmless, so the text of the name alone would not give them away.
    fs::create_symlink(outer / "elsewhere/evil.lua", folder / "lua/Zarvello.lua");
    fs::create_symlink(outer / "elsewhere", folder / "items/etc");
    fs::create_symlink(outer / "elsewhere/secret.png", folder / "items/coin.png");
    // The folder itself may be reached through a link.
    fs::create_symlink(folder, outer / "Linked");
    // The same names must get the same answers whether the root is the real folder or a link to
    // it. Comparing resolved files with an unresolved root would refuse everything under Linked.
    for (const auto& root : {folder, outer / "Linked"}) {
        SCOPED_TRACE(root.string());
        const dz::ResourceManager resources{root, nullptr};
        // lua/new.lua and items/new/deeper.json do not exist; a name whose file is not there yet
        // is still accepted.
        for (const std::string name : {"lua/real.lua", "lua/alias.lua", "items/scripts/real.lua", "lua/new.lua",
                 "items/new/deeper.json", "items"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(dz::ResourceManager::staysInside(root, name));
            // The path comes back as root and name joined, with links left unresolved.
            EXPECT_EQ(resources.getFilename(name), (root / name).string());
        }
        // items/etc/missing.json does not exist, but the folder it would be in lies outside.
        // items/etc/../etc/evil.lua ends up outside whether the ".." is folded in the text or
        // followed from the link's target.
        for (const std::string name : {"lua/Zarvello.lua", "items/etc", "items/etc/secret.json",
                 "items/etc/../etc/evil.lua", "items/etc/missing.json", "items/coin.png"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(dz::ResourceManager::staysInside(root, name));
            EXPECT_EQ(outcomeOf([&] { return resources.getFilename(name).empty(); }),
                "resource name '" + name + "' leaves the resource folder");
        }
        EXPECT_EQ(outcomeOf([&] { return resources.getJson("items/etc/secret.json"); }),
            "resource name 'items/etc/secret.json' leaves the resource folder");
        EXPECT_EQ(outcomeOf([&] { return resources.loadUniquePtr<sf::Texture>("items/coin.png"); }),
            "resource name 'items/coin.png' leaves the resource folder");
    }
}

// SFML's loaders open files by name: a FIFO would block them for good.
TEST_F(Resources, AFileThatIsNoRegularFileIsRefusedNamingIt)
{
    for (const std::string name : {"items/pipe.png", "sounds/pipe.wav", "fonts/pipe.ttf", "maps/pipe.json"}) {
        // items and sounds exist from SetUp, fonts and maps do not; create_directories accepts
        // both cases.
        boost::filesystem::create_directories((dir / name).parent_path());
        ASSERT_TRUE(dz::test::makeFifo((dir / name).string()));
    }
    const auto refused = [](const std::string& name) { return "resource file '" + name + "' is not a regular file"; };
    // The loaders are tried one by one, since each has to check before it opens. One that did not
    // would hang the test here and not fail it.
    EXPECT_EQ(outcomeOf([&] { return resources.cacheTexture("items/pipe.png"); }), refused("items/pipe.png"));
    EXPECT_EQ(outcomeOf([&] { return resources.load<sf::Texture>("items/pipe.png"); }), refused("items/pipe.png"));
    EXPECT_EQ(outcomeOf([&] { return resources.loadPtr<sf::Texture>("items/pipe.png"); }), refused("items/pipe.png"));
    EXPECT_EQ(outcomeOf([&] { return resources.cacheSound("sounds/pipe.wav"); }), refused("sounds/pipe.wav"));
    EXPECT_EQ(outcomeOf([&] { return resources.load<sf::SoundBuffer>("sounds/pipe.wav"); }), refused("sounds/pipe.wav"));
    EXPECT_EQ(outcomeOf([&] { return resources.openUniquePtr<sf::Music>("sounds/pipe.wav"); }), refused("sounds/pipe.wav"));
    EXPECT_EQ(outcomeOf([&] { return resources.load<sf::Font>("fonts/pipe.ttf"); }), refused("fonts/pipe.ttf"));
    EXPECT_EQ(outcomeOf([&] { return resources.loadUniquePtr<sf::Font>("fonts/pipe.ttf"); }), refused("fonts/pipe.ttf"));
    EXPECT_EQ(outcomeOf([&] { return resources.getJson("maps/pipe.json"); }), refused("maps/pipe.json"));
    EXPECT_EQ(outcomeOf([&] { return resources.getSharedJson("maps/pipe.json"); }), refused("maps/pipe.json"));
    // Read ahead, a FIFO is left to the loader, which refuses it.
    resources.startPreload({"items/pipe.png"}, {"sounds/pipe.wav"});
    // Having been on the preload list changes nothing: the same message comes when the file is
    // asked for.
    EXPECT_EQ(outcomeOf([&] { return resources.cacheTexture("items/pipe.png"); }), refused("items/pipe.png"));
    EXPECT_EQ(outcomeOf([&] { return resources.cacheSound("sounds/pipe.wav"); }), refused("sounds/pipe.wav"));
    resources.endPreload();
    // The refusal is a runtime error, as for a name that leaves the folder.
    EXPECT_THROW(resources.getJson("maps/pipe.json"), dz::ResourceManager::UnusableFile);
    EXPECT_THROW(resources.getJson("maps/pipe.json"), std::runtime_error);
}

// A small PNG file can claim a picture of gigabytes; the claim is read from
// its header and refused before anything is decoded.
TEST_F(Resources, APictureOverThePixelBudgetIsRefusedWithItsSize)
{
    // Starts from the real 4x2 coin and changes only the width and height in its header.
    std::string bytes = dir.read("items/coin.png");
    for (const std::size_t at : {16u, 20u}) {
        // 0x7530 is 30000, so the header now claims 900 million pixels, 3.6 GB at four bytes each.
        bytes.replace(at, 4, std::string("\x00\x00\x75\x30", 4));
    }
    dir.write("maps/huge.png", bytes);
    const std::string expected = "picture 'maps/huge.png' is 30000x30000 pixels, more than the 64 megapixels a picture "
                                 "may have";
    EXPECT_EQ(outcomeOf([&] { return resources.cacheTexture("maps/huge.png"); }), expected);
    EXPECT_EQ(outcomeOf([&] { return resources.loadUniquePtr<sf::Texture>("maps/huge.png"); }), expected);
    EXPECT_EQ(outcomeOf([&] { return resources.load<sf::Texture>("maps/huge.png"); }), expected);
    // With the last argument, large textures are reserved ahead. The false size must not be acted
    // on there, and the refusal must read the same afterwards.
    resources.startPreload({"maps/huge.png"}, {}, true);
    EXPECT_EQ(outcomeOf([&] { return resources.cacheTexture("maps/huge.png"); }), expected);
    resources.endPreload();
    // The exception type is checked apart from the text, since outcomeOf keeps only the message.
    EXPECT_THROW(resources.cacheTexture("maps/huge.png"), dz::ResourceManager::UnusableFile);
}

// A picture within the pixel budget but wider than any texture the driver
// makes: SFML would fail and the game would call the file missing.
TEST_F(Resources, APictureWiderThanTheDriversTexturesIsRefusedWithItsSize)
{
    // Asked of the driver and not fixed, so the picture is one pixel too wide on any machine. With
    // 16384 it is 16385x1, far below 64 megapixels, so only the limit on the sides can refuse it.
    const unsigned longest = sf::Texture::getMaximumSize();
    sf::Image wide;
    wide.create(longest + 1, 1, sf::Color::Blue);
    boost::filesystem::create_directories(dir / "maps");
    ASSERT_TRUE(wide.saveToFile((dir / "maps/wide.png").string()));
    const auto expected = "picture 'maps/wide.png' is " + std::to_string(longest + 1)
        + "x1 pixels, more than the " + std::to_string(longest) + " pixels a side this graphics driver allows";
    EXPECT_EQ(outcomeOf([&] { return resources.cacheTexture("maps/wide.png"); }), expected);
    resources.startPreload({"maps/wide.png"}, {}, true);
    // The uncached loader is used this time, so the refusal after a preload is covered for it as
    // well.
    EXPECT_EQ(outcomeOf([&] { return resources.loadUniquePtr<sf::Texture>("maps/wide.png"); }), expected);
    resources.endPreload();
}

TEST_F(Resources, UncachedLoadersHandOutFreshObjectsOrNothing)
{
    EXPECT_TRUE(resources.load<sf::Texture>("items/coin.png").has_value());
    EXPECT_FALSE(resources.load<sf::Font>("fonts/none.ttf").has_value());
    EXPECT_NE(resources.loadUniquePtr<sf::Texture>("items/coin.png"), nullptr);
    EXPECT_EQ(resources.loadPtr<sf::Texture>("items/none.png"), nullptr);
    EXPECT_NE(resources.openUniquePtr<sf::Music>("sounds/pickup.wav"), nullptr);
    EXPECT_EQ(resources.openUniquePtr<sf::Music>("music/none.wav"), nullptr);
    // The loads above went past the cache and left nothing in it.
    EXPECT_EQ(resources.getTexture("items/coin.png"), nullptr);
}

TEST_F(Resources, AFontFileIsReadOnceUntilItChangesOrGoes)
{
    // A real font from the game's own resources; it is copied so that the test can overwrite and
    // remove the copy.
    const boost::filesystem::path real(std::string(DZ_RESOURCE_DIR) + "/fonts/mono_bold.ttf");
    const auto font = dir / "fonts" / "mono.ttf";
    boost::filesystem::create_directories(font.parent_path());
    boost::filesystem::copy_file(real, font);
    // Held to the end on purpose. SFML draws glyphs from the font's bytes on demand, so the glyph
    // 'B', first asked for after the file is gone, works only if those bytes are still in memory.
    auto first = resources.load<sf::Font>("fonts/mono.ttf");
    ASSERT_TRUE(first.has_value());
    // The same length and time, other bytes: the bytes read the first time are used.
    const auto written = std::filesystem::last_write_time(font.string());
    // The size is taken before the file is overwritten, so the new content is as long as the old.
    // Setting the time back then leaves no outward sign of the change.
    dir.write("fonts/mono.ttf", std::string(boost::filesystem::file_size(font), 'x'));
    std::filesystem::last_write_time(font.string(), written);
    auto second = resources.load<sf::Font>("fonts/mono.ttf");
    // A run of 'x' is no font, so success here means the file was not read again.
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->getInfo().family, first->getInfo().family);
    EXPECT_GT(second->getGlyph('A', 20, false).advance, 0.f);
    // A file written again is read again; one that has gone is missing.
    dir.write("fonts/mono.ttf", "not a font");
    EXPECT_FALSE(resources.load<sf::Font>("fonts/mono.ttf").has_value());
    boost::filesystem::remove(font);
    // The bytes kept in memory must not stand in for a file that is gone.
    EXPECT_FALSE(resources.load<sf::Font>("fonts/mono.ttf").has_value());
    // The fonts made before still draw from the bytes they were made from.
    EXPECT_GT(first->getGlyph('B', 24, false).advance, 0.f);
}

TEST_F(Resources, ASharedDocumentIsParsedOnceUntilItsFileChanges)
{
    dir.write("maps/Town.json", R"({"zones": []})");
    const auto first = resources.getSharedJson("maps/Town.json");
    ASSERT_NE(first, nullptr);
    // The same pointer, so the text was not parsed a second time.
    EXPECT_EQ(resources.getSharedJson("maps/Town.json"), first);
    // The new text is longer, so the change does not depend on the file's time alone.
    dir.write("maps/Town.json", R"({"zones": [], "onInit": "start"})");
    const auto changed = resources.getSharedJson("maps/Town.json");
    ASSERT_NE(changed, nullptr);
    // first is still held, so the new document cannot have been given its old address, and
    // comparing pointers is meaningful.
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->at("onInit"), "start");
    EXPECT_EQ(first->size(), 1u) << "a document handed out stays as it was";
    EXPECT_EQ(resources.getSharedJson("maps/None.json"), nullptr);
    dir.write("maps/Bad.json", "{ nope");
    // Invalid text throws here too, while a missing file gives null.
    EXPECT_THROW(resources.getSharedJson("maps/Bad.json"), nlohmann::json::parse_error);
    EXPECT_THROW(resources.getSharedJson("../outside.json"), std::runtime_error);
}

// A 16-bit PCM WAV file whose header claims `claimed` bytes of samples but
// which holds only `held` bytes of them.
std::string wavWithClaim(std::uint32_t claimed, std::size_t held, std::uint16_t channels)
{
    std::string bytes = "RIFF";
    // WAV numbers are stored low byte first.
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    };
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.push_back(static_cast<char>(value & 0xff));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    // Wraps for a huge claim: 36 + 0xfffffff0 becomes 20 in 32 bits. The size of the data chunk
    // further down still carries the full claim.
    put32(36 + claimed);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(channels);
    put32(22050);
    // Bytes per second: 44100 for mono, 88200 for stereo.
    put32(22050u * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    bytes += "data";
    put32(claimed);
    // The samples really present, which may be far fewer than the header says.
    bytes += std::string(held, '\x01');
    return bytes;
}

// The loader must count what it reads. Trusting the header would mean room for two billion
// samples, or a sound with a false length.
TEST_F(Resources, SoundsHoldTheSamplesTheFileHasNotTheCountItsHeaderClaims)
{
    struct Case {
        const char* what;
        std::uint32_t claimed;
        std::size_t held;
        std::uint16_t channels;
        bool loads;
        std::uint64_t samples;
    };
    // A sample has 2 bytes, so 64 bytes are 32 samples. In stereo a frame has 4 bytes: 70 bytes
    // hold 17 whole frames, 34 samples, and the last 2 bytes are dropped. With no samples at all
    // the file does not load.
    const Case cases[]{
        {"honest header", 64, 64, 1, true, 32},
        {"header claims four gigabytes", 0xfffffff0u, 64, 1, true, 32},
        {"stereo cut inside a frame", 0xfffffff0u, 70, 2, true, 34},
        {"no samples at all", 0xfffffff0u, 0, 1, false, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The case's own text makes the file name, so no case finds the cached sound of another.
        const std::string name = std::string("sounds/") + entry.what + ".wav";
        dir.write(name, wavWithClaim(entry.claimed, entry.held, entry.channels));
        // The cached and the uncached way are both tried and must agree.
        const sf::SoundBuffer* cached = resources.cacheSound(name);
        const auto loaded = resources.load<sf::SoundBuffer>(name);
        // ASSERT and not EXPECT: the checks below use the pointer and the optional, which must not
        // be empty there.
        ASSERT_EQ(cached != nullptr, entry.loads);
        ASSERT_EQ(loaded.has_value(), entry.loads);
        if (entry.loads) {
            EXPECT_EQ(cached->getSampleCount(), entry.samples);
            EXPECT_EQ(loaded->getSampleCount(), entry.samples);
            EXPECT_EQ(cached->getChannelCount(), entry.channels);
            EXPECT_EQ(cached->getSampleRate(), 22050u);
        }
    }
}

} // namespace

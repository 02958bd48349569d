/*
 * Writes small map JSON files and pictures into a temp folder, loads them as a Background through
 * a real ResourceManager, and checks what the map yields: tile size, scale, camera, zoom, tile and
 * pixel conversion, and zones. A test writes its files first and calls load afterwards, since the
 * constructor does the reading. Optional settings of an unexpected shape mostly fall back to
 * defaults, while wrong value types inside them, and broken zones, throw a JSON exception. The
 * render target is shared by the whole suite and matters for automatic scaling.
 */
#include "world/Background.hpp"

#include "resources/ResourceManager.hpp"
#include "support/SfmlPrinters.hpp"
#include "support/TempDir.hpp"

#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/any.hpp>
#include <gtest/gtest.h>

namespace {

using dz::CameraMode;
using dz::TileInfo;

// A resource folder in a temp folder and a window-sized render target, as a
// scene has them.
class BackgroundTest : public ::testing::Test {
protected:
    // Creates the target once for the suite instead of once per test. Its 1280 x 720 size is what
    // the "auto" scale expectations are worked out from.
    static void SetUpTestSuite()
    {
        target = std::make_unique<sf::RenderTexture>();
        ASSERT_TRUE(target->create(1280, 720));
    }

    // Frees the target while the program is still running instead of leaving it to static
    // destruction.
    static void TearDownTestSuite() { target.reset(); }

    // Saves a plain one-colour picture, since the tests depend only on its size. A failed ASSERT
    // in here returns from this helper alone, and the calling test carries on.
    void writePicture(const std::string& name, unsigned width, unsigned height) const
    {
        boost::filesystem::create_directories(folder / "maps");
        sf::Image image;
        image.create(width, height, sf::Color(40, 120, 40));
        ASSERT_TRUE(image.saveToFile((folder / ("maps/" + name + ".png")).string()));
    }

    void writeMap(const std::string& name, const std::string& json) const
    {
        folder.write("maps/" + name + ".json", json);
    }

    std::unique_ptr<dz::Background> load(const std::string& name, sf::Vector2f tileSize = {16.f, 16.f})
    {
        return std::make_unique<dz::Background>(name, resources, *target, tileSize);
    }

    // Must stay declared before resources, whose initializer already reads the folder's path.
    dz::test::TempDir folder;
    dz::ResourceManager resources{folder.path(), nullptr};
    static std::unique_ptr<sf::RenderTexture> target;
};

std::unique_ptr<sf::RenderTexture> BackgroundTest::target;

TEST_F(BackgroundTest, MapWithoutBackgroundOrZonesKeepsTheDefaults)
{
    writePicture("plain", 64, 48);
    writeMap("plain", R"({"player": {"start": {"x": 2, "y": 3}}})");
    const auto background = load("plain");

    EXPECT_EQ(background->getName(), "plain");
    EXPECT_EQ(background->getTileSize(), sf::Vector2f(16.f, 16.f));
    EXPECT_EQ(background->getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(background->getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(background->getCameraMode(), CameraMode::Fixed);
    EXPECT_EQ(background->getZoomMin(), 0.f);
    EXPECT_EQ(background->getZoomMax(), 0.f);
    EXPECT_TRUE(background->getZones().empty());
    // The whole parsed map stays available, so keys outside the background object, such as the
    // player's start, can still be read from it.
    ASSERT_NE(background->getMapJson(), nullptr);
    EXPECT_TRUE(background->getMapJson()->contains("player"));
    EXPECT_EQ(background->getGlobalBounds(), sf::FloatRect(0.f, 0.f, 64.f, 48.f));

    const auto info = background->getTileInfo({1.f, 2.f});
    EXPECT_EQ(info.type, TileInfo::Type::None);
    EXPECT_TRUE(info.info.empty());
    // The tile asked for is handed back even when no zone covers it.
    EXPECT_EQ(info.tile, sf::Vector2f(1.f, 2.f));
}

TEST_F(BackgroundTest, MissingFilesLeaveAnEmptyMap)
{
    // With neither picture nor JSON the load does not throw, and the tile size passed in is kept.
    // With no picture to measure, the map spans no tiles.
    const auto background = load("nowhere", {32.f, 24.f});
    EXPECT_EQ(background->getMapJson(), nullptr);
    EXPECT_EQ(background->getTexture(), nullptr);
    EXPECT_EQ(background->getTileSize(), sf::Vector2f(32.f, 24.f));
    EXPECT_EQ(background->getCameraMode(), CameraMode::Fixed);
    EXPECT_TRUE(background->getZones().empty());
    EXPECT_EQ(background->getWorldTileRect(), sf::FloatRect(0.f, 0.f, 0.f, 0.f));
}

TEST_F(BackgroundTest, AppliesTheBackgroundObject)
{
    struct Case {
        std::string json;
        sf::Vector2f tileSize;
        sf::Vector2f scale;
        sf::Vector2f position;
        CameraMode camera;
        float zoomMin;
        float zoomMax;
    };
    const sf::Vector2f tile16(16.f, 16.f);
    const sf::Vector2f one(1.f, 1.f);
    const sf::Vector2f origin;
    const auto Fixed = CameraMode::Fixed;
    // For tiles, scale and position given as an object, a missing axis becomes 0 and does not keep
    // its default: tiles {"x": 32} gives 32 x 0. Tiles that are not an object give 0 x 0, while a
    // scale that is neither an object nor "auto" stays at 1. The camera word must match exactly,
    // including case and spaces. Zoom needs both min and max, or both stay 0. For "auto", the 640
    // x 240 picture fills the 1280 x 720 target: 1280 / 640 = 2 and 720 / 240 = 3.
    const std::vector<Case> cases{
        {R"({"background": {"tiles": {"x": 32}}})", {32.f, 0.f}, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"tiles": "big"}})", {0.f, 0.f}, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"camera": "follow"}})", tile16, one, origin, CameraMode::Follow, 0.f, 0.f},
        {R"({"background": {"camera": "Follow"}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"camera": "follow "}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"camera": true}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"zoom": {"min": 0.5}}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"zoom": {"min": 0.5, "max": 2}}})", tile16, one, origin, Fixed, 0.5f, 2.f},
        {R"({"background": {"zoom": [0.5, 2]}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"scale": "auto"}})", tile16, {2.f, 3.f}, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"scale": {"x": 2.5}}})", tile16, {2.5f, 0.f}, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"scale": "huge"}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"scale": 4}})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"({"background": {"position": {"y": -5}}})", tile16, one, {0.f, -5.f}, Fixed, 0.f, 0.f},
        {R"({"background": {"position": {"x": 10, "y": 20}, "tiles": {"x": 8, "y": 8}, "camera": "follow"}})",
            {8.f, 8.f}, one, {10.f, 20.f}, CameraMode::Follow, 0.f, 0.f},
        {R"({"background": "follow"})", tile16, one, origin, Fixed, 0.f, 0.f},
        {R"([{"background": {"camera": "follow"}}])", tile16, one, origin, Fixed, 0.f, 0.f},
    };
    writePicture("placed", 640, 240);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        // Each case overwrites the same map file and loads it through the same resource manager,
        // so the expectations hold only if the JSON is read afresh on every load.
        writeMap("placed", testCase.json);
        const auto background = load("placed");
        EXPECT_EQ(background->getTileSize(), testCase.tileSize);
        EXPECT_EQ(background->getScale(), testCase.scale);
        EXPECT_EQ(background->getPosition(), testCase.position);
        EXPECT_EQ(background->getCameraMode(), testCase.camera);
        EXPECT_EQ(background->getZoomMin(), testCase.zoomMin);
        EXPECT_EQ(background->getZoomMax(), testCase.zoomMax);
    }
}

TEST_F(BackgroundTest, AutoScaleWithoutPictureIsOne)
{
    // There is no picture size to divide the target by, so "auto" falls back to 1.
    writeMap("unpainted", R"({"background": {"scale": "auto"}})");
    const auto background = load("unpainted");
    EXPECT_EQ(background->getTexture(), nullptr);
    EXPECT_EQ(background->getScale(), sf::Vector2f(1.f, 1.f));
}

TEST_F(BackgroundTest, WorldTileRectCountsWholeTilesAtAnyScale)
{
    struct Case {
        std::string scale;
        sf::Vector2f tileSize;
        float columns;
        float rows;
    };
    // The count comes from the unscaled picture, so scale must not alter it, not even a zero axis
    // (a missing y) or a negative one. 1024 / 16 = 64 and 768 / 16 = 48. Part tiles are dropped:
    // 768 / 20 = 38.4 gives 38 rows, and 768 / 1000 gives none. Going through scaled sizes with
    // factors like 0.3 could land just under a whole number and lose a tile.
    const std::vector<Case> cases{
        {R"(1)", {16.f, 16.f}, 64.f, 48.f},
        {R"("auto")", {16.f, 16.f}, 64.f, 48.f},
        {R"({"x": 0.3, "y": 0.7})", {16.f, 16.f}, 64.f, 48.f},
        {R"({"x": 3, "y": 1.1})", {16.f, 16.f}, 64.f, 48.f},
        {R"({"x": 0.1})", {16.f, 16.f}, 64.f, 48.f},
        {R"({"x": -2, "y": 2})", {16.f, 16.f}, 64.f, 48.f},
        {R"(1)", {32.f, 20.f}, 32.f, 38.f},
        {R"(1)", {100.f, 1000.f}, 10.f, 0.f},
    };
    writePicture("wide", 1024, 768);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.scale);
        writeMap("wide", R"({"background": {"scale": )" + testCase.scale + "}}");
        const auto background = load("wide", testCase.tileSize);
        EXPECT_EQ(background->getWorldTileRect(), sf::FloatRect(0.f, 0.f, testCase.columns, testCase.rows));
    }
}

TEST_F(BackgroundTest, ZeroTileSizeSpansNoTiles)
{
    writePicture("flat", 1024, 768);
    writeMap("flat", R"({"background": {"tiles": {"x": 32}}})");
    const auto background = load("flat");
    // The missing y makes the tiles 0 high. That axis yields 0 rows and tile row 0, not the
    // infinity a plain float division would give, while x still works: 100 / 32 = 3.125, so column
    // 3.
    EXPECT_EQ(background->getWorldTileRect(), sf::FloatRect(0.f, 0.f, 32.f, 0.f));
    EXPECT_EQ(background->pixelToTile({100.f, 100.f}), sf::Vector2f(3.f, 0.f));
}

TEST_F(BackgroundTest, ConvertsBetweenTilesAndPixels)
{
    writePicture("grid", 320, 320);
    writeMap("grid", R"({"background": {"scale": {"x": 2, "y": 0.5}, "tiles": {"x": 16, "y": 32}}})");
    const auto background = load("grid");
    // A tile covers its size times the scale, here 16 * 2 = 32 by 32 * 0.5 = 16 pixels, so tile
    // (3, 4) starts at (96, 64).
    EXPECT_EQ(background->tileToPixel({3.f, 4.f}), sf::Vector2f(96.f, 64.f));
    EXPECT_EQ(background->pixelToTile({96.f, 64.f}), sf::Vector2f(3.f, 4.f));
    EXPECT_EQ(background->pixelToTile({95.9f, 63.9f}), sf::Vector2f(2.f, 3.f));
    // Rounds down and not towards zero: -1 / 32 must give tile -1, or pixels just left of the map
    // would count as column 0.
    EXPECT_EQ(background->pixelToTile({-1.f, -1.f}), sf::Vector2f(-1.f, -1.f));
}

// One map exercising how zones are stored and found.
TEST_F(BackgroundTest, LooksUpTilesInTheZonesInLeftThenTopOrder)
{
    // Corners may have spaces around the numbers and words after them, and rects may be a single
    // string instead of a list. Strings that do not parse are skipped without an error, so "ghost"
    // adds no zone, just like "void", which has no rects at all.
    writeMap("town", R"({"zones": [
        {"name": "plaza", "description": "The old plaza", "rects": ["0,0,10,10"]},
        {"name": "fountain", "rects": ["5, 5, 6, 6"]},
        {"name": "shop", "onSelect": "enterShop",
         "transition": {"enabled": true, "scene": "Shop"},
         "rects": ["20,4,25,8", "bad rect", "20,4,30,30", "40, 2, 45, 3 trailing words"]},
        {"name": "kiosk", "rects": ["20,4,21,5"]},
        {"name": "alley", "rects": "35,7,32,3"},
        {"name": "ghost", "rects": ["nothing", "1;2;3;4"]},
        {"name": "void"}
    ]})");
    const auto background = load("town");

    std::vector<std::string> order;
    for (const auto& zone : background->getZones()) {
        order.push_back(zone.name);
    }
    // Each accepted rectangle is its own entry, which is why "shop" appears twice. Alley's corners
    // 35,7,32,3 are put in order first, so it sorts by left 32. "kiosk" and the larger shop
    // rectangle are gone because the corner 20,4 was already taken.
    EXPECT_EQ(order, (std::vector<std::string>{"plaza", "fountain", "shop", "alley", "shop"}));

    struct Case {
        sf::Vector2f tile;
        std::string zone;
    };
    // Both edges belong to a zone, so (10, 10) is still in the plaza but (10.5, 10) is not. The
    // first match in the sorted order wins: the fountain at 5,5 lies inside the plaza and is never
    // returned. (26, 8) would lie in the dropped 20,4,30,30 and therefore finds nothing.
    const std::vector<Case> cases{
        {{0.f, 0.f}, "plaza"},
        {{5.f, 5.f}, "plaza"},
        {{6.f, 6.f}, "plaza"},
        {{10.f, 10.f}, "plaza"},
        {{10.5f, 10.f}, ""},
        {{11.f, 5.f}, ""},
        {{-1.f, 0.f}, ""},
        {{20.f, 4.f}, "shop"},
        {{25.f, 8.f}, "shop"},
        {{21.f, 5.f}, "shop"},
        {{26.f, 8.f}, ""},
        {{32.f, 3.f}, "alley"},
        {{35.f, 7.f}, "alley"},
        {{33.5f, 5.f}, "alley"},
        {{31.f, 5.f}, ""},
        {{45.f, 3.f}, "shop"},
        {{45.f, 4.f}, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << "tile (" << testCase.tile.x << ", " << testCase.tile.y << ")");
        const auto info = background->getTileInfo(testCase.tile);
        EXPECT_EQ(info.tile, testCase.tile);
        if (testCase.zone.empty()) {
            EXPECT_EQ(info.type, TileInfo::Type::None);
            EXPECT_TRUE(info.info.empty());
        } else {
            ASSERT_EQ(info.type, TileInfo::Type::Zone);
            EXPECT_EQ(boost::any_cast<dz::Zone>(info.info).name, testCase.zone);
        }
    }
}

TEST_F(BackgroundTest, ZoneRecordsCarryTheirKeys)
{
    writeMap("doors", R"({"zones": [
        {"name": "bank", "description": "Money inside", "onSelect": "knock",
         "transition": {"enabled": false, "scene": "Bank", "onSelect": "greet"},
         "rects": ["1,1,2,2", "5,5,6,6"]},
        {"name": "lot", "rects": ["9,9,9,9"]}
    ]})");
    const auto background = load("doors");
    // Two rectangles for the bank and one for the lot.
    ASSERT_EQ(background->getZones().size(), 3u);

    const auto bank = boost::any_cast<dz::Zone>(background->getTileInfo({6.f, 6.f}).info);
    EXPECT_EQ(bank.name, "bank");
    EXPECT_EQ(bank.description, "Money inside");
    EXPECT_EQ(bank.onSelect, "knock");
    // The width is the plain difference of the corners, 6 - 5 = 1, although the lookup counts tile
    // 6 as inside.
    EXPECT_EQ(bank.rect, sf::FloatRect(5.f, 5.f, 1.f, 1.f));
    ASSERT_TRUE(bank.transition);
    // A disabled transition is still stored, so whoever uses it has to look at the flag.
    EXPECT_EQ(*bank.transition, (dz::Transition{false, "Bank", "greet"}));

    // A zone of one tile has width and height 0 and must still be found. A half-open test such as
    // sf::FloatRect::contains would miss it.
    const auto info = background->getTileInfo({9.f, 9.f});
    const auto lot = boost::any_cast<dz::Zone>(info.info);
    EXPECT_EQ(lot.description, "");
    EXPECT_EQ(lot.onSelect, "");
    EXPECT_FALSE(lot.transition);
    // The any holds a dz::Zone itself, so a cast to another type throws.
    EXPECT_THROW(boost::any_cast<std::string>(info.info), boost::bad_any_cast);
}

TEST_F(BackgroundTest, FirstZoneReadWinsTheSameCorner)
{
    writeMap("corner", R"({"zones": [
        {"name": "first", "rects": ["10,4,12,6"]},
        {"name": "second", "rects": ["10,4,30,30"]}
    ]})");
    const auto background = load("corner");
    ASSERT_EQ(background->getZones().size(), 1u);
    // Only the second zone would cover (20, 20). It shares the corner 10,4 with the first and is
    // dropped whole, not merged or kept as a fallback.
    EXPECT_EQ(background->getTileInfo({20.f, 20.f}).type, TileInfo::Type::None);
    EXPECT_EQ(boost::any_cast<dz::Zone>(background->getTileInfo({11.f, 5.f}).info).name, "first");
}

TEST_F(BackgroundTest, MalformedMapFilesRefuseToLoad)
{
    struct Case {
        std::string json;
        int errorId;
    };
    // The ids are those of nlohmann::json: 403 for a missing key, 302 for a value of the wrong
    // type, 304 for a key lookup on something that is not an object, and 101 for a syntax error. A
    // zone needs a name, and a transition needs both enabled and scene. A rects entry that is not
    // a string throws, unlike a string that merely does not parse.
    const std::vector<Case> cases{
        {R"({"zones": [{"rects": ["0,0,1,1"]}]})", 403},
        {R"({"zones": [{"name": "door", "transition": {"scene": "Hall"}}]})", 403},
        {R"({"zones": [{"name": "door", "transition": {"enabled": true}}]})", 403},
        {R"({"zones": [{"name": "door", "transition": {"enabled": "yes", "scene": "Hall"}}]})", 302},
        {R"({"zones": [{"name": "door", "transition": "Hall"}]})", 304},
        {R"({"zones": [{"name": 7}]})", 302},
        {R"({"zones": [{"name": "door", "description": 1}]})", 302},
        {R"({"zones": [{"name": "door", "rects": [5]}]})", 302},
        {R"({"zones": [{"name": "door", "rects": 5}]})", 302},
        {R"({"zones": ["door"]})", 304},
        {R"({"background": {"zoom": {"min": "low", "max": 2}}})", 302},
        {R"({"background": {"tiles": {"x": "32"}}})", 302},
        {R"({"zones": [)", 101},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        writeMap("broken", testCase.json);
        // EXPECT_THROW would check only the type, so the exception is caught here to compare its
        // id.
        try {
            load("broken");
            ADD_FAILURE() << "loaded";
        } catch (const nlohmann::json::exception& error) {
            EXPECT_EQ(error.id, testCase.errorId) << error.what();
        }
    }
}

} // namespace

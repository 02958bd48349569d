// The resource folder the build assembles: every file the front-end screens
// ask for is there and loads with SFML, fonts are the faces we chose, and
// everything the generator can make has been made.

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameCatalog.hpp"
#include "world/SceneNames.hpp"

namespace {

namespace fs = boost::filesystem;

fs::path resource(const std::string& name)
{
    return fs::path(DZ_RESOURCE_DIR) / name;
}

TEST(ResourceFolder, FrontEndPicturesDecodeAtTheirSizes)
{
    struct Case {
        std::string name;
        unsigned width;
        unsigned height;
    };
    std::vector<Case> cases{{"images/splash.jpg", 1800, 1200}};
    for (int n = 1; n <= 8; ++n) {
        cases.push_back({"images/dzrg-intro-screen-" + std::to_string(n) + ".png", 1280, 720});
    }
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(resource(entry.name).string()));
        EXPECT_EQ(image.getSize(), sf::Vector2u(entry.width, entry.height));
    }
}

TEST(ResourceFolder, FrontEndSoundsLoad)
{
    for (const std::string name : {"music/intro.wav", "sounds/selector.wav", "sounds/selector2.wav",
             "sounds/selector3.wav", "sounds/dabwillkill.wav"}) {
        SCOPED_TRACE(name);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromFile(resource(name).string()));
        EXPECT_EQ(buffer.getChannelCount(), 1u);
        EXPECT_GT(buffer.getSampleCount(), 0u);
    }
}

TEST(ResourceFolder, FontsAreTheChosenFacesAndRenderTitleSizes)
{
    struct Case {
        std::string name;
        std::string family;
        std::string licence;
    };
    const std::vector<Case> cases{
        {"fonts/mono_bold.ttf", "DejaVu Sans Mono", "fonts/LICENSE-fonts-dejavu-core.txt"},
        {"fonts/ui.ttf", "DejaVu Sans", "fonts/LICENSE-fonts-dejavu-core.txt"}, // the settings screen's widgets
        {"fonts/Anonymous.ttf", "Anonymous Pro", "fonts/LICENSE-fonts-anonymous-pro.txt"},
        {"fonts/hobo.ttf", "Comfortaa", "fonts/LICENSE-fonts-comfortaa.txt"},
        // OpenType outlines under a .ttf name: FreeType goes by the contents.
        {"fonts/pricedown.ttf", "Bebas Neue", "fonts/LICENSE-fonts-bebas-neue.txt"},
    };
    // One context for the whole test keeps the X connection open between
    // fonts; otherwise a loaded Xvfb resets between them and refuses the next.
    sf::Context context;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        sf::Font font;
        ASSERT_TRUE(font.loadFromFile(resource(entry.name).string()));
        EXPECT_EQ(font.getInfo().family, entry.family);
        for (const unsigned size : {40u, 70u, 150u}) {
            const auto& glyph = font.getGlyph('Z', size, false);
            EXPECT_GT(glyph.bounds.height, size * 0.5F) << "size " << size;
        }
        EXPECT_GT(fs::file_size(resource(entry.licence)), 0u);
    }
}

TEST(ResourceFolder, EverySceneTheGameBuildsHasItsFilesAndEveryDoorLeadsToOne)
{
    const std::set<std::string> scenes(dz::scenes::All.begin(), dz::scenes::All.end());
    ASSERT_EQ(scenes.size(), dz::scenes::All.size());
    int doors = 0;
    for (const auto& name : scenes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(resource("maps/" + name + ".png")));
        EXPECT_TRUE(fs::is_regular_file(resource("lua/" + name + ".lua")));
        std::ifstream file(resource("maps/" + name + ".json").string());
        ASSERT_TRUE(file);
        const auto map = nlohmann::json::parse(file);
        for (const auto& zone : map.value("zones", nlohmann::json::array())) {
            if (zone.contains("transition") && zone["transition"].contains("scene")) {
                const auto target = zone["transition"]["scene"].get<std::string>();
                SCOPED_TRACE(target);
                EXPECT_EQ(scenes.count(target), 1u);
                ++doors;
            }
        }
    }
    EXPECT_GE(doors, 20);
}

TEST(ResourceFolder, HoldsEveryAssetTheGeneratorKnows)
{
    const auto catalog = dz::content::gameCatalog();
    ASSERT_FALSE(catalog.assets().empty());
    for (const auto& asset : catalog.assets()) {
        SCOPED_TRACE(asset.family + " " + asset.name);
        EXPECT_TRUE(fs::is_regular_file(resource(asset.name)));
    }
}

TEST(ResourceFolder, FrontEndSetIsWellUnderTwentyMegabytes)
{
    // What the splash, intro and settings screens load: pictures, fonts,
    // sounds and the intro tune. The scenes' music comes with the game.
    std::uintmax_t total = fs::file_size(resource("music/intro.wav"));
    for (const std::string folder : {"images", "sounds", "fonts"}) {
        for (const auto& entry : fs::recursive_directory_iterator(resource(folder))) {
            if (fs::is_regular_file(entry.path())) {
                total += fs::file_size(entry.path());
            }
        }
    }
    EXPECT_LT(total, 10u * 1024u * 1024u);
}

} // namespace

/*
 * Checks how vehicle kinds are read from a map file and how cars are then made from them. The
 * fixture builds a resource folder with a map picture, a car sheet and horn sounds; load() writes
 * a map file, opens it as a background, constructs the factory, which reads the kinds, and finally
 * gives it a road network. Only then can createVehicle() return a car, and it gives null while
 * kinds, entry points or the network are lacking. Random choices start from a fixed seed, so the
 * tests on speed and choice of kind repeat exactly.
 */
#include "traffic/VehicleFactory.hpp"
#include "core/RandomSource.hpp"

#include "core/SelectRandomly.hpp"
#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/Fifo.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SfmlPrinters.hpp"
#include "support/SpriteSheet.hpp"
#include "support/TempDir.hpp"
#include "support/WindowResources.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "world/Background.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using dz::Direction;
using dz::VehicleFactory;
using nlohmann::json;

// One car kind as the city map writes it, with the four driving states.
json kind(const std::string& name, const std::string& extra = "")
{
    // Doubled braces are how fmt writes a single one. The extra text goes in unchanged just before
    // the closing brace, so it must begin with a comma, as in R"(, "damage": 7)".
    return json::parse(fmt::format(R"({{
        "name": "{}", "texture": "vehicles/car.png", "size": {{"x": 32, "y": 32}},
        "hitbox": {{"left": 0, "top": 0, "width": 32, "height": 32}},
        "states": [{{"id": "up", "source": {{"y": 0}}}}, {{"id": "down", "source": {{"y": 1}}}},
                   {{"id": "left", "source": {{"y": 2}}}}, {{"id": "right", "source": {{"y": 3}}}}],
        "speed": {{"x": 4, "y": 6}}, "horn": "honk"{}}})",
        name, extra));
}

// A 20 × 20 map of 32-pixel tiles named "city" in a temp resource folder,
// with a car sheet and the horn sounds.
class VehicleFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
        // canvas or picture that is not there.
        ASSERT_TRUE(canvas.create(1280, 720));
        boost::filesystem::create_directories(folder / "maps");
        boost::filesystem::create_directories(folder / "vehicles");
        // 640 / 32 = 20 tiles each way. The car sheet below is 128 pixels high, which gives four
        // rows of 32, one for each driving state's source y from 0 to 3.
        ASSERT_TRUE(dz::test::makeSheet(640, 640).saveToFile((folder / "maps/city.png").string()));
        ASSERT_TRUE(dz::test::makeSheet(64, 128, {{0, 0, 64, 128}}).saveToFile((folder / "vehicles/car.png").string()));
        for (const char* sound : {"sounds/honk.wav", "sounds/carhorn1.wav", "sounds/carhorn2.wav"}) {
            dz::test::writeSilence(folder, sound, 20);
        }
    }

    // Writes the map with these kinds and entry points and reads it the way
    // the city scene does.
    std::unique_ptr<VehicleFactory> load(const json& assets, const json& edges = json::array({"0,10,right"}),
        const std::string& scale = R"({"x": 1, "y": 1})")
    {
        // May be called several times in one test: each call overwrites city.json and replaces the
        // background, so a factory from an earlier call should not be relied on to match the
        // fixture's current background.
        const json map = {
            {"background", {{"tiles", {{"x", 32}, {"y", 32}}}, {"scale", json::parse(scale)}}},
            {"vehicles", {{"assets", assets}, {"edges", edges}}},
        };
        folder.write("maps/city.json", map.dump());
        background = std::make_shared<dz::Background>("city", resources, canvas);
        // The kinds are read here, so a malformed one throws out of load() before any road is set
        // up. Tests that expect an error rely on that.
        auto factory = std::make_unique<VehicleFactory>(resources, background);
        const auto tiles = background->getWorldTileRect();
        // The network is sized in tiles, not pixels: 20 by 20 for this map. It must be in place
        // before the next call, which dereferences it to fill in the roads.
        factory->pathFactory =
            std::make_shared<dz::PathFactory>(sf::Vector2i(static_cast<int>(tiles.width), static_cast<int>(tiles.height)));
        dz::readRoadNetwork(background->getMapJson(), *factory->pathFactory);
        return factory;
    }

    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The seed is set before anything else runs, the display outlives the canvas and
    // resources, the folder exists before the resources take its path, and the background goes
    // before the resources and canvas it was made with.
    const dz::RandomSource::Scope seeded{dz::RandomSource::game(), 7};
    dz::test::HeldDisplay display;
    dz::test::TempDir folder;
    dz::ResourceManager resources{folder.path(), nullptr};
    sf::RenderTexture canvas;
    std::shared_ptr<dz::Background> background;
};

TEST_F(VehicleFactoryTest, ReadsTheKindsOfTheMapFile)
{
    // Placed between two good kinds, so that leaving it out has to close the gap: Bus moves up to
    // index 1.
    auto ghost = kind("Ghost");
    ghost["texture"] = "vehicles/none.png";
    const auto factory = load(json::array({kind("Taxi", R"(, "damage": 7)"), ghost, kind("Bus")}));

    const auto& kinds = factory->getVehicleInfos();
    ASSERT_EQ(kinds.size(), 2u) << "the kind without a sprite sheet is left out";
    EXPECT_EQ(kinds[0].id, "Taxi");
    EXPECT_EQ(kinds[0].hornSound, "sounds/honk.wav");
    EXPECT_EQ(kinds[0].speed, sf::Vector2f(4.f, 6.f));
    EXPECT_EQ(kinds[0].damage, 7u);
    EXPECT_EQ(kinds[0].defaultState, "right");
    EXPECT_EQ(kinds[0].texturePointer, resources.getTexture("vehicles/car.png"));
    // Needed beside the line above, which two null pointers would also satisfy.
    EXPECT_NE(kinds[0].texturePointer, nullptr);
    EXPECT_EQ(kinds[1].id, "Bus");
    // Bus gives no damage in its JSON, so it gets 0.
    EXPECT_EQ(kinds[1].damage, 0u);

    EXPECT_NE(resources.getSound("sounds/carhorn1.wav"), nullptr);
    EXPECT_NE(resources.getSound("sounds/carhorn2.wav"), nullptr);
}

TEST_F(VehicleFactoryTest, TheDefaultStateIsRightWhateverTheFileSays)
{
    // "up" is one of the states this kind has, so getting "right" shows that the entry is ignored
    // rather than rejected as unknown.
    const auto factory = load(json::array({kind("Taxi", R"(, "default-state": "up")")}));
    ASSERT_EQ(factory->getVehicleInfos().size(), 1u);
    EXPECT_EQ(factory->getVehicleInfos()[0].defaultState, "right");
}

TEST_F(VehicleFactoryTest, MissingMapFileIsAnError)
{
    // Stands outside the try block: opening a background without a map file must not throw, and
    // the error has to come from the factory's constructor.
    background = std::make_shared<dz::Background>("nowhere", resources, canvas);
    const auto expected = fmt::format("file '{}' not found", resources.getFilename("maps/nowhere.json"));
    try {
        VehicleFactory factory(resources, background);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), expected);
    }
}

// A FIFO would block whoever opens it; it is no map file, and not a missing one either.
TEST_F(VehicleFactoryTest, AMapFileThatIsAFifoIsAnErrorSayingSo)
{
    background = std::make_shared<dz::Background>("nowhere", resources, canvas);
    const auto file = resources.getFilename("maps/nowhere.json");
    // Made after the background, so the factory is the first to meet it.
    ASSERT_TRUE(dz::test::makeFifo(file));
    try {
        VehicleFactory factory(resources, background);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), fmt::format("file '{}' is not a regular file", file));
    }
}

TEST_F(VehicleFactoryTest, MalformedKindsStopTheLoading)
{
    auto noHorn = kind("Taxi");
    noHorn.erase("horn");
    // The library's own exception type, which does not derive from std::runtime_error; code that
    // loads maps has to handle both this and the error checked below.
    EXPECT_THROW(load(json::array({noHorn})), json::exception);

    auto noLeft = kind("Taxi");
    // Index 2 is "left" in the order kind() writes the states.
    noLeft["states"].erase(2);
    try {
        load(json::array({noLeft}));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "object 'Taxi' does not contain state 'left");
    }
}

TEST_F(VehicleFactoryTest, SheetsAndHornsOutsideTheResourceFolderAreRefusedNamingTheKind)
{
    // One step down into vehicles and two up end outside the folder. The horn shows that the check
    // applies to the finished name: "../../honk" becomes "sounds/../../honk.wav", where the first
    // ".." only undoes "sounds" and the second one leaves.
    auto climber = kind("Climber");
    climber["texture"] = "vehicles/../../car.png";
    auto honker = kind("Honker");
    honker["horn"] = "../../honk";
    struct Case {
        json assets;
        std::string message;
    };
    const Case cases[] = {
        {json::array({kind("Taxi"), climber}),
            "vehicle 'Climber': resource name 'vehicles/../../car.png' leaves the resource folder"},
        {json::array({honker}), "vehicle 'Honker': resource name 'sounds/../../honk.wav' leaves the resource folder"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        try {
            load(entry.assets);
            // FAIL would return from the test here and skip the remaining case.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), entry.message);
        }
    }
}

TEST_F(VehicleFactoryTest, KindsKeepTheirPlaceWhenMoreAreLoaded)
{
    const auto factory = load(json::array({kind("Taxi")}));
    // Pointers to a kind must stay valid while the list grows. Adding a hundred more would make a
    // plain vector move its elements, and the address compared at the end would differ.
    const dz::VehicleInfo* first = &factory->getVehicleInfos().front();
    json more = json::array();
    for (int count = 0; count < 100; ++count) {
        more.push_back(kind("Car" + std::to_string(count)));
    }
    factory->loadVehicles(json{{"vehicles", {{"assets", more}}}});
    // Loading adds to the kinds already there: 1 + 100 = 101.
    EXPECT_EQ(factory->getVehicleInfos().size(), 101u);
    EXPECT_EQ(&factory->getVehicleInfos().front(), first);
}

TEST_F(VehicleFactoryTest, MakesACarOnARouteOfTheRoadNetwork)
{
    // Has to exist before load(), or a horn sound cached while the kinds are read or the car is
    // made would go unrecorded.
    dz::test::RecordedAudio audio;
    const auto factory = load(json::array({kind("Taxi", R"(, "damage": 7, "scale": {"x": 0.5, "y": 0.75})")}));
    const auto vehicle = factory->createVehicle();
    ASSERT_NE(vehicle, nullptr);

    EXPECT_EQ(vehicle->getDescription().id, "Taxi");
    // Path points are in tiles, while the position is in pixels: row 10 times 32 gives 320. The
    // route ends at column 20, one past the last tile, so the car drives right off the map.
    EXPECT_EQ(vehicle->getPath().points, (std::vector<sf::Vector2f>{{0.f, 10.f}, {20.f, 10.f}}));
    EXPECT_FALSE(vehicle->getPath().isLoop);
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(0.f, 320.f));
    EXPECT_EQ(vehicle->getDirection(), Direction::Right);
    EXPECT_EQ(vehicle->getScale(), sf::Vector2f(0.5f, 0.75f));
    EXPECT_EQ(vehicle->getDamage(), 7u);
    EXPECT_EQ(vehicle->getHornSound(), "sounds/honk.wav");
    EXPECT_EQ(audio.sound->count("cache sounds/honk.wav"), 1);
    EXPECT_EQ(vehicle->getVehicleState(), dz::Vehicle::VehicleState::Moving);
    // The speed lies between the kind's x and y, with the upper end left out.
    EXPECT_GE(vehicle->getSpeed(), 4.f);
    EXPECT_LT(vehicle->getSpeed(), 6.f);
}

TEST_F(VehicleFactoryTest, RoutesFollowTheMapScale)
{
    const auto factory = load(json::array({kind("Taxi")}), json::array({"3,0,down"}), R"({"x": 2, "y": 2})");
    const auto vehicle = factory->createVehicle();
    ASSERT_NE(vehicle, nullptr);
    // A 32-pixel tile at scale 2 is 64 pixels wide: column 3 gives 3 * 64 = 192, and the end of
    // the route 20 * 64 = 1280.
    EXPECT_EQ(vehicle->getPosition(), sf::Vector2f(192.f, 0.f));
    EXPECT_EQ(vehicle->getWorldPoints().back(), sf::Vector2f(192.f, 1280.f));
    EXPECT_EQ(vehicle->getDirection(), Direction::Down);
}

TEST_F(VehicleFactoryTest, SpeedIsDrawnFromTheKindsRange)
{
    struct Case {
        const char* speed;
        float low;
        float high;
    };
    const Case cases[] = {{R"({"x": 5, "y": 5})", 5.f, 5.f}, {R"({"x": 2, "y": 8})", 2.f, 8.f}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.speed);
        auto taxi = kind("Taxi");
        taxi["speed"] = json::parse(each.speed);
        const auto factory = load(json::array({taxi}));
        std::vector<float> speeds;
        for (int count = 0; count < 200; ++count) {
            speeds.push_back(factory->createVehicle()->getSpeed());
        }
        const auto [slowest, fastest] = std::minmax_element(speeds.begin(), speeds.end());
        // A range of a single value needs its own branch, because the upper end is otherwise
        // excluded and 5 < 5 could not hold.
        if (each.low == each.high) {
            EXPECT_EQ(*slowest, each.low);
            EXPECT_EQ(*fastest, each.high);
        } else {
            EXPECT_GE(*slowest, each.low);
            EXPECT_LT(*fastest, each.high);
            // 200 uniform draws cover the range: none of its sixths stays empty.
            EXPECT_LT(*slowest, each.low + (each.high - each.low) / 6.f);
            // For the range 2 to 8 a sixth is 1, so the slowest car must be below 3 and the
            // fastest above 7. The chance that 200 draws all miss one given sixth is (5/6)^200,
            // far below one in a billion.
            EXPECT_GT(*fastest, each.high - (each.high - each.low) / 6.f);
        }
    }
}

TEST_F(VehicleFactoryTest, MakesNothingWithoutKindsOrEntryPoints)
{
    // Its sheet does not exist, so the kind is dropped on loading and the factory ends up as empty
    // as with no kinds.
    auto ghost = kind("Ghost");
    ghost["texture"] = "vehicles/none.png";
    {
        SCOPED_TRACE("no kinds");
        const auto factory = load(json::array());
        EXPECT_EQ(factory->createVehicle(), nullptr);
    }
    {
        SCOPED_TRACE("only a kind without a sprite sheet");
        const auto factory = load(json::array({ghost}));
        EXPECT_EQ(factory->createVehicle(), nullptr);
    }
    {
        SCOPED_TRACE("no entry points");
        const auto factory = load(json::array({kind("Taxi")}), json::array());
        EXPECT_EQ(factory->createVehicle(), nullptr);
    }
    {
        SCOPED_TRACE("no road network yet");
        auto factory = load(json::array({kind("Taxi")}));
        // Takes away the network that load() set, which puts the factory back in the state it has
        // straight after construction.
        factory->pathFactory.reset();
        EXPECT_EQ(factory->createVehicle(), nullptr);
    }
    {
        SCOPED_TRACE("a map without vehicles");
        // Written by hand because load() puts a "vehicles" entry into each map. Its absence is no
        // error, unlike a kind with a missing field; the factory just has nothing to make.
        folder.write("maps/city.json", R"({"background": {"tiles": {"x": 32, "y": 32}}})");
        background = std::make_shared<dz::Background>("city", resources, canvas);
        VehicleFactory factory(resources, background);
        EXPECT_TRUE(factory.getVehicleInfos().empty());
        EXPECT_EQ(factory.createVehicle(), nullptr);
    }
}

TEST_F(VehicleFactoryTest, NewCarsFollowTheHighlightFlag)
{
    const auto factory = load(json::array({kind("Taxi")}));
    EXPECT_FALSE(factory->createVehicle()->isHighlighted());
    // The flag is read when a car is made, so it can be switched between calls. The highlight then
    // gets the size of the 32 x 32 hit box.
    factory->highlighted = true;
    const auto vehicle = factory->createVehicle();
    EXPECT_TRUE(vehicle->isHighlighted());
    EXPECT_EQ(vehicle->getHighlight().getSize(), sf::Vector2f(32.f, 32.f));
    factory->highlighted = false;
    EXPECT_FALSE(factory->createVehicle()->isHighlighted());
}

TEST_F(VehicleFactoryTest, KindsAreChosenAtRandom)
{
    const auto factory = load(json::array({kind("Taxi"), kind("Bus")}));
    int taxis = 0;
    for (int count = 0; count < 200; ++count) {
        taxis += factory->createVehicle()->getDescription().id == "Taxi" ? 1 : 0;
    }
    // An even choice gives about 100 of 200, with a standard deviation near 7. The bounds lie more
    // than five deviations away, so they catch a lopsided choice without depending on the exact
    // sequence of the seed.
    EXPECT_GT(taxis, 60);
    EXPECT_LT(taxis, 140);
}

} // namespace

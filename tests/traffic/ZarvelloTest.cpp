#include "traffic/Zarvello.hpp"

#include <algorithm>
#include <functional>

#include <SFML/Audio/SoundBuffer.hpp>
#include <fmt/format.h>

#include "core/Clock.hpp"
#include "support/SfmlPrinters.hpp"
#include "support/SpriteSheet.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "ui/DescriptionText.hpp"
#include "world/SavedGame.hpp"
#include "world/SceneTestKit.hpp"

namespace {

using Key = sf::Keyboard::Key;
using dz::test::keyPressed;
using dz::test::keyReleased;

// Where the playground's murmur comes from: the centre of tile (140, 84).
const sf::Vector2f Playground(140.5f * 16.f, 84.5f * 16.f);

// The city scene with its windows answered by the test and its tile hook open.
class TestCity : public dz::Zarvello {
public:
    using Zarvello::Zarvello;
    using Zarvello::customUpdateCurrentTile;
    using Zarvello::playgroundSound;

    void runModal(dz::ModalWindow& window) override
    {
        shown.push_back(window.getText().getString().toAnsiString());
        if (whileShown) {
            whileShown();
        }
        if (const auto* map = dynamic_cast<const dz::CityMapWindow*>(&window)) {
            mapTexts.clear();
            for (const auto& text : map->getTexts()) {
                mapTexts.push_back(text->getString().toAnsiString());
            }
        }
        // Page by page, letting go in between: a held key turns no page.
        while (!window.poll(keyPressed(Key::Space)).handled || !closedBy(window)) {
            window.poll(keyReleased(Key::Space));
        }
    }

    std::vector<std::string> shown;
    // What happens while a window is open (a player reading it).
    std::function<void()> whileShown;
    // The names on the city map when it was last shown.
    std::vector<std::string> mapTexts;

    bool onMap(const std::string& name) const
    {
        return std::find(mapTexts.begin(), mapTexts.end(), name) != mapTexts.end();
    }

private:
    // Space pages through a messages window and closes the others.
    static bool closedBy(dz::ModalWindow& window) { return window.poll(keyPressed(Key::Escape)).handled; }
};

class City : public dz::test::SceneKit {
protected:
    void SetUp() override
    {
        SceneKit::SetUp();
        writePicture("maps/Zarvello.png", 640, 480, sf::Color(90, 90, 90));
        ASSERT_TRUE(dz::test::makeSheet(16, 64, {{0, 0, 16, 64}}).saveToFile((folder / "items/car.png").string()));
        writeSound("sounds/playground.wav");
        writeSound("sounds/carhorn1.wav");
        writeMap(cityMap(), "Zarvello");
    }

    void writeSound(const std::string& name) const
    {
        std::vector<sf::Int16> samples(22050, 1000);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050));
        boost::filesystem::create_directories((folder / name).parent_path());
        ASSERT_TRUE(buffer.saveToFile((folder / name).string()));
    }

    // A 40 x 30 tile city with two roads east, along rows 10 and 20 from the
    // left edge.
    static nlohmann::json cityMap()
    {
        auto map = basicMap();
        auto states = nlohmann::json::array();
        int row = 0;
        for (const std::string direction : {"up", "down", "left", "right"}) {
            states.push_back({{"id", direction}, {"source", {{"x", 0}, {"y", row++}}}});
        }
        map["vehicles"] = {
            {"edges", {"0,10,right", "0,20,right"}},
            {"intersections", nlohmann::json::array()},
            {"turningpoints", nlohmann::json::array()},
            {"assets",
                {{{"name", "car"}, {"texture", "items/car.png"}, {"size", {{"x", 16}, {"y", 16}}}, {"states", states},
                    {"speed", {{"x", 16}, {"y", 16}}}, {"damage", 10}, {"horn", "carhorn1"}}}},
        };
        return map;
    }

    TestCity& makeCity()
    {
        cities.push_back(std::make_unique<TestCity>(setup()));
        cities.back()->init();
        cities.back()->enter();
        return *cities.back();
    }

    void TearDown() override
    {
        cities.clear();
        SceneKit::TearDown();
    }

    // The first car of the day, which comes at 5 s, with the player put
    // exactly where it stands.
    std::shared_ptr<dz::Vehicle> carOnPlayer(TestCity& city)
    {
        city.update(sf::seconds(5.f));
        const auto& cars = city.getVehicles();
        EXPECT_EQ(cars.size(), 1u);
        if (cars.empty()) {
            return nullptr;
        }
        player->setPosition(cars.front()->getPosition());
        return cars.front();
    }

    std::vector<std::unique_ptr<TestCity>> cities;
};

TEST_F(City, CarsSpawnOnlyDuringSecondsThatAreMultiplesOfFiveUpToTwentyFive)
{
    // Thirty roads east, one a row: a new car never waits for room.
    auto map = cityMap();
    auto edges = nlohmann::json::array();
    for (int row = 0; row < 30; ++row) {
        edges.push_back(fmt::format("0,{},right", row));
    }
    map["vehicles"]["edges"] = edges;
    writeMap(map, "Zarvello");
    auto& city = makeCity();
    city.update(sf::seconds(4.9f));
    EXPECT_TRUE(city.getVehicles().empty());
    // Sixty frames of the sixth second: one car a frame until 25 are alive.
    for (int frame = 0; frame < 60; ++frame) {
        city.update(sf::seconds(5.f) + sf::milliseconds(frame * 16));
        EXPECT_EQ(city.getVehicles().size(), std::min<std::size_t>(frame + 1, 25)) << "frame " << frame;
    }
    // Each on a road of its own, none on top of another.
    const auto& cars = city.getVehicles();
    for (std::size_t a = 0; a < cars.size(); ++a) {
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            EXPECT_FALSE(cars[a]->getGlobalHitBox().intersects(cars[b]->getGlobalHitBox())) << a << " and " << b;
            EXPECT_NE(cars[a]->getPath().points.front(), cars[b]->getPath().points.front()) << a << " and " << b;
        }
    }
    // The cars are all still on the road, so a freed slot would show here.
    for (float seconds : {6.f, 7.5f, 9.99f}) {
        city.update(sf::seconds(seconds));
    }
    EXPECT_EQ(city.getVehicles().size(), 25u);
}

TEST_F(City, ABurstAtOneRoadBringsOneCarUntilItHasMadeRoom)
{
    auto map = cityMap();
    map["vehicles"]["edges"] = nlohmann::json::array({"0,10,right"});
    writeMap(map, "Zarvello");
    auto& city = makeCity();
    for (int frame = 0; frame < 60; ++frame) {
        city.update(sf::seconds(5.f) + sf::milliseconds(frame * 16));
    }
    ASSERT_EQ(city.getVehicles().size(), 1u);
    // It drives on: one step does not make room for the next car (a tile
    // long, half a tile apart), two do.
    time.advance(sf::milliseconds(101));
    city.update(sf::seconds(10.f));
    ASSERT_EQ(city.getVehicles().size(), 1u);
    time.advance(sf::milliseconds(101));
    city.update(sf::seconds(10.f));
    ASSERT_EQ(city.getVehicles().size(), 2u);
    EXPECT_FALSE(city.getVehicles()[0]->getGlobalHitBox().intersects(city.getVehicles()[1]->getGlobalHitBox()));
}

TEST_F(City, TrafficSwitchedOffFreezesCarsAndStopsSpawning)
{
    auto& city = makeCity();
    city.update(sf::seconds(5.f));
    ASSERT_EQ(city.getVehicles().size(), 1u);
    const auto car = city.getVehicles().front();
    city.poll(keyPressed(Key::Num7));
    const sf::Vector2f parked = car->getPosition();
    time.advance(sf::milliseconds(500));
    city.update(sf::seconds(10.f));
    EXPECT_EQ(car->getPosition(), parked);
    EXPECT_EQ(city.getVehicles().size(), 1u);
    city.poll(keyPressed(Key::Num7));
    city.update(sf::seconds(10.1f));
    EXPECT_NE(car->getPosition(), parked);
    EXPECT_EQ(city.getVehicles().size(), 2u);
}

TEST_F(City, ACarHitsOnceWarnsTheFirstTimeAndSaysOuchAfterwards)
{
    auto& city = makeCity();
    const auto car = carOnPlayer(city);
    ASSERT_NE(car, nullptr);
    city.update(sf::seconds(6.f));
    EXPECT_EQ(player->getHealth(), 90);
    EXPECT_EQ(audio.sound->count("play sounds/carhorn1.wav"), 1);
    ASSERT_EQ(city.shown.size(), 1u);
    EXPECT_EQ(city.shown[0].rfind("Be careful! Cars can cause damage", 0), 0u);
    EXPECT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Blocked);

    // Standing in the car's way does not hurt again.
    city.update(sf::seconds(6.1f));
    EXPECT_EQ(player->getHealth(), 90);

    // Step aside: the car drives on; back in its way within a second of the
    // hit, it stops again but costs nothing while the player blinks.
    player->move(200.f, 200.f);
    city.update(sf::seconds(6.2f));
    EXPECT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Moving);
    car->setPosition(player->getPosition());
    city.update(sf::seconds(6.45f));
    EXPECT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Blocked);
    EXPECT_EQ(player->getHealth(), 90);
    EXPECT_LT(player->getSprite().getColor().a, 255);

    // Once the second has passed, it hits again, with a short word this time.
    player->move(200.f, 200.f);
    city.update(sf::seconds(7.f));
    EXPECT_EQ(player->getSprite().getColor(), sf::Color::White);
    car->setPosition(player->getPosition());
    city.update(sf::seconds(7.1f));
    EXPECT_EQ(player->getHealth(), 80);
    EXPECT_EQ(city.shown.size(), 1u);
    EXPECT_EQ(city.getDescriptionText().text(), "Ouch!!!!");
}

TEST_F(City, CarsStackedBehindEachOtherTakeOneBite)
{
    // Two roads a tile apart: two cars reach the player in the same step.
    auto map = cityMap();
    map["vehicles"]["edges"] = nlohmann::json::array({"0,10,right", "0,11,right"});
    writeMap(map, "Zarvello");
    auto& city = makeCity();
    city.update(sf::seconds(5.f));
    city.update(sf::seconds(5.02f));
    ASSERT_EQ(city.getVehicles().size(), 2u);
    const auto first = city.getVehicles()[0];
    const auto second = city.getVehicles()[1];
    player->setPosition(first->getPosition());
    second->setPosition(first->getPosition());
    city.update(sf::seconds(6.f));
    EXPECT_EQ(player->getHealth(), 90);
    EXPECT_EQ(audio.sound->count("play sounds/carhorn1.wav"), 1);
}

TEST_F(City, ThePlayerGetsUpOnlyOnceTheWarningIsClosed)
{
    // Reading the warning takes three seconds; the street waits meanwhile.
    dz::ManualTime time;
    auto& city = makeCity();
    city.whileShown = [&time] { time.advance(sf::seconds(3.f)); };
    const auto car = carOnPlayer(city);
    ASSERT_NE(car, nullptr);
    city.update(sf::seconds(6.f));
    ASSERT_EQ(city.shown.size(), 1u);
    EXPECT_EQ(player->getHealth(), 90);

    // A car that comes just after the window closed still finds the player
    // getting up. (Its first step after the window is the one it could not
    // take while the street stood still.)
    player->move(200.f, 200.f);
    city.update(sf::seconds(9.05f));
    city.update(sf::seconds(9.1f));
    ASSERT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Moving);
    car->setPosition(player->getPosition());
    city.update(sf::seconds(9.3f));
    EXPECT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Blocked);
    EXPECT_EQ(player->getHealth(), 90);

    // A second after that, it hurts again.
    player->move(200.f, 200.f);
    city.update(sf::seconds(10.2f));
    car->setPosition(player->getPosition());
    city.update(sf::seconds(10.3f));
    EXPECT_EQ(player->getHealth(), 80);
}

TEST_F(City, ACarFasterThanItIsLongStillHitsThePlayerInItsLane)
{
    // One straight lane along row 50 and nothing else. The car is 32 pixels
    // long and drives 64 a step, as far as its own length and the player's
    // together: from just outside the map it comes to touch the player's
    // back and would stand touching its front after the next step.
    writePicture("maps/Zarvello.png", 640, 1024, sf::Color(90, 90, 90));
    ASSERT_TRUE(dz::test::makeSheet(32, 128, {{0, 0, 32, 128}}).saveToFile((folder / "items/fast.png").string()));
    auto states = nlohmann::json::array();
    int row = 0;
    for (const std::string direction : {"up", "down", "left", "right"}) {
        states.push_back({{"id", direction}, {"source", {{"x", 0}, {"y", row++}}},
            {"hitbox", {{"left", 0}, {"top", 0}, {"width", 32}, {"height", 32}}}});
    }
    for (const float scale : {1.f, 2.f}) {
        SCOPED_TRACE(fmt::format("background scale {}", scale));
        auto map = cityMap();
        map["background"] = {{"scale", {{"x", scale}, {"y", scale}}}, {"tiles", {{"x", 16}, {"y", 16}}}};
        // The player's 16-pixel frame shown twice its size: 32 x 32.
        map["player"] = {{"start", {{"x", 20}, {"y", 50}}}, {"scale", {{"x", 2}, {"y", 2}}},
            {"origin", {{"x", 0}, {"y", 0}}}, {"state", "down"}};
        map["vehicles"]["edges"] = {"0,50,right"};
        map["vehicles"]["assets"] = {{{"name", "fast"}, {"texture", "items/fast.png"}, {"size", {{"x", 32}, {"y", 32}}},
            {"states", states}, {"speed", {{"x", 64}, {"y", 64}}}, {"damage", 10}, {"horn", "carhorn1"}}};
        writeMap(map, "Zarvello");
        player->setHealth(100);
        const int horns = audio.sound->count("play sounds/carhorn1.wav");
        auto& city = makeCity();
        ASSERT_EQ(player->getGlobalBounds(), sf::FloatRect(20.f * 16.f * scale, 50.f * 16.f * scale, 32.f, 32.f));

        // Ten seconds of frames a step apart, from the first car on.
        for (int frame = 0; frame < 100; ++frame) {
            time.advance(sf::milliseconds(101));
            city.update(sf::seconds(5.f) + sf::milliseconds(frame * 101));
        }
        EXPECT_EQ(player->getHealth(), 90);
        EXPECT_EQ(audio.sound->count("play sounds/carhorn1.wav"), horns + 1);
        EXPECT_EQ(city.shown.size(), 1u);
        if (!city.shown.empty()) {
            EXPECT_EQ(city.shown[0].rfind("Be careful! Cars can cause damage", 0), 0u);
        }
        // The car stands on the player, and the ones behind it wait.
        EXPECT_FALSE(city.getVehicles().empty());
        if (city.getVehicles().empty()) {
            city.exit();
            continue;
        }
        const auto& first = city.getVehicles().front();
        EXPECT_EQ(first->getVehicleState(), dz::Vehicle::VehicleState::Blocked);
        EXPECT_TRUE(first->getGlobalHitBox().intersects(player->getGlobalBounds()));
        // None got past: every car is still behind the player's back.
        for (const auto& car : city.getVehicles()) {
            EXPECT_LT(car->getGlobalHitBox().left, player->getGlobalBounds().left);
        }
        city.exit();
    }
}

TEST_F(City, WithCollisionsOffCarsDriveThroughThePlayer)
{
    auto& city = makeCity();
    const auto car = carOnPlayer(city);
    ASSERT_NE(car, nullptr);
    city.update(sf::seconds(6.f));
    ASSERT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Blocked);
    city.poll(keyPressed(Key::V));
    EXPECT_EQ(city.getDescriptionText().text(), "vehicle collision detection has been turned OFF");
    city.update(sf::seconds(6.1f));
    EXPECT_EQ(car->getVehicleState(), dz::Vehicle::VehicleState::Moving);
    EXPECT_EQ(player->getHealth(), 90);
    city.poll(keyPressed(Key::V));
    EXPECT_EQ(city.getDescriptionText().text(), "vehicle collision detection has been turned ON");
}

TEST_F(City, ThePlaygroundMurmurFadesWithDistance)
{
    auto& city = makeCity();
    const sf::Vector2f half = player->getGlobalCenter() - player->getPosition();
    struct Case {
        float distance;
        float volume;
        sf::SoundSource::Status status;
    };
    const Case cases[] = {
        {0.f, 100.f, sf::SoundSource::Playing},
        {400.f, 100.f, sf::SoundSource::Playing},
        {650.f, 50.f, sf::SoundSource::Playing},
        {900.f, 0.f, sf::SoundSource::Paused},
        {1500.f, 0.f, sf::SoundSource::Paused},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.distance);
        player->setPosition(Playground - half - sf::Vector2f(entry.distance, 0.f));
        city.customUpdateCurrentTile({});
        EXPECT_NEAR(city.playgroundSound.getVolume(), entry.volume, 0.01f);
        EXPECT_EQ(city.playgroundSound.getStatus(), entry.status);
    }
}

TEST_F(City, ThePlaygroundMurmurIsNotHeardIndoors)
{
    auto& city = makeCity();
    const sf::Vector2f half = player->getGlobalCenter() - player->getPosition();
    player->setPosition(Playground - half - sf::Vector2f(650.f, 0.f));
    city.customUpdateCurrentTile({});
    ASSERT_EQ(city.playgroundSound.getStatus(), sf::SoundSource::Playing);

    city.exit();
    EXPECT_EQ(city.playgroundSound.getStatus(), sf::SoundSource::Paused);
    city.enter();
    EXPECT_EQ(city.playgroundSound.getStatus(), sf::SoundSource::Playing);
    EXPECT_NEAR(city.playgroundSound.getVolume(), 50.f, 0.01f);

    // Left out of earshot, it stays quiet on the way back.
    player->setPosition(Playground - half - sf::Vector2f(1500.f, 0.f));
    city.customUpdateCurrentTile({});
    city.exit();
    city.enter();
    EXPECT_EQ(city.playgroundSound.getStatus(), sf::SoundSource::Paused);
}

TEST_F(City, TutorialTerminalAndHighlightKeys)
{
    // The terminal's own font, so that its transcript shows.
    boost::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "fonts/Anonymous.ttf");
    auto& city = makeCity();
    city.poll(keyPressed(Key::End));
    ASSERT_EQ(city.shown.size(), 1u);
    EXPECT_EQ(city.shown[0], dz::Zarvello::tutorialMessages()[0]);
    EXPECT_EQ(dz::Zarvello::tutorialMessages().size(), 7u);
    city.poll(keyPressed(Key::F1));
    EXPECT_EQ(city.shown.size(), 2u);

    // The terminal's transcript shows over the city only after its key.
    const auto frame = [&] {
        canvas.clear(sf::Color::Black);
        city.draw();
        canvas.display();
        return canvas.getTexture().copyToImage();
    };
    const auto pixels = [](const sf::Image& image) {
        return std::vector<sf::Uint8>(image.getPixelsPtr(), image.getPixelsPtr() + image.getSize().x * image.getSize().y * 4);
    };
    const auto plain = pixels(frame());
    city.poll(keyPressed(Key::Slash));
    EXPECT_TRUE(pixels(frame()) != plain) << "the terminal did not show";
    city.poll(keyPressed(Key::Slash));
    EXPECT_TRUE(pixels(frame()) == plain) << "the terminal did not go away";

    const auto car = carOnPlayer(city);
    ASSERT_NE(car, nullptr);
    city.poll(keyPressed(Key::H));
    EXPECT_TRUE(car->isHighlighted());
    EXPECT_TRUE(city.getVehicleFactory().highlighted);
    city.poll(keyPressed(Key::H));
    EXPECT_FALSE(car->isHighlighted());
}

TEST_F(City, HighlightingOutlinesTheCrossingZones)
{
    // A crossing at tile (20, 10), where the road along row 10 meets one down column 20.
    auto map = cityMap();
    map["vehicles"]["edges"] = {"0,10,right", "20,0,down"};
    map["vehicles"]["intersections"] = {"20,10,CROSS,single,single"};
    writeMap(map, "Zarvello");
    auto& city = makeCity();
    const sf::Color outline(255, 160, 0);
    const auto colourAtCorner = [&] {
        canvas.clear(sf::Color::Black);
        city.draw();
        canvas.display();
        // A zone grows right and down from its crossing's first tile, so its
        // outline runs along that tile's top and left edges.
        const sf::Vector2i corner = canvas.mapCoordsToPixel({20.f * 16.f + 0.5f, 10.f * 16.f + 0.5f}, city.getView());
        return canvas.getTexture().copyToImage().getPixel(static_cast<unsigned>(corner.x), static_cast<unsigned>(corner.y));
    };
    const sf::Color plain = colourAtCorner();
    EXPECT_NE(plain, outline);
    city.poll(keyPressed(Key::H));
    EXPECT_EQ(colourAtCorner(), outline);
    city.poll(keyPressed(Key::H));
    EXPECT_EQ(colourAtCorner(), plain);
}

TEST_F(City, TheMapNamesOnlyTheDoorsThePlayerHasSeen)
{
    // A city 200 tiles wide with a door beside the start and one far east.
    writePicture("maps/Zarvello.png", 3200, 480, sf::Color(90, 90, 90));
    auto map = cityMap();
    map["background"] = {{"camera", "follow"}};
    const auto door = [](const std::string& name, const std::string& rect) {
        return nlohmann::json{{"name", name}, {"rects", {rect}}, {"transition", {{"enabled", true}, {"scene", "Shop"}}}};
    };
    map["zones"] = {door("Corner Shop", "4,5,5,6"), door("Far Hall", "190,5,191,6")};
    map["labels"] = {{{"text", "Main Street"}, {"x", 20}, {"y", 10.5}, {"kind", "street"}}};
    writeMap(map, "Zarvello");
    auto& city = makeCity();
    const auto look = [&city] {
        city.draw();
        city.update(sf::seconds(0.1f));
    };
    look();
    city.poll(keyPressed(Key::M));
    ASSERT_EQ(city.shown.size(), 1u);
    EXPECT_EQ(city.shown[0], dz::CityMapWindow::Title);
    EXPECT_TRUE(city.onMap("Main Street"));
    EXPECT_TRUE(city.onMap("You"));
    EXPECT_TRUE(city.onMap("Corner Shop"));
    EXPECT_FALSE(city.onMap("Far Hall"));

    // Once the far door has been in view, the map names it too, also after
    // the game is saved and loaded into a new city.
    player->setPosition(185.f * 16.f, 5.f * 16.f);
    look();
    city.poll(keyPressed(Key::M));
    EXPECT_TRUE(city.onMap("Far Hall"));
    dz::SavedGame game;
    city.saveInto(game, sf::Time::Zero);
    EXPECT_EQ(game.doorsSeen, (std::vector<std::string>{"Corner Shop", "Far Hall"}));

    city.exit();
    auto& later = makeCity();
    later.restoreFrom(game, sf::Time::Zero);
    later.poll(keyPressed(Key::M));
    EXPECT_TRUE(later.onMap("Far Hall"));
}

TEST_F(City, ElsewhereTheMapKeySaysWhereToReadIt)
{
    writeMap(basicMap(), "Shop");
    auto& scene = makeScene("Shop");
    scene.init();
    scene.enter();
    scene.poll(keyPressed(Key::M));
    EXPECT_EQ(scene.getDescriptionText().text(), "The city map (M) can only be read out in the streets of Zarvello.");
}

} // namespace

#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>

#include "traffic/Traffic.hpp"
#include "ui/CityMapWindow.hpp"
#include "ui/HackerTerminal.hpp"
#include "world/Scene.hpp"
#include "world/SceneNames.hpp"

namespace dz {

class Vehicle;
class VehicleFactory;

// The city scene: a scene with road traffic. It spawns cars on random routes,
// steps them every frame, drops the ones that have left the map, stops a car
// that runs into the player (who loses health), plays the playground's
// murmur louder the closer the player is, and has keys for the tutorial, the
// terminal overlay and switching traffic and collisions.
class Zarvello : public Scene {
public:
    static constexpr const char* SCENE_NAME = scenes::City;
    static constexpr std::size_t MaxVehicles = Traffic::MaxVehicles;
    // After a hit the player cannot be hit again for this long, so cars
    // queued behind each other take one bite, not three. The player blinks
    // meanwhile and the screen flashes red at the start (after the first
    // hit, which the warning window announces).
    static constexpr float HitCooldownSeconds = 1.f;
    static constexpr float HitFlashSeconds = 0.15f;

    explicit Zarvello(const SceneSetup& setup);
    ~Zarvello() override;

    PollResult poll(const sf::Event& event) override;
    // Entering resumes the playground's murmur where leaving paused it.
    void enter() override;
    // Leaving pauses the murmur with the music: it is not heard indoors.
    void exit() override;
    UpdateResult update(sf::Time time) override;
    using Scene::update;
    void toggleHighlight() override;
    // The whole city drawn small, its doors named once they have been in view.
    void showMap() override;
    // The city also keeps whether traffic and collisions are switched on.
    void saveInto(SavedGame& game, sf::Time now) const override;
    void restoreFrom(const SavedGame& game, sf::Time now) override;
    // A tile of a lane (the road mask's '#') or of a crossing zone.
    bool inTraffic(sf::Vector2f tile) const override;

    // Builds the vehicle factory and reads the road network from the map.
    void initTraffic();
    // One traffic step at game time `time`.
    void timestepTraffic(sf::Time time);
    // The tutorial's pages.
    static const std::vector<std::string>& tutorialMessages();

    const std::vector<std::shared_ptr<Vehicle>>& getVehicles() const { return traffic.getVehicles(); }
    VehicleFactory& getVehicleFactory() const { return traffic.getFactory(); }

protected:
    void beforeDraw() override;
    void afterDraw() override;
    void customUpdateCurrentTile(const TileInfo& info) override;

    // The playground's murmur, open to a city derived from this one.
    sf::SoundBuffer playgroundBuffer;
    sf::Sound playgroundSound;

private:
    void collide(Vehicle& vehicle);
    // Remembers the doors the camera shows now.
    void noteDoorsInView();
    CityMapContent mapContent() const;
    void showTutorial();
    void showWindow(ModalWindow& window);
    // The player blinks while a new hit would not count.
    void blinkAfterHit();
    // Reads "maps/Zarvello.roads.json"; without it only the crossings count
    // as traffic.
    void readRoadMask();

    Traffic traffic;
    bool trafficEnabled = true;
    bool collisionsEnabled = true;
    sf::Vector2f playgroundPosition;
    // The murmur was playing when the player left the city.
    bool resumePlayground = false;
    HackerTerminal terminal;
    bool showCarWarning = true;
    // The map's names of districts, streets and places, and the doors seen.
    std::vector<CityMapContent::Label> mapLabels;
    struct Door {
        std::string name;
        sf::Vector2f centre; // in tiles
        sf::FloatRect pixels; // in the world
    };
    std::vector<Door> doors;
    std::set<std::string> doorsSeen;
    // The crossing zones' outlines, drawn with the cars' hit boxes (key H)
    // so an author sees where cars wait for each other.
    std::vector<sf::RectangleShape> crossingOutlines;
    bool showCrossings = false;
    // The lanes, row by row: true where cars drive.
    std::vector<bool> laneTiles;
    int maskColumns = 0;
    // The crossing zones in tiles.
    std::vector<sf::FloatRect> crossingTiles;
    // The game time of the current traffic step, and of the last hit that
    // cost health while the player is still recovering from it.
    sf::Time now;
    std::optional<sf::Time> lastHit;
    // The red flash of a hit; the first hit has the warning window instead,
    // which would hold the flash at full strength while it waits.
    std::optional<sf::Time> flashFrom;
    sf::RectangleShape hitFlash;
};

} // namespace dz

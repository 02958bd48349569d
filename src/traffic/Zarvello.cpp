/*
 * Runs the outdoor city scene: cars that can hurt the player, a murmur that fades with distance,
 * the city map, the tutorial and the red flash after a hit. The constructor builds the traffic and
 * road data from the background, so the later methods only look things up. Each update stores the
 * time in `now`, steps the traffic, which may call back into collide, then blinks the player and
 * lets the base scene update. The member lastHit ties these together: collide sets it, and both
 * the damage cooldown and the blinking are measured from it. Traffic, collisions and the doors
 * seen so far travel through saveInto and restoreFrom.
 */
#include "traffic/Zarvello.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "audio/AudioLocator.hpp"
#include "core/Clock.hpp"
#include "core/Letterbox.hpp"
#include "core/SettingsKeys.hpp"
#include "resources/ResourceManager.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "world/Background.hpp"
#include "world/MapLabels.hpp"
#include "world/Player.hpp"

namespace dz {

namespace {

constexpr const char* CarWarning = "Be careful! Cars can cause damage and can kill you!\n"
                                   "Look both ways before crossing the street\n\n"
                                   "If your health is too low then visit a hospital\n(but it ain't free)";

// The playground's murmur: full volume near it, fading out between 400 and
// 900 pixels away, paused beyond.
// The crossing zones' outlines in the highlight view.
const sf::Color CrossingColour(255, 160, 0);

// Both distances are in world pixels, measured from the playground's position to the player's
// centre.
constexpr float NearDistance = 400.f;
constexpr float FarDistance = 900.f;

} // namespace

// The traffic keeps a callback that captures this scene, so the callback is valid only as long as
// the scene stays alive and at the same address.
Zarvello::Zarvello(const SceneSetup& setup)
    : Scene(SCENE_NAME, setup), traffic([this](Vehicle& vehicle) { collide(vehicle); }),
      terminal(setup.resourceManager, setup.window)
{
    initTraffic();
    if (auto buffer = setup.resourceManager.load<sf::SoundBuffer>("sounds/playground.wav")) {
        playgroundBuffer = std::move(*buffer);
    }
    // The sound refers to the buffer member instead of copying it, so the buffer is filled first.
    // When loading fails the buffer stays empty and playing it is merely silent.
    playgroundSound.setBuffer(playgroundBuffer);
    const auto& background = *getBackground();
    const sf::Vector2f tileSize = background.getTileSize();
    const sf::Vector2f scale = background.getScale();
    // The halves aim at the middle of a tile. With tiles of 16 pixels at scale 1, the point would
    // be 140.5 × 16 = 2248 across and 84.5 × 16 = 1352 down.
    playgroundPosition = {140.5f * tileSize.x * scale.x, 84.5f * tileSize.y * scale.y};
    terminal.setVisible(false);
    if (const auto* map = background.getMapJson()) {
        mapLabels = readMapLabels(*map);
    }
    // The doors' places, worked out once: the frame only asks whether one is in view.
    for (const auto& zone : background.getZones()) {
        if (zone.transition) {
            // Zone rects name their first and last tiles.
            const sf::Vector2f first(zone.rect.left, zone.rect.top);
            // The added 1 turns the last tile's number into its far edge. A zone with left 10 and
            // width 2 covers tiles 10 to 12, so its edges are 10 and 13 and its centre is 11.5.
            const sf::Vector2f last(zone.rect.left + zone.rect.width + 1.f, zone.rect.top + zone.rect.height + 1.f);
            const auto from = background.tileToPixel(first);
            doors.push_back({zone.name, (first + last) / 2.f, {from, background.tileToPixel(last) - from}});
        }
    }
}

Zarvello::~Zarvello()
{
    // The sound plays from the buffer member, which goes first otherwise.
    playgroundSound.stop();
    playgroundSound.resetBuffer();
}

void Zarvello::initTraffic()
{
    auto vehicleFactory = std::make_unique<VehicleFactory>(resourceManager, getBackground());
    const sf::FloatRect tiles = getBackground()->getWorldTileRect();
    auto paths = std::make_shared<PathFactory>(sf::Vector2i(static_cast<int>(tiles.width), static_cast<int>(tiles.height)));
    readRoadNetwork(getBackground()->getMapJson(), *paths);
    // The factory makes no cars without a path factory that has edges, so the road network is read
    // and attached before the traffic takes the factory over.
    vehicleFactory->pathFactory = std::move(paths);
    traffic.setFactory(std::move(vehicleFactory));
    for (const auto& zone : traffic.getCrossingZones()) {
        sf::RectangleShape outline({zone.width, zone.height});
        outline.setPosition(zone.left, zone.top);
        outline.setFillColor(sf::Color::Transparent);
        outline.setOutlineColor(CrossingColour);
        // A negative thickness draws the outline inwards, so it does not reach beyond the zone it
        // marks.
        outline.setOutlineThickness(-2.f);
        crossingOutlines.push_back(outline);
        const auto first = getBackground()->pixelToTile({zone.left, zone.top});
        // The far corner is taken one pixel inside the zone, so a zone that ends on a tile border
        // is not measured to the start of the next tile. The size then adds 1 to count both end
        // tiles.
        const auto last = getBackground()->pixelToTile({zone.left + zone.width - 1.f, zone.top + zone.height - 1.f});
        crossingTiles.emplace_back(first, last - first + sf::Vector2f(1.f, 1.f));
    }
    readRoadMask();
}

void Zarvello::readRoadMask()
{
    std::shared_ptr<const nlohmann::json> mask;
    try {
        // The mask is optional: an unreadable file is logged and then treated like a missing one,
        // which leaves the lane tiles as they were.
        mask = resourceManager.getSharedJson("maps/Zarvello.roads.json");
    } catch (const std::exception& error) {
        getLogger()->warn("the road mask cannot be read: {}", error.what());
    }
    if (!mask || !mask->is_object() || !mask->contains("tiles") || !(*mask)["tiles"].is_array()) {
        return;
    }
    const auto& rows = (*mask)["tiles"];
    // The widest row sets the width of the whole grid, so all rows must be measured before the
    // grid is allocated. Entries that are not strings count as rows without lanes.
    for (const auto& row : rows) {
        if (row.is_string()) {
            maskColumns = std::max(maskColumns, static_cast<int>(row.get_ref<const std::string&>().size()));
        }
    }
    laneTiles.assign(rows.size() * static_cast<std::size_t>(maskColumns), false);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y].is_string()) {
            continue;
        }
        const auto& text = rows[y].get_ref<const std::string&>();
        for (std::size_t x = 0; x < text.size(); ++x) {
            // The grid is stored row after row, and cells beyond the end of a short row stay
            // false. With rows "##" and "#..#" the width is 4, and the last '#' lands at 1 × 4 + 3
            // = 7.
            laneTiles[y * static_cast<std::size_t>(maskColumns) + x] = text[x] == '#';
        }
    }
}

// Tests the given tile and the one below it, each against both the lane mask and the crossing
// zones; one match is enough.
bool Zarvello::inTraffic(sf::Vector2f tile) const
{
    const auto lane = [this](float column, float row) {
        // Negative values must be turned away before the casts, since converting a negative float
        // to an unsigned type is undefined.
        if (column < 0.f || row < 0.f || maskColumns == 0) {
            return false;
        }
        const auto x = static_cast<std::size_t>(column);
        const auto y = static_cast<std::size_t>(row);
        const auto index = y * static_cast<std::size_t>(maskColumns) + x;
        // The column needs its own check: in a grid 4 wide, column 5 of row 0 would give index 5,
        // which is column 1 of row 1.
        return x < static_cast<std::size_t>(maskColumns) && index < laneTiles.size() && laneTiles[index];
    };
    const auto crossing = [this](float column, float row) {
        // Adding a half tests the middle of the tile, which keeps the answer clear of the zone's
        // edges.
        return std::ranges::any_of(
            crossingTiles, [column, row](const sf::FloatRect& zone) { return zone.contains(column + 0.5f, row + 0.5f); });
    };
    const sf::Vector2f feet(tile.x, tile.y + 1.f);
    return lane(tile.x, tile.y) || lane(feet.x, feet.y) || crossing(tile.x, tile.y) || crossing(feet.x, feet.y);
}

void Zarvello::enter()
{
    // Resumed first: if the player arrives elsewhere, the tile check that
    // entering runs sets the volume or pauses it again.
    if (resumePlayground) {
        resumePlayground = false;
        playgroundSound.play();
    }
    Scene::enter();
}

void Zarvello::exit()
{
    // The status has to be read before the pause, which would change it; enter uses the note to
    // resume only a murmur that was really playing.
    resumePlayground = playgroundSound.getStatus() == sf::SoundSource::Playing;
    playgroundSound.pause();
    // Indoors the player is whole again, blinking or not.
    if (const auto& player = getPlayer()) {
        player->setTint(sf::Color::White);
    }
    Scene::exit();
}

UpdateResult Zarvello::update(sf::Time time)
{
    // Set before the traffic moves, because collide stamps a hit with this time. Blinking comes
    // after the traffic, so a hit shows in the same update.
    now = time;
    timestepTraffic(time);
    blinkAfterHit();
    const auto result = Scene::update(time);
    noteDoorsInView();
    return result;
}

void Zarvello::noteDoorsInView()
{
    const auto& view = getView();
    const sf::FloatRect shown(view.getCenter() - view.getSize() / 2.f, view.getSize());
    for (const auto& door : doors) {
        // A door counts as soon as part of it overlaps the view; touching edges are not enough.
        // Doors are remembered by name, so doors sharing a name are seen together.
        if (shown.intersects(door.pixels)) {
            doorsSeen.insert(door.name);
        }
    }
}

CityMapContent Zarvello::mapContent() const
{
    const auto& background = *getBackground();
    const auto tiles = background.getWorldTileRect();
    CityMapContent content;
    content.picture = background.getTexture();
    content.tiles = {tiles.width, tiles.height};
    content.labels = mapLabels;
    for (const auto& door : doors) {
        content.doors.push_back({door.name, door.centre, doorsSeen.count(door.name) != 0});
    }
    if (const auto& player = getPlayer()) {
        // The map works in tiles, so the player's pixel position is converted to match the labels
        // and door centres. Without a player the field keeps its default.
        content.player = background.pixelToTile(player->getGlobalCenter());
    }
    return content;
}

void Zarvello::showMap()
{
    try {
        CityMapWindow window(*this, mapContent());
        showWindow(window);
    } catch (const std::exception& error) {
        getLogger()->error("could not show the city map: {}", error.what());
    }
}

void Zarvello::blinkAfterHit()
{
    const auto& player = getPlayer();
    if (!player || !lastHit) {
        return;
    }
    if ((now - *lastHit).asSeconds() >= HitCooldownSeconds) {
        // Recovered: whole again, and nothing more to do each frame.
        player->setTint(sf::Color::White);
        // Clearing the hit makes later calls return early, so the white tint is set once and other
        // tints are left alone afterwards.
        lastHit.reset();
        return;
    }
    // Ten blinks a second while the player cannot be hit.
    const bool faded = (now - *lastHit).asMilliseconds() / 100 % 2 == 0;
    // Whole tenths of a second since the hit decide the tint: 0 to 99 ms is faded, 100 to 199 ms
    // is full, and 250 ms gives 2, which is even and so faded again.
    player->setTint(faded ? sf::Color(255, 255, 255, 90) : sf::Color::White);
}

void Zarvello::timestepTraffic(sf::Time time)
{
    if (!trafficEnabled) {
        return;
    }
    const auto& player = getPlayer();
    if (collisionsEnabled && player) {
        const sf::FloatRect bounds = player->getGlobalBounds();
        traffic.step(time, &bounds);
    } else {
        // With collisions off, or without a player, the cars move on but are given no bounds to
        // run into.
        traffic.step(time, nullptr);
    }
}

void Zarvello::collide(Vehicle& vehicle)
{
    // A hit during the cooldown does not renew lastHit, so a stream of cars cannot prolong the
    // protection. Past this check the player is used without a null test, so a collision requires
    // one.
    if (lastHit && (now - *lastHit).asSeconds() < HitCooldownSeconds) {
        getLogger()->debug("a car ran into the player, who is still getting up: no harm done");
        return;
    }
    lastHit = now;
    getPlayer()->reduceHealth(vehicle.getDamage());
    AudioLocator::playSound(vehicle.getHornSound(), sideOf(getPlayer()->getPosition(), vehicle.getPosition()));
    if (!showCarWarning) {
        getDescriptionText().setText("Ouch!!!!");
        flashFrom = now;
        return;
    }
    // Cleared before the window is built, so a warning that fails to open is not tried again at
    // the next hit.
    showCarWarning = false;
    try {
        ModalWindow warning(*this);
        warning.setText(CarWarning);
        // The street stands still while the warning is read; the player gets
        // up once it is closed, so the car right behind the first, arriving
        // a frame later, does no more harm than one arriving beside it.
        const sf::Time opened = timeSourceNow();
        // The time spent reading is added to lastHit: a hit at 20 s with the warning open for 8 s
        // counts as one at 28 s. Until the next update lastHit can lie ahead of `now`; the
        // negative difference is still below the cooldown, so the player stays protected.
        showWindow(warning);
        *lastHit += timeSourceNow() - opened;
    } catch (const std::exception& error) {
        getLogger()->error("could not show the car warning: {}", error.what());
    }
}

void Zarvello::showWindow(ModalWindow& window)
{
    runModal(window);
}

PollResult Zarvello::poll(const sf::Event& event)
{
    // The base scene sees the event first, and the keys below act only on key presses it has not
    // handled.
    PollResult result = Scene::poll(event);
    if (result.handled || event.type != sf::Event::KeyPressed) {
        return result;
    }
    switch (event.key.code) {
    case sf::Keyboard::V:
        collisionsEnabled = !collisionsEnabled;
        getDescriptionText().setText(
            fmt::format("vehicle collision detection has been turned {}", collisionsEnabled ? "ON" : "OFF"));
        break;
    case sf::Keyboard::Num7:
        // Switching traffic off freezes the cars where they are; they are still drawn.
        trafficEnabled = !trafficEnabled;
        break;
    case sf::Keyboard::Slash:
        terminal.setVisible(!terminal.isVisible());
        break;
    case sf::Keyboard::End:
    case sf::Keyboard::F1:
        showTutorial();
        break;
    default:
        break;
    }
    return result;
}

const std::vector<std::string>& Zarvello::tutorialMessages()
{
    static const std::vector<std::string> messages{
        "\nWelcome to the Dabbo Zarvello Video Game Tutorial!!\n\nOr press SPACE to continue\nPress ESC to skip tutorial. ",
        "Use the arrow keys to walk around",
        "You can enter new areas and explore by\npressing the SPACE bar",
        "If you find something interesting you can\npick it up by pressing A",
        "You can display your inventory by pressing I",
        "Press ESCAPE if you want to quit. Nobody will\nthink less of you. Probably.",
        "That's all! Now go out there and try not to\nget run over. The cars won't stop for you.",
    };
    return messages;
}

void Zarvello::showTutorial()
{
    try {
        MessagesWindow tutorial(*this);
        for (const auto& message : tutorialMessages()) {
            tutorial.pushMessage(message);
        }
        showWindow(tutorial);
    } catch (const std::exception& error) {
        getLogger()->error("could not show the tutorial: {}", error.what());
    }
}

void Zarvello::toggleHighlight()
{
    Scene::toggleHighlight();
    auto& vehicleFactory = traffic.getFactory();
    // Cars made from now on take their outline from this flag, while those already driving are
    // switched one by one below.
    vehicleFactory.highlighted = !vehicleFactory.highlighted;
    for (const auto& vehicle : traffic.getVehicles()) {
        // An outline of zero width means the car is not highlighted, so each car flips its own
        // current state.
        vehicle->setHighlighted(vehicle->getHighlight().getSize().x == 0.f);
    }
    showCrossings = !showCrossings;
}

void Zarvello::beforeDraw()
{
    // Drawn before the cars, so the outlines lie beneath them.
    if (showCrossings) {
        for (const auto& outline : crossingOutlines) {
            target.draw(outline);
        }
    }
    for (const auto& vehicle : traffic.getVehicles()) {
        target.draw(*vehicle);
    }
}

void Zarvello::afterDraw()
{
    if (flashFrom && (now - *flashFrom).asSeconds() < HitFlashSeconds) {
        // Falls from 1 to 0 over the flash, so halfway through the alpha is 110 × 0.5 = 55.
        const float left = 1.f - (now - *flashFrom).asSeconds() / HitFlashSeconds;
        hitFlash.setSize(sf::Vector2f(canvasSize(target)));
        hitFlash.setFillColor(sf::Color(220, 0, 0, static_cast<sf::Uint8>(110.f * left)));
        target.draw(hitFlash);
    }
    // Drawn last, so the terminal lies above the red flash.
    terminal.draw();
}

void Zarvello::customUpdateCurrentTile(const TileInfo&)
{
    const auto& player = getPlayer();
    if (!player) {
        return;
    }
    const sf::Vector2f offset = playgroundPosition - player->getGlobalCenter();
    const float distance = std::hypot(offset.x, offset.y);
    const bool playing = playgroundSound.getStatus() == sf::SoundSource::Playing;
    // The murmur is a sound effect: the player's effect volume scales it.
    const float effects = resourceManager.settings
        ? static_cast<float>(resourceManager.settings->value(keys::SfxVolume, 100u)) / 100.f
        : 1.f;
    if (distance < NearDistance) {
        if (!playing) {
            playgroundSound.setVolume(100.f * effects);
            playgroundSound.play();
        }
    } else if (distance < FarDistance) {
        // Fades in a straight line between the two distances: at 650 pixels the factor is 1 − 250
        // / 500 = 0.5, and an effect volume of 80 makes the result 40.
        playgroundSound.setVolume((1.f - (distance - NearDistance) / (FarDistance - NearDistance)) * 100.f * effects);
        if (!playing) {
            playgroundSound.play();
        }
    } else {
        playgroundSound.setVolume(0.f);
        playgroundSound.pause();
    }
}

void Zarvello::saveInto(SavedGame& game, sf::Time now) const
{
    Scene::saveInto(game, now);
    game.traffic = trafficEnabled;
    game.collisions = collisionsEnabled;
    game.doorsSeen.assign(doorsSeen.begin(), doorsSeen.end());
}

void Zarvello::restoreFrom(const SavedGame& game, sf::Time now)
{
    Scene::restoreFrom(game, now);
    trafficEnabled = game.traffic;
    collisionsEnabled = game.collisions;
    // Emptied first, so doors seen in the game being left do not carry over into the restored one.
    doorsSeen.clear();
    for (const auto& name : game.doorsSeen) {
        doorsSeen.insert(name);
    }
}

} // namespace dz

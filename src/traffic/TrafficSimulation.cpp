/*
 * Runs the city's traffic without a window and measures how well it flows. Construction reads the
 * map's JSON and the size of its picture, then builds one road as a trial. Each run seeds the
 * random source, builds a fresh road and alternates between stepping the traffic and letting a
 * watcher look at the cars, both at the same game time. The watcher keeps a record per car from
 * frame to frame, from which waits, deadlocks and overlaps are added to the figures.
 */
#include "traffic/TrafficSimulation.hpp"

#include "core/Clock.hpp"
#include "core/RandomSource.hpp"
#include "files/RegularFile.hpp"
#include "resources/PictureSize.hpp"
#include "resources/ResourceManager.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/Traffic.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "world/Background.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem/path.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace dz {

namespace {

// A sixtieth of a second rounded up to whole microseconds, so 60 frames come to 1.00002 s.
const sf::Time Frame = sf::microseconds(16667);

nlohmann::json readDocument(const boost::filesystem::path& file)
{
    const auto contents = RegularFile::read(file.string(), RegularFile::DocumentLimit);
    if (!contents.ok()) {
        throw std::runtime_error(fmt::format("could not read the map file '{}': it {}", file.string(), contents.problem));
    }
    return nlohmann::json::parse(contents.bytes);
}

sf::Vector2u pictureSize(const boost::filesystem::path& file)
{
    if (!RegularFile::isRegular(file.string())) {
        throw std::runtime_error(fmt::format("could not read the map picture '{}': it is not a regular file", file.string()));
    }
    if (const auto problem = PictureSize::problemInFile(file.string()); !problem.empty()) {
        throw std::runtime_error(fmt::format("the map picture '{}' {}", file.string(), problem));
    }
    // Decoded on the processor only: no graphics context is needed.
    sf::Image picture;
    if (!picture.loadFromFile(file.string())) {
        throw std::runtime_error(fmt::format("could not read the map picture '{}'", file.string()));
    }
    return picture.getSize();
}

// A map file sits in the resource folder's "maps" folder.
boost::filesystem::path resourceFolderOf(const boost::filesystem::path& mapFile)
{
    const auto folder = mapFile.parent_path();
    // "res/maps/city.json" gives "res", while a map in a folder of another name, such as
    // "res/test/city.json", gives that folder itself.
    return folder.filename() == "maps" ? folder.parent_path() : folder;
}

// How long each car has stood still, and which pairs overlap, frame by frame.
class Watch {
public:
    explicit Watch(sf::FloatRect map) : map(map) {}

    void look(const std::vector<std::shared_ptr<Vehicle>>& vehicles, sf::Time now, TrafficFigures& figures)
    {
        figures.mostAlive = std::max(figures.mostAlive, vehicles.size());
        std::unordered_map<const Vehicle*, Track> seen;
        for (const auto& vehicle : vehicles) {
            auto found = tracks.find(vehicle.get());
            // A car seen for the first time starts its wait now, so it shows no wait in that
            // frame.
            Track track = found == tracks.end() ? Track{nextSerial++, vehicle->getPosition(), now, false} : found->second;
            if (vehicle->getPosition() != track.position) {
                track.position = vehicle->getPosition();
                track.stillSince = now;
            }
            const sf::Time still = now - track.stillSince;
            figures.longestWait = std::max(figures.longestWait, still);
            // The flag stays set even if the car drives on, so a car counts once however often it
            // gets stuck. The wait must exceed the limit: with 60 s, that is first true after 3600
            // frames without a move.
            if (still > TrafficSimulation::DeadlockWait && !track.stuck) {
                track.stuck = true;
                ++figures.deadlocks;
            }
            seen.emplace(vehicle.get(), track);
        }
        // Only cars still on the road are carried over. This must come before countOverlaps, whose
        // tracks.at() would throw for a car that is new in this frame.
        tracks = std::move(seen);
        countOverlaps(vehicles, figures);
    }

private:
    struct Track {
        std::size_t serial;
        sf::Vector2f position;
        sf::Time stillSince;
        bool stuck;
    };

    void countOverlaps(const std::vector<std::shared_ptr<Vehicle>>& vehicles, TrafficFigures& figures)
    {
        std::set<std::pair<std::size_t, std::size_t>> now;
        for (std::size_t a = 0; a < vehicles.size(); ++a) {
            const sf::FloatRect first = vehicles[a]->getGlobalHitBox();
            if (!first.intersects(map)) {
                continue;
            }
            for (std::size_t b = a + 1; b < vehicles.size(); ++b) {
                const sf::FloatRect second = vehicles[b]->getGlobalHitBox();
                if (second.intersects(map) && first.intersects(second)) {
                    // Ordered by serial, so cars 7 and 3 give the pair (3, 7) whichever comes
                    // first in the list.
                    const auto pair = std::minmax(tracks.at(vehicles[a].get()).serial, tracks.at(vehicles[b].get()).serial);
                    // Only the start of an overlap counts: a pair that overlaps for 100 frames
                    // adds one, and adds another if it parts and meets again.
                    if (overlapping.count(pair) == 0) {
                        ++figures.overlaps;
                    }
                    now.insert(pair);
                }
            }
        }
        overlapping = std::move(now);
    }

    sf::FloatRect map;
    std::unordered_map<const Vehicle*, Track> tracks;
    std::set<std::pair<std::size_t, std::size_t>> overlapping;
    std::size_t nextSerial = 0;
};

} // namespace

double TrafficFigures::leftPerMinute() const
{
    const float minutes = duration.asSeconds() / 60.f;
    // 30 cars gone in 120 s give 15; a run of no length gives 0 instead of dividing by zero.
    return minutes > 0.f ? static_cast<double>(left) / minutes : 0.0;
}

TrafficSimulation::TrafficSimulation(const std::string& mapFile)
{
    const boost::filesystem::path file(mapFile);
    document = std::make_unique<nlohmann::json>(readDocument(file));
    auto picture = file;
    picture.replace_extension(".png");
    resources = std::make_unique<ResourceManager>(resourceFolderOf(file), nullptr);
    background = std::make_shared<Background>(file.stem().string(), *document, pictureSize(picture));
    const sf::FloatRect tiles = background->getWorldTileRect();
    mapSize = {static_cast<int>(tiles.width), static_cast<int>(tiles.height)};
    const sf::Vector2f corner = background->tileToPixel({tiles.width, tiles.height});
    mapRect = {0.f, 0.f, corner.x, corner.y};
    // Bad content shows now, not in the middle of a run, with the file it is in.
    try {
        // The road is thrown away at once. Only std::runtime_error gains the file name; the JSON
        // library's exceptions pass through unchanged.
        makeTraffic();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("map file '{}': {}", mapFile, error.what()));
    }
}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
TrafficSimulation::~TrafficSimulation() = default;

std::unique_ptr<Traffic> TrafficSimulation::makeTraffic(std::size_t vehicleCap) const
{
    auto factory = VehicleFactory::withoutPictures(*resources, background, *document);
    auto paths = std::make_shared<PathFactory>(mapSize);
    readRoadNetwork(*document, *paths);
    // The paths must be in place before setFactory(), which lays out the crossing zones from them.
    factory->pathFactory = std::move(paths);
    auto traffic = std::make_unique<Traffic>(nullptr, vehicleCap);
    traffic->setFactory(std::move(factory));
    return traffic;
}

TrafficFigures TrafficSimulation::run(sf::Time duration, std::uint32_t seed)
{
    // Seeded before the road is built, and named so that it lives until the run returns.
    const RandomSource::Scope seeded(RandomSource::game(), seed);

    ManualTime clock;
    const auto traffic = makeTraffic();
    Watch watch(mapRect);
    TrafficFigures figures;
    sf::Time now;
    // The first step is at time 0 and the end is excluded: one second takes 60 steps, and a zero
    // duration none.
    while (now < duration) {
        traffic->step(now, nullptr);
        watch.look(traffic->getVehicles(), now, figures);
        clock.advance(Frame);
        now += Frame;
    }
    figures.spawned = traffic->getSpawnedCount();
    figures.left = traffic->getLeftCount();
    figures.duration = duration;
    return figures;
}

} // namespace dz

// Micro-benchmarks of the code that runs while the game plays or loads, each
// on the real content of the build's resource folder and each beside a
// baseline: the least the same job can cost with plain data and plain SFML.
//
//   dz_bench_hotpaths [--results FILE] [Google Benchmark options]
//
// Needs a display (textures); run it under xvfb-run like the tests.

#include <benchmark/benchmark.h>
#include "core/RandomSource.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>
#include <lua.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "resources/ResourceManager.hpp"
#include "bridge/Interpreter.hpp"
#include "bridge/LuaBridge.hpp"
#include "settings/Settings.hpp"
#include "support/Environment.hpp"
#include "support/Results.hpp"
#include "support/Stats.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "world/Background.hpp"
#include "traffic/RoadNotation.hpp"
#include "world/Grammars.hpp"
#include "world/Item.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/TextFit.hpp"

namespace {

using namespace dz;

// ------------------------------------------------------------------ the city

// Everything the benchmarks read, loaded once: the city's background with
// its map document, the road network, the vehicle kinds and the player.
struct City {
    // Loading fails by exception: a missing player file or sheet throws here, and so does at()
    // when the map document lacks a required key. main() makes the first call inside its try
    // block, so such a failure ends the program with exit code 1 before a benchmark is registered.
    City()
        : resources(bench::resourceFolder(), bench::defaultSettings())
    {
        // A render texture has no size until create() is called, so this comes before the
        // background is built with it.
        target.create(1280, 720);
        background = std::make_shared<Background>("Zarvello", resources, target);
        const sf::FloatRect tiles = background->getWorldTileRect();
        mapSize = {static_cast<int>(tiles.width), static_cast<int>(tiles.height)};
        paths = std::make_shared<PathFactory>(mapSize);
        // The factory has to know the map size first and is filled from the map document
        // afterwards. The route benchmarks and the vehicle factory below share this one filled
        // object.
        readRoadNetwork(background->getMapJson(), *paths);

        vehicles = std::make_unique<VehicleFactory>(resources, background);
        vehicles->pathFactory = paths;

        const auto player = resources.getJson("dabbo.json");
        if (!player) {
            throw std::runtime_error("no dabbo.json in " + bench::resourceFolder());
        }
        // This assignment replaces the whole description, so the id and the texture have to be set
        // after it, not before.
        playerDescription = player->get<ItemInfo>();
        playerDescription.id = "@player";
        playerDescription.texturePointer = resources.cacheTexture("textures/dabbo.png");
        // Checked once here because the animation and hit-box baselines dereference the pointer
        // without asking again.
        if (playerDescription.texturePointer == nullptr) {
            throw std::runtime_error("no textures/dabbo.png");
        }

        const auto& document = *background->getMapJson();
        const auto& network = document.at("vehicles");
        // Both lists use the same notation and may be absent, so they are tested for and poured
        // into one list. If both are missing, the list stays empty and parseEntries() reports the
        // benchmark as skipped.
        for (const char* key : {"edges", "turningpoints"}) {
            if (network.contains(key)) {
                for (const auto& entry : network.at(key)) {
                    turningPointEntries.push_back(entry.get<std::string>());
                }
            }
        }
        // Unlike the two lists above, intersections are required: at() throws when the key is
        // missing.
        for (const auto& entry : network.at("intersections")) {
            intersectionEntries.push_back(entry.get<std::string>());
        }
        for (const auto& zone : document.at("zones")) {
            const auto& rects = zone.at("rects");
            // A zone may hold an array of rectangles or a single one written as a plain string;
            // both forms end up as entries of the same list.
            if (rects.is_array()) {
                for (const auto& rect : rects) {
                    rectEntries.push_back(rect.get<std::string>());
                }
            } else {
                rectEntries.push_back(rects.get<std::string>());
            }
        }
    }

    // The city is built on the first call and kept until the program ends. If the constructor
    // throws, nothing is kept and the exception reaches the caller.
    static City& get()
    {
        static City city;
        return city;
    }

    // Declared first, so it is built before the members that are loaded with its help and
    // destroyed after them. Keep it at the top.
    ResourceManager resources;
    sf::RenderTexture target;
    std::shared_ptr<Background> background;
    sf::Vector2i mapSize;
    std::shared_ptr<PathFactory> paths;
    std::unique_ptr<VehicleFactory> vehicles;
    ItemInfo playerDescription;
    std::vector<std::string> turningPointEntries;
    std::vector<std::string> intersectionEntries;
    std::vector<std::string> rectEntries;
};

// ------------------------------------------------------------------ routes

void routeGeneration(benchmark::State& state)
{
    const auto& city = City::get();
    // The library may call this function several times with growing iteration counts. Seeding in
    // here, outside the timed loop, starts each of those calls from the same random state.
    dz::RandomSource::game().reseed(7);
    std::size_t points = 0;
    for (auto _ : state) {
        auto route = city.paths->makeRiboPath();
        points += route->points.size();
        benchmark::DoNotOptimize(route);
    }
    // kAvgIterations divides the sum by the iteration count: 6000 points over 1000 routes show as
    // 6. Compare the figure with the baseline's to see that both walk routes of similar length.
    state.counters["points/route"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}

// The same walk over a grid that holds, per tile, the first turning point
// on it: one array read per tile instead of a search.
class GridRoutes {
public:
    // The initialisers depend on the order of the fields: grid is sized from size, so size must
    // stay declared before it. A cell of -1 means that no turning point lies on that tile.
    explicit GridRoutes(const PathFactory& factory)
        : size(factory.getMapSize()), edges(factory.getEdges()), turns(factory.getTurningPoints()),
          grid(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), -1)
    {
        // Runs from the last turning point to the first, so that the lowest index is written last
        // and wins. With turns 8 and 3 on one tile, 8 is stored and then overwritten by 3. The
        // decrement inside the test keeps the unsigned index from wrapping below zero, also for an
        // empty list.
        for (std::size_t index = turns.size(); index-- > 0;) {
            const auto position = turns[index].position;
            // A turning point outside the map has no cell; writing it would land in another tile's
            // cell or beyond the array.
            if (inside(position)) {
                grid[cell(position)] = static_cast<int>(index);
            }
        }
    }

    // Appends one route to `path`: a random edge, a point for every turn taken, and the first tile
    // outside the map. It needs at least one edge, since the upper bound of the draw is
    // edges.size() - 1.
    void make(Path& path)
    {
        std::uniform_int_distribution<std::size_t> pick(0, edges.size() - 1);
        const TurningPoint& start = edges[pick(generator)];
        path.points.push_back(sf::Vector2f(start.position));
        unsigned direction = start.direction;
        // The walk begins one tile past the edge, so a turning point on the starting tile itself
        // is not looked at.
        sf::Vector2i tile = start.position + directionStep(direction);
        bool mayTurn = true;
        while (inside(tile)) {
            // After a turn the next tile is passed without a lookup. If a turn is taken on the
            // tenth tile of a walk, the eleventh yields -1 here and sets mayTurn again, and the
            // twelfth can turn once more. Without this, neighbouring turning points could turn the
            // walk on two tiles running.
            const int found = mayTurn ? grid[cell(tile)] : -1;
            if (found < 0) {
                mayTurn = true;
            } else if (const auto& turn = turns[static_cast<std::size_t>(found)];
                       !turn.isOptional || std::uniform_int_distribution<int>(0, 1)(generator) == 1) {
                // A mandatory or single-direction turn gives the new heading outright. Otherwise
                // the turn holds two direction bits, and XOR with the current heading removes that
                // one and leaves the other: bits 1 and 4 make 5, and 5 ^ 4 = 1. This relies on the
                // current heading being one of the two. An optional turn that loses the coin toss
                // changes nothing, and mayTurn stays true.
                direction = (!turn.isOptional || isSingleDirection(turn.direction)) ? turn.direction
                                                                                    : turn.direction ^ direction;
                path.points.push_back(sf::Vector2f(tile));
                mayTurn = false;
            }
            tile += directionStep(direction);
        }
        // The loop ended because this tile is off the map, so the last point lies one step beyond
        // the border.
        path.points.push_back(sf::Vector2f(tile));
    }

private:
    // Guards every use of cell(), which does no range check of its own.
    bool inside(sf::Vector2i tile) const { return tile.x >= 0 && tile.x < size.x && tile.y >= 0 && tile.y < size.y; }
    std::size_t cell(sf::Vector2i tile) const
    {
        // Row by row: on a map 100 tiles wide, tile (7, 2) is cell 2 * 100 + 7 = 207.
        return static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(tile.x);
    }

    sf::Vector2i size;
    std::vector<TurningPoint> edges;
    std::vector<TurningPoint> turns;
    std::vector<int> grid;
    // Lives as long as the object, so successive routes differ, while every new GridRoutes repeats
    // the same series.
    std::mt19937 generator{7};
};

void routeGenerationBaseline(benchmark::State& state)
{
    // Copying the lists and filling the grid happen outside the timed loop; the baseline is
    // charged for the walk alone. The Path made anew in each round keeps its allocations in the
    // measured time.
    GridRoutes routes(*City::get().paths);
    std::size_t points = 0;
    for (auto _ : state) {
        Path path;
        routes.make(path);
        points += path.points.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["points/route"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}

// ------------------------------------------------------------------ tiles and zones

// Every tile of the map, row by row: most are on no zone, as in play.
std::vector<sf::Vector2f> everyTile()
{
    const auto size = City::get().mapSize;
    std::vector<sf::Vector2f> tiles;
    tiles.reserve(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            tiles.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return tiles;
}

// Goes round the list of tiles as often as the iterations demand. The zone-hit average settles to
// the map's true share only after whole rounds, so short runs may differ slightly from the
// baseline's.
void tileLookup(benchmark::State& state)
{
    const auto& background = *City::get().background;
    const auto tiles = everyTile();
    std::size_t next = 0;
    std::size_t zones = 0;
    for (auto _ : state) {
        const TileInfo info = background.getTileInfo(tiles[next]);
        zones += info.type == TileInfo::Type::Zone ? 1 : 0;
        benchmark::DoNotOptimize(info);
        // Wraps by comparison, which keeps a division out of the measured loop.
        next = next + 1 == tiles.size() ? 0 : next + 1;
    }
    state.counters["zone hits"] = benchmark::Counter(static_cast<double>(zones), benchmark::Counter::kAvgIterations);
}

// The same first-match scan over a flat array of normalised rectangles,
// answering an index instead of a copy of the zone.
void tileLookupBaseline(benchmark::State& state)
{
    struct Box {
        float minX, maxX, minY, maxY;
    };
    std::vector<Box> boxes;
    for (const auto& zone : City::get().background->getZones()) {
        const auto& rect = zone.rect;
        // A rectangle may have a negative width or height, and the scan below needs ordered
        // bounds: left 10 with width -4 becomes minX 6 and maxX 10.
        boxes.push_back({std::min(rect.left, rect.left + rect.width), std::max(rect.left, rect.left + rect.width),
            std::min(rect.top, rect.top + rect.height), std::max(rect.top, rect.top + rect.height)});
    }
    const auto tiles = everyTile();
    std::size_t next = 0;
    std::size_t zones = 0;
    for (auto _ : state) {
        const auto tile = tiles[next];
        int found = -1;
        for (std::size_t index = 0; index < boxes.size(); ++index) {
            const auto& box = boxes[index];
            // All four borders count as inside, so a box from 3 to 5 holds tiles 3, 4 and 5. Where
            // boxes overlap the earlier one wins, which makes the order of getZones() matter.
            if (box.minX <= tile.x && tile.x <= box.maxX && box.minY <= tile.y && tile.y <= box.maxY) {
                found = static_cast<int>(index);
                break;
            }
        }
        zones += found >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
        next = next + 1 == tiles.size() ? 0 : next + 1;
    }
    state.counters["zone hits"] = benchmark::Counter(static_cast<double>(zones), benchmark::Counter::kAvgIterations);
}

// ------------------------------------------------------------------ notations

// A hand-written reader of the same comma-separated notations: skip blanks,
// read a number with std::from_chars or a word from a table.
class PlainReader {
public:
    // Keeps a view, not a copy: the text has to outlive the reader. Each successful read cuts what
    // it used off the front of `rest`.
    explicit PlainReader(std::string_view text) : rest(text) {}

    // from_chars skips no leading blanks itself, hence the call before it. On failure `value` is
    // left as it was and nothing but the blanks is consumed. Reading "1.5,2" yields 1.5 and leaves
    // ",2".
    bool number(float& value)
    {
        blanks();
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc()) {
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return true;
    }

    // Answers the value of the longest table word that `rest` starts with, or -1 with no word
    // consumed. Because -1 means no match, the tables must hold no negative values.
    template <std::size_t N>
    int word(const std::pair<std::string_view, int> (&table)[N])
    {
        blanks();
        int best = -1;
        std::size_t bestLength = 0;
        for (const auto& [text, value] : table) {
            // substr() shortens itself when fewer characters are left, so a word longer than the
            // rest compares unequal instead of reading past the end.
            if (text.size() > bestLength && rest.substr(0, text.size()) == text) {
                best = value;
                bestLength = text.size();
            }
        }
        rest.remove_prefix(bestLength);
        return best;
    }

    // Consumes the comma if it comes next; any other character stays in place for the caller to
    // deal with.
    bool comma()
    {
        blanks();
        if (rest.empty() || rest.front() != ',') {
            return false;
        }
        rest.remove_prefix(1);
        return true;
    }

private:
    void blanks()
    {
        // The range from tab to carriage return also takes in newline, vertical tab and form feed,
        // without asking the locale.
        while (!rest.empty() && (rest.front() == ' ' || (rest.front() >= '\t' && rest.front() <= '\r'))) {
            rest.remove_prefix(1);
        }
    }

    std::string_view rest;
};

constexpr std::pair<std::string_view, int> DirectionWords[] = {
    {"up", Direction::Up}, {"down", Direction::Down}, {"left", Direction::Left}, {"right", Direction::Right}};
constexpr std::pair<std::string_view, int> FlagWords[] = {{"true", 1}, {"false", 0}};
// plainIntersection() casts these numbers straight to IntersectionType, so they must follow the
// values of that enum.
constexpr std::pair<std::string_view, int> ShapeWords[] = {{"L0", 0}, {"L90", 1}, {"L180", 2}, {"L270", 3},
    {"T0", 4}, {"T90", 5}, {"T180", 6}, {"T270", 7}, {"CROSS", 8}};
// Cast to LaneSize in the same way; the numbers must match it.
constexpr std::pair<std::string_view, int> LaneWords[] = {{"single", 0}, {"double", 1}};

// Reads x, y, a direction and a flag that may be left out. "12, 5, up, true" gives tile (12, 5),
// Up, optional; "12, 5, up" gives the same but mandatory. Coordinates are read as floats and cut
// to whole tiles, so 12.7 becomes 12.
std::optional<TurningPoint> plainTurningPoint(std::string_view text)
{
    PlainReader reader(text);
    float x = 0.f;
    float y = 0.f;
    if (!reader.number(x) || !reader.comma() || !reader.number(y) || !reader.comma()) {
        return std::nullopt;
    }
    const int direction = reader.word(DirectionWords);
    if (direction < 0) {
        return std::nullopt;
    }
    // Anything other than a comma followed by "true" counts as mandatory rather than as an error.
    const bool optional = reader.comma() && reader.word(FlagWords) == 1;
    return TurningPoint{{static_cast<int>(x), static_cast<int>(y)}, static_cast<unsigned>(direction), optional};
}

// All five fields are required here. "4,7,L90,single,double" gives position (4, 7), shape value 1
// and lane values 0 and 1; a missing or unknown field gives an empty result.
std::optional<IntersectionParser::Entry> plainIntersection(std::string_view text)
{
    PlainReader reader(text);
    float x = 0.f;
    float y = 0.f;
    if (!reader.number(x) || !reader.comma() || !reader.number(y) || !reader.comma()) {
        return std::nullopt;
    }
    const int shape = reader.word(ShapeWords);
    if (shape < 0 || !reader.comma()) {
        return std::nullopt;
    }
    const int first = reader.word(LaneWords);
    if (first < 0 || !reader.comma()) {
        return std::nullopt;
    }
    const int second = reader.word(LaneWords);
    if (second < 0) {
        return std::nullopt;
    }
    return IntersectionParser::Entry{{x, y}, static_cast<IntersectionType>(shape), static_cast<LaneSize>(first),
        static_cast<LaneSize>(second)};
}

std::optional<sf::FloatRect> plainRect(std::string_view text)
{
    PlainReader reader(text);
    float values[4];
    for (int index = 0; index < 4; ++index) {
        // A comma is demanded from the second number on. The test order matters: the comma has to
        // be consumed before the number behind it can be read.
        if ((index > 0 && !reader.comma()) || !reader.number(values[index])) {
            return std::nullopt;
        }
    }
    // The text names two corners, the rectangle a corner and a size: "2,3,10,8" becomes left 2,
    // top 3, width 8, height 5. Corners in reverse order give negative sizes, which
    // tileLookupBaseline() has to straighten.
    return sf::FloatRect(values[0], values[1], values[2] - values[0], values[3] - values[1]);
}

template <typename Parse>
void parseEntries(benchmark::State& state, const std::vector<std::string>& entries, Parse parse)
{
    // Must come before the loop, which reads entries[next] without a check.
    if (entries.empty()) {
        state.SkipWithError("no entries");
        return;
    }
    std::size_t next = 0;
    std::size_t parsed = 0;
    for (auto _ : state) {
        const auto result = parse(std::string_view(entries[next]));
        parsed += result ? 1 : 0;
        benchmark::DoNotOptimize(result);
        next = next + 1 == entries.size() ? 0 : next + 1;
    }
    // Rejecting a text early is cheaper than reading it, so a parser that mostly fails would look
    // fast. With 100 iterations, 49 parsed entries give 98 < 100 and an error, while 50 pass.
    // Collector leaves out runs marked this way.
    if (static_cast<benchmark::IterationCount>(parsed) * 2 < state.iterations()) {
        state.SkipWithError("most entries did not parse");
    }
}

void turningPointParser(benchmark::State& state)
{
    // Built outside the timed loop, so the cost of setting up the parser is not part of the
    // figure.
    const TurningPointParser parser;
    parseEntries(state, City::get().turningPointEntries, [&parser](std::string_view text) { return parser.parse(text); });
}

void turningPointParserBaseline(benchmark::State& state)
{
    parseEntries(state, City::get().turningPointEntries, plainTurningPoint);
}

void intersectionParser(benchmark::State& state)
{
    const IntersectionParser parser;
    parseEntries(state, City::get().intersectionEntries, [&parser](std::string_view text) { return parser.parse(text); });
}

void intersectionParserBaseline(benchmark::State& state)
{
    parseEntries(state, City::get().intersectionEntries, plainIntersection);
}

void floatRectParser(benchmark::State& state)
{
    const FloatRectParser parser;
    parseEntries(state, City::get().rectEntries, [&parser](std::string_view text) { return parser.parse(text); });
}

void floatRectParserBaseline(benchmark::State& state)
{
    parseEntries(state, City::get().rectEntries, plainRect);
}

// ------------------------------------------------------------------ animation

// Every tick is due: the manual clock moves on by one frame's time step, so
// each update changes the frame (the dearest case).
void itemAnimationTick(benchmark::State& state)
{
    const auto& description = City::get().playerDescription;
    // Declared before the item, so the manual clock is there from the item's construction to its
    // destruction.
    ManualTime time;
    Item item(description, ItemInstanceInfo{});
    // One millisecond more than the time step: with a step of 100 ms the clock moves 101 ms,
    // enough whether the item compares with > or >=.
    const sf::Time step = sf::milliseconds(static_cast<sf::Int32>(description.timeStep) + 1);
    for (auto _ : state) {
        time.advance(step);
        benchmark::DoNotOptimize(item.update());
    }
}

// A plain animated sprite: count the frame on and set its rectangle.
void itemAnimationTickBaseline(benchmark::State& state)
{
    const auto& description = City::get().playerDescription;
    const auto& first = description.states.begin()->second;
    // The state's own frame count goes before the description's. In the same way the frame size
    // falls back to the whole texture when the description gives none.
    const unsigned frames = first.frameCount.value_or(description.frameCount);
    const sf::Vector2u size = description.size.value_or(description.texturePointer->getSize());
    sf::Sprite sprite(*description.texturePointer);
    ManualTime time;
    Clock clock;
    unsigned frame = 0;
    const sf::Time step = sf::milliseconds(static_cast<sf::Int32>(description.timeStep) + 1);
    for (auto _ : state) {
        time.advance(step);
        // The clock moves by exactly `step` after each restart, so this holds in every round; the
        // test is there for its cost.
        if (clock.getElapsedTime() >= step) {
            frame = frame + 1 == frames ? 0 : frame + 1;
            // Frames lie side by side and source.y counts rows. Frame 2 of row 1 with frames of 32
            // x 48 starts at pixel (64, 48).
            sprite.setTextureRect(sf::IntRect(static_cast<int>(frame * size.x), first.source.y * static_cast<int>(size.y),
                static_cast<int>(size.x), static_cast<int>(size.y)));
            clock.restart();
        }
        benchmark::DoNotOptimize(sprite);
    }
}

// ------------------------------------------------------------------ vehicles

// One movement step per update: the manual clock moves 101 ms each time.
// A car that has left the map starts its route again.
void vehicleStep(benchmark::State& state)
{
    auto& city = City::get();
    // The baseline seeds with the same number just before its own createVehicle(), so both draws
    // start from the same random state.
    dz::RandomSource::game().reseed(3);
    ManualTime time;
    const auto vehicle = city.vehicles->createVehicle();
    // A copy taken before the loop: restarting on it repeats the same route and keeps route
    // generation out of the measured time.
    const Path route = vehicle->getPath();
    std::size_t restarts = 0;
    for (auto _ : state) {
        time.advance(sf::milliseconds(101));
        if (vehicle->update()) {
            vehicle->setPath(route);
            ++restarts;
        }
    }
    state.counters["restarts"] = static_cast<double>(restarts);
}

// A plain sprite that moves towards the same waypoints at the same speed.
void vehicleStepBaseline(benchmark::State& state)
{
    auto& city = City::get();
    dz::RandomSource::game().reseed(3);
    const auto vehicle = city.vehicles->createVehicle();
    const auto points = vehicle->getWorldPoints();
    // Waypoints are in world coordinates, so the speed is scaled to match before it is compared
    // with distances between them.
    const float speed = vehicle->getSpeed() * vehicle->getScale().x;
    sf::Sprite sprite(*vehicle->getDescription().texturePointer, vehicle->getSprite().getTextureRect());
    ManualTime time;
    Clock clock;
    // The sprite stands on point 0 and heads for point 1, so the route needs at least two points.
    std::size_t target = 1;
    sprite.setPosition(points[0]);
    for (auto _ : state) {
        time.advance(sf::milliseconds(101));
        if (clock.getElapsedTime().asMilliseconds() > 100) {
            const sf::Vector2f offset = points[target] - sprite.getPosition();
            // The sum of both axes rather than the straight-line length: an offset of (30, 10) is
            // 40 away, and at speed 4 the sprite moves by (3, 1). Along a single axis this is the
            // full speed.
            const float distance = std::abs(offset.x) + std::abs(offset.y);
            // Landing on the waypoint avoids overshooting it, and it also catches a distance of
            // zero before the division below.
            if (distance <= speed) {
                sprite.setPosition(points[target]);
                target = target + 1 == points.size() ? 1 : target + 1;
                // The target becomes 1 again just after the last waypoint, since any other step
                // leads to 2 or more. With three points the targets run 1, 2, 1, and the sprite is
                // put back on point 0 at each wrap.
                if (target == 1) {
                    sprite.setPosition(points[0]);
                }
            } else {
                sprite.move(offset / distance * speed);
            }
            clock.restart();
        }
        benchmark::DoNotOptimize(sprite);
    }
}

// ------------------------------------------------------------------ hit boxes

// The player's description with every hit box taken out, so the item works
// each state's box out from the sheet's pixels.
ItemInfo withoutHitboxes(ItemInfo description)
{
    // The description came by value, so the shared city keeps its hit boxes. Both the common box
    // and each state's own must go, or the item would have one to use without scanning.
    description.hitbox.reset();
    for (auto& [id, state] : description.states) {
        state.hitbox.reset();
    }
    return description;
}

void hitboxScan(benchmark::State& state)
{
    const ItemInfo description = withoutHitboxes(City::get().playerDescription);
    for (auto _ : state) {
        // A new item in every round, so that no box kept by the previous item spares this one the
        // work. Its construction is therefore part of the figure.
        Item item(description, ItemInstanceInfo{});
        benchmark::DoNotOptimize(item.getHitboxes());
    }
    state.counters["states"] = static_cast<double>(description.states.size());
}

// Reading the sheet back once and looking at every alpha byte once.
void hitboxScanBaseline(benchmark::State& state)
{
    const auto& texture = *City::get().playerDescription.texturePointer;
    for (auto _ : state) {
        // Fetching the pixels from the graphics memory is timed on purpose, as a scan cannot start
        // without them.
        const sf::Image image = texture.copyToImage();
        const sf::Uint8* pixels = image.getPixelsPtr();
        const std::size_t count = static_cast<std::size_t>(image.getSize().x) * image.getSize().y;
        std::size_t opaque = 0;
        for (std::size_t index = 0; index < count; ++index) {
            // Pixels are four bytes in the order RGBA, so the alpha of pixel 2 is byte 2 * 4 + 3 =
            // 11. Partly transparent pixels count as opaque.
            opaque += pixels[index * 4 + 3] != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(opaque);
    }
}

// ------------------------------------------------------------------ settings

void settingsSave(benchmark::State& state)
{
    const bench::TempFolder folder;
    const std::string path = (folder.path() / "settings.json").string();
    auto settings = bench::defaultSettings();
    for (auto _ : state) {
        settings->save(path);
    }
}

void settingsSaveBaseline(benchmark::State& state)
{
    const bench::TempFolder folder;
    const std::string path = (folder.path() / "settings.json").string();
    // Serialized once before the loop, which leaves the baseline with opening, writing and closing
    // the file.
    const std::string text = bench::defaultSettings()->serialize();
    for (auto _ : state) {
        // The stream is closed at the end of each round, so flushing to the file falls inside the
        // measured time.
        std::ofstream file(path, std::ios::trunc);
        file << text;
    }
}

void settingsLoad(benchmark::State& state)
{
    const bench::TempFolder folder;
    const std::string path = (folder.path() / "settings.json").string();
    auto settings = bench::defaultSettings();
    // Writes the file that the loop reads; it has to exist before the first round.
    settings->save(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings->load(path));
    }
}

void settingsLoadBaseline(benchmark::State& state)
{
    const bench::TempFolder folder;
    const std::string path = (folder.path() / "settings.json").string();
    bench::defaultSettings()->save(path);
    for (auto _ : state) {
        std::ifstream file(path);
        // Stops at the parsed document, without turning it into settings.
        benchmark::DoNotOptimize(nlohmann::json::parse(file));
    }
}

// ------------------------------------------------------------------ script calls

// A scene callback called the way scenes call their scripts: one that
// returns at once, and one that runs a loop of ten thousand steps.
constexpr const char* QuickCallback = "function Bench.onTileUpdate(scene, x, y) return x + y end";
// With the arguments callScript() passes, x is 2, so the sum is 2 * (10000 * 10001 / 2) =
// 100010000.
constexpr const char* BusyCallback = "function Bench.onTileUpdate(scene, x, y) local sum = 0 "
                                     "for i = 1, 10000 do sum = sum + i * x end return sum end";

// Shared by both interpreters, so the script, the arguments and the way of calling are the same
// and the difference lies in the interpreter state. The caller owns the state and closes it.
void callScript(lua_State* L, const char* callback, benchmark::State& state)
{
    luaL_openlibs(L);
    if (luaL_dostring(L, (std::string("Bench = {} ") + callback).c_str()) != LUA_OK) {
        state.SkipWithError("the script does not load");
        return;
    }
    // Handed over in the order of the callback's parameters: scene 1, x 2, y 3. The quick callback
    // thus returns 5.
    const LuaValues arguments{{LUA_TNUMBER, 1.0}, {LUA_TNUMBER, 2.0}, {LUA_TNUMBER, 3.0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CallLuaFunction(L, "onTileUpdate", "Bench", arguments));
    }
}

// The game's interpreter: memory counted against the cap, time watched by the budget.
template <const char* const* Callback>
void scriptCall(benchmark::State& state)
{
    // The callback arrives as the address of a named constant, because a string literal cannot be
    // a template argument. Each instance is then an ordinary function that fits into the table of
    // pairs.
    lua::Interpreter interpreter;
    callScript(interpreter.state(), *Callback, state);
}

// A plain interpreter without limits.
template <const char* const* Callback>
void scriptCallBaseline(benchmark::State& state)
{
    // Closes the state on every way out of the function, also when the script does not load.
    const std::unique_ptr<lua_State, decltype(&lua_close)> plain(luaL_newstate(), &lua_close);
    callScript(plain.get(), *Callback, state);
}

// ------------------------------------------------------------------ long texts

// The longest text a script can hand the game (64 KiB of prose), wrapped for
// the caption at its largest size and for a window, beside the least any
// layout costs: the whole text measured once by SFML.
struct LongText {
    LongText()
    {
        if (!font.loadFromFile(bench::resourceFolder() + "/fonts/mono_bold.ttf")) {
            throw std::runtime_error("no window font");
        }
        // The sentence is 51 characters long, so the text stops at 1285 sentences or 65535
        // characters; one more would pass 65536. Change the 51 together with the sentence.
        while (text.getSize() + 51 <= 65536) {
            text += "The quick brown fox jumps over the lazy dog again. ";
        }
    }

    static LongText& get()
    {
        static LongText instance;
        return instance;
    }

    sf::Font font;
    sf::String text;
};

void captionWrap(benchmark::State& state)
{
    // Fetched before the timed loop, so loading the font and building the text on first use are
    // not measured.
    auto& in = LongText::get();
    const sf::Text style("", in.font, 25);
    for (auto _ : state) {
        benchmark::DoNotOptimize(wrapped(in.text, style, 1240.F));
    }
}

void windowWrap(benchmark::State& state)
{
    auto& in = LongText::get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ModalWindow::wrapText(in.text, in.font, 25, 812.F));
    }
}

// Serves both wrapping benchmarks: SFML breaks no lines by itself, so their different widths play
// no part here.
void longTextBaseline(benchmark::State& state)
{
    auto& in = LongText::get();
    sf::Text probe("", in.font, 25);
    for (auto _ : state) {
        // SFML lays out a text again only when it changed.
        probe.setString("");
        probe.setString(in.text);
        // Setting the string does not lay it out yet; asking for the bounds does. Without this
        // call the loop would time little more than copying the text.
        benchmark::DoNotOptimize(probe.getLocalBounds());
    }
}

// ------------------------------------------------------------------ the run

struct Pair {
    // Names the pair in the registered benchmarks and in the results. It has to be unique, because
    // Collector files the times under it and two equal figures would be mixed.
    const char* figure;
    void (*ours)(benchmark::State&);
    void (*baseline)(benchmark::State&);
};

const Pair Pairs[] = {
    {"route generation (city network)", routeGeneration, routeGenerationBaseline},
    {"tile and zone lookup (city)", tileLookup, tileLookupBaseline},
    {"turning point notation", turningPointParser, turningPointParserBaseline},
    {"intersection notation", intersectionParser, intersectionParserBaseline},
    {"zone rectangle notation", floatRectParser, floatRectParserBaseline},
    {"item animation tick", itemAnimationTick, itemAnimationTickBaseline},
    {"vehicle step", vehicleStep, vehicleStepBaseline},
    {"hit-box scan (player sheet)", hitboxScan, hitboxScanBaseline},
    {"settings save", settingsSave, settingsSaveBaseline},
    {"settings load", settingsLoad, settingsLoadBaseline},
    {"script callback (returns at once)", scriptCall<&QuickCallback>, scriptCallBaseline<&QuickCallback>},
    {"script callback (10,000 steps)", scriptCall<&BusyCallback>, scriptCallBaseline<&BusyCallback>},
    {"caption wrap (64 KiB text)", captionWrap, longTextBaseline},
    {"window wrap (64 KiB text)", windowWrap, longTextBaseline},
};

// Keeps the CPU time per iteration of every repetition, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        // Keeps the usual console table; the override merely adds the collecting.
        ConsoleReporter::ReportRuns(reports);
        for (const auto& run : reports) {
            // With repetitions the library also reports means, medians and the like as runs of
            // their own. They are left out, as are failed runs, so that one entry stands for one
            // repetition.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The reported time is in the run's own unit. The multipliers are units per
                // second: for microseconds 1e9 / 1e6 = 1000, so 2.5 us is kept as 2500 ns.
                times[run.benchmark_name()].push_back(
                    run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond)
                    / benchmark::GetTimeUnitMultiplier(run.time_unit));
            }
        }
    }

    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char** argv)
{
    bench::quietLogging();
    bench::Results results(bench::resultsPath(argc, argv));
    std::vector<char*> arguments;
    for (int index = 0; index < argc; ++index) {
        // Taken out with its value because the library would reject it as unknown. From "--results
        // out --benchmark_filter=tile" the filter is passed on. A trailing --results without a
        // value stays in and is reported below.
        if (std::strcmp(argv[index], "--results") == 0 && index + 1 < argc) {
            ++index;
            continue;
        }
        arguments.push_back(argv[index]);
    }
    int count = static_cast<int>(arguments.size());

    try {
        // Loads everything up front, so a failure is caught here and no benchmark pays for the
        // loading.
        City::get();
    } catch (const std::exception& error) {
        std::cerr << "cannot load the city: " << error.what() << '\n';
        return 1;
    }
    for (const auto& pair : Pairs) {
        // The two halves are registered next to each other under names that the loop at the end
        // builds again; both places must agree on the suffixes.
        benchmark::RegisterBenchmark((std::string(pair.figure) + "/ours").c_str(), pair.ours);
        benchmark::RegisterBenchmark((std::string(pair.figure) + "/baseline").c_str(), pair.baseline);
    }
    // Removes the options it knows from the array and lowers `count`, so whatever remains for the
    // next check is unknown.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    for (const auto& pair : Pairs) {
        // Looking up a name that did not run, for instance because of a filter, creates an empty
        // list, and the pair then adds no row. The second lookup may insert too, but references
        // into a std::map stay valid.
        const auto& ours = collector.times[std::string(pair.figure) + "/ours"];
        const auto& baseline = collector.times[std::string(pair.figure) + "/baseline"];
        // Repetition i of ours beside repetition i of the baseline.
        for (std::size_t index = 0; index < std::min(ours.size(), baseline.size()); ++index) {
            results.add(pair.figure, "ns", ours[index], baseline[index]);
        }
    }
    return 0;
}

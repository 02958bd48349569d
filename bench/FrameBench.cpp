// Frame time of the game in the city with full traffic, beside a plain SFML
// loop that draws the same picture: the city map at the same scale and view,
// as many sprites (player, cars, the items in view) and the same HUD texts.
//
//   dz_bench_frame [--frames N] [--block N] [--only game|baseline] [--results FILE]
//                  [--screenshots PREFIX] [--crowds yes|no]
//
// Both loops run in one process on one 1280 x 720 window without frame-rate
// limit or vertical sync, in alternating blocks, so both see the same load
// on the machine. Game time runs on a manual clock at 60 frames a second, so
// the traffic lives as it does in play (cars spawn during every fifth second
// until 25 drive); the bench's own timings read the real clocks.
//
// The game's frame is measured three ways in turn: with the city's own items,
// and with 10 and 100 times as many spread over the whole map (copies of the
// city's own, on random tiles): most of them off screen, they must not make
// the frame dearer.
//
// Needs a display; run it under xvfb-run like the tests.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>
#include <fmt/format.h>

#include "core/Clock.hpp"
#include "core/GameWindow.hpp"
#include "core/Gamepad.hpp"
#include "core/Letterbox.hpp"
#include "core/Platform.hpp"
#include "engine/FrameLoop.hpp"
#include "engine/GorbelEngine.hpp"
#include "engine/ScreenCatalog.hpp"
#include "screens/GameScreen.hpp"
#include "support/Environment.hpp"
#include "support/Results.hpp"
#include "support/Stats.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/Vehicle.hpp"
#include "traffic/VehicleFactory.hpp"
#include "traffic/Zarvello.hpp"
#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "core/RandomNumber.hpp"
#include "core/RandomSource.hpp"
#include "world/Background.hpp"
#include "world/Item.hpp"
#include "world/ItemFactory.hpp"
#include "world/Player.hpp"

namespace {

using namespace dz;
using SteadyClock = std::chrono::steady_clock;

const sf::Time GameFrame = sf::microseconds(16667);

struct Options {
    int frames = 3000;
    int block = 100;
    std::string only;
    std::string results;
    std::string screenshots; // a path prefix: "-game.png" and "-baseline.png" are added
    bool crowds = true;      // measure the frame with 10 and 100 times the items too
};

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string name = argv[index];
        const std::string value = argv[index + 1];
        if (name == "--frames") {
            options.frames = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--block") {
            options.block = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--only") {
            options.only = value;
        } else if (name == "--results") {
            options.results = value;
        } else if (name == "--screenshots") {
            options.screenshots = value;
        } else if (name == "--crowds") {
            options.crowds = value != "no";
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

// One frame's timings, in milliseconds.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> thread;
    std::vector<double> process;
    std::vector<double> update;
    std::vector<double> draw;
    std::vector<double> display;
};

double millisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// ------------------------------------------------------------------ safe place

// The tile nearest to `start` that no car can drive over: routes are
// generated many times and every tile along them, widened by a margin for
// the cars' size, is marked. A car that hits the player opens the warning
// window, which waits for a key; the bench has nobody to press one.
sf::Vector2f tileOffTheRoads(const PathFactory& paths, sf::Vector2f start)
{
    const auto size = paths.getMapSize();
    std::vector<char> road(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    constexpr int Margin = 5;
    const auto mark = [&](sf::Vector2i tile) {
        for (int dy = -Margin; dy <= Margin; ++dy) {
            for (int dx = -Margin; dx <= Margin; ++dx) {
                const int x = tile.x + dx;
                const int y = tile.y + dy;
                if (x >= 0 && y >= 0 && x < size.x && y < size.y) {
                    road[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)] = 1;
                }
            }
        }
    };
    for (const auto& edge : paths.getEdges()) {
        mark(edge.position);
    }
    for (const auto& turn : paths.getTurningPoints()) {
        mark(turn.position);
    }
    for (int route = 0; route < 3000; ++route) {
        const auto path = paths.makeRiboPath();
        if (!path) {
            break;
        }
        for (std::size_t index = 1; index < path->points.size(); ++index) {
            sf::Vector2i from(path->points[index - 1]);
            const sf::Vector2i to(path->points[index]);
            const sf::Vector2i step((to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y));
            mark(from);
            while (from != to && (step.x != 0 || step.y != 0)) {
                from += step;
                mark(from);
            }
        }
    }
    sf::Vector2f best = start;
    float bestDistance = -1.f;
    for (int y = 1; y + 1 < size.y; ++y) {
        for (int x = 1; x + 1 < size.x; ++x) {
            if (road[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)] != 0) {
                continue;
            }
            const float distance = (static_cast<float>(x) - start.x) * (static_cast<float>(x) - start.x)
                + (static_cast<float>(y) - start.y) * (static_cast<float>(y) - start.y);
            if (bestDistance < 0.f || distance < bestDistance) {
                best = {static_cast<float>(x), static_cast<float>(y)};
                bestDistance = distance;
            }
        }
    }
    return best;
}

// ------------------------------------------------------------------ the baseline

// A still of what the game shows, drawn with plain SFML: one sprite for the
// map, one per car, visible item and the player, then the HUD's bar and
// texts and the caption box, from a font of its own.
class Baseline {
public:
    explicit Baseline(const std::string& fontFile)
    {
        if (!font.loadFromFile(fontFile)) {
            throw std::runtime_error("cannot load " + fontFile);
        }
    }

    void capture(const GameScreen& game, const Zarvello& city, std::size_t& visibleItems)
    {
        const auto& background = *city.getBackground();
        map = sf::Sprite(*background.getTexture(), background.getTextureRect());
        map.setScale(background.getScale());
        map.setPosition(background.getPosition());
        view = city.getView();

        sprites.clear();
        for (const auto& vehicle : city.getVehicles()) {
            sprites.push_back(spriteOf(*vehicle));
        }
        const sf::FloatRect seen(view.getCenter() - view.getSize() / 2.f, view.getSize());
        visibleItems = 0;
        for (const auto& item : city.getItems()) {
            if (item->getGlobalBounds().intersects(seen)) {
                sprites.push_back(spriteOf(*item));
                ++visibleItems;
            }
        }
        sprites.push_back(spriteOf(*game.getPlayer()));

        shapes.clear();
        texts.clear();
        copyDrawables(*game.getHud());
        copyDrawables(city.getDescriptionText());
    }

    void draw(sf::RenderTarget& target) const
    {
        target.setView(view);
        target.draw(map);
        for (const auto& sprite : sprites) {
            target.draw(sprite);
        }
        target.setView(target.getDefaultView());
        for (const auto& shape : shapes) {
            target.draw(shape);
        }
        for (const auto& text : texts) {
            target.draw(text);
        }
    }

    std::size_t spriteCount() const { return sprites.size(); }
    std::size_t textCount() const { return texts.size(); }

private:
    static sf::Sprite spriteOf(const Item& item)
    {
        sf::Sprite sprite(*item.getSprite().getTexture(), item.getSprite().getTextureRect());
        sprite.setPosition(item.getPosition());
        sprite.setScale(item.getScale());
        sprite.setOrigin(item.getOrigin());
        sprite.setRotation(item.getRotation());
        return sprite;
    }

    void copyDrawables(const Screen& screen)
    {
        if (!screen.isVisible()) {
            return;
        }
        for (const auto& drawable : screen.getDrawables()) {
            if (const auto* shape = dynamic_cast<const sf::RectangleShape*>(drawable.get())) {
                shapes.push_back(*shape);
            } else if (const auto* text = dynamic_cast<const sf::Text*>(drawable.get())) {
                sf::Text copy(text->getString(), font, text->getCharacterSize());
                copy.setFillColor(text->getFillColor());
                copy.setOutlineColor(text->getOutlineColor());
                copy.setOutlineThickness(text->getOutlineThickness());
                copy.setPosition(text->getPosition());
                texts.push_back(copy);
            }
        }
    }

    sf::Font font;
    sf::Sprite map;
    sf::View view;
    std::vector<sf::Sprite> sprites;
    std::vector<sf::RectangleShape> shapes;
    std::vector<sf::Text> texts;
};

// ------------------------------------------------------------------ more items

// Copies of the city's own items on random tiles of the whole map, put into
// the city and taken out again between blocks, so the frames with more items
// run beside the frames with today's. The tiles come from a fixed seed: how
// many copies fall in view decides what drawing them costs, so every run
// measures the same picture.
class Crowd {
public:
    Crowd(ResourceManager& resources, Zarvello& city, std::size_t copiesPerItem) : factory(resources), city(city)
    {
        const auto tiles = city.getBackground()->getWorldTileRect();
        const auto originals = city.getItems();
        RandomSource tilesSource(2026);
        for (std::size_t copy = 0; copy < copiesPerItem; ++copy) {
            for (const auto& original : originals) {
                auto placement = original->getPlacement();
                placement.x = static_cast<float>(RandomNumber<int>(0, static_cast<int>(tiles.width) - 1, tilesSource));
                placement.y = static_cast<float>(RandomNumber<int>(0, static_cast<int>(tiles.height) - 1, tilesSource));
                items.push_back(factory.createItem(placement));
            }
        }
    }

    // Puts the first `count` copies into the city and takes the others out.
    void show(std::size_t count)
    {
        count = std::min(count, items.size());
        for (; shown < count; ++shown) {
            city.placeItem(items[shown]);
        }
        for (; shown > count; --shown) {
            city.removeItem(items[shown - 1]);
        }
    }

    std::size_t size() const { return items.size(); }

private:
    ItemFactory factory; // keeps the copies' descriptions
    Zarvello& city;
    std::vector<std::shared_ptr<Item>> items;
    std::size_t shown = 0;
};

// ------------------------------------------------------------------ the run

void pollEvents(sf::RenderWindow& window, GorbelEngine* engine)
{
    sf::Event event{};
    while (window.pollEvent(event)) {
        if (engine != nullptr) {
            dispatchEvent(window, *engine, event);
        }
    }
    // The game looks at the gamepad every frame too (none is plugged in here).
    while (engine != nullptr && Gamepad::nextEvent(event)) {
        dispatchEvent(window, *engine, event);
    }
}

// Where a frame started, on the three clocks.
struct FrameStart {
    SteadyClock::time_point wall = SteadyClock::now();
    double thread = bench::threadCpuSeconds();
    double process = bench::processCpuSeconds();
};

void record(FrameTimes& times, const FrameStart& start, double update, double draw, double display)
{
    times.wall.push_back(millisecondsSince(start.wall));
    times.thread.push_back((bench::threadCpuSeconds() - start.thread) * 1000.0);
    times.process.push_back((bench::processCpuSeconds() - start.process) * 1000.0);
    times.update.push_back(update);
    times.draw.push_back(draw);
    times.display.push_back(display);
}

// One frame of the game, as the frame loop runs it.
void gameFrame(sf::RenderWindow& window, GorbelEngine& engine, ManualTime& time, FrameTimes* times)
{
    time.advance(GameFrame);
    const FrameStart start;
    pollEvents(window, &engine);
    engine.update();
    const double update = millisecondsSince(start.wall);
    window.clear(sf::Color(0, 0, 0, 255));
    window.setView(canvasView(window));
    engine.drawScreen();
    const double draw = millisecondsSince(start.wall) - update;
    window.display();
    const double display = millisecondsSince(start.wall) - update - draw;
    if (times != nullptr) {
        record(*times, start, update, draw, display);
    }
}

void baselineFrame(sf::RenderWindow& window, const Baseline& baseline, FrameTimes* times)
{
    const FrameStart start;
    pollEvents(window, nullptr);
    window.clear(sf::Color(0, 0, 0, 255));
    baseline.draw(window);
    const double draw = millisecondsSince(start.wall);
    window.display();
    const double display = millisecondsSince(start.wall) - draw;
    if (times != nullptr) {
        record(*times, start, 0.0, draw, display);
    }
}

std::string spread(const bench::Stats& stats)
{
    return fmt::format("min {:.3f} max {:.3f}", stats.min, stats.max);
}

int run(const Options& options)
{
    bench::quietLogging();
    // The same city every run: where its items lie, which cars come and
    // where they push the player (the view follows him) all draw from here.
    RandomSource::game().reseed(20261218);
    // The game's own kind of window, so the frame pays what the game's pays
    // for showing its canvas in whatever size the window has.
    auto window = std::make_shared<GameWindow>("Dabbo Zarvello frame bench");
    window->open({1280, 720}, false);
    window->setFramerateLimit(0);
    window->setVerticalSyncEnabled(false);

    // Game time stands still but for the bench's steps; the game screen's
    // clock starts at construction, so game time 0 is now.
    ManualTime time;
    GorbelEngine engine(bench::resourceFolder(), bench::defaultSettings(), window);
    engine.changeScreen(screen_id::Game);
    const auto game = std::dynamic_pointer_cast<GameScreen>(engine.getScreen());
    if (!game) {
        throw std::runtime_error("the game screen was not built");
    }
    const auto city = std::dynamic_pointer_cast<Zarvello>(game->getCurrentScene());
    if (!city) {
        throw std::runtime_error("the game did not start in the city");
    }
    const auto& paths = *city->getVehicleFactory().pathFactory;
    city->setPlayerTile(tileOffTheRoads(paths, city->getPlayerTile()));

    // Traffic: one car joins per frame from game time 5 s until 25 drive.
    time.advance(sf::seconds(5));
    int warmUp = 0;
    while (city->getVehicles().size() < Zarvello::MaxVehicles && warmUp < 600) {
        gameFrame(*window, engine, time, nullptr);
        ++warmUp;
    }
    Baseline baseline(bench::resourceFolder() + "/fonts/mono_bold.ttf");
    std::size_t visibleItems = 0;
    baseline.capture(*game, *city, visibleItems);
    for (int frame = 0; frame < 200; ++frame) {
        gameFrame(*window, engine, time, nullptr);
        baselineFrame(*window, baseline, nullptr);
    }
    if (!options.screenshots.empty()) {
        // What each loop shows, to check by eye that they draw the same.
        sf::Texture shot;
        shot.create(window->getSize().x, window->getSize().y);
        // Read back before display(), while the drawn frame is the back buffer.
        window->clear(sf::Color(0, 0, 0, 255));
        engine.drawScreen();
        shot.update(*window);
        window->display();
        shot.copyToImage().saveToFile(options.screenshots + "-game.png");
        baseline.capture(*game, *city, visibleItems);
        window->clear(sf::Color(0, 0, 0, 255));
        baseline.draw(*window);
        shot.update(*window);
        window->display();
        shot.copyToImage().saveToFile(options.screenshots + "-baseline.png");
    }

    FrameTimes ours;
    FrameTimes plain;
    FrameTimes tenfold;
    FrameTimes hundredfold;
    std::vector<double> vehicles;
    std::vector<double> visible;
    std::vector<double> sprites;
    const bool runGame = options.only != "baseline";
    const bool runBaseline = options.only != "game";
    const bool runCrowds = runGame && runBaseline && options.crowds;
    const std::size_t todaysItems = city->getItems().size();
    std::unique_ptr<Crowd> crowd;
    Baseline crowdedBaseline(bench::resourceFolder() + "/fonts/mono_bold.ttf");
    FrameTimes plainCrowded;
    if (runCrowds) {
        crowd = std::make_unique<Crowd>(engine.getResourceManager(), *city, 99);
    }
    // A change of the item list is looked at on the next frame; that frame
    // is not one of the measured.
    std::map<std::size_t, std::vector<double>> seenPerFactor;
    const auto crowdOf = [&](std::size_t factor) {
        crowd->show((factor - 1) * todaysItems);
        gameFrame(*window, engine, time, nullptr);
        const auto view = city->getView();
        const sf::FloatRect seen(view.getCenter() - view.getSize() / 2.f, view.getSize());
        const auto& items = city->getItems();
        seenPerFactor[factor].push_back(static_cast<double>(std::count_if(items.begin(), items.end(),
            [&seen](const auto& item) { return item->getGlobalBounds().intersects(seen); })));
    };
    for (int done = 0; done < options.frames; done += options.block) {
        const int count = std::min(options.block, options.frames - done);
        if (runGame) {
            for (int frame = 0; frame < count; ++frame) {
                gameFrame(*window, engine, time, &ours);
                vehicles.push_back(static_cast<double>(city->getVehicles().size()));
            }
        }
        if (runBaseline) {
            baseline.capture(*game, *city, visibleItems);
            visible.push_back(static_cast<double>(visibleItems));
            sprites.push_back(static_cast<double>(baseline.spriteCount()));
            for (int frame = 0; frame < count; ++frame) {
                baselineFrame(*window, baseline, &plain);
            }
        }
        if (runCrowds) {
            for (const auto& [factor, times] : {std::pair{10u, &tenfold}, std::pair{100u, &hundredfold}}) {
                crowdOf(factor);
                for (int frame = 0; frame < count; ++frame) {
                    gameFrame(*window, engine, time, times);
                }
            }
            // Plain SFML drawing the crowded picture: what the items in view
            // cost by themselves.
            std::size_t crowdedVisible = 0;
            crowdedBaseline.capture(*game, *city, crowdedVisible);
            for (int frame = 0; frame < count; ++frame) {
                baselineFrame(*window, crowdedBaseline, &plainCrowded);
            }
            crowdOf(1);
        }
    }

    const auto cars = bench::summarize(vehicles);
    const auto seen = bench::summarize(visible);
    const auto drawn = bench::summarize(sprites);
    std::cout << fmt::format("city: {} items placed, {:.1f} in view on average; cars alive while measured: mean {:.1f}, "
                             "min {:.0f}; baseline sprites per frame {:.1f}, texts {}\n",
        city->getItems().size(), seen.mean, cars.mean, cars.min, drawn.mean, baseline.textCount());

    bench::Results results(options.results);
    const auto report = [&](const char* what, const std::vector<double>& a, const std::vector<double>& b) {
        const auto mine = bench::summarize(a);
        const auto theirs = bench::summarize(b);
        std::cout << fmt::format("{:<28} ours: median {:.3f} p99 {:.3f} ({})   baseline: median {:.3f} p99 {:.3f} ({})\n",
            what, mine.median, mine.p99, spread(mine), theirs.median, theirs.p99, spread(theirs));
        return std::pair{mine, theirs};
    };
    const auto [wallOurs, wallBase] = report("frame wall time (ms)", ours.wall, plain.wall);
    const auto [cpuOurs, cpuBase] = report("frame main-thread CPU (ms)", ours.thread, plain.thread);
    report("frame process CPU (ms)", ours.process, plain.process);
    report("  update (ms)", ours.update, plain.update);
    report("  clear + draw (ms)", ours.draw, plain.draw);
    report("  display (ms)", ours.display, plain.display);
    if (!runGame || !runBaseline) {
        return 0;
    }
    const std::string note = fmt::format("{:.1f} cars, {:.0f} items in view, {} frames", cars.mean, seen.mean, ours.wall.size());
    results.add("frame CPU (update+draw+display), median", "ms", cpuOurs.median, cpuBase.median, "<= 1.3x", note);
    results.add("frame CPU (update+draw+display), p99", "ms", cpuOurs.p99, cpuBase.p99, "<= 1.3x", note);
    results.add("frame wall time, median", "ms", wallOurs.median, wallBase.median, "", note);
    results.add("frame wall time, p99", "ms", wallOurs.p99, wallBase.p99, "", note);
    if (!runCrowds) {
        return 0;
    }
    for (const auto& [factor, times] : {std::pair{10u, &tenfold}, std::pair{100u, &hundredfold}}) {
        const auto label = fmt::format("frame CPU, {}x the items", factor);
        const auto [crowded, today] = report(label.c_str(), times->thread, ours.thread);
        report("  update (ms)", times->update, ours.update);
        report("  clear + draw (ms)", times->draw, ours.draw);
        report("  display (ms)", times->display, ours.display);
        const auto itemNote = fmt::format("{} items placed vs {}, {:.0f} in view vs {:.0f}; baseline: the frame with "
                                          "today's items",
            todaysItems * factor, todaysItems, bench::summarize(seenPerFactor[factor]).mean, seen.mean);
        std::cout << itemNote << '\n';
        results.add(label + ", median", "ms", crowded.median, today.median, "<= 1.15x", itemNote);
        results.add(label + ", p99", "ms", crowded.p99, today.p99, "<= 1.15x", itemNote);
    }
    const auto [crowdedOurs, crowdedPlain] = report("100x the items, vs plain", hundredfold.thread, plainCrowded.thread);
    results.add("frame CPU, 100x the items vs plain SFML, median", "ms", crowdedOurs.median, crowdedPlain.median, "<= 1.3x",
        "baseline: plain SFML drawing the same crowded picture");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the game does.
    dz::shareOneAllocatorPool();
    // Mesa's software renderer rasterizes on worker threads by default; with
    // none it does so on the thread that draws, so the main thread's CPU time
    // is the whole cost of a frame: update, draw and display. Must be set
    // before the first window opens; a value given by the caller is kept.
    setenv("LP_NUM_THREADS", "0", 0);
    try {
        return run(readOptions(argc, argv));
    } catch (const std::exception& error) {
        std::cerr << "frame bench: " << error.what() << '\n';
        return 1;
    }
}

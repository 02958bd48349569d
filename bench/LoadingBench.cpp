// Loading: how long building the game screen takes with the real content,
// beside the least it can take — decoding the same pictures and sounds,
// opening the same music and fonts, parsing the same JSON and Lua files —
// and how much memory the game holds once it is loaded.
//
//   dz_bench_loading [--runs N] [--cycles N] [--results FILE] [--only saves]
//
// With "--only saves" just the save game and load game rows are measured.
//
// First, in a fresh process, the game is loaded as a player loads it: the
// loading screen draws at 60 frames a second while its worker builds; the
// main thread's frame times and the peak resident set after the hand-over
// are measured there, and then the frame times of a plain 60 fps loop that
// draws the same texts while nothing loads. Then the game screen is built on
// the main thread N times, each time with empty caches, alternating with two
// baselines that read exactly the files the game opened (watched with
// inotify): decoding and parsing them, and loading them as plain SFML does.
// Last, memory: the resident set after loading beside a fresh process that
// only opens the window and loads the same textures and sound buffers (this
// program again, with --memory-floor), and the resident set over several
// rounds of game over, intro and a new game.
//
// Needs a display; run it under xvfb-run like the tests.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics.hpp>
#include <fmt/format.h>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "audio/AudioLocator.hpp"
#include "audio/MusicAudio.hpp"
#include "audio/SfxAudio.hpp"
#include "core/Platform.hpp"
#include "engine/FrameLoop.hpp"
#include "engine/GorbelEngine.hpp"
#include "engine/ScreenCatalog.hpp"
#include "resources/ResourceManager.hpp"
#include "screens/GameScreen.hpp"
#include "settings/AtomicFile.hpp"
#include "settings/Settings.hpp"
#include "support/Environment.hpp"
#include "support/FileWatch.hpp"
#include "support/Results.hpp"
#include "support/Stats.hpp"
#include "world/Player.hpp"
#include "world/SaveFile.hpp"

namespace {

using namespace dz;
using SteadyClock = std::chrono::steady_clock;

struct Options {
    int runs = 3;
    int cycles = 5;
    std::string results;
    std::string memoryFloor; // a list of files: load them as plain SFML does, print the resident set, exit
    bool onlySaves = false;  // only the save game and load game rows
};

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string name = argv[index];
        const std::string value = argv[index + 1];
        if (name == "--runs") {
            options.runs = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--results") {
            options.results = value;
        } else if (name == "--cycles") {
            options.cycles = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--memory-floor") {
            options.memoryFloor = value;
        } else if (name == "--only" && value == "saves") {
            options.onlySaves = true;
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

double millisecondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// What one piece of work on this thread cost: real time, CPU time (user and
// system) and the pages the kernel had to hand it (minor faults).
struct Cost {
    double wall = 0.0;
    double cpu = 0.0;
    long faults = 0;
    double others = 0.0; // CPU time the process's other threads took meanwhile
};

class Stopwatch {
public:
    Cost stop() const
    {
        const double thread = (bench::threadCpuSeconds() - cpu) * 1000.0;
        const double process = (bench::processCpuSeconds() - all) * 1000.0;
        return {millisecondsSince(wall), thread, bench::threadMinorFaults() - faults, process - thread};
    }

private:
    SteadyClock::time_point wall = SteadyClock::now();
    double cpu = bench::threadCpuSeconds();
    long faults = bench::threadMinorFaults();
    double all = bench::processCpuSeconds();
};

std::shared_ptr<sf::RenderWindow> openWindow()
{
    auto window = std::make_shared<sf::RenderWindow>(
        sf::VideoMode(1280, 720, 32), "Dabbo Zarvello loading bench", sf::Style::Titlebar | sf::Style::Close);
    return window;
}

// ------------------------------------------------------------------ as the player loads

struct LoadingScreenRun {
    double milliseconds = 0.0;
    long peakKiB = 0;
    long residentKiB = 0;
    std::vector<double> intervals; // between frame starts, ms
    std::vector<double> work;      // events, update, clear and draw, ms (display waits for the frame limit)
    std::vector<double> workCpu;   // the main thread's CPU time in that work, ms
    std::vector<bench::ContextSwitches> switches; // the main thread's, over the whole frame
};

// The engine switches to the loading screen, which builds the game on its
// worker; the main thread runs the frame loop at the game's 60 frames a
// second until the game screen is current.
LoadingScreenRun loadWithLoadingScreen(sf::RenderWindow& window, const std::shared_ptr<sf::RenderWindow>& shared)
{
    LoadingScreenRun run;
    window.setFramerateLimit(60);
    GorbelEngine engine(bench::resourceFolder(), bench::defaultSettings(), shared);
    // In the game the splash and intro screens have drawn before the loading
    // screen: the renderer has compiled its drawing code by then. Drawing the
    // splash screen for a moment does the same here, so the first loading
    // frame is not charged with what any first frame of the program costs.
    for (int frame = 0; frame < 10; ++frame) {
        window.clear(sf::Color(0, 0, 0, 255));
        engine.drawScreen();
        window.display();
    }
    const auto start = SteadyClock::now();
    engine.changeScreen(screen_id::Loading);
    auto previous = SteadyClock::now();
    bench::ContextSwitches switchesBefore;
    bool first = true;
    while (!std::dynamic_pointer_cast<GameScreen>(engine.getScreen())) {
        const auto frameStart = SteadyClock::now();
        const double cpuStart = bench::threadCpuSeconds();
        const auto switchesNow = bench::threadContextSwitches();
        if (!first) {
            run.intervals.push_back(std::chrono::duration<double, std::milli>(frameStart - previous).count());
            run.switches.push_back({switchesNow.waited - switchesBefore.waited,
                switchesNow.preempted - switchesBefore.preempted});
        }
        switchesBefore = switchesNow;
        first = false;
        previous = frameStart;
        sf::Event event{};
        while (window.pollEvent(event)) {
            dispatchEvent(window, engine, event);
        }
        engine.update();
        window.clear(sf::Color(0, 0, 0, 255));
        engine.drawScreen();
        run.work.push_back(millisecondsSince(frameStart));
        run.workCpu.push_back((bench::threadCpuSeconds() - cpuStart) * 1000.0);
        window.display();
        if (millisecondsSince(start) > 120000.0) {
            throw std::runtime_error("the game did not load within two minutes");
        }
    }
    run.milliseconds = millisecondsSince(start);
    run.peakKiB = bench::peakResidentKiB();
    run.residentKiB = bench::residentKiB();
    window.setFramerateLimit(0);
    return run;
}

// The loading screen's floor: a plain SFML loop at the same 60 frames a
// second drawing the same two texts in the same fonts, with nothing loading
// meanwhile. Its frame intervals show what the frame limiter and the
// machine's load allow by themselves.
std::vector<double> plainLoadingFrames(sf::RenderWindow& window, std::size_t frames)
{
    sf::Font titleFont;
    sf::Font statusFont;
    if (!titleFont.loadFromFile(bench::resourceFolder() + "/fonts/hobo.ttf")
        || !statusFont.loadFromFile(bench::resourceFolder() + "/fonts/mono_bold.ttf")) {
        throw std::runtime_error("cannot load the loading screen's fonts");
    }
    sf::Text title("Loading", titleFont, 150);
    title.setFillColor(sf::Color(255, 0, 0, 255));
    title.setPosition(static_cast<float>(window.getSize().x / 2) - title.getGlobalBounds().width * 0.5f, 30.f);
    sf::Text status("reticulating street splines", statusFont, 20);
    status.setPosition(static_cast<float>(window.getSize().x / 2) - status.getGlobalBounds().width * 0.5f, 300.f);

    window.setFramerateLimit(60);
    std::vector<double> intervals;
    auto previous = SteadyClock::now();
    for (std::size_t frame = 0; frame <= frames; ++frame) {
        const auto frameStart = SteadyClock::now();
        if (frame > 0) {
            intervals.push_back(std::chrono::duration<double, std::milli>(frameStart - previous).count());
        }
        previous = frameStart;
        sf::Event event{};
        while (window.pollEvent(event)) {
        }
        window.clear(sf::Color(0, 0, 0, 255));
        window.draw(status);
        window.draw(title);
        window.display();
    }
    window.setFramerateLimit(0);
    return intervals;
}

// ------------------------------------------------------------------ the game screen alone

// Builds the game screen on the main thread as "--screen 40" does, with a
// resource manager and audio services of its own so no cache is warm.
Cost buildGameScreen(sf::RenderWindow& window)
{
    ResourceManager resources(bench::resourceFolder(), bench::defaultSettings());
    AudioLocator::_music = std::make_shared<MusicAudio>(resources);
    AudioLocator::_sound = std::make_shared<SfxAudio>(resources);
    AudioLocator::_music->setAllVolume(100.f);
    AudioLocator::_sound->setAllVolume(100.f);
    Cost cost;
    {
        const Stopwatch stopwatch;
        const auto game = std::make_shared<GameScreen>(resources, window);
        cost = stopwatch.stop();
    }
    AudioLocator::_music.reset();
    AudioLocator::_sound.reset();
    return cost;
}

// ------------------------------------------------------------------ saving

// What a save row needs around its game: settings in a temp folder (the
// save goes beside them), a resource manager and audio services of its own,
// taken out of the locator again when the row is done.
struct SavingRig {
    SavingRig()
        : settings(bench::defaultSettings())
    {
        settings->save((folder.path() / ".dzrg_config").string());
        resources = std::make_unique<ResourceManager>(bench::resourceFolder(), settings);
        AudioLocator::_music = std::make_shared<MusicAudio>(*resources);
        AudioLocator::_sound = std::make_shared<SfxAudio>(*resources);
    }
    ~SavingRig()
    {
        AudioLocator::_music.reset();
        AudioLocator::_sound.reset();
    }
    SavingRig(const SavingRig&) = delete;
    SavingRig& operator=(const SavingRig&) = delete;

    const bench::TempFolder folder;
    const std::shared_ptr<qor::Settings> settings;
    std::unique_ptr<ResourceManager> resources;
};

struct SaveTimes {
    std::vector<double> ours;
    std::vector<double> baseline;
    std::size_t bytes = 0;
};

// Saves a freshly built game `rounds` times as F5 does (snapshot, JSON, the
// atomic write), each beside the floor: writing the very same document with
// nlohmann and the atomic rename, nothing else.
SaveTimes measureSaving(sf::RenderWindow& window, int rounds)
{
    const SavingRig rig;
    SaveTimes times;
    {
        const auto game = std::make_shared<GameScreen>(*rig.resources, window);
        const auto document = toJson(game->snapshot());
        const std::string floorFile = rig.settings->getFileName() + ".floor.json";
        times.bytes = document.dump(2).size();
        for (int round = 0; round < rounds; ++round) {
            const Stopwatch ours;
            if (!game->save()) {
                throw std::runtime_error("the game could not be saved");
            }
            times.ours.push_back(ours.stop().wall);
            const Stopwatch floor;
            if (qor::replaceFileAtomically(floorFile, document.dump(2)) != 0) {
                throw std::runtime_error("the baseline document could not be written");
            }
            times.baseline.push_back(floor.stop().wall);
        }
    }
    return times;
}

struct LoadTimes {
    std::vector<double> ours;
    std::vector<double> baseline;
    std::size_t bytes = 0;
};

// The end of the story as the scripts keep it: every step done, every
// errand of the quest run.
constexpr const char* FinishedStory = R"(
    Game.state.quest = Game.state.quest or {}
    local quest = Game.state.quest
    quest.walletFound, quest.badgeFound, quest.badgeReturned = true, true, true
    quest.logbookReturned, quest.touristHelped = true, true
    quest.naps, quest.papersRead, quest.wishes = 3, 7, 2
    Game.state.story = {step = 11, finished = true, guest = "africa"}
)";

// Loads, as "Continue" does (the file read, parsed and checked against the
// game's scenes and items), the save a game writes once its story is
// finished, `rounds` times, each beside the floor: reading the same file and
// parsing it with nlohmann, nothing else.
LoadTimes measureLoadingSave(sf::RenderWindow& window, int rounds)
{
    const SavingRig rig;
    LoadTimes times;
    {
        const auto game = std::make_shared<GameScreen>(*rig.resources, window);
        if (luaL_dostring(game->getLuaState(), FinishedStory) != LUA_OK) {
            throw std::runtime_error(std::string("the story could not be finished: ") + lua_tostring(game->getLuaState(), -1));
        }
        game->getPlayer()->setBalance(57.f);
        if (!game->save()) {
            throw std::runtime_error("the finished game could not be saved");
        }
        const auto file = *game->saveFile();
        const auto checks = GameScreen::saveChecks(*rig.resources);
        for (int round = 0; round < rounds; ++round) {
            const Stopwatch ours;
            const auto saved = file.read(checks);
            times.ours.push_back(ours.stop().wall);
            if (saved.scriptState.value(nlohmann::json::json_pointer("/story/finished"), false) != true) {
                throw std::runtime_error("the save read back holds no finished story");
            }
            const Stopwatch floor;
            std::ifstream stream(file.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            const auto document = nlohmann::json::parse(bytes);
            times.baseline.push_back(floor.stop().wall);
            times.bytes = bytes.size();
            if (!document.is_object()) {
                throw std::runtime_error("the save is no JSON object");
            }
        }
    }
    return times;
}

// The save game and load game rows.
void measureSaves(sf::RenderWindow& window, bench::Results& results)
{
    const auto saving = measureSaving(window, 40);
    const auto savingOurs = bench::summarize(saving.ours);
    const auto savingFloor = bench::summarize(saving.baseline);
    std::cout << fmt::format("save game: median {:.2f} ms (worst {:.2f} ms); the same {} bytes written plainly: "
                             "median {:.2f} ms\n",
        savingOurs.median, savingOurs.max, saving.bytes, savingFloor.median);
    results.add("save game", "ms", savingOurs.median, savingFloor.median, "<= 1.5x",
        fmt::format("{} saves of {} bytes; baseline: the same JSON written atomically", saving.ours.size(), saving.bytes));
    const auto loading = measureLoadingSave(window, 40);
    const auto loadingOurs = bench::summarize(loading.ours);
    const auto loadingFloor = bench::summarize(loading.baseline);
    std::cout << fmt::format("load game: median {:.3f} ms (worst {:.3f} ms); the same {} bytes read and parsed: "
                             "median {:.3f} ms\n",
        loadingOurs.median, loadingOurs.max, loading.bytes, loadingFloor.median);
    results.add("load game", "ms", loadingOurs.median, loadingFloor.median, "<= 1.5x",
        fmt::format("{} loads of a finished story's save ({} bytes); baseline: the file read and parsed with nlohmann",
            loading.ours.size(), loading.bytes));
}

// ------------------------------------------------------------------ the baseline

std::string lowerExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// The files the game opened, sorted by what reading them takes.
struct Manifest {
    std::vector<std::string> pictures;
    std::vector<std::string> sounds;
    std::vector<std::string> music;
    std::vector<std::string> fonts;
    std::vector<std::string> json;
    std::vector<std::string> lua;
    std::vector<std::string> other;
    int opens = 0;

    std::size_t files() const
    {
        return pictures.size() + sounds.size() + music.size() + fonts.size() + json.size() + lua.size() + other.size();
    }
};

// Music is streamed: the scenes name it as "background-music", and the game
// only opens it.
std::set<std::string> musicFiles(const std::vector<std::string>& jsonFiles)
{
    std::set<std::string> names;
    for (const auto& file : jsonFiles) {
        std::ifstream stream(file);
        const auto document = nlohmann::json::parse(stream, nullptr, false);
        if (!document.is_object()) {
            continue;
        }
        const auto music = document.find("background-music");
        if (music != document.end() && music->is_object() && music->contains("file") && music->at("file").is_string()) {
            names.insert(bench::resourceFolder() + "/" + music->at("file").get<std::string>());
        }
    }
    return names;
}

Manifest sortFiles(const std::map<std::string, int>& opened)
{
    Manifest manifest;
    std::string repeated;
    for (const auto& [path, count] : opened) {
        if (count > 1) {
            repeated += fmt::format(" {} ({}x)", path.substr(bench::resourceFolder().size() + 1), count);
        }
    }
    if (!repeated.empty()) {
        std::cout << "opened more than once:" << repeated << '\n';
    }
    std::vector<std::string> audio;
    for (const auto& [path, count] : opened) {
        manifest.opens += count;
        const auto extension = lowerExtension(path);
        if (extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp") {
            manifest.pictures.push_back(path);
        } else if (extension == ".wav" || extension == ".ogg" || extension == ".flac") {
            audio.push_back(path);
        } else if (extension == ".ttf" || extension == ".otf") {
            manifest.fonts.push_back(path);
        } else if (extension == ".json") {
            manifest.json.push_back(path);
        } else if (extension == ".lua") {
            manifest.lua.push_back(path);
        } else {
            manifest.other.push_back(path);
        }
    }
    const auto streamed = musicFiles(manifest.json);
    for (const auto& path : audio) {
        (streamed.count(path) != 0 ? manifest.music : manifest.sounds).push_back(path);
    }
    return manifest;
}

// Each file once, the cheapest way that still yields what the game needs of
// it: pixels, samples, an open stream, a face, a document, a compiled chunk.
// What is decoded stays in memory until the clock stops, as the game keeps
// it. With `upload` the pictures become textures and the sounds sound
// buffers, as plain SFML loads them: the floor of loading them for use.
Cost decodeAndParse(const Manifest& manifest, bool upload)
{
    std::vector<std::unique_ptr<sf::Image>> images;
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<std::vector<sf::Int16>> samples;
    std::vector<std::unique_ptr<sf::SoundBuffer>> buffers;
    const Stopwatch stopwatch;
    for (const auto& path : manifest.pictures) {
        bool decoded = false;
        if (upload) {
            textures.push_back(std::make_unique<sf::Texture>());
            decoded = textures.back()->loadFromFile(path);
        } else {
            images.push_back(std::make_unique<sf::Image>());
            decoded = images.back()->loadFromFile(path);
        }
        if (!decoded) {
            throw std::runtime_error("cannot decode " + path);
        }
    }
    for (const auto& path : manifest.sounds) {
        if (upload) {
            buffers.push_back(std::make_unique<sf::SoundBuffer>());
            if (!buffers.back()->loadFromFile(path)) {
                throw std::runtime_error("cannot decode " + path);
            }
            continue;
        }
        sf::InputSoundFile file;
        if (!file.openFromFile(path)) {
            throw std::runtime_error("cannot open " + path);
        }
        samples.emplace_back(static_cast<std::size_t>(file.getSampleCount()));
        file.read(samples.back().data(), samples.back().size());
    }
    std::vector<std::unique_ptr<sf::Music>> streams;
    for (const auto& path : manifest.music) {
        streams.push_back(std::make_unique<sf::Music>());
        if (!streams.back()->openFromFile(path)) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    std::vector<std::unique_ptr<sf::Font>> faces;
    for (const auto& path : manifest.fonts) {
        faces.push_back(std::make_unique<sf::Font>());
        if (!faces.back()->loadFromFile(path)) {
            throw std::runtime_error("cannot load " + path);
        }
    }
    for (const auto& path : manifest.json) {
        std::ifstream stream(path);
        const auto document = nlohmann::json::parse(stream);
        if (document.is_discarded()) {
            throw std::runtime_error("cannot parse " + path);
        }
    }
    lua_State* L = luaL_newstate();
    for (const auto& path : manifest.lua) {
        if (luaL_loadfile(L, path.c_str()) != LUA_OK) {
            lua_close(L);
            throw std::runtime_error("cannot compile " + path);
        }
        lua_pop(L, 1);
    }
    lua_close(L);
    for (const auto& path : manifest.other) {
        std::ifstream stream(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }
    return stopwatch.stop();
}

// ------------------------------------------------------------------ memory

// Freed memory back to the system, so each measured piece starts from the
// same state of the allocator (pages it must ask the system for again)
// rather than from what the piece before it happened to leave.
void trimAllocator()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The floor of memory: a fresh process that opens the same window, makes
// textures and sound buffers of the same pictures and sounds, draws a frame
// and reports its resident set. Its list file holds one path a line.
int memoryFloor(const std::string& listFile)
{
    const auto window = openWindow();
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<std::unique_ptr<sf::SoundBuffer>> buffers;
    std::ifstream list(listFile);
    for (std::string path; std::getline(list, path);) {
        const auto extension = lowerExtension(path);
        if (extension == ".png") {
            textures.push_back(std::make_unique<sf::Texture>());
            if (!textures.back()->loadFromFile(path)) {
                throw std::runtime_error("cannot load " + path);
            }
        } else if (extension == ".wav" || extension == ".ogg" || extension == ".flac") {
            buffers.push_back(std::make_unique<sf::SoundBuffer>());
            if (!buffers.back()->loadFromFile(path)) {
                throw std::runtime_error("cannot load " + path);
            }
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        window->clear();
        sf::Sprite sprite;
        for (const auto& texture : textures) {
            sprite.setTexture(*texture, true);
            window->draw(sprite);
        }
        window->display();
    }
    std::cout << bench::residentKiB() << '\n';
    return 0;
}

// Runs this program again as the memory floor over the manifest's pictures
// and sounds; its resident set in KiB.
long measureMemoryFloor(const std::string& program, const Manifest& manifest)
{
    const bench::TempFolder folder;
    const auto listFile = (folder.path() / "files.txt").string();
    {
        std::ofstream list(listFile);
        for (const auto* paths : {&manifest.pictures, &manifest.sounds}) {
            for (const auto& path : *paths) {
                list << path << '\n';
            }
        }
    }
    const auto output = (folder.path() / "floor.txt").string();
    const std::string command = fmt::format("'{}' --memory-floor '{}' > '{}'", program, listFile, output);
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("the memory floor could not be measured");
    }
    std::ifstream result(output);
    long kib = 0;
    result >> kib;
    return kib;
}

// The resident set once the game is current after the player's path to a
// new game: the first time, then after each of `cycles` rounds of game over,
// intro and a new game through the loading screen.
std::vector<long> residentOverNewGames(sf::RenderWindow& window, const std::shared_ptr<sf::RenderWindow>& shared, int cycles)
{
    GorbelEngine engine(bench::resourceFolder(), bench::defaultSettings(), shared);
    const auto untilGame = [&] {
        const auto start = SteadyClock::now();
        while (!std::dynamic_pointer_cast<GameScreen>(engine.getScreen())) {
            engine.update();
            window.clear(sf::Color(0, 0, 0, 255));
            engine.drawScreen();
            window.display();
            if (millisecondsSince(start) > 120000.0) {
                throw std::runtime_error("the game did not load within two minutes");
            }
        }
        for (int frame = 0; frame < 10; ++frame) {
            engine.update();
            window.clear(sf::Color(0, 0, 0, 255));
            engine.drawScreen();
            window.display();
        }
        return bench::residentKiB();
    };
    const auto show = [&](std::uint16_t screen) {
        engine.changeScreen(screen);
        for (int frame = 0; frame < 10; ++frame) {
            window.clear(sf::Color(0, 0, 0, 255));
            engine.drawScreen();
            window.display();
        }
    };
    std::vector<long> resident;
    engine.changeScreen(screen_id::Loading);
    resident.push_back(untilGame());
    for (int cycle = 0; cycle < cycles; ++cycle) {
        show(screen_id::GameOver);
        show(screen_id::Intro);
        engine.changeScreen(screen_id::Loading);
        resident.push_back(untilGame());
    }
    return resident;
}

// ------------------------------------------------------------------ the run

int run(const Options& options, const std::string& program)
{
    if (!options.memoryFloor.empty()) {
        return memoryFloor(options.memoryFloor);
    }
    bench::quietLogging();
    const auto window = openWindow();
    bench::Results results(options.results);
    if (options.onlySaves) {
        measureSaves(*window, results);
        return 0;
    }

    // As the player loads it, in a process that has loaded nothing before.
    const auto loading = loadWithLoadingScreen(*window, window);
    const auto intervals = bench::summarize(loading.intervals);
    const auto work = bench::summarize(loading.work);
    const double seconds = loading.milliseconds / 1000.0;
    const double rate = seconds > 0.0 ? static_cast<double>(loading.work.size()) / seconds : 0.0;
    const auto late = std::count_if(loading.intervals.begin(), loading.intervals.end(), [](double ms) { return ms > 1000.0 / 60.0 + 2.0; });
    std::cout << fmt::format("loading screen: game current after {:.0f} ms; {} frames ({:.1f} per second); frame interval "
                             "median {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms, {} over 18.7 ms; frame work median {:.2f} "
                             "ms, worst {:.2f} ms\n",
        loading.milliseconds, loading.work.size(), rate, intervals.median, intervals.p99, intervals.max, late,
        work.median, work.max);
    // Which frames were late, and whether their own work or waiting (for the
    // CPU, for a lock the worker holds) made them late.
    std::string lateFrames;
    for (std::size_t index = 0; index < loading.intervals.size(); ++index) {
        if (loading.intervals[index] > 1000.0 / 60.0 + 2.0) {
            lateFrames += fmt::format(" #{} {:.1f} ms (work before it {:.1f} ms, CPU {:.1f} ms; waited {}x, preempted {}x)",
                index + 1, loading.intervals[index], loading.work[index], loading.workCpu[index],
                loading.switches[index].waited, loading.switches[index].preempted);
        }
    }
    if (!lateFrames.empty()) {
        std::cout << "late frames:" << lateFrames << '\n';
    }
    std::cout << fmt::format("memory after loading: peak resident {:.1f} MiB, resident {:.1f} MiB\n",
        static_cast<double>(loading.peakKiB) / 1024.0, static_cast<double>(loading.residentKiB) / 1024.0);

    const auto plainIntervals = bench::summarize(plainLoadingFrames(*window, std::max<std::size_t>(loading.intervals.size(), 60)));
    std::cout << fmt::format("plain loop at 60 fps, nothing loading: frame interval median {:.2f} ms, p99 {:.2f} ms, "
                             "worst {:.2f} ms\n",
        plainIntervals.median, plainIntervals.p99, plainIntervals.max);

    // The game screen alone, beside the baseline, the same number of times.
    bench::FileWatch watch(bench::resourceFolder());
    watch.collect();
    std::vector<double> baseline;
    Manifest manifest;
    for (int round = 0; round < options.runs; ++round) {
        trimAllocator();
        const Cost ours = buildGameScreen(*window);
        if (round == 0) {
            manifest = sortFiles(watch.collect());
            std::cout << fmt::format("the game opened {} files {} times: {} pictures, {} sounds, {} music, {} fonts, {} "
                                     "JSON, {} Lua, {} other\n",
                manifest.files(), manifest.opens, manifest.pictures.size(), manifest.sounds.size(),
                manifest.music.size(), manifest.fonts.size(), manifest.json.size(), manifest.lua.size(),
                manifest.other.size());
            std::cout << "pictures:";
            for (const auto& path : manifest.pictures) {
                std::cout << ' ' << path.substr(bench::resourceFolder().size() + 1);
            }
            std::cout << '\n';
        }
        trimAllocator();
        const Cost floor = decodeAndParse(manifest, false);
        trimAllocator();
        const Cost plain = decodeAndParse(manifest, true);
        baseline.push_back(floor.wall);
        const auto describe = [](const Cost& cost) {
            return fmt::format("{:.1f} ms (CPU {:.1f} ms, {} page faults, other threads {:.1f} ms CPU)", cost.wall,
                cost.cpu, cost.faults, cost.others);
        };
        std::cout << fmt::format("round {}: game screen {}; decode and parse {}; with textures and sound buffers {}\n",
            round + 1, describe(ours), describe(floor), describe(plain));
        const std::string note = fmt::format("{} files, {} opens", manifest.files(), manifest.opens);
        results.add("loading: game screen construction", "ms", ours.wall, floor.wall, "<= 1.0x", note);
        results.add("loading: game screen construction, CPU", "ms", ours.cpu, floor.cpu, "<= 1.0x", note);
        const std::string uploads = "baseline makes textures and sound buffers";
        results.add("loading: vs plain SFML loading", "ms", ours.wall, plain.wall, "", uploads);
        results.add("loading: vs plain SFML loading, CPU", "ms", ours.cpu, plain.cpu, "", uploads);
    }
    const double floor = bench::summarize(baseline).median;
    results.add("loading: behind the loading screen (worker)", "ms", loading.milliseconds, floor, "<= 1.3x",
        "first load of the process, main thread drawing");
    const std::string frames = fmt::format("{} frames, {:.1f} fps, worst {:.1f} ms; baseline: plain 60 fps loop",
        loading.work.size(), rate, intervals.max);
    results.add("loading screen: frame interval, median", "ms", intervals.median, plainIntervals.median, "<= 1.1x",
        frames);
    results.add("loading screen: frame interval, p99", "ms", intervals.p99, plainIntervals.p99, "<= 1.1x", frames);
    measureSaves(*window, results);
    results.addPlain("memory: peak resident after loading", "MiB", static_cast<double>(loading.peakKiB) / 1024.0,
        "< 350 MiB", fmt::format("resident {:.1f} MiB", static_cast<double>(loading.residentKiB) / 1024.0));

    const long floorKiB = measureMemoryFloor(program, manifest);
    std::cout << fmt::format("memory floor (plain SFML: the window, {} textures, {} sound buffers): resident {:.1f} MiB\n",
        manifest.pictures.size(), manifest.sounds.size(), static_cast<double>(floorKiB) / 1024.0);
    results.add("memory: resident after loading vs plain SFML", "MiB", static_cast<double>(loading.residentKiB) / 1024.0,
        static_cast<double>(floorKiB) / 1024.0, "<= 1.2x",
        "baseline: a fresh process with the same window, textures and sound buffers");

    const auto resident = residentOverNewGames(*window, window, options.cycles);
    std::string steps;
    for (const long kib : resident) {
        steps += fmt::format(" {:.1f}", static_cast<double>(kib) / 1024.0);
    }
    std::cout << "resident after each new game (MiB):" << steps << '\n';
    results.add(fmt::format("memory: resident after {} more new games vs the first", options.cycles), "MiB",
        static_cast<double>(resident.back()) / 1024.0, static_cast<double>(resident.front()) / 1024.0, "<= 1.05x",
        "game over, intro, loading screen, game; resident after each:" + steps);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the game does.
    dz::shareOneAllocatorPool();
    try {
        return run(readOptions(argc, argv), argv[0]);
    } catch (const std::exception& error) {
        std::cerr << "loading bench: " << error.what() << '\n';
        return 1;
    }
}

#include "FuzzTarget.hpp"
#include "QuietGraphics.hpp"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include <SFML/Graphics/RenderTarget.hpp>
#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include "resources/ResourceManager.hpp"
#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "traffic/VehicleInfo.hpp"
#include "world/Background.hpp"
#include "world/ItemInfo.hpp"
#include "world/Scene.hpp"

// Reads the input as a scene's map file the way the game does: the
// background reads its "background" and "zones" (with their rect strings)
// from the file itself, then the scene's player, music and callback keys,
// the item placements, the city's vehicle kinds and its road network, on
// which a few routes are generated. Errors are the expected answer to bad
// maps; a crash or a hang is a finding.

namespace {

// The background only asks its target for the window size; without a map
// picture nothing touches the graphics driver, so no display is needed.
class WindowSizedTarget : public sf::RenderTarget {
public:
    sf::Vector2u getSize() const override { return {1280, 720}; }
};

// A private resource folder holding "maps/Fuzz.json"; removed at exit.
struct MapFolder {
    MapFolder()
    {
        char pattern[] = "/tmp/dz-fuzz-map-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        path = pattern;
        boost::filesystem::create_directories(path / "maps");
    }
    ~MapFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    boost::filesystem::path path;
};

MapFolder& folder()
{
    static MapFolder instance;
    return instance;
}

template <typename Read>
void tolerate(Read&& read)
{
    try {
        read();
    } catch (const std::exception&) {
    }
}

void readSceneKeys(const nlohmann::json& document)
{
    tolerate([&] { document.get<dz::CallbackInfo>(); });
    if (!document.is_object()) {
        return;
    }
    if (const auto player = document.find("player"); player != document.end()) {
        tolerate([&] { player->get<dz::AvatarInfo>(); });
    }
    if (const auto music = document.find("background-music"); music != document.end()) {
        tolerate([&] { music->get<dz::BackgroundMusic>(); });
    }
}

void readItems(const nlohmann::json& document)
{
    const auto items = document.find("items");
    if (items == document.end() || !items->is_object()) {
        return;
    }
    // No structured bindings here: clang 14 cannot capture them in the lambda.
    for (const auto& item : items->items()) {
        const std::string& id = item.key();
        const nlohmann::json& entry = item.value();
        tolerate([&] {
            auto defaults = entry.get<dz::ItemInstanceInfo>();
            defaults.id = id;
            if (const auto instances = entry.find("instances"); instances != entry.end() && instances->is_array()) {
                for (const auto& instance : *instances) {
                    instance.get<dz::ItemInstanceInfo>().applyDefaults(defaults);
                }
            }
        });
    }
}

void readVehicleKinds(const nlohmann::json& document)
{
    const auto vehicles = document.find("vehicles");
    if (vehicles == document.end() || !vehicles->is_object()) {
        return;
    }
    if (const auto assets = vehicles->find("assets"); assets != vehicles->end() && assets->is_array()) {
        for (const auto& kind : *assets) {
            tolerate([&] { kind.get<dz::VehicleInfo>(); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    keepQuietGraphics();
    {
        std::ofstream stream((folder().path / "maps/Fuzz.json").string(), std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    dz::ResourceManager resources(folder().path, nullptr);
    WindowSizedTarget target;
    std::unique_ptr<dz::Background> background;
    try {
        background = std::make_unique<dz::Background>("Fuzz", resources, target);
    } catch (const std::exception&) {
        return 0;
    }
    const nlohmann::json* document = background->getMapJson();
    if (document == nullptr) {
        return 0;
    }
    // Every lookup must answer, whatever the zones are.
    for (const sf::Vector2f tile : {sf::Vector2f{0.f, 0.f}, sf::Vector2f{5.f, 5.f}, sf::Vector2f{-1.f, 1e9f}}) {
        background->getTileInfo(tile);
    }
    readSceneKeys(*document);
    if (!document->is_object()) {
        return 0;
    }
    readItems(*document);
    readVehicleKinds(*document);
    tolerate([&] {
        dz::PathFactory factory({40, 30});
        dz::readRoadNetwork(document, factory);
        for (int route = 0; route < 4 && factory.hasEdges(); ++route) {
            factory.makeRiboPath();
        }
    });
    return 0;
}

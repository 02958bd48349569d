#include "FuzzTarget.hpp"

#include <exception>

#include <nlohmann/json.hpp>

#include "traffic/PathFactory.hpp"
#include "traffic/RoadNetwork.hpp"
#include "world/Grammars.hpp"
#include "world/ItemInfo.hpp"
#include "world/Zone.hpp"

// Reads the input as a map file the way the scenes do: zones with their rect
// strings, item placements, and the road network, then generates routes on
// it. JSON errors are the expected answer to bad maps; a crash or a hang is
// a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return 0;
    }
    try {
        if (const auto zones = document.find("zones"); zones != document.end() && zones->is_array()) {
            for (const auto& element : *zones) {
                dz::readZone(element);
                if (const auto rects = element.find("rects"); rects != element.end() && rects->is_array()) {
                    for (const auto& rect : *rects) {
                        if (rect.is_string()) {
                            dz::FloatRectParser().parse(rect.get<std::string>());
                        }
                    }
                }
            }
        }
    } catch (const std::exception&) {
    }
    try {
        if (const auto items = document.find("items"); items != document.end() && items->is_object()) {
            for (const auto& [id, entry] : items->items()) {
                auto defaults = entry.get<dz::ItemInstanceInfo>();
                if (const auto instances = entry.find("instances"); instances != entry.end() && instances->is_array()) {
                    for (const auto& instance : *instances) {
                        instance.get<dz::ItemInstanceInfo>().applyDefaults(defaults);
                    }
                }
            }
        }
    } catch (const std::exception&) {
    }
    try {
        dz::PathFactory factory({40, 30});
        dz::readRoadNetwork(document, factory);
        for (int route = 0; route < 4 && factory.hasEdges(); ++route) {
            factory.makeRiboPath();
        }
    } catch (const std::exception&) {
    }
    return 0;
}

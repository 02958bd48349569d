#include "city/CityMapFile.hpp"

#include <map>
#include <string>

#include "city/CityPlan.hpp"
#include "kit/SheetBuilder.hpp"
#include "kit/Vehicles.hpp"

namespace dz::content::city {

namespace {

using Json = nlohmann::ordered_json;

// "x1, y1, x2, y2" with inclusive tile edges, the way the game reads zones.
std::string rectText(const TileRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + ","
        + std::to_string(rect.bottom);
}

Json zonesJson()
{
    Json list = Json::array();
    for (const auto& zone : zones()) {
        Json entry{{"name", zone.name}};
        if (!zone.description.empty()) {
            entry["description"] = zone.description;
        }
        if (!zone.scene.empty()) {
            entry["transition"] = {{"enabled", true}, {"scene", zone.scene}};
        }
        if (!zone.onSelect.empty()) {
            entry["onSelect"] = zone.onSelect;
        }
        Json rects = Json::array();
        for (const auto& rect : zone.rects) {
            rects.push_back(rectText(rect));
        }
        entry["rects"] = rects;
        list.push_back(entry);
    }
    return list;
}

Json itemsJson()
{
    // Grouped by item type, in the order the plan first names each type.
    std::vector<std::string> order;
    std::map<std::string, Json> groups;
    for (const auto& item : plan().items) {
        if (!groups.count(item.item)) {
            order.push_back(item.item);
            groups[item.item] = Json::array();
        }
        Json instance;
        instance["x"] = item.x < 0 ? Json("random") : Json(item.x);
        instance["y"] = item.y < 0 ? Json("random") : Json(item.y);
        if (item.respawnDelay > 0.F) {
            instance["respawn-delay"] = item.respawnDelay;
        }
        if (item.scale) {
            instance["scale"] = {{"x", *item.scale}, {"y", *item.scale}};
        }
        groups[item.item].push_back(instance);
    }
    Json items = Json::object();
    for (const auto& name : order) {
        Json group = Json::object();
        const auto script = plan().itemScripts.find(name);
        if (script != plan().itemScripts.end()) {
            group["onSelect"] = script->second;
        }
        group["instances"] = groups[name];
        items[name] = group;
    }
    return items;
}

Json vehiclesJson()
{
    Json edges = Json::array();
    for (const auto& entry : entries()) {
        edges.push_back(std::to_string(entry.tile.x) + "," + std::to_string(entry.tile.y) + "," + entry.direction);
    }
    Json crossings = Json::array();
    for (const auto& crossing : intersections()) {
        // The first lane size sets the rows (the east-west road), the second
        // the columns (the north-south road).
        const auto size = [](const Road* road) { return road->lanes == Lanes::Single ? "single" : "double"; };
        crossings.push_back(std::to_string(crossing.position.x) + "," + std::to_string(crossing.position.y) + ","
            + shapeWord(crossing.shape) + "," + size(crossing.horizontal) + "," + size(crossing.vertical));
    }
    return {{"edges", edges}, {"intersections", crossings}, {"turningpoints", Json::array()},
        {"assets", vehicleAssets()}};
}

} // namespace

std::string cityMapFile()
{
    const auto& p = plan();
    Json map{
        {"background",
            {{"scale", {{"x", MapScale}, {"y", MapScale}}}, {"tiles", {{"x", TilePixels}, {"y", TilePixels}}},
                {"position", {{"x", 0}, {"y", 0}}}, {"camera", "follow"}, {"zoom", {{"min", 0.5}, {"max", 1.0}}}}},
        {"player",
            {{"start", {{"x", p.start.x}, {"y", p.start.y}}}, {"scale", {{"x", 1}, {"y", 1}}},
                {"origin", {{"x", 0}, {"y", 0}}}, {"stepsize", 16}, {"state", "down"}}},
        {"background-music", {{"file", "music/zarvello.wav"}, {"volume", 100}, {"loop", true}, {"enabled", true}}},
        {"onInit", "onInit"},
        {"onEnter", "onEnter"},
        {"onExit", "onExit"},
        {"onTileUpdate", "onTileUpdate"},
        {"zones", zonesJson()},
        {"items", itemsJson()},
        {"vehicles", vehiclesJson()},
    };
    return jsonText(map);
}

std::string roadMaskFile()
{
    const auto ground = groundMap();
    Json rows = Json::array();
    for (int y = 0; y < Rows; ++y) {
        std::string row;
        for (int x = 0; x < Columns; ++x) {
            const auto g = ground.at(x, y);
            row += g == Ground::Lane ? '#' : g == Ground::Sidewalk ? '=' : '.';
        }
        rows.push_back(row);
    }
    Json mask{
        {"about", "Every tile of maps/Zarvello.png: '#' road the traffic drives on, '=' pavement, '.' anything else."},
        {"columns", Columns},
        {"rows", Rows},
        {"tiles", rows},
    };
    return jsonText(mask);
}

} // namespace dz::content::city

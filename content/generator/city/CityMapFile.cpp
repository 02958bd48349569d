/*
 * Turns the city plan into two JSON texts: the map data, with its zones, items, traffic and
 * labels, and a character grid of roads and pavements. Each section helper reads plan() or calls
 * such as zones() and returns one finished value, which cityMapFile places under a fixed key. The
 * helpers pass nothing to one another. The JSON type keeps insertion order, so the order of
 * statements here is also the order of keys in the result.
 */
#include "city/CityMapFile.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "city/CityPlan.hpp"
#include "city/CitySolids.hpp"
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
        // Optional fields are left out when empty, so a zone without a scene has no transition key
        // at all rather than a disabled one.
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
    // The map sorts its keys by name, so it serves only for lookup; the order vector keeps the
    // sequence for the output. Items b, a, b give the order b, a, with two instances under b.
    std::map<std::string, Json> groups;
    for (const auto& item : plan().items) {
        if (!groups.count(item.item)) {
            order.push_back(item.item);
            groups[item.item] = Json::array();
        }
        Json instance;
        // A negative coordinate means random, and each axis is decided alone: x = -1 with y = 12
        // gives "random" and 12.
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
        // Both road pointers are dereferenced through size, so each crossing must carry a
        // horizontal and a vertical road, whatever its shape. Any lane value other than Single is
        // written as double.
        crossings.push_back(std::to_string(crossing.position.x) + "," + std::to_string(crossing.position.y) + ","
            + shapeWord(crossing.shape) + "," + size(crossing.horizontal) + "," + size(crossing.vertical));
    }
    return {{"edges", edges}, {"intersections", crossings}, {"turningpoints", Json::array()},
        {"assets", vehicleAssets()}};
}

// Where the city map writes its names: each district over its largest
// block wide enough for the name, each street once along its longest stretch, each place in its middle.
Json labelsJson()
{
    Json labels = Json::array();
    const auto centre = [](const TileRect& rect) {
        // Edges are inclusive, so one is added to reach the far side of the last tile: columns 10
        // to 13 give (10 + 13 + 1) / 2 = 12, the middle of four tiles. Dividing by 2.0 keeps
        // halves.
        return std::pair<double, double>{(rect.left + rect.right + 1) / 2.0, (rect.top + rect.bottom + 1) / 2.0};
    };
    const auto add = [&labels](const std::string& text, std::pair<double, double> at, const char* kind, bool vertical) {
        Json label{{"text", text}, {"x", at.first}, {"y", at.second}, {"kind", kind}};
        if (vertical) {
            label["vertical"] = true;
        }
        labels.push_back(label);
    };
    const auto area = [](const TileRect& rect) { return rect.width() * rect.height(); };
    const auto areas = zones();

    // This list sets the order of the district labels. A district's name must equal its zone's
    // name exactly; without a matching zone it gets no label.
    for (const auto district : {District::Woods, District::Chinatown, District::Downtown, District::Medical,
             District::Euclid, District::Park, District::Airport}) {
        const auto& name = districtInfo(district).name;
        // Points into areas, which must therefore stay alive and unchanged until the label is
        // added.
        const TileRect* largest = nullptr;
        for (const auto& zone : areas) {
            if (zone.name != name) {
                continue;
            }
            for (const auto& rect : zone.rects) {
                // A block wide enough for the name beats a larger narrow strip.
                const auto fits = [](const TileRect& r) { return r.width() >= 20; };
                // Pairs compare the fit first and the area second: a 20 by 5 block (true, 100)
                // beats a 10 by 40 strip (false, 400). If no block fits, the largest still wins,
                // and on a tie the first one stays.
                if (largest == nullptr || std::pair(fits(rect), area(rect)) > std::pair(fits(*largest), area(*largest))) {
                    largest = &rect;
                }
            }
        }
        if (largest != nullptr) {
            add(name, centre(*largest), "district", false);
        }
    }
    // A street's name goes in the middle of its longest stretch between two
    // crossings, where no other street's name can lie.
    const auto crossings = intersections();
    struct Stretch {
        int length = 0;
        std::pair<double, double> middle;
        bool vertical = false;
    };
    std::map<std::string, Stretch> longest;
    std::vector<std::string> order;
    for (const auto& road : plan().roads) {
        const bool vertical = road.axis == Axis::Vertical;
        const double across = road.at + road.width() / 2.0;
        const auto onCrossing = [&](int along) {
            const TileXY tile = vertical ? TileXY{road.at, along} : TileXY{along, road.at};
            return std::any_of(crossings.begin(), crossings.end(), [&](const Intersection& c) { return c.box().contains(tile); });
        };
        if (!longest.count(road.name)) {
            order.push_back(road.name);
            longest[road.name] = {};
        }
        int start = road.from;
        // The step past the road's end acts as a closing crossing, so the last stretch is measured
        // too. For a road from 0 to 9 with crossing tiles 4 and 5, along = 4 gives length 4 and
        // middle 2, along = 5 gives length 0, and along = 10 gives length 4 and middle 8. The
        // first stretch stays, as only a longer one replaces it.
        for (int along = road.from; along <= road.to + 1; ++along) {
            if (along <= road.to && !onCrossing(along)) {
                continue;
            }
            const int length = along - start;
            auto& best = longest[road.name];
            if (length > best.length) {
                const double middle = (start + along) / 2.0;
                best = {length, vertical ? std::pair{across, middle} : std::pair{middle, across}, vertical};
            }
            start = along + 1;
        }
    }
    for (const auto& name : order) {
        const auto& best = longest[name];
        // A street lying wholly within crossings never gets a length above zero, and so no label.
        if (best.length > 0) {
            add(name, best.middle, "street", best.vertical);
        }
    }
    for (const auto& spot : plan().spots) {
        add(spot.name, centre(spot.rect), "place", false);
    }
    return labels;
}

// Uses the same inclusive rectangle text as the zones, so a single blocked tile repeats its
// coordinates: 5,7,5,7.
Json blockedJson()
{
    Json list = Json::array();
    for (const auto& rect : solidAreas()) {
        list.push_back(rectText(rect));
    }
    return list;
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
        {"blocked", blockedJson()},
        {"items", itemsJson()},
        {"vehicles", vehiclesJson()},
        {"labels", labelsJson()},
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
            // One character per tile, so the tile at column x and row y is character x of string
            // y. Ground kinds other than lane and pavement all become dots.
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

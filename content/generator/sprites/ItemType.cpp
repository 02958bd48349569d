#include "sprites/ItemType.hpp"

#include <nlohmann/json.hpp>

namespace dz::content {

namespace {

SheetBuilder sheetOf(const ItemType& type)
{
    SheetBuilder sheet(type.frameWidth, type.frameHeight);
    sheet.addState("idle", type.frames(), type.timeStep);
    return sheet;
}

std::string descriptionOf(const ItemType& type)
{
    const auto sheet = sheetOf(type);
    nlohmann::ordered_json json{
        {"name", type.name},
        {"description", type.description},
        {"obtainable", type.obtainable},
        {"size", sheet.size()},
        {"frame-count", 1},
        {"time-step", type.timeStep},
        {"default-state", "idle"},
    };
    if (type.respawnDelay > 0.F) {
        json["respawn-delay"] = type.respawnDelay;
    }
    // What cannot be carried and stands at least two tiles tall (people,
    // animals, stalls, machines) is in the way; coins and notes are not.
    if (!type.obtainable && type.frameHeight >= 32) {
        json["solid"] = true;
    }
    if (type.hitbox) {
        json["hitbox"] = hitBoxJson(*type.hitbox);
    }
    json["states"] = sheet.states();
    return jsonText(json);
}

} // namespace

void addItemTypes(AssetCatalog& catalog, const std::vector<ItemType>& types)
{
    for (const auto& type : types) {
        catalog.addPicture("sprites", "items/" + type.id + ".png", [type] { return sheetOf(type).sheet().toImage(1); });
        catalog.addText("sprites", "items/" + type.id + ".json", [type] { return descriptionOf(type); });
    }
}

} // namespace dz::content

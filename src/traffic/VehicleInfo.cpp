#include "traffic/VehicleInfo.hpp"

#include "world/JsonReaders.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace dz {

void from_json(const nlohmann::json& json, VehicleInfo& info)
{
    static_cast<ItemInfo&>(info) = json.get<ItemInfo>();
    info.id = info.name;
    info.instance = json.get<ItemInstanceInfo>();

    // A speed that is not an object would leave the car parked forever, so
    // unlike optional vectors it is an error here.
    const auto& speed = json.at("speed");
    if (!speed.is_object()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"speed\" must be an object, but is ") + speed.type_name(), &speed);
    }
    info.speed = speed.get<sf::Vector2f>();

    if (json.is_object()) {
        readOptionalNumber(json, "damage", info.damage);
    }
    info.hornSound = fmt::format("sounds/{}.wav", json.at("horn").get<std::string>());
}

} // namespace dz

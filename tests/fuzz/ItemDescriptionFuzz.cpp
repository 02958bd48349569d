#include "FuzzTarget.hpp"
#include "QuietGraphics.hpp"

#include <exception>

#include <SFML/Graphics/Texture.hpp>
#include <nlohmann/json.hpp>

#include "core/Clock.hpp"
#include "world/Item.hpp"
#include "world/ItemInfo.hpp"

// Reads the input as an item description ("items/{}.json", the player file,
// a vehicle kind) and as a placement record, then makes an item of it and
// plays its animation for a while. The sheet is an empty texture, which
// needs no graphics driver. Errors are the expected answer to bad
// descriptions; a crash or undefined behaviour is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    keepQuietGraphics();
    static sf::Texture sheet;
    static dz::ManualTime time;

    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    dz::ItemInfo description;
    dz::ItemInstanceInfo placement;
    try {
        description = document.get<dz::ItemInfo>();
        placement = document.get<dz::ItemInstanceInfo>();
    } catch (const std::exception&) {
        return 0;
    }
    description.id = "fuzz";
    description.texturePointer = &sheet;
    try {
        dz::Item item(description, placement);
        for (const auto& [id, state] : description.states) {
            item.queueState(id);
        }
        for (int tick = 0; tick < 8; ++tick) {
            time.advance(sf::milliseconds(200));
            item.update();
        }
        item.setHighlighted(true);
        item.getGlobalHitBox();
    } catch (const std::exception&) {
    }
    return 0;
}

#include "FuzzTarget.hpp"

#include <exception>

#include <nlohmann/json.hpp>

#include "world/ItemInfo.hpp"

// Reads the input as an item description ("items/{}.json", the player file,
// a vehicle kind). Errors are the expected answer to bad descriptions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) {
        return 0;
    }
    try {
        document.get<dz::ItemInfo>();
    } catch (const std::exception&) {
    }
    try {
        document.get<dz::ItemInstanceInfo>();
    } catch (const std::exception&) {
    }
    return 0;
}

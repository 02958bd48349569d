#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <nlohmann/json.hpp>

// Every JSON resource of the game writes 2-D vectors as {"x", "y"} and
// rectangles as {"left", "top", "width", "height"}. The readers here are the
// one place that knows those shapes, so maps, items, vehicles and scenes all
// agree on them:
//
// - each key is optional: a missing key leaves that component as it was
//   before the read (read into a zeroed value to get "missing means 0");
// - a value that is not an object leaves the target unchanged;
// - a present key must hold a JSON number; anything else (a string, a
//   boolean, null) raises the JSON library's type_error, and a number that an
//   integer component cannot hold (a negative one for unsigned, a fraction
//   beyond the range) raises its out_of_range error instead of wrapping.

namespace dz {

namespace detail {

// Whether the JSON number `value` can be stored in T without wrapping or
// overflowing (a fraction counts by its integer part for integer targets).
template <typename T>
bool numberFits(const nlohmann::json& value)
{
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        const double number = value.get<double>();
        return number >= -static_cast<double>(Limits::max()) && number <= static_cast<double>(Limits::max());
    } else {
        if (value.is_number_unsigned()) {
            return std::in_range<T>(value.get<std::uint64_t>());
        }
        if (value.is_number_integer()) {
            return std::in_range<T>(value.get<std::int64_t>());
        }
        const double number = value.get<double>();
        return number > static_cast<double>(Limits::min()) - 1.0 && number < static_cast<double>(Limits::max()) + 1.0;
    }
}

} // namespace detail

// The number held by `value`, converted to T (a fraction is truncated toward
// zero for integer targets).
template <typename T>
T readNumber(const nlohmann::json& value)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(
            302, std::string("type must be number, but is ") + value.type_name(), &value);
    }
    if (!detail::numberFits<T>(value)) {
        throw nlohmann::json::out_of_range::create(
            406, "number " + value.dump() + " does not fit this field", &value);
    }
    return value.get<T>();
}

// Reads the key `key` of the object `object` into `target` when it is there.
template <typename T>
void readOptionalNumber(const nlohmann::json& object, const char* key, T& target)
{
    if (const auto found = object.find(key); found != object.end()) {
        target = readNumber<T>(*found);
    }
}

// Reads the key `key` of the object `object` into `target` when it is
// there, by the JSON library's own conversion (a value of another JSON type
// raises its type_error).
template <typename T>
void readValue(const nlohmann::json& object, const char* key, T& target)
{
    if (const auto found = object.find(key); found != object.end()) {
        found->get_to(target);
    }
}

template <typename T>
void readVector(const nlohmann::json& value, sf::Vector2<T>& vector)
{
    if (!value.is_object()) {
        return;
    }
    readOptionalNumber(value, "x", vector.x);
    readOptionalNumber(value, "y", vector.y);
}

template <typename T>
void readRect(const nlohmann::json& value, sf::Rect<T>& rect)
{
    if (!value.is_object()) {
        return;
    }
    readOptionalNumber(value, "left", rect.left);
    readOptionalNumber(value, "top", rect.top);
    readOptionalNumber(value, "width", rect.width);
    readOptionalNumber(value, "height", rect.height);
}

} // namespace dz

// Lets the JSON library read the shapes directly: json.get<sf::Vector2f>()
// starts from zero (a missing key gives 0), json.get_to(vector) keeps the
// components that the JSON leaves out.
namespace nlohmann {

template <typename T>
struct adl_serializer<sf::Vector2<T>> {
    static void from_json(const json& value, sf::Vector2<T>& vector) { dz::readVector(value, vector); }
};

template <typename T>
struct adl_serializer<sf::Rect<T>> {
    static void from_json(const json& value, sf::Rect<T>& rect) { dz::readRect(value, rect); }
};

} // namespace nlohmann

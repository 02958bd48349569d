/*
 * Converts JSON into item states, item types and placed instances, and merges one instance record
 * with another. The from_json overloads are found by nlohmann::json when it converts a value, so
 * reading an item type also reads its states through the overload for ItemState. Optional fields
 * stay empty when their key is absent, and that emptiness is what later lets a type's values or
 * another record's fill them. Bad states and coordinates throw, while a type or instance that is
 * not an object is left as it was.
 */
#include "world/ItemInfo.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "world/JsonReaders.hpp"

namespace dz {

namespace {

using nlohmann::json;

// An optional vector or rectangle is given only by an object; anything else
// leaves it as it was.
template <typename T>
void readOptionalVector(const json& object, const char* key, std::optional<sf::Vector2<T>>& target)
{
    if (const auto found = object.find(key); found != object.end() && found->is_object()) {
        // Starts from the value already held, if there is one, and from zeros otherwise.
        sf::Vector2<T> vector = target.value_or(sf::Vector2<T>{});
        readVector(*found, vector);
        target = vector;
    }
}

void readOptionalRect(const json& object, const char* key, std::optional<UnsignedRect>& target)
{
    if (const auto found = object.find(key); found != object.end() && found->is_object()) {
        UnsignedRect rect = target.value_or(UnsignedRect{});
        readRect(*found, rect);
        target = rect;
    }
}

template <typename T>
void readNumberValue(const json& object, const char* key, T& target)
{
    readOptionalNumber(object, key, target);
}

template <typename T>
void readOptionalNumber(const json& object, const char* key, std::optional<T>& target)
{
    if (const auto found = object.find(key); found != object.end()) {
        target = readNumber<T>(*found);
    }
}

template <typename T>
void readOptionalValue(const json& object, const char* key, std::optional<T>& target)
{
    // Only a missing key leaves the target alone. A value of the wrong type makes get throw.
    if (const auto found = object.find(key); found != object.end()) {
        target = found->get<T>();
    }
}

// A tile coordinate: a number, or "random" for a tile the scene draws itself.
void readCoordinate(const json& object, const char* key, std::optional<float>& target)
{
    // A missing key is not an error: the coordinate stays empty and applyDefaults can still supply
    // it.
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if (found->is_number()) {
        target = found->get<float>();
    } else if (found->is_string() && found->get_ref<const std::string&>() == "random") {
        // Stored as an ordinary value, so a written -1 reads the same as "random", and the
        // coordinate counts as set.
        target = -1.f;
    } else {
        throw std::runtime_error("invalid item coordinate");
    }
}

} // namespace

void from_json(const json& value, ItemState& state)
{
    // Both keys are checked first so that the error names what the state lacks.
    if (!value.is_object() || !value.contains("id")) {
        throw std::runtime_error("object state is missing 'id'");
    }
    if (!value.contains("source")) {
        throw std::runtime_error("object state is missing 'source'");
    }
    value.at("id").get_to(state.id);
    readVector(value.at("source"), state.source);
    readOptionalNumber(value, "frame-count", state.frameCount);
    readOptionalNumber(value, "time-step", state.timeStep);
    readOptionalRect(value, "hitbox", state.hitbox);
}

void from_json(const json& value, ItemInfo& info)
{
    // Leaves the defaults in place instead of throwing, so a caller that needs an object has to
    // check for one itself.
    if (!value.is_object()) {
        return;
    }
    readValue(value, "name", info.name);
    readValue(value, "description", info.description);
    readValue(value, "texture", info.texture);
    readValue(value, "obtainable", info.obtainable);
    readValue(value, "solid", info.solid);
    readOptionalVector(value, "size", info.size);
    readOptionalVector(value, "scale", info.scale);
    readNumberValue(value, "frame-count", info.frameCount);
    readValue(value, "default-state", info.defaultState);
    readNumberValue(value, "time-step", info.timeStep);
    readNumberValue(value, "respawn-delay", info.respawnDelay);
    readOptionalRect(value, "hitbox", info.hitbox);

    const auto states = value.find("states");
    if (states == value.end() || !states->is_array()) {
        return;
    }
    // Runs after the type-wide fields are read, because the states inherit from them. One bad
    // state throws and ends the reading of the whole type.
    for (const auto& element : *states) {
        auto state = element.get<ItemState>();
        // A state's own value wins: with a type-wide frame-count of 4, a state that gives 6 keeps
        // 6 and one that gives none gets 4.
        if (!state.frameCount) {
            state.frameCount = info.frameCount;
        }
        if (!state.timeStep) {
            state.timeStep = info.timeStep;
        }
        if (!state.hitbox && info.hitbox) {
            state.hitbox = info.hitbox;
        }
        // The first state with an id wins.
        info.states.emplace(state.id, std::move(state));
    }
}

void from_json(const json& value, ItemInstanceInfo& instance)
{
    // The id is not read from the JSON here, so whoever needs it must set it separately.
    if (!value.is_object()) {
        return;
    }
    readCoordinate(value, "x", instance.x);
    readCoordinate(value, "y", instance.y);
    readOptionalNumber(value, "respawn-delay", instance.respawnDelay);
    readOptionalVector(value, "scale", instance.scale);
    readValue(value, "default-state", instance.defaultState);
    readOptionalValue(value, "obtainable", instance.obtainable);
    readOptionalValue(value, "onSelect", instance.onSelect);
}

// Fills only the gaps, so this record's own values win. When called several times, the record
// applied first takes precedence over later ones.
void ItemInstanceInfo::applyDefaults(const ItemInstanceInfo& other)
{
    // A plain string has no unset state, so an empty one counts as not given. The same holds for
    // defaultState.
    if (id.empty()) {
        id = other.id;
    }
    if (!x) {
        x = other.x;
    }
    if (!y) {
        y = other.y;
    }
    if (!respawnDelay) {
        respawnDelay = other.respawnDelay;
    }
    if (!scale) {
        scale = other.scale;
    }
    if (defaultState.empty()) {
        defaultState = other.defaultState;
    }
    // Tests whether a value was given, not what it is: an explicit false survives a default of
    // true, just as a respawn delay of 0 is kept above.
    if (!obtainable) {
        obtainable = other.obtainable;
    }
    if (!onSelect) {
        onSelect = other.onSelect;
    }
}

} // namespace dz

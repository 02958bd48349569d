/*
 * Turns the labels of a parsed map into a list, in file order, checking each one on the way.
 * readMapLabels hands kind words and coordinates to two small helpers that throw on a bad value,
 * so one bad label fails the whole read and no partial list comes back.
 */
#include "world/MapLabels.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace dz {

namespace {

CityMapContent::LabelKind labelKind(const std::string& word)
{
    if (word == "district") {
        return CityMapContent::LabelKind::District;
    }
    if (word == "street") {
        return CityMapContent::LabelKind::Street;
    }
    if (word == "place") {
        return CityMapContent::LabelKind::Place;
    }
    throw std::runtime_error("map label kind '" + word + "' is not one of district, street, place");
}

float finiteNumber(const nlohmann::json& label, const char* key)
{
    const float value = label.at(key).get<float>();
    // Checked after the conversion, because a number that is finite as a double, such as 1e300,
    // lies beyond the range of float.
    if (!std::isfinite(value)) {
        throw std::runtime_error(std::string("map label '") + key + "' must be a finite number");
    }
    return value;
}

} // namespace

std::vector<CityMapContent::Label> readMapLabels(const nlohmann::json& map)
{
    std::vector<CityMapContent::Label> labels;
    const auto found = map.find("labels");
    if (found == map.end()) {
        return labels;
    }
    // A "labels" key that holds something other than a list, null included, throws here.
    for (const auto& entry : found->get_ref<const nlohmann::json::array_t&>()) {
        CityMapContent::Label label;
        label.text = entry.at("text").get<std::string>();
        label.centre = {finiteNumber(entry, "x"), finiteNumber(entry, "y")};
        label.kind = labelKind(entry.at("kind").get<std::string>());
        if (const auto vertical = entry.find("vertical"); vertical != entry.end()) {
            label.vertical = vertical->get<bool>();
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace dz

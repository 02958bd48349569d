#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dz {

class PathFactory;

// Fills `factory` from the "vehicles" object of the city's map document:
// "edges" become its entry points, each of "intersections" is expanded into
// turning points (their order in the file kept), and "turningpoints" are
// appended after those. Both lists of the factory are replaced, also when the
// document, "vehicles" or a list is missing (then they are empty).
//
// Entries that do not match their notation are skipped quietly. A list, or
// "vehicles", of the wrong JSON type, or an entry that is not a string,
// raises the JSON library's type_error.
void readRoadNetwork(const nlohmann::json* document, PathFactory& factory);
void readRoadNetwork(const nlohmann::json& document, PathFactory& factory);

} // namespace dz

#pragma once

#include <array>
#include <string_view>

// The game's scenes by the names their files carry (maps/<name>.json and
// .png, lua/<name>.lua) and doors use. The game builds them in this order;
// the content generator writes their maps from the same names.
namespace dz::scenes {

inline constexpr char City[] = "Zarvello";
inline constexpr char EuclidHouse[] = "EuclidHouse";
inline constexpr char Hospital[] = "Hospital";
inline constexpr char CourthouseInterior[] = "CourthouseInterior";
inline constexpr char PoliceStationInterior[] = "PoliceStationInterior";
inline constexpr char FireStationInterior[] = "FireStationInterior";
inline constexpr char ChineseRestaurantInterior[] = "ChineseRestaurantInterior";
inline constexpr char DeathCampInterior[] = "DeathCampInterior";
inline constexpr char ArizonaDesert[] = "ArizonaDesert";
inline constexpr char ZarvelloAirport[] = "ZarvelloAirport";
inline constexpr char Africa[] = "Africa";

inline constexpr std::array<std::string_view, 11> All{City, EuclidHouse, Hospital, CourthouseInterior,
    PoliceStationInterior, FireStationInterior, ChineseRestaurantInterior, DeathCampInterior, ArizonaDesert,
    ZarvelloAirport, Africa};

} // namespace dz::scenes

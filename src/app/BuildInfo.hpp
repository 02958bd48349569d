#pragma once

namespace dz {

inline constexpr const char* GameTitle = "Dabbo Zarvello";
inline constexpr const char* GameVersion = "0.1.1";

// Date and time the program was compiled, like "May 22 2022 11:56:35".
const char* buildStamp();

} // namespace dz

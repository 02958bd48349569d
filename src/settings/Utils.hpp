#pragma once

#include <array>
#include <string>

namespace qor::utils {

inline const std::array<std::string, 3> trueStrings{"true", "on", "1"};
inline const std::array<std::string, 3> falseStrings{"false", "off", "0"};

// True when the text is one of the boolean words, ignoring letter case.
bool isBoolean(const std::string& text);

// The boolean a word stands for; any other text throws "invalid value '{}'".
bool convertToBool(const std::string& text);

} // namespace qor::utils

#pragma once

#include <string>

#include <SFML/System/String.hpp>

namespace dz {

// Texts from maps, item files and scripts are UTF-8; SFML would read a plain
// std::string in the current locale's encoding instead.
inline sf::String fromUtf8(const std::string& text)
{
    return sf::String::fromUtf8(text.begin(), text.end());
}

inline std::string toUtf8(const sf::String& text)
{
    const auto bytes = text.toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace dz

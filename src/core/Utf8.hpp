#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// True when `text` is well-formed UTF-8: no cut or overlong sequences, no
// surrogates, nothing beyond U+10FFFF. The JSON library refuses to write
// anything else.
inline bool isValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - at < length) {
            return false;
        }
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            const unsigned char lowest = next == 1 ? low : 0x80;
            const unsigned char highest = next == 1 ? high : 0xBF;
            if (byte < lowest || byte > highest) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

} // namespace dz

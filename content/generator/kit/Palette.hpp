#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <SFML/Graphics/Color.hpp>

namespace dz::content {

// The one palette every picture and sprite of the game is painted with. Pixels
// on a canvas are inks, never free colours, so all content shares the same
// 32 colours. Clear is the transparent ink of sprites.
enum class Ink : std::uint8_t {
    Clear,
    Outline, // near-black, every outline
    Night,
    Indigo,
    Plum,
    Rose,
    Maroon,
    Red,
    Orange,
    Gold,
    Lemon,
    Cream,
    White,
    Sand,
    Tan,
    Brown,
    Umber,
    Pine,
    Forest,
    Grass,
    Lime,
    Teal,
    Ocean,
    Sky,
    Ice,
    Slate,
    Stone,
    Ash,
    Silver,
    Skin,
    Clay,
    Olive,
    Peach,
};

inline constexpr int InkCount = 33; // Clear plus 32 colours

class Palette {
public:
    static sf::Color color(Ink ink);
    // The ink a surface of this ink shows in shadow, and in bright light.
    static Ink darker(Ink ink);
    static Ink lighter(Ink ink);
    // The ink of an exact palette colour, if it is one.
    static std::optional<Ink> find(sf::Color color);
    static const std::array<Ink, InkCount - 1>& all();
};

} // namespace dz::content

/*
 * Turns inks into real colours and back, and steps an ink one shade darker or lighter. One
 * constant table holds the colour and both neighbours of each ink, indexed by the enum's numeric
 * value, so its rows must stay in the order of Ink. Lookups by ink are direct, while find() scans
 * the inks and compares colours.
 */
#include "kit/Palette.hpp"

#include <cstddef>

namespace dz::content {

namespace {

// rgb is packed as 0xRRGGBB. The links end in fixed points: Outline is its own darker ink, White
// its own lighter one, and Clear maps to itself both ways, so repeated shading settles. The two
// links are not exact inverses: Teal darkens to Pine, but Pine lightens to Forest.
struct Entry {
    std::uint32_t rgb;
    Ink darker;
    Ink lighter;
};

// Ramps run through neighbouring hues so shading keeps pictures warm or cool
// instead of greying them out.
constexpr std::array<Entry, InkCount> Entries{{
    {0x000000, Ink::Clear, Ink::Clear},     // Clear
    {0x1b1726, Ink::Outline, Ink::Night},   // Outline
    {0x29294f, Ink::Outline, Ink::Indigo},  // Night
    {0x413d75, Ink::Night, Ink::Plum},      // Indigo
    {0x73427a, Ink::Indigo, Ink::Rose},     // Plum
    {0xc45c7c, Ink::Plum, Ink::Peach},      // Rose
    {0x7d2530, Ink::Umber, Ink::Red},       // Maroon
    {0xcf3f3f, Ink::Maroon, Ink::Orange},   // Red
    {0xeb7f35, Ink::Clay, Ink::Gold},       // Orange
    {0xf7b53e, Ink::Orange, Ink::Lemon},    // Gold
    {0xfbe27a, Ink::Gold, Ink::Cream},      // Lemon
    {0xfff6d8, Ink::Sand, Ink::White},      // Cream
    {0xffffff, Ink::Silver, Ink::White},    // White
    {0xe5c48f, Ink::Tan, Ink::Cream},       // Sand
    {0xbd8a58, Ink::Brown, Ink::Sand},      // Tan
    {0x7f5034, Ink::Umber, Ink::Tan},       // Brown
    {0x4a2f25, Ink::Outline, Ink::Brown},   // Umber
    {0x1d4436, Ink::Outline, Ink::Forest},  // Pine
    {0x2f6b43, Ink::Pine, Ink::Grass},      // Forest
    {0x4b9e48, Ink::Forest, Ink::Lime},     // Grass
    {0x93ca52, Ink::Grass, Ink::Lemon},     // Lime
    {0x23707f, Ink::Pine, Ink::Sky},        // Teal
    {0x3564b5, Ink::Indigo, Ink::Sky},      // Ocean
    {0x5b9de3, Ink::Ocean, Ink::Ice},       // Sky
    {0xa6d8f2, Ink::Sky, Ink::White},       // Ice
    {0x393d4c, Ink::Outline, Ink::Stone},   // Slate
    {0x62697a, Ink::Slate, Ink::Ash},       // Stone
    {0x9aa0ad, Ink::Stone, Ink::Silver},    // Ash
    {0xd0d5da, Ink::Ash, Ink::White},       // Silver
    {0xf2bd94, Ink::Clay, Ink::Cream},      // Skin
    {0xa86446, Ink::Maroon, Ink::Skin},     // Clay
    {0x8c8f3c, Ink::Brown, Ink::Lime},      // Olive
    {0xf4a27c, Ink::Rose, Ink::Cream},      // Peach
}};

const Entry& entry(Ink ink)
{
    return Entries.at(static_cast<std::size_t>(ink));
}

} // namespace

sf::Color Palette::color(Ink ink)
{
    // Clear's table colour is plain black, so without this case it would come out opaque.
    if (ink == Ink::Clear) {
        return sf::Color::Transparent;
    }
    // The casts keep the low eight bits: 0xc45c7c shifted by 8 is 0xc45c, which leaves 0x5c for
    // green.
    const auto rgb = entry(ink).rgb;
    return sf::Color(static_cast<sf::Uint8>(rgb >> 16U), static_cast<sf::Uint8>(rgb >> 8U),
        static_cast<sf::Uint8>(rgb), 255);
}

Ink Palette::darker(Ink ink)
{
    return entry(ink).darker;
}

Ink Palette::lighter(Ink ink)
{
    return entry(ink).lighter;
}

std::optional<Ink> Palette::find(sf::Color color)
{
    if (color.a == 0) {
        return Ink::Clear;
    }
    for (const auto ink : all()) {
        // Alpha counts in this comparison, so a half-transparent palette colour finds no ink.
        if (Palette::color(ink) == color) {
            return ink;
        }
    }
    return std::nullopt;
}

const std::array<Ink, InkCount - 1>& Palette::all()
{
    static const auto inks = [] {
        std::array<Ink, InkCount - 1> list{};
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Offset by one to skip Clear, which is value 0.
            list[i] = static_cast<Ink>(i + 1);
        }
        return list;
    }();
    return inks;
}

} // namespace dz::content

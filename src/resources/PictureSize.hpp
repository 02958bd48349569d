#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SFML/System/Vector2.hpp>

namespace dz {

// How large a picture may be. Decoding holds four bytes a pixel, and a small
// PNG file can claim a picture of gigabytes: sizes are read from the file's
// header and refused before anything is decoded.
struct PictureSize {
    // 8192 x 8192: the largest picture the game's own maps need, four times over.
    static constexpr std::uint64_t MostPixels = std::uint64_t{64} << 20;

    // The width and height a PNG file's header gives, without decoding it;
    // empty for a file that is not a PNG (or cannot be read).
    static std::optional<sf::Vector2u> ofPng(const std::string& path);

    // Why a picture of `size` cannot be used, or empty: more pixels than
    // MostPixels, or a side longer than `longestSide` (the graphics driver's
    // largest texture; 0 when no texture is to be made). Reads like
    // "is 30000x30000 pixels, more than the 64 megapixels a picture may have".
    static std::string problem(sf::Vector2u size, unsigned longestSide = 0);

    // Why the picture in `path` cannot be used, from its header as above;
    // empty when it can, or when its size cannot be known without decoding.
    static std::string problemInFile(const std::string& path, unsigned longestSide = 0);

    // The longest side of a texture the graphics driver makes, asked once.
    static unsigned longestTextureSide();
};

} // namespace dz

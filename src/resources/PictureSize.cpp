/*
 * Judges a picture by the first bytes of its PNG file, so a huge one is turned down at the cost of
 * a 24-byte read. The size found there is checked against a fixed pixel count and, if given, a
 * longest side.
 */
#include "resources/PictureSize.hpp"

#include "files/RegularFile.hpp"

#include <algorithm>
#include <iterator>

#include <SFML/Graphics/Texture.hpp>
#include <fmt/format.h>

namespace dz {

std::optional<sf::Vector2u> PictureSize::ofPng(const std::string& path)
{
    // The signature, the IHDR chunk's length and name, then width and height.
    constexpr std::size_t HeaderBytes = 24;
    // Cut, because Refuse would turn away every file longer than the header. A shorter file still
    // reads without a problem, hence the check of the byte count before any offset is used.
    const auto contents = RegularFile::read(path, HeaderBytes, RegularFile::ReadLimit::Cut);
    if (!contents.ok() || contents.bytes.size() < HeaderBytes) {
        return std::nullopt;
    }
    const auto* header = reinterpret_cast<const unsigned char*>(contents.bytes.data());
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char Chunk[4] = {'I', 'H', 'D', 'R'};
    if (!std::equal(std::begin(Signature), std::end(Signature), header)
        || !std::equal(std::begin(Chunk), std::end(Chunk), header + 12)) {
        return std::nullopt;
    }
    // PNG numbers have their highest byte first: 00 00 02 80 gives 640. The casts keep a high
    // first byte out of an int's sign bit.
    const auto number = [header](int at) {
        return (static_cast<unsigned>(header[at]) << 24) | (static_cast<unsigned>(header[at + 1]) << 16)
            | (static_cast<unsigned>(header[at + 2]) << 8) | static_cast<unsigned>(header[at + 3]);
    };
    return sf::Vector2u(number(16), number(20));
}

std::string PictureSize::problem(sf::Vector2u size, unsigned longestSide)
{
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass. Exactly 8192 x 8192 is
    // still allowed.
    if (static_cast<std::uint64_t>(size.x) * size.y > MostPixels) {
        return fmt::format("is {}x{} pixels, more than the {} megapixels a picture may have", size.x, size.y,
            MostPixels >> 20);
    }
    if (longestSide != 0 && std::max(size.x, size.y) > longestSide) {
        return fmt::format("is {}x{} pixels, more than the {} pixels a side this graphics driver allows", size.x,
            size.y, longestSide);
    }
    return {};
}

std::string PictureSize::problemInFile(const std::string& path, unsigned longestSide)
{
    const auto size = ofPng(path);
    return size ? problem(*size, longestSide) : std::string();
}

unsigned PictureSize::longestTextureSide()
{
    static const unsigned longest = sf::Texture::getMaximumSize();
    return longest;
}

} // namespace dz

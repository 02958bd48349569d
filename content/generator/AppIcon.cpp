/*
 * Paints the application's icon in code and turns that one 64 x 64 painting into PNG files of
 * several sizes and an SVG. The painting is made afresh for each picture, so nothing is shared
 * between calls. Raster sizes are reached by whole-pixel enlargement, followed by block averaging
 * when the target is smaller than the painting. The folder writer goes through the size list first
 * and adds the SVG last; a size that cannot be reached evenly stops it with an exception.
 */
#include "AppIcon.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "kit/AssetCatalog.hpp"
#include "kit/Palette.hpp"

namespace dz::content {

// Dabbo's face under his red cap on a round green badge, painted at 64 x 64
// and shown four times larger.
Canvas paintAppIcon()
{
    Canvas c(64, 64);
    c.disc(32, 32, 31, Ink::Outline);
    c.disc(32, 32, 30, Ink::Forest);
    c.disc(32, 32, 27, Ink::Grass);
    c.disc(27, 26, 14, Ink::Lime);
    c.disc(32, 32, 27, Ink::Grass);
    // A ring of light on the badge's upper left.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            const int d2 = dx * dx + dy * dy;
            // The ring covers distances above 24 and up to 27 from the centre, and the sum test
            // keeps its upper left part. Pixel (13, 13) gives -19 and -19: 722 lies between 576
            // and 729, and -38 is below -10, so it is lit.
            if (d2 <= 27 * 27 && d2 > 24 * 24 && dx + dy < -10) {
                c.set(x, y, Ink::Lime);
            }
        }
    }
    // Jacket collar at the bottom.
    c.polygon({{14, 63}, {20, 50}, {44, 50}, {50, 63}}, Ink::Forest);
    c.polygon({{27, 50}, {37, 50}, {32, 58}}, Ink::White);
    // Face.
    c.ellipse(32, 37, 15, 14, Ink::Outline);
    c.ellipse(32, 37, 14, 13, Ink::Skin);
    c.ellipse(38, 40, 7, 9, Ink::Peach);
    // Slightly smaller than the first skin ellipse, so the peach survives just as a shaded rim at
    // the lower right.
    c.ellipse(32, 37, 12, 11, Ink::Skin);
    c.ellipse(17, 38, 3, 4, Ink::Outline);
    c.ellipse(17, 38, 2, 3, Ink::Clay);
    c.ellipse(47, 38, 3, 4, Ink::Outline);
    c.ellipse(47, 38, 2, 3, Ink::Clay);
    // Hair under the cap.
    c.rect(19, 26, 5, 6, Ink::Umber);
    c.rect(40, 26, 5, 6, Ink::Umber);
    // Eyes, cheeks, a grin.
    c.rect(25, 35, 3, 4, Ink::Outline);
    c.rect(36, 35, 3, 4, Ink::Outline);
    c.set(25, 35, Ink::White);
    c.set(36, 35, Ink::White);
    c.rect(21, 42, 3, 2, Ink::Rose);
    c.rect(40, 42, 3, 2, Ink::Rose);
    c.hline(27, 37, 44, Ink::Outline);
    c.hline(28, 36, 45, Ink::Maroon);
    c.hline(29, 35, 46, Ink::Outline);
    // The red cap with its peak and the badge on the front.
    c.ellipse(32, 22, 17, 11, Ink::Outline);
    // The cap comes after the face because it must cover the forehead; its peak reaches down to
    // row 31, and the eyes start at row 35.
    c.ellipse(32, 22, 16, 10, Ink::Red);
    c.rect(14, 22, 37, 6, Ink::Outline);
    c.rect(15, 22, 35, 5, Ink::Red);
    c.ellipse(26, 16, 6, 3, Ink::Orange);
    c.rect(10, 27, 45, 5, Ink::Outline);
    c.rect(11, 28, 43, 3, Ink::Maroon);
    c.hline(12, 52, 28, Ink::Red);
    c.rect(29, 17, 7, 6, Ink::White);
    c.rect(31, 19, 3, 2, Ink::Red);
    return c;
}

} // namespace dz::content

namespace dz::content {

// A size added here must be a multiple of 64, or divide 64, 128, 192 or 256; otherwise
// appIconImage() throws.
const std::vector<int>& appIconSizes()
{
    static const std::vector<int> sizes{16, 32, 48, 64, 128, 256};
    return sizes;
}

namespace {

// Each pixel the mean of a `block` x `block` square of `source`.
sf::Image averageDown(const sf::Image& source, int block)
{
    const auto size = source.getSize();
    sf::Image result;
    // `block` must divide both sides, or the leftover pixels at the right and bottom are dropped.
    result.create(size.x / static_cast<unsigned>(block), size.y / static_cast<unsigned>(block));
    for (unsigned y = 0; y < result.getSize().y; ++y) {
        for (unsigned x = 0; x < result.getSize().x; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    const auto pixel = source.getPixel(x * block + dx, y * block + dy);
                    // Colours weighted by their cover, so clear corners do not darken the edge.
                    sum[0] += pixel.r * pixel.a;
                    sum[1] += pixel.g * pixel.a;
                    sum[2] += pixel.b * pixel.a;
                    sum[3] += pixel.a;
                }
            }
            const unsigned count = static_cast<unsigned>(block * block);
            const auto channel = [&](int i) {
                // A wholly clear block has no cover to divide by. With two opaque pixels of red
                // 200 and two clear ones, 102000 / 510 gives 200 again, while the cover becomes
                // 510 / 4 = 127.
                return static_cast<sf::Uint8>(sum[3] == 0 ? 0 : sum[i] / sum[3]);
            };
            const auto cover = static_cast<sf::Uint8>(sum[3] / count);
            result.setPixel(x, y, sf::Color(channel(0), channel(1), channel(2), cover));
        }
    }
    return result;
}

} // namespace

sf::Image appIconImage(int size)
{
    const Canvas painting = paintAppIcon();
    const int side = painting.width();
    if (size >= side) {
        if (size % side != 0) {
            throw std::invalid_argument(fmt::format("no icon of {} pixels", size));
        }
        return painting.toImage(size / side);
    }
    // 48 = 192 / 4: enlarge by whole pixels until the size divides it.
    for (int scale = 1; scale <= 4; ++scale) {
        // The smallest scale that fits wins: 16 averages 4 x 4 blocks of the plain painting, 48
        // needs scale 3. A size such as 60 fits none of the four and ends in the exception.
        if ((side * scale) % size == 0) {
            return averageDown(painting.toImage(scale), side * scale / size);
        }
    }
    throw std::invalid_argument(fmt::format("no icon of {} pixels", size));
}

std::string appIconSvg()
{
    const Canvas painting = paintAppIcon();
    std::string svg = fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
                                  "viewBox=\"0 0 {0} {1}\" shape-rendering=\"crispEdges\">\n",
        painting.width(), painting.height());
    for (int y = 0; y < painting.height(); ++y) {
        for (int x = 0; x < painting.width();) {
            const Ink ink = painting.at(x, y);
            int end = x + 1;
            // On row 28 the cap's red line runs from x 12 to 52 and becomes one rectangle 41 wide.
            while (end < painting.width() && painting.at(end, y) == ink) {
                ++end;
            }
            if (ink != Ink::Clear) {
                const auto colour = Palette::color(ink);
                svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"1\" fill=\"#{:02x}{:02x}{:02x}\"/>\n",
                    x, y, end - x, colour.r, colour.g, colour.b);
            }
            // The loop header has no step of its own; clear runs must be skipped here too.
            x = end;
        }
    }
    return svg + "</svg>\n";
}

void writeAppIcons(const std::string& folder)
{
    const std::filesystem::path root(folder);
    for (const int size : appIconSizes()) {
        const auto target = root / fmt::format("{0}x{0}", size) / "apps" / "dabbo-zarvello.png";
        // Neither way of saving creates missing folders.
        std::filesystem::create_directories(target.parent_path());
        const auto image = appIconImage(size);
        writeIfChanged(target, [&image](const std::filesystem::path& file) {
            // SFML picks the format from the file extension, so the path handed in must keep one
            // it knows.
            if (!image.saveToFile(file.string())) {
                throw std::runtime_error("could not write " + file.string());
            }
        });
    }
    const auto svgFile = root / "scalable" / "apps" / "dabbo-zarvello.svg";
    std::filesystem::create_directories(svgFile.parent_path());
    const std::string svg = appIconSvg();
    writeIfChanged(svgFile, [&svg](const std::filesystem::path& file) {
        // Binary mode keeps line ends the same on Windows.
        std::ofstream out(file, std::ios::binary);
        out << svg;
        if (!out) {
            throw std::runtime_error("could not write " + file.string());
        }
    });
}

} // namespace dz::content

/*
 * Sets up a line of text and its tinted band at the bottom of the canvas, then fits each new
 * string to the width. The constructor fixes the places once; setText changes only the string and,
 * when needed, its size.
 */
#include "ui/DebugWindow.hpp"

#include "core/Letterbox.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"

namespace dz {

namespace {

const sf::Color BandColour{0, 0, 0, 104};
constexpr float BandHeight = 40.0F;
constexpr unsigned SmallestSize = 8;

} // namespace

DebugWindow::DebugWindow(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : Screen(resources, renderTarget), band(std::make_shared<sf::RectangleShape>()), line(std::make_shared<sf::Text>())
{
    setVisible(false);
    if (auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf")) {
        // Moved into the member first, because the text keeps a pointer to its font.
        font = std::move(*loaded);
    }
    const auto size = sf::Vector2f(canvasSize(target));
    line->setFont(font);
    line->setFillColor(sf::Color::White);
    line->setOutlineColor(sf::Color(0, 0, 0, 255));
    line->setOutlineThickness(1.0F);
    line->setPosition(10.0F, size.y - 35.0F);
    line->setCharacterSize(20);
    addDrawable(line);

    // Drawn over the line on purpose: the strip reads as a tinted band.
    band->setFillColor(BandColour);
    band->setPosition(0.0F, size.y - BandHeight);
    band->setSize({size.x, BandHeight});
    addDrawable(band);
}

DebugWindow::~DebugWindow() = default;

void DebugWindow::setText(const std::string& text)
{
    line->setString(fromUtf8(text));
    const float room = static_cast<float>(canvasSize(target).x) - 2.0F * CanvasMargin;
    // A line that fits keeps the current size, even one reduced by an earlier, longer line.
    if (line->getLocalBounds().width <= room) {
        return;
    }
    shrinkToFit(*line, room, BandHeight, SmallestSize);
    // Cutting comes after shrinking, so characters are lost only when a smaller size was not
    // enough.
    if (line->getLocalBounds().width > room) {
        line->setString(shortened(line->getString(), *line, room));
    }
}

} // namespace dz

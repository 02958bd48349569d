/*
 * Turns heard sounds into a stack of boxed text lines. A new caption goes into the feed, and each
 * update asks the feed what to show at that time; the drawables are rebuilt only when that list
 * differs from the one last laid out. The text scale is read once, at construction.
 */
#include "ui/SoundCaptionLines.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Letterbox.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"
#include "ui/TextScale.hpp"

namespace dz {

namespace {

const sf::Color BoxColour{0, 0, 0, 200};
const sf::Color TextColour{255, 255, 255, 255};
constexpr unsigned CharacterSize = 18;
constexpr float Padding = 4.0F;
constexpr float LineGap = 4.0F;

} // namespace

SoundCaptionLines::SoundCaptionLines(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : Screen(resources, renderTarget), scale(textScaleOf(resources.settings.get()))
{
    if (auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf")) {
        font = std::move(*loaded);
    }
}

void SoundCaptionLines::heard(const std::string& caption, sf::Time now)
{
    feed.add(caption, now);
    update(now);
}

void SoundCaptionLines::update(sf::Time now)
{
    auto current = feed.shown(now);
    if (current != shown) {
        shown = std::move(current);
        layOut();
    }
}

void SoundCaptionLines::layOut()
{
    clearDrawable();
    const auto canvas = sf::Vector2f(canvasSize(target));
    // Margin and padding count on both sides: a canvas 480 wide leaves 480 - 2 * (10 + 4) = 452
    // for the text.
    const float room = canvas.x - 2.0F * (CanvasMargin + Padding);
    float bottom = canvas.y - CanvasMargin;
    // Newest at the bottom, older ones stacked above it.
    for (auto line = shown.rbegin(); line != shown.rend(); ++line) {
        auto text = std::make_shared<sf::Text>(fromUtf8(*line), font, scaledTextSize(CharacterSize, scale));
        text->setFillColor(TextColour);
        shrinkToFit(*text, room);
        const auto bounds = text->getLocalBounds();
        // Read after shrinking, and from the font's line spacing rather than the glyph bounds, so
        // captions of one size get equally high boxes whatever their letters.
        const float height = font.getLineSpacing(text->getCharacterSize());
        const float top = bottom - height - 2.0F * Padding;
        // Text bounds need not start at zero; subtracting their left edge lines the glyphs up with
        // the padding.
        text->setPosition(CanvasMargin + Padding - bounds.left, top + Padding);
        auto box = std::make_shared<sf::RectangleShape>(sf::Vector2f{bounds.width + 2.0F * Padding, height + 2.0F * Padding});
        box->setPosition(CanvasMargin, top);
        box->setFillColor(BoxColour);
        addDrawable(box);
        addDrawable(text);
        bottom = top - LineGap;
    }
}

} // namespace dz

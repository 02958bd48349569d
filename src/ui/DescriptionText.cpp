/*
 * Chooses which of two texts has the caption line and fits it to the canvas. The setters only
 * change state and then call refresh(), which picks the prompt or the caption, sets the visibility
 * and hands the winner to layout(). There the text is wrapped and, if too tall, shrunk before the
 * box is drawn round it. Caption and prompt are stored separately, so either can return after the
 * other has covered it.
 */
#include "ui/DescriptionText.hpp"

#include "core/Letterbox.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"
#include "ui/TextScale.hpp"

#include <tuple>
#include <utility>

namespace dz {

namespace {

const sf::Color BoxColour{0, 0, 0, 175};
constexpr float CaptionTop = 62.5F;
constexpr float PaddingX = 10.0F;
constexpr float PaddingY = 5.0F;
constexpr unsigned CharacterSize = 25;
constexpr unsigned SmallestSize = 12;
// The HUD's bar, which grows with the text size; the caption stays under it.
constexpr float HudBarHeight = 60.0F;

} // namespace

DescriptionText::DescriptionText(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : Screen(resources, renderTarget), scale(textScaleOf(resources.settings.get())),
      caption(std::make_shared<sf::Text>()),
      box(std::make_shared<sf::RectangleShape>(sf::Vector2f{0.0F, 0.0F}))
{
    box->setFillColor(BoxColour);
    addDrawable(box);
    // The text keeps only a pointer to its font, so the loaded font is moved into the member
    // before setFont.
    if (auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf")) {
        font = std::move(*loaded);
    }
    caption->setFont(font);
    caption->setCharacterSize(scaledTextSize(CharacterSize, scale));
    caption->setFillColor(sf::Color::Yellow);
    addDrawable(caption);
}

DescriptionText::~DescriptionText() = default;

void DescriptionText::setText(const std::string& text)
{
    // Each plain caption ends the priority of an earlier message, so a waiting prompt can take the
    // line again.
    messageShown = false;
    if (text.empty()) {
        captionVisible = false;
    } else {
        captionVisible = true;
        shownText = text;
    }
    refresh();
}

void DescriptionText::setMessage(const std::string& text)
{
    // Has to come before the flag is set, because setText clears messageShown.
    setText(text);
    // Marked before the line is chosen again, or a prompt already showing
    // would keep it.
    messageShown = !text.empty();
    refresh();
}

void DescriptionText::setPrompt(const std::string& value)
{
    if (value == prompt) {
        return;
    }
    prompt = value;
    refresh();
}

void DescriptionText::refresh()
{
    // A message beats the prompt, and the prompt beats a plain caption. With no prompt, the line
    // is visible only if a caption is.
    const bool promptWins = !prompt.empty() && !(captionVisible && messageShown);
    if (promptWins) {
        promptShown = true;
        setVisible(true);
        layout(prompt);
        return;
    }
    promptShown = false;
    setVisible(captionVisible);
    if (captionVisible) {
        layout(shownText);
    }
}

void DescriptionText::layout(const std::string& text)
{
    const auto canvas = canvasSize(target);
    // The box keeps the canvas margin on every side it could reach.
    const float width = static_cast<float>(canvas.x) - 2.0F * (PaddingX + CanvasMargin);
    const float top = captionTop();
    // The room from the caption's top edge down to the canvas margin, less the box's lower
    // padding.
    const float height = static_cast<float>(canvas.y) - top - PaddingY - CanvasMargin;
    const sf::String full = fromUtf8(text);
    // Each size is measured, not laid out: building the glyphs of a long
    // caption at every size would cost more than the wrapping.
    const auto fitted = [this, &full, width](unsigned size) {
        caption->setCharacterSize(size);
        TextMeasure measure(*caption);
        sf::String shown = wrapped(full, measure, width);
        const auto bounds = measure.bounds(shown);
        return std::pair{shown, bounds.top + bounds.height};
    };
    const unsigned largest = scaledTextSize(CharacterSize, scale);
    auto [shown, bottom] = fitted(largest);
    // Steps down one size at a time until the text fits or size 12 is reached, where it may still
    // be too tall. The last size tried stays set on the caption, matching the string in `shown`.
    for (unsigned size = largest; size > SmallestSize && bottom > height;) {
        --size;
        std::tie(shown, bottom) = fitted(size);
    }
    caption->setString(shown);
    const auto half = static_cast<float>(canvas.x / 2);
    caption->setPosition(half - caption->getGlobalBounds().width / 2.0F, top);
    // Measured again after positioning, so the box follows the glyphs' real extent rather than the
    // text's origin.
    const auto bounds = caption->getGlobalBounds();
    box->setSize({bounds.width + 2.0F * PaddingX, bounds.height + 2.0F * PaddingY});
    box->setPosition(bounds.left - PaddingX, bounds.top - PaddingY);
}

float DescriptionText::captionTop() const
{
    // At scale 1 the top is 62.5; at 1.5 the bar is 30 taller, so the caption starts at 92.5.
    return CaptionTop + HudBarHeight * (scale - 1.0F);
}

std::string DescriptionText::text() const
{
    // Returns the last non-empty caption, even while it is hidden or covered by a prompt.
    return shownText;
}

} // namespace dz

#include "ui/DescriptionText.hpp"

#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

const sf::Color BoxColour{0, 0, 0, 175};
constexpr float CaptionTop = 62.5F;
constexpr float PaddingX = 10.0F;
constexpr float PaddingY = 5.0F;

} // namespace

DescriptionText::DescriptionText(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : Screen(resources, renderTarget), caption(std::make_shared<sf::Text>()),
      box(std::make_shared<sf::RectangleShape>(sf::Vector2f{0.0F, 0.0F}))
{
    box->setFillColor(BoxColour);
    addDrawable(box);
    if (auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf")) {
        font = std::move(*loaded);
    }
    caption->setFont(font);
    caption->setCharacterSize(30);
    caption->setCharacterSize(25);
    caption->setFillColor(sf::Color::Yellow);
    addDrawable(caption);
}

DescriptionText::~DescriptionText() = default;

void DescriptionText::setText(const std::string& text)
{
    if (text.empty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    caption->setString(fromUtf8(text));
    const auto half = static_cast<float>(target.getSize().x / 2);
    caption->setPosition(half - caption->getGlobalBounds().width / 2.0F, CaptionTop);
    const auto bounds = caption->getGlobalBounds();
    box->setSize({bounds.width + 2.0F * PaddingX, bounds.height + 2.0F * PaddingY});
    box->setPosition(bounds.left - PaddingX, bounds.top - PaddingY);
}

std::string DescriptionText::text() const
{
    return toUtf8(caption->getString());
}

} // namespace dz

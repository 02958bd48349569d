#include "ui/Hud.hpp"

#include <fmt/format.h>

#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/GameWorld.hpp"

namespace dz {

namespace {

const sf::Color BarColour{0, 0, 0, 175};
const sf::Color DateColour{228, 254, 254, 255};
const sf::Color TimeColour{232, 252, 252, 255};

std::shared_ptr<sf::Text> makeText(const sf::Font& font, unsigned size, sf::Vector2f position)
{
    auto text = std::make_shared<sf::Text>("", font, size);
    text->setFillColor(sf::Color::White);
    text->setPosition(position);
    return text;
}

} // namespace

Hud::Hud(ResourceManager& resources, sf::RenderTarget& renderTarget, std::shared_ptr<GameWorld> gameWorld,
         bool visible)
    : Screen(resources, renderTarget), bar(std::make_shared<sf::RectangleShape>()), gameWorld(std::move(gameWorld))
{
    const auto width = static_cast<float>(target.getSize().x);
    bar->setFillColor(BarColour);
    bar->setPosition(5.0F, 2.0F);
    bar->setSize({width - 10.0F, 60.0F});
    addDrawable(bar);

    auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf");
    if (!loaded) {
        return;
    }
    font = std::move(*loaded);

    zoneText = makeText(font, 30, {10.0F, 2.5F});
    addDrawable(zoneText);
    healthText = makeText(font, 25, {10.0F, 2.5F});
    addDrawable(healthText);
    cashText = makeText(font, 25, {10.0F, 30.0F});
    addDrawable(cashText);
    createCalendarWidgets();
    setVisible(visible);
}

Hud::~Hud() = default;

void Hud::createCalendarWidgets()
{
    if (!gameWorld) {
        return;
    }
    dateText = std::make_shared<sf::Text>(gameWorld->datestr(), font, 16);
    dateText->setFillColor(DateColour);
    timeText = std::make_shared<sf::Text>(gameWorld->timestr(), font, 16);
    timeText->setFillColor(TimeColour);

    placeCalendar();
    addDrawable(dateText);
    addDrawable(timeText);

    calendarConnection = gameWorld->timeChanged.connect(
        [this](const std::string& dateString, const std::string& timeString) {
            dateText->setString(dateString);
            timeText->setString(timeString);
            placeCalendar();
        });
}

void Hud::placeCalendar()
{
    // The date stands at the right edge and the time is centred under it;
    // both change width ("9:10 AM", "12:30 PM"), so they are placed anew.
    const auto width = static_cast<float>(target.getSize().x);
    const float dateWidth = dateText->getGlobalBounds().width;
    const float timeWidth = timeText->getGlobalBounds().width;
    const float dateX = width - (dateWidth + 20.0F);
    dateText->setPosition(dateX, 2.5F);
    timeText->setPosition(dateX + dateWidth / 2.0F - timeWidth / 2.0F, 21.5F);
}

void Hud::setZoneText(const std::string& text)
{
    if (!zoneText) {
        return;
    }
    zoneText->setString(fromUtf8(text));
    if (text.empty()) {
        return;
    }
    const auto half = static_cast<float>(target.getSize().x / 2);
    zoneText->setPosition(half - zoneText->getGlobalBounds().width / 2.0F, 2.0F);
}

void Hud::setHealth(unsigned health)
{
    if (!healthText) {
        return;
    }
    healthText->setString(fmt::format("Health: {}", health));
    if (health < 40) {
        healthText->setFillColor(sf::Color::Red);
    } else if (health < 70) {
        healthText->setFillColor(sf::Color::Yellow);
    } else {
        healthText->setFillColor(sf::Color::Green);
    }
}

void Hud::setBalance(float balance)
{
    if (!cashText) {
        return;
    }
    cashText->setString(fmt::format("Cash  : ${:.{}f}", balance, 2));
}

} // namespace dz

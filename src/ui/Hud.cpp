#include "ui/Hud.hpp"

#include "core/Letterbox.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/GameWorld.hpp"
#include "ui/TextFit.hpp"
#include "ui/TextScale.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace dz {

namespace {

const sf::Color BarColour{0, 0, 0, 175};
const sf::Color DateColour{228, 254, 254, 255};
const sf::Color TimeColour{232, 252, 252, 255};
constexpr unsigned ZoneSize = 30;
constexpr unsigned StatusSize = 25;
constexpr unsigned CalendarSize = 16;
// The narrowest canvas that shows every text at its full size, and how far
// the texts shrink on narrower ones.
constexpr float FullSizeWidth = 1024.0F;
constexpr float SmallestScale = 0.6F;
// Clear space between the zone name and the texts beside it.
constexpr float ZoneGap = 12.0F;
constexpr float BarHeight = 60.0F;
constexpr float CashTop = 30.0F;
constexpr float TimeTop = 21.5F;
// Health below this is in the red band, and says so in words too, for
// players who do not tell red from green or yellow.
constexpr unsigned LowHealth = 40;
const sf::Color CueColour{255, 255, 255, 255};
constexpr float CueGap = 8.0F;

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
    const auto width = static_cast<float>(canvasSize(target).x);
    // The player's text size grows the bar with the texts, so both rows stay inside it.
    rowScale = textScaleOf(resourceManager.settings.get());
    textScale = std::clamp(width / FullSizeWidth, SmallestScale, 1.0F) * rowScale;
    bar->setFillColor(BarColour);
    bar->setPosition(5.0F, 2.0F);
    bar->setSize({width - 10.0F, BarHeight * rowScale});
    addDrawable(bar);

    auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf");
    if (!loaded) {
        return;
    }
    font = std::move(*loaded);

    zoneText = makeText(font, scaled(ZoneSize), {10.0F, 2.5F});
    addDrawable(zoneText);
    healthText = makeText(font, scaled(StatusSize), {10.0F, 2.5F});
    addDrawable(healthText);
    cashText = makeText(font, scaled(StatusSize), {10.0F, CashTop * rowScale});
    addDrawable(cashText);
    healthCue = makeText(font, scaled(StatusSize), {10.0F, 2.5F});
    healthCue->setFillColor(CueColour);
    createCalendarWidgets();
    // Drawn after the texts the bar had before it.
    addDrawable(healthCue);
    setVisible(visible);
}

Hud::~Hud() = default;

unsigned Hud::scaled(unsigned size) const
{
    // Rounded to the nearest whole size: at a width of 800 the sizes 30, 25 and 16 become 23, 20
    // and 13.
    return static_cast<unsigned>(std::lround(static_cast<float>(size) * textScale));
}

void Hud::createCalendarWidgets()
{
    // A HUD without a clock has no calendar; dateText and timeText then stay null, so placeZone()
    // has to test them.
    if (!gameWorld) {
        return;
    }
    dateText = std::make_shared<sf::Text>(gameWorld->datestr(), font, scaled(CalendarSize));
    dateText->setFillColor(DateColour);
    timeText = std::make_shared<sf::Text>(gameWorld->timestr(), font, scaled(CalendarSize));
    timeText->setFillColor(TimeColour);

    placeCalendar();
    addDrawable(dateText);
    addDrawable(timeText);

    // The strings come with the signal, and their new widths call for a new placement of the
    // calendar and, through it, of the zone name.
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
    const auto width = static_cast<float>(canvasSize(target).x);
    const float dateWidth = dateText->getGlobalBounds().width;
    const float timeWidth = timeText->getGlobalBounds().width;
    const float dateX = width - (dateWidth + 20.0F);
    dateText->setPosition(dateX, 2.5F);
    timeText->setPosition(dateX + dateWidth / 2.0F - timeWidth / 2.0F, TimeTop * rowScale);
    placeZone();
}

void Hud::setZoneText(const std::string& text)
{
    if (!zoneText) {
        return;
    }
    // The full name is stored before the text is placed, because placeZone() works from zoneName
    // and not from the drawn string.
    zoneName = fromUtf8(text);
    zoneText->setString(zoneName);
    if (text.empty()) {
        return;
    }
    placeZone();
}

std::string Hud::getZoneName() const
{
    return toUtf8(zoneName);
}

void Hud::placeZone()
{
    if (!zoneText || zoneName.isEmpty()) {
        return;
    }
    // The stretch of the bar between the health and cash texts and the calendar.
    const auto barBounds = bar->getGlobalBounds();
    float left = barBounds.left;
    float right = barBounds.left + barBounds.width;
    for (const auto* text : {healthText.get(), healthCue.get(), cashText.get()}) {
        if (!text->getString().isEmpty()) {
            const auto bounds = text->getGlobalBounds();
            left = std::max(left, bounds.left + bounds.width);
        }
    }
    for (const auto* text : {dateText.get(), timeText.get()}) {
        if (text != nullptr && !text->getString().isEmpty()) {
            right = std::min(right, text->getGlobalBounds().left);
        }
    }
    left += ZoneGap;
    right -= ZoneGap;

    zoneText->setString(shortened(zoneName, *zoneText, right - left));
    const auto half = static_cast<float>(canvasSize(target).x / 2);
    float x = half - zoneText->getGlobalBounds().width / 2.0F;
    zoneText->setPosition(x, 2.0F);
    // Centred where that keeps it clear, otherwise moved just far enough.
    const auto bounds = zoneText->getGlobalBounds();
    if (bounds.left < left) {
        x += left - bounds.left;
    } else if (bounds.left + bounds.width > right) {
        x -= bounds.left + bounds.width - right;
    }
    zoneText->setPosition(x, 2.0F);
}

void Hud::setHealth(unsigned health)
{
    if (!healthText) {
        return;
    }
    healthText->setString(fmt::format("Health: {}", health));
    healthCue->setString(health < LowHealth ? "! LOW" : "");
    const auto healthBounds = healthText->getGlobalBounds();
    healthCue->setPosition(healthBounds.left + healthBounds.width + CueGap, healthText->getPosition().y);
    if (health < LowHealth) {
        healthText->setFillColor(sf::Color::Red);
    } else if (health < 70) {
        healthText->setFillColor(sf::Color::Yellow);
    } else {
        healthText->setFillColor(sf::Color::Green);
    }
    placeZone();
}

void Hud::setBalance(float balance)
{
    if (!cashText) {
        return;
    }
    // The precision 2 fills the inner braces, so 12.5 reads "Cash  : $12.50"; the two spaces line
    // the colon up with the one in "Health:" in the monospaced font.
    cashText->setString(fmt::format("Cash  : ${:.{}f}", balance, 2));
    placeZone();
}

} // namespace dz

#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/signals2/connection.hpp>

#include "core/Screen.hpp"

namespace dz {

class GameWorld;

// The translucent bar across the top of the window: health, cash, the zone
// the player stands in, and the game calendar. Without its font the HUD is
// only the bar and the setters do nothing.
//
// The texts have their full sizes on canvases from 1024 pixels wide. On
// narrower ones they shrink with the width, to no less than 60% (smaller
// type is no longer read at a glance), so that health, cash and the calendar
// keep their places in the bar and leave the zone name a useful stretch
// between them. The zone name stays centred as long as it fits between its
// neighbours, moves aside when that is enough, and is otherwise cut short
// with an ellipsis. The player's text size scales the texts and the bar together.
class Hud : public Screen {
public:
    Hud(ResourceManager& resources, sf::RenderTarget& renderTarget, std::shared_ptr<GameWorld> gameWorld,
        bool visible);
    ~Hud() override;

    // Builds the date and time texts at the right edge and keeps them in step with the clock.
    void createCalendarWidgets();
    void placeCalendar();

    // Shows `text` centred on the bar; an empty text clears the name in place.
    void setZoneText(const std::string& text);
    // The name last given to setZoneText, whether or not it is shown in full.
    std::string getZoneName() const;
    // "Health: {}" in red below 40, yellow below 70, green from 70. In the red
    // band "! LOW" stands beside it in white, so the colour is not the only sign.
    void setHealth(unsigned health);
    // "Cash  : ${:.2f}".
    void setBalance(float balance);

    // The widgets, for inspection; the texts are null without the font.
    const sf::RectangleShape& getBar() const { return *bar; }
    const sf::Text* getZoneText() const { return zoneText.get(); }
    const sf::Text* getHealthText() const { return healthText.get(); }
    const sf::Text* getCashText() const { return cashText.get(); }
    // Empty unless health is low.
    const sf::Text* getHealthCue() const { return healthCue.get(); }
    const sf::Text* getDateText() const { return dateText.get(); }
    const sf::Text* getTimeText() const { return timeText.get(); }

private:
    // Character size for a text designed at `size` on the large canvas.
    unsigned scaled(unsigned size) const;
    // Keeps the zone name clear of the texts to its left and right.
    void placeZone();

    sf::Font font;
    float textScale = 1.0F;
    // The player's text size, which also sets the bar's height and the rows in it.
    float rowScale = 1.0F;
    sf::String zoneName;
    std::shared_ptr<sf::RectangleShape> bar;
    std::shared_ptr<sf::Text> zoneText;
    std::shared_ptr<sf::Text> healthText;
    std::shared_ptr<sf::Text> cashText;
    std::shared_ptr<sf::Text> healthCue;
    std::shared_ptr<sf::Text> dateText;
    std::shared_ptr<sf::Text> timeText;
    std::shared_ptr<GameWorld> gameWorld;
    // Cut when the HUD goes, so a clock that outlives it never reaches its texts.
    boost::signals2::scoped_connection calendarConnection;
};

} // namespace dz

#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>

#include "core/Screen.hpp"

namespace dz {

// A red line along the bottom of the window for the content author in
// developer mode: the last script error, shown for a few seconds. A message
// longer than the window is wide is cut with "...".
class ErrorLine : public Screen {
public:
    ErrorLine(ResourceManager& resources, sf::RenderTarget& renderTarget);
    ~ErrorLine() override;

    static constexpr float ShownSeconds = 6.f;

    // Shows `message` from `now` on, on one line (line breaks become
    // spaces), put the way an author reads it best: names of files in the
    // resource folder as the folder knows them ("lua/Hospital.lua"), and
    // the script's position and message first, what the game was doing after.
    void show(const std::string& message, sf::Time now);
    std::string forAuthors(const std::string& message) const;
    // Hides the line once it has been up long enough.
    void update(sf::Time now);

    std::string text() const;

private:
    sf::Font font;
    std::shared_ptr<sf::Text> caption;
    std::shared_ptr<sf::RectangleShape> box;
    sf::Time shownAt;
};

} // namespace dz

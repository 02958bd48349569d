#pragma once

#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/System/Time.hpp>

#include "audio/SoundCaptions.hpp"
#include "core/Screen.hpp"

namespace dz {

// The captions of the sounds just heard, at the bottom left of the canvas,
// clear of the script's caption under the HUD: one line each, the newest
// at the bottom, each on a dark box, at the player's text size.
class SoundCaptionLines : public Screen {
public:
    SoundCaptionLines(ResourceManager& resources, sf::RenderTarget& renderTarget);

    void heard(const std::string& caption, sf::Time now);
    // Drops the captions whose time is over and lays out the rest.
    void update(sf::Time now);

    // The lines shown, oldest first, for inspection.
    std::vector<std::string> shownLines() const { return shown; }

private:
    void layOut();

    sf::Font font;
    CaptionFeed feed;
    std::vector<std::string> shown;
    float scale = 1.0F;
};

} // namespace dz

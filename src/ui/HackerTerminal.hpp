#pragma once

#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/filesystem/path.hpp>

#include "core/Screen.hpp"

namespace dz {

// A decorative fake terminal in tiny type at the right edge of the city: a
// pretend copy of the player's home-folder files to a remote machine. The
// transcript is written once, at construction; the widget starts hidden.
// On a canvas too small for the whole transcript the listing ends early
// (the first and last lines always show) and over-long lines are cut short.
class HackerTerminal : public Screen {
public:
    // Lists the user's home folder with today's local date. Throws
    // std::runtime_error when the local date cannot be determined.
    HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget);
    HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget, const boost::filesystem::path& folder,
                   const boost::gregorian::date& today);
    ~HackerTerminal() override;

    // The transcript for the files of `folder` (not its sub-folders; entries
    // whose size cannot be read are left out) copied on `today`.
    static std::string composeTranscript(const boost::filesystem::path& folder, const boost::gregorian::date& today);

    const sf::Text& getTranscript() const { return *transcript; }

private:
    // Leaves out listing lines and cuts lines short until the transcript fits.
    void fitToCanvas();

    std::unique_ptr<sf::Font> font;
    std::shared_ptr<sf::Text> transcript;
};

} // namespace dz

#include "ui/HackerTerminal.hpp"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
#include "core/Platform.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

// A documentation address: it can never name a real machine.
constexpr const char* RemoteTarget = "root@192.0.2.17:/subject_t/backups/";

// One transcript line for `entry`, or nothing for folders and for entries
// whose size cannot be read (a link to nowhere, a socket, no permission).
std::string entryLine(const boost::filesystem::path& entry)
{
    boost::system::error_code error;
    if (boost::filesystem::is_directory(entry, error) || error) {
        return {};
    }
    const auto bytes = boost::filesystem::file_size(entry, error);
    if (error) {
        return {};
    }
    return fmt::format("{:<30} [*********] {:>6}KB   00:00\n", entry.filename().string(), bytes / 1024);
}

} // namespace

HackerTerminal::HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : HackerTerminal(resources, renderTarget, getUserFolder(), boost::gregorian::day_clock::local_day())
{
}

HackerTerminal::HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget,
                               const boost::filesystem::path& folder, const boost::gregorian::date& today)
    : Screen(resources, renderTarget), font(resourceManager.loadUniquePtr<sf::Font>("fonts/Anonymous.ttf")),
      transcript(std::make_shared<sf::Text>())
{
    setVisible(false);
    if (font) {
        transcript->setFont(*font);
    } else {
        // The terminal then shows no text; the rest of the game is unaffected.
        log::initializeLogger("Scene")->warn("could not load font 'fonts/Anonymous.ttf'");
    }
    transcript->setString(composeTranscript(folder, today));
    transcript->setCharacterSize(30);
    transcript->setCharacterSize(10);
    const auto width = static_cast<float>(target.getSize().x);
    transcript->setPosition(width - (transcript->getLocalBounds().width + 20.0F), 100.0F);
    addDrawable(transcript);
}

HackerTerminal::~HackerTerminal() = default;

std::string HackerTerminal::composeTranscript(const boost::filesystem::path& folder,
                                              const boost::gregorian::date& today)
{
    std::string text = fmt::format("$> scp ~/* {}{:04}-{:02}-{:02}\n\n", RemoteTarget, static_cast<int>(today.year()),
                                   static_cast<int>(today.month().as_number()), static_cast<int>(today.day()));
    boost::system::error_code error;
    for (boost::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        text += entryLine(entry->path());
    }
    text += "\n$> logout\nClosing connection";
    return text;
}

} // namespace dz

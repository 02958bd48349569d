#include "ui/HackerTerminal.hpp"

#include <algorithm>
#include <vector>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "core/Platform.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"

namespace dz {

namespace {

// A documentation address: it can never name a real machine.
constexpr const char* RemoteTarget = "root@192.0.2.17:/subject_t/backups/";
constexpr unsigned CharacterSize = 10;
constexpr float Top = 100.0F;
constexpr float RightGap = 20.0F;
// The command and the blank line after it, and the blank line, logout and
// farewell at the end: the lines kept when the listing between them is cut.
constexpr std::size_t HeadLines = 2;
constexpr std::size_t TailLines = 3;

// One transcript line for `entry`, or nothing for folders and for entries
// whose size cannot be read (a link to nowhere, a socket, no permission).
std::string entryLine(const boost::filesystem::path& entry)
{
    // The error_code overloads report a failure here instead of throwing, so one unreadable entry
    // costs only its own line.
    boost::system::error_code error;
    if (boost::filesystem::is_directory(entry, error) || error) {
        return {};
    }
    const auto bytes = boost::filesystem::file_size(entry, error);
    if (error) {
        return {};
    }
    // The division drops the remainder: 5000 bytes show as 4KB and anything under 1024 bytes as
    // 0KB. The name is padded to 30 characters but not cut, so a longer one makes its line wider.
    return fmt::format("{:<30} [*********] {:>6}KB   00:00\n", entry.filename().string(), bytes / 1024);
}

// The terminal's font, or null: one that is there but cannot be used (a
// FIFO, say) is told why and then treated like a missing one.
std::unique_ptr<sf::Font> loadTerminalFont(ResourceManager& resources)
{
    try {
        return resources.loadUniquePtr<sf::Font>("fonts/Anonymous.ttf");
    } catch (const ResourceManager::UnusableFile& error) {
        log::initializeLogger("Scene")->warn("{}", error.what());
        return nullptr;
    }
}

} // namespace

HackerTerminal::HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : HackerTerminal(resources, renderTarget, getUserFolder(), boost::gregorian::day_clock::local_day())
{
}

HackerTerminal::HackerTerminal(ResourceManager& resources, sf::RenderTarget& renderTarget,
                               const boost::filesystem::path& folder, const boost::gregorian::date& today)
    : Screen(resources, renderTarget), font(loadTerminalFont(resourceManager)),
      transcript(std::make_shared<sf::Text>())
{
    setVisible(false);
    if (font) {
        transcript->setFont(*font);
    } else {
        // The terminal then shows no text; the rest of the game is unaffected.
        log::initializeLogger("Scene")->warn("could not load font 'fonts/Anonymous.ttf'");
    }
    transcript->setCharacterSize(CharacterSize);
    transcript->setString(fromUtf8(composeTranscript(folder, today)));
    fitToCanvas();
    const auto width = static_cast<float>(canvasSize(target).x);
    transcript->setPosition(width - (transcript->getLocalBounds().width + RightGap), Top);
    addDrawable(transcript);
}

void HackerTerminal::fitToCanvas()
{
    const auto canvas = sf::Vector2f(canvasSize(target));
    const float width = canvas.x - RightGap - CanvasMargin;
    const float height = canvas.y - Top - CanvasMargin;
    const auto bounds = transcript->getLocalBounds();
    // A transcript that fits both ways is left exactly as it was composed.
    if (bounds.width <= width && bounds.top + bounds.height <= height) {
        return;
    }
    std::vector<sf::String> lines;
    const sf::String text = transcript->getString();
    // Splits at the line breaks; the last piece has no break after it and runs to the end of the
    // text.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\n", start);
        lines.push_back(text.substring(start, end == sf::String::InvalidPos ? end : end - start));
        if (end == sf::String::InvalidPos) {
            break;
        }
        start = end + 1;
    }
    // Without a font there is no line spacing to ask for, so the character size stands in and the
    // division below never meets a null pointer.
    const auto lineSpacing = static_cast<float>(transcript->getFont() != nullptr
            ? transcript->getFont()->getLineSpacing(CharacterSize) : CharacterSize);
    // The canvas may be shorter than Top, and converting a negative float to an unsigned type is
    // undefined, hence the floor of zero.
    const auto fitting = static_cast<std::size_t>(std::max(0.0F, height / lineSpacing));
    if (lines.size() > fitting && lines.size() > HeadLines + TailLines) {
        const std::size_t listed = lines.size() - HeadLines - TailLines;
        // With 50 lines and room for 20, 45 are listing lines and 30 of them go, which leaves 2 +
        // 15 + 3. With room for only 3, the limit rises to the 5 fixed lines and the whole listing
        // of 45 goes.
        const std::size_t drop = std::min(listed, lines.size() - std::max(fitting, HeadLines + TailLines));
        // The cut ends just before the tail, so the first files of the listing are the ones that
        // stay.
        lines.erase(lines.end() - static_cast<std::ptrdiff_t>(TailLines + drop),
                    lines.end() - static_cast<std::ptrdiff_t>(TailLines));
    }
    sf::String fitted;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            fitted += "\n";
        }
        fitted += shortened(lines[index], *transcript, width);
    }
    transcript->setString(fitted);
}

HackerTerminal::~HackerTerminal() = default;

std::string HackerTerminal::composeTranscript(const boost::filesystem::path& folder,
                                              const boost::gregorian::date& today)
{
    std::string text = fmt::format("$> scp ~/* {}{:04}-{:02}-{:02}\n\n", RemoteTarget, static_cast<int>(today.year()),
                                   static_cast<int>(today.month().as_number()), static_cast<int>(today.day()));
    boost::system::error_code error;
    // A folder that cannot be opened sets the error and skips the loop, and an error while
    // stepping ends it; either way the closing lines are still added.
    for (boost::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        text += entryLine(entry->path());
    }
    text += "\n$> logout\nClosing connection";
    return text;
}

} // namespace dz

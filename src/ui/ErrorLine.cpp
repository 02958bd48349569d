/*
 * Turns a script error into one short line and draws it over a dark red box at the bottom of the
 * canvas. show() passes the message through forAuthors(), cuts it to the canvas width, places box
 * and caption and notes the time; update() hides them once that time is far enough back. Both
 * calls must take their time from the same clock.
 */
#include "ui/ErrorLine.hpp"

#include <algorithm>
#include <regex>

#include "core/Letterbox.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

const sf::Color BoxColour{60, 0, 0, 220};
const sf::Color TextColour{255, 80, 80};
constexpr unsigned CharacterSize = 16;
constexpr float Padding = 6.f;

} // namespace

ErrorLine::ErrorLine(ResourceManager& resources, sf::RenderTarget& renderTarget)
    : Screen(resources, renderTarget), caption(std::make_shared<sf::Text>()),
      box(std::make_shared<sf::RectangleShape>(sf::Vector2f{0.f, 0.f}))
{
    box->setFillColor(BoxColour);
    addDrawable(box);
    if (auto loaded = resourceManager.load<sf::Font>("fonts/mono_bold.ttf")) {
        font = std::move(*loaded);
    }
    // sf::Text keeps only a pointer to its font, so it is given the member, which lives on after
    // the constructor, and not the loaded temporary.
    caption->setFont(font);
    caption->setCharacterSize(CharacterSize);
    caption->setFillColor(TextColour);
    addDrawable(caption);
    setVisible(false);
}

ErrorLine::~ErrorLine() = default;

std::string ErrorLine::forAuthors(const std::string& message) const
{
    std::string text = message;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    const std::string folder = resourceManager.getFolder().string() + "/";
    // Each pass erases one occurrence and searches again from the start, so a message that names
    // several files loses the folder from all of them.
    for (auto found = text.find(folder); !folder.empty() && found != std::string::npos; found = text.find(folder)) {
        text.erase(found, folder.size());
    }
    // The interpreter shortens long paths to "...<end of the path>".
    static const std::regex Shortened(R"(\.\.\.[^\s'"]*?/(lua/[^\s'":/]+\.lua))");
    text = std::regex_replace(text, Shortened, "$1");
    static const std::regex Position(R"(lua/[^\s'":/]+\.lua:\d+: )");
    std::smatch found;
    // "zone update: lua/Hospital.lua:12: bad value" becomes "lua/Hospital.lua:12: bad value (zone
    // update)". A message that already starts with the position is returned in its own order.
    if (std::regex_search(text, found, Position) && found.position(0) > 0) {
        std::string context = found.prefix().str();
        while (!context.empty() && (context.back() == ' ' || context.back() == ':')) {
            context.pop_back();
        }
        return found.str(0) + found.suffix().str() + " (" + context + ")";
    }
    return text;
}

void ErrorLine::show(const std::string& message, sf::Time now)
{
    std::string line = forAuthors(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    const auto size = sf::Vector2f(canvasSize(target));
    const float room = size.x - 2.f * Padding;
    caption->setString(fromUtf8(line));
    if (caption->getLocalBounds().width > room && !line.empty()) {
        // Cut by the share that fits (the font is monospaced), then trim the rest.
        auto keep = static_cast<std::size_t>(static_cast<float>(line.size()) * room / caption->getLocalBounds().width);
        // On an 800 pixel canvas the room is 788, so a line of 100 characters and 1000 pixels
        // starts with keep = 78: 75 characters and the three dots. Each further pass drops one
        // more character, and the loop ends at keep = 4 even if the text is still too wide.
        do {
            caption->setString(fromUtf8(line.substr(0, keep > 3 ? keep - 3 : 0) + "..."));
        } while (caption->getLocalBounds().width > room && keep-- > 4);
    }
    const float height = static_cast<float>(CharacterSize) + 2.f * Padding + 4.f;
    box->setSize({size.x, height});
    box->setPosition(0.f, size.y - height);
    caption->setPosition(Padding, size.y - height + Padding);
    shownAt = now;
    setVisible(true);
}

void ErrorLine::update(sf::Time now)
{
    if (isVisible() && (now - shownAt).asSeconds() >= ShownSeconds) {
        setVisible(false);
    }
}

std::string ErrorLine::text() const
{
    // The caption keeps its last string while hidden, so visibility decides what is reported.
    return isVisible() ? toUtf8(caption->getString()) : std::string();
}

} // namespace dz

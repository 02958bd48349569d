/*
 * Turns a script error into one line and shows it for a limited time. show() passes the message
 * through forAuthors(), which strips folder paths and moves the script position to the front, then
 * cuts the result to the canvas width and places it at the bottom. The helpers above the class do
 * the path searching on plain strings. update() hides the line by comparing its time with the one
 * given to show(), so both need the same clock.
 */
#include "ui/ErrorLine.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/Letterbox.hpp"
#include "core/TextScan.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

const sf::Color BoxColour{60, 0, 0, 220};
const sf::Color TextColour{255, 80, 80};
constexpr unsigned CharacterSize = 16;
constexpr float Padding = 6.f;

constexpr std::string_view ScriptFolder = "lua/";

// Where "lua/<name>.lua" starts right after `slash`, and where it ends; none
// when the folder or the name is not there.
std::optional<std::size_t> scriptNameEnd(std::string_view text, std::size_t slash)
{
    // `slash` is the index of a character in the text, so slash + 1 is at most its length and
    // substr cannot throw.
    if (text.substr(slash + 1, ScriptFolder.size()) != ScriptFolder) {
        return std::nullopt;
    }
    const std::size_t nameStart = slash + 1 + ScriptFolder.size();
    const std::size_t nameEnd = scan::runForward(text, nameStart, scan::inFileName);
    const auto dot = text.substr(nameStart, nameEnd - nameStart).rfind(".lua");
    // A bare ".lua" with nothing before the dot does not count as a script name.
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return nameStart + dot + 4;
}

// The interpreter shortens long paths to "...<end of the path>": each such
// path that ends in "/lua/<name>.lua" is written "lua/<name>.lua".
std::string withoutShortening(const std::string& text)
{
    std::string result;
    // Everything before `copied` is already in the result; the text from there on is still to be
    // appended.
    std::size_t copied = 0;
    std::size_t start = text.find("...");
    while (start != std::string::npos) {
        const std::size_t pathEnd = scan::runForward(text, start + 3, scan::inPath);
        std::optional<std::size_t> slash;
        std::optional<std::size_t> end;
        // Takes the leftmost slash that is followed by a script name. The bound also ends the loop
        // when find returns npos, the largest value.
        for (auto at = text.find('/', start + 3); at < pathEnd && !end; at = text.find('/', at + 1)) {
            slash = at;
            end = scriptNameEnd(text, at);
        }
        if (end) {
            // Appends the untouched text before the dots, then the part after the slash: "door:
            // ...ces/lua/Bar.lua:3: boom" becomes "door: lua/Bar.lua:3: boom".
            result.append(text, copied, start - copied).append(text, *slash + 1, *end - *slash - 1);
            copied = *end;
            start = text.find("...", *end);
        } else {
            // No later "..." in the same path can end in a script's name either.
            start = text.find("...", std::max(pathEnd, start + 1));
        }
    }
    return result.append(text, copied);
}

// Where the first "lua/<name>.lua:<line>: " begins.
std::optional<std::size_t> authorPosition(std::string_view text)
{
    // A position whose file is not directly in "lua/" is passed over, and the search goes on
    // behind its dot.
    for (auto found = scan::findLinePosition(text); found; found = scan::findLinePosition(text, found->dot + 1)) {
        const std::size_t nameStart = scan::runBackward(text, found->dot, scan::inFileName);
        // The length test comes before the subtraction, which would otherwise wrap below zero for
        // a name near the start of the text.
        if (nameStart < found->dot && nameStart >= ScriptFolder.size()
            && text.substr(nameStart - ScriptFolder.size(), ScriptFolder.size()) == ScriptFolder) {
            return nameStart - ScriptFolder.size();
        }
    }
    return std::nullopt;
}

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
    // Each erase shortens the text, so searching again from the beginning comes to an end.
    for (auto found = text.find(folder); !folder.empty() && found != std::string::npos; found = text.find(folder)) {
        text.erase(found, folder.size());
    }
    // Done before the position is looked up, or the remains of a shortened path would end up in
    // the context.
    text = withoutShortening(text);
    // A message that already starts with its position has no context to move and is returned as it
    // is.
    if (const auto position = authorPosition(text); position && *position > 0) {
        std::string context = text.substr(0, *position);
        // Drops the separator left at the end of the context: "door: lua/Bar.lua:3: boom" becomes
        // "lua/Bar.lua:3: boom (door)".
        while (!context.empty() && (context.back() == ' ' || context.back() == ':')) {
            context.pop_back();
        }
        return text.substr(*position) + " (" + context + ")";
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
        // `keep` includes the three dots. If 100 letters measure 1000 and the room is 800, keep is
        // 80 and the first try is 77 letters plus "...". Each further try drops one more, and the
        // loop gives up after the try with keep at 4, even if that is still too wide.
        do {
            caption->setString(fromUtf8(line.substr(0, keep > 3 ? keep - 3 : 0) + "..."));
        } while (caption->getLocalBounds().width > room && keep-- > 4);
    }
    // 16 + 12 + 4 gives a strip 32 high; on a canvas 600 high it starts at 568 and the text at
    // 574.
    const float height = static_cast<float>(CharacterSize) + 2.f * Padding + 4.f;
    box->setSize({size.x, height});
    box->setPosition(0.f, size.y - height);
    caption->setPosition(Padding, size.y - height + Padding);
    // A new error replaces the one showing and starts the full display time again.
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
    // Gives the line as displayed, so a cut message ends in "..."; once hidden it gives an empty
    // string although the caption keeps its text.
    return isVisible() ? toUtf8(caption->getString()) : std::string();
}

} // namespace dz

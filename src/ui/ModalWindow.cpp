#include "ui/ModalWindow.hpp"

#include <algorithm>
#include <stdexcept>

#include <SFML/Graphics/RenderWindow.hpp>

#include "core/Gamepad.hpp"
#include "core/Letterbox.hpp"
#include "core/ShutdownRequest.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/FullscreenSwitch.hpp"
#include "ui/TextScale.hpp"
#include "ui/TextFit.hpp"
#include "ui/WindowThread.hpp"

namespace dz {

namespace {

constexpr float BorderThickness = 7.5f;
constexpr float BoxHeight = 175.f;
constexpr float WidthShare = 0.65f;
constexpr float EdgeDistance = 25.f;
constexpr unsigned CharacterSize = ModalWindow::TextSizes.front();
// The least room between a box and the canvas edges is the canvas margin
// every fitted text keeps (TextFit): the border, drawn outside the box,
// stays whole on the canvas. The inventory's tallest box fills a 720 pixel
// canvas up to exactly that margin.
// Where the text starts left in the box.
constexpr float TextLeft = 10.f;

// How far right of its position the text measured by `pen` reaches.
float rightOf(const TextMeasure::Pen& pen)
{
    const auto bounds = TextMeasure::bounds(pen);
    return bounds.left + bounds.width;
}

std::vector<sf::String> splitLines(const sf::String& value)
{
    std::vector<sf::String> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = value.find("\n", start);
        if (end == sf::String::InvalidPos) {
            lines.push_back(value.substring(start));
            return lines;
        }
        lines.push_back(value.substring(start, end - start));
        start = end + 1;
    }
}

sf::String joinLines(const std::vector<sf::String>& lines, std::size_t count)
{
    sf::String joined;
    for (std::size_t index = 0; index < count && index < lines.size(); ++index) {
        if (index > 0) {
            joined += '\n';
        }
        joined += lines[index];
    }
    return joined;
}

sf::Font loadFont(const ResourceManager& resources)
{
    auto font = resources.load<sf::Font>("fonts/mono_bold.ttf");
    if (!font) {
        throw std::runtime_error("could not load modal window font");
    }
    return std::move(*font);
}

} // namespace

ModalWindow::ModalWindow(Screen& parent)
    : Screen(parent.getResourceManager(), parent.getTarget()),
      font(loadFont(parent.getResourceManager())),
      parent(parent),
      border(std::make_shared<sf::RectangleShape>()),
      box(std::make_shared<sf::RectangleShape>()),
      text(std::make_shared<sf::Text>("", font, CharacterSize)),
      stepSizes(scaledSteps({TextSizes.begin(), TextSizes.end()}, textScaleOf(parent.getResourceManager().settings.get())))
{
    text->setCharacterSize(stepSizes.front());
    border->setFillColor(sf::Color::Transparent);
    border->setOutlineThickness(BorderThickness);
    border->setOutlineColor(sf::Color::Cyan);
    box->setFillColor(sf::Color(0, 0, 0, 255));
    requestedSize = {WidthShare * static_cast<float>(canvasSize(target).x), BoxHeight};
    text->setFillColor(sf::Color::White);
    setAlignment(Alignment::Bottom);
    addDrawable(box);
    addDrawable(border);
    addDrawable(text);
}

ModalWindow::~ModalWindow() = default;

void ModalWindow::requireWindowThread(const std::string& opener)
{
    if (!WindowThread::isCurrent()) {
        const std::string refusal = "windows cannot open while the scene loads";
        throw std::runtime_error(opener.empty() ? refusal : opener + ": " + refusal);
    }
}

void ModalWindow::exec()
{
    // Another thread's event loop would take the window's events and draw
    // over the loading screen from under it.
    requireWindowThread();
    auto* window = dynamic_cast<sf::RenderWindow*>(&parent.getTarget());
    if (window == nullptr) {
        throw std::logic_error("a modal window needs a parent that draws on the game window");
    }
    if (!window->isOpen()) {
        abandon();
        return;
    }
    // Shown at once, not only when the first event arrives.
    redraw(*window);

    sf::Event event;
    // A signal to close the game ends the window as closing the game window does.
    while (ShutdownRequest::waitEvent(*window, event)) {
        do {
            if (FullscreenSwitch::handle(*window, event, resourceManager.settings.get())) {
                redraw(*window);
                continue;
            }
            const auto answer = poll(event);
            if (answer.handled && answer.action == ScreenAction::CloseWindow) {
                // Later events belong to the game again.
                return;
            }
            if (event.type == sf::Event::Closed) {
                window->close();
                break;
            }
            redraw(*window);
        } while (window->pollEvent(event) || Gamepad::nextEvent(event));
    }
    abandon();
}

PollResult ModalWindow::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed &&
        (event.key.code == sf::Keyboard::Escape || event.key.code == sf::Keyboard::Space)) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    return {};
}

void ModalWindow::setText(const std::string& value)
{
    message = fromUtf8(value);
    arrange();
}

void ModalWindow::setWidth(float width)
{
    requestedSize.x = width;
    arrange();
}

void ModalWindow::setHeight(float height)
{
    requestedSize.y = height;
    arrange();
}

void ModalWindow::setAlignment(Alignment value)
{
    alignment = value;
    arrange();
}

sf::String ModalWindow::wrapText(const sf::String& value, const sf::Font& font, unsigned size, float width)
{
    TextMeasure measure(sf::Text("", font, size));
    return wrapText(value, measure, width);
}

sf::String ModalWindow::wrapText(const sf::String& value, TextMeasure& measure, float width)
{
    // A line is always a stretch of its paragraph, so it is measured by
    // walking on from where it starts: every letter is looked at a few
    // times at most, however long the text.
    const auto fits = [width](const TextMeasure::Pen& pen) { return rightOf(pen) <= width; };
    // Each line is wrapped on its own: window texts hold lists (the help's
    // keys, one per line) whose lines must not run into each other.
    std::vector<sf::String> lines;
    for (const auto& paragraph : splitLines(value)) {
        const std::size_t length = paragraph.getSize();
        TextMeasure::Pen whole = measure.start();
        measure.add(whole, paragraph, 0, length);
        if (fits(whole)) {
            lines.push_back(paragraph);
            continue;
        }
        std::size_t at = 0;
        // Spaces before the first word stay with it; the spaces between two
        // words stay when both end up on one line.
        while (at < length && paragraph[at] == ' ') {
            ++at;
        }
        // The line so far is paragraph[lineStart, lineEnd), measured by `pen`.
        std::size_t lineStart = 0;
        std::size_t lineEnd = at;
        TextMeasure::Pen pen = measure.start();
        measure.add(pen, paragraph, lineStart, lineEnd);
        bool hasWord = false;
        while (at < length) {
            const std::size_t wordStart = at;
            while (at < length && paragraph[at] != ' ') {
                ++at;
            }
            // With the gap before it (none before the first word).
            TextMeasure::Pen candidate = pen;
            measure.add(candidate, paragraph, lineEnd, at);
            if (fits(candidate)) {
                pen = candidate;
                lineEnd = at;
                hasWord = true;
            } else {
                if (hasWord) {
                    lines.push_back(paragraph.substring(lineStart, lineEnd - lineStart));
                }
                // The word starts a line of its own, in pieces if it is
                // wider than a line: each piece as many letters as fit, at
                // least one. Widths only grow with the letters, so a walk
                // that stops at the first letter too many finds both the
                // piece and whether the rest fits.
                std::size_t rest = wordStart;
                while (at - rest > 1) {
                    TextMeasure::Pen piece = measure.start();
                    std::size_t over = at;
                    for (std::size_t letter = rest; letter < at; ++letter) {
                        measure.add(piece, paragraph[letter]);
                        if (!fits(piece)) {
                            over = letter;
                            break;
                        }
                    }
                    if (over == at) {
                        break;
                    }
                    const std::size_t count = std::max<std::size_t>(1, over - rest);
                    lines.push_back(paragraph.substring(rest, count));
                    rest += count;
                }
                lineStart = rest;
                lineEnd = at;
                pen = measure.start();
                measure.add(pen, paragraph, lineStart, lineEnd);
                hasWord = true;
            }
            while (at < length && paragraph[at] == ' ') {
                ++at;
            }
        }
        lines.push_back(hasWord ? paragraph.substring(lineStart, lineEnd - lineStart) : sf::String());
    }
    return joinLines(lines, lines.size());
}

sf::String ModalWindow::cutToHeight(const sf::String& wrapped, const sf::Font& font, unsigned size, float width,
                                    float room)
{
    TextMeasure measure(sf::Text("", font, size));
    const auto lines = splitLines(wrapped);
    const sf::Uint32 ellipsis = 0x2026;
    // Where each line starts: the pen after the lines above and their breaks.
    std::vector<TextMeasure::Pen> starts;
    starts.reserve(lines.size());
    TextMeasure::Pen pen = measure.start();
    for (const auto& line : lines) {
        starts.push_back(pen);
        measure.add(pen, line, 0, line.getSize());
        measure.add(pen, '\n');
    }
    for (std::size_t count = lines.size(); count > 0; --count) {
        const sf::String& last = lines[count - 1];
        // The most letters of the last line shown that leave room for the
        // ellipsis, none if even one letter does not.
        std::size_t keep = 0;
        TextMeasure::Pen letters = measure.start();
        for (std::size_t length = 0;; ++length) {
            TextMeasure::Pen marked = letters;
            measure.add(marked, ellipsis);
            if (rightOf(marked) <= width) {
                keep = length;
            }
            if (length == last.getSize()) {
                break;
            }
            measure.add(letters, last[length]);
        }
        TextMeasure::Pen shown = starts[count - 1];
        measure.add(shown, last, 0, keep);
        measure.add(shown, ellipsis);
        const auto bounds = TextMeasure::bounds(shown);
        if (bounds.top + bounds.height <= room || count == 1) {
            std::vector<sf::String> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
            kept.back() = last.substring(0, keep) + sf::String(ellipsis);
            return joinLines(kept, count);
        }
    }
    return {};
}

float ModalWindow::fitContent(float width, float tallest)
{
    return fitPages({message}, width, tallest);
}

float ModalWindow::fitPages(const std::vector<sf::String>& pages, float width, float tallest)
{
    const float inner = width - TextLeft - ContentPadding;
    for (const unsigned size : textSizes()) {
        // Measured, not laid out: building the glyphs of every page at every
        // size would cost more than the wrapping.
        TextMeasure measure(sf::Text("", font, size));
        float needed = TextTop + ContentPadding;
        for (const auto& page : pages) {
            const auto bounds = measure.bounds(wrapText(page, measure, inner));
            needed = std::max(needed, TextTop + bounds.top + bounds.height + ContentPadding);
        }
        if (needed <= tallest || size == textSizes().back()) {
            text->setCharacterSize(size);
            const sf::String wrapped = wrapText(message, measure, inner);
            // A text too long for the canvas even at the smallest size shows
            // as much as fits; no script text comes near that.
            text->setString(needed <= tallest
                                ? wrapped
                                : cutToHeight(wrapped, font, size, inner, tallest - TextTop - ContentPadding));
            return std::min(needed, tallest);
        }
    }
    return tallest;
}

void ModalWindow::arrange()
{
    const sf::Vector2f canvas(canvasSize(target));
    const float widest = std::max(0.f, canvas.x - 2.f * CanvasMargin);
    const float tallest = std::max(0.f, canvas.y - 2.f * CanvasMargin);
    // The width first: the content is wrapped to it.
    const float width = std::clamp(requestedSize.x, 0.f, widest);
    const float needed = fitContent(width, tallest);
    box->setSize({width, std::clamp(std::max(requestedSize.y, needed), 0.f, tallest)});
    placeBox();
    layoutContent();
}

void ModalWindow::layoutContent()
{
    text->setPosition(box->getPosition() + sf::Vector2f(TextLeft, TextTop));
}

void ModalWindow::placeBox()
{
    const sf::Vector2f size = box->getSize();
    // Half the window in whole pixels, like every layout of the game.
    const auto halfWidth = static_cast<float>(canvasSize(target).x / 2);
    const auto halfHeight = static_cast<float>(canvasSize(target).y / 2);
    const auto height = static_cast<float>(canvasSize(target).y);
    switch (alignment) {
    case Alignment::Top:
        box->setPosition(halfWidth - size.x * 0.5f, EdgeDistance);
        break;
    case Alignment::Center:
        box->setPosition(halfWidth - size.x * 0.5f, halfHeight - size.y * 0.5f);
        break;
    case Alignment::Bottom:
        box->setPosition(halfWidth - size.x * 0.5f, height - (size.y + EdgeDistance));
        break;
    default:
        break;
    }
    // A box too tall for its place at the top or the bottom moves in just so
    // far that it and its border stay on the canvas.
    const sf::Vector2f canvas(canvasSize(target));
    const sf::Vector2f corner = box->getPosition();
    box->setPosition(std::clamp(corner.x, CanvasMargin, std::max(CanvasMargin, canvas.x - CanvasMargin - size.x)),
                     std::clamp(corner.y, CanvasMargin, std::max(CanvasMargin, canvas.y - CanvasMargin - size.y)));
    border->setSize(size);
    border->setPosition(box->getPosition());
}

void ModalWindow::redraw(sf::RenderWindow& window)
{
    window.clear(sf::Color(0, 0, 0, 255));
    window.setView(canvasView(window));
    parent.draw();
    // The window is laid out on the canvas, whatever view the screen behind
    // it left in place.
    window.setView(canvasView(window));
    draw();
    window.display();
}

} // namespace dz

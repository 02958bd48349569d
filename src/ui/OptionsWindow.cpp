#include "ui/OptionsWindow.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "audio/AudioLocator.hpp"
#include "core/Clock.hpp"
#include "core/Utf8.hpp"
#include "ui/TextFit.hpp"

namespace dz {

namespace {

const std::string MoveSound = "sounds/selector2.wav";
const std::string ConfirmSound = "sounds/selector3.wav";
// The confirmation sound is short; a sound someone set to loop must not
// hold the game forever.
const sf::Time ConfirmSoundLimit = sf::seconds(3.f);

constexpr unsigned SelectorSize = ModalWindow::TextSizes.front();
constexpr unsigned OptionSize = 22;
constexpr float SelectorGap = 15.f;
constexpr float MessageGap = 20.f;
constexpr float OptionGap = 7.5f;
// Options start with these spaces, where the arrow sits beside the chosen one.
const sf::String OptionIndent("   ");
// However tall the message, a scrolling list keeps room for this many
// options; a message that leaves less is written smaller.
constexpr std::size_t LeastRows = 3;
// The "more" markers are a little smaller than the options, but legible.
constexpr unsigned MarkerShrink = 4;
constexpr unsigned SmallestMarkerSize = 10;
// Triangles pointing up and down; the window's font has them.
constexpr sf::Uint32 UpTriangle = 0x25B2;
constexpr sf::Uint32 DownTriangle = 0x25BC;

// Options shrink with the message, in the proportion they have at full size.
unsigned optionSizeFor(unsigned textSize)
{
    return static_cast<unsigned>(std::lround(static_cast<float>(textSize * OptionSize) / SelectorSize));
}

unsigned markerSizeFor(unsigned optionSize)
{
    return std::max(SmallestMarkerSize, optionSize - MarkerShrink);
}

float bottomOf(const sf::Text& shown)
{
    const auto bounds = shown.getLocalBounds();
    return bounds.top + bounds.height;
}

// How far down the next option starts.
float pitchOf(const sf::Text& option)
{
    return option.getLocalBounds().height + OptionGap;
}

// Plays the confirmation and waits until it has been heard, so the game does
// not cut it off by whatever the choice starts.
void playConfirmation()
{
    IAudio& sound = AudioLocator::sound();
    sound.play(ConfirmSound);
    const Clock waited;
    while (sound.getStatus(ConfirmSound) == IAudio::Status::Playing &&
           waited.getElapsedTime() < ConfirmSoundLimit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

OptionsWindow::OptionsWindow(Screen& parent)
    : ModalWindow(parent), selector("->", font, SelectorSize),
      moreAbove(sf::String(UpTriangle) + " more", font, markerSizeFor(OptionSize)),
      moreBelow(sf::String(DownTriangle) + " more", font, markerSizeFor(OptionSize))
{
    selector.setFillColor(sf::Color::Yellow);
    moreAbove.setFillColor(sf::Color::Cyan);
    moreBelow.setFillColor(sf::Color::Cyan);
    AudioLocator::sound().cacheAudio(MoveSound);
    AudioLocator::sound().cacheAudio(ConfirmSound);
    adjustLayout();
}

void OptionsWindow::addOption(const std::string& option)
{
    const sf::String label = fromUtf8(option);
    auto entry = std::make_shared<sf::Text>(OptionIndent + label, font, OptionSize);
    entry->setFillColor(sf::Color::White);
    labels.push_back(label);
    options.push_back(entry);
    addDrawable(entry);
    adjustLayout();
}

// The selection stays inside the list: with no options it stays at 0, and
// one left empty by Escape starts again at the first option.
void OptionsWindow::prevSelection()
{
    const auto count = static_cast<unsigned>(options.size());
    if (count == 0 || !selection || *selection >= count) {
        selection = 0u;
    } else {
        selection = *selection == 0 ? count - 1 : *selection - 1;
    }
    // The list may have to scroll to the new selection.
    layoutContent();
}

void OptionsWindow::nextSelection()
{
    const auto count = static_cast<unsigned>(options.size());
    if (count == 0 || !selection || *selection >= count) {
        selection = 0u;
    } else {
        selection = *selection + 1 == count ? 0u : *selection + 1;
    }
    layoutContent();
}

void OptionsWindow::adjustLayout()
{
    setAlignment(alignment);
}

float OptionsWindow::fitContent(float width, float tallest)
{
    for (const unsigned size : textSizes()) {
        const unsigned optionSize = optionSizeFor(size);
        selector.setCharacterSize(size);
        text->setCharacterSize(size);
        moreAbove.setCharacterSize(markerSizeFor(optionSize));
        moreBelow.setCharacterSize(markerSizeFor(optionSize));

        const float inner = width - (selector.getLocalBounds().width + SelectorGap) - ContentPadding;
        // The message measured, not laid out, at each size tried.
        TextMeasure measure(*text);
        const sf::String shownMessage = wrapText(message, measure, inner);
        const auto messageBounds = measure.bounds(shownMessage);
        text->setString(shownMessage);
        // An option's later lines start under its first.
        const float labelWidth = inner - sf::Text(OptionIndent, font, optionSize).getLocalBounds().width;
        const sf::String lineBreak("\n");
        for (std::size_t index = 0; index < options.size(); ++index) {
            sf::String shown = wrapText(labels[index], font, optionSize, labelWidth);
            shown.replace(lineBreak, lineBreak + OptionIndent);
            options[index]->setCharacterSize(optionSize);
            options[index]->setString(OptionIndent + shown);
        }

        const float listTop = TextTop + messageBounds.height + MessageGap;
        float needed = TextTop + messageBounds.top + messageBounds.height + ContentPadding;
        float y = listTop;
        for (const auto& option : options) {
            needed = std::max(needed, y + bottomOf(*option) + ContentPadding);
            y += pitchOf(*option);
        }
        if (needed <= tallest) {
            scrolling = false;
            return needed;
        }

        // A scrolling list needs its two markers and room for a few of its
        // tallest options.
        std::vector<float> pitches;
        for (const auto& option : options) {
            pitches.push_back(pitchOf(*option));
        }
        std::sort(pitches.begin(), pitches.end(), std::greater<>());
        pitches.resize(std::min(pitches.size(), LeastRows));
        float list = 0.f;
        for (const float pitch : pitches) {
            list += pitch;
        }
        if (!options.empty()) {
            list += 2.f * font.getLineSpacing(moreAbove.getCharacterSize());
        }
        if (!options.empty() && listTop + list + ContentPadding <= tallest) {
            scrolling = true;
            return tallest;
        }
        if (size == textSizes().back()) {
            // Even the smallest letters leave no room: the message gives up
            // its last lines to the list. No text of the game comes near it.
            scrolling = !options.empty();
            const float room = tallest - TextTop - ContentPadding - (options.empty() ? 0.f : MessageGap + list);
            text->setString(cutToHeight(text->getString(), font, size, inner, room));
            return tallest;
        }
    }
    return tallest;
}

void OptionsWindow::layoutContent()
{
    const sf::Vector2f corner = box->getPosition();
    const float indent = corner.x + selector.getGlobalBounds().width + SelectorGap;
    text->setPosition(indent, corner.y + TextTop);
    float y = corner.y + TextTop + text->getGlobalBounds().height + MessageGap;
    if (!scrolling) {
        firstShown = 0;
        shownCount = static_cast<unsigned>(options.size());
    } else {
        // The markers sit above and below the list, in line with the labels.
        const float labelLeft =
            indent + sf::Text(OptionIndent, font, optionSizeFor(text->getCharacterSize())).getLocalBounds().width;
        const float markerPitch = font.getLineSpacing(moreAbove.getCharacterSize());
        moreAbove.setPosition(labelLeft, y);
        y += markerPitch;
        const float listBottom = corner.y + box->getSize().y - ContentPadding - markerPitch;
        moreBelow.setPosition(labelLeft, listBottom);
        scrollToSelection(listBottom - y);
        shownCount = rowsFrom(firstShown, listBottom - y);
    }
    // Options above the list are stacked at its top; they are not drawn.
    for (std::size_t index = 0; index < options.size(); ++index) {
        options[index]->setPosition(indent, y);
        if (index >= firstShown) {
            y += pitchOf(*options[index]);
        }
    }
    updateText();
}

unsigned OptionsWindow::rowsFrom(unsigned first, float room) const
{
    unsigned count = 0;
    float y = 0.f;
    for (std::size_t index = first; index < options.size(); ++index) {
        if (count > 0 && y + bottomOf(*options[index]) > room) {
            break;
        }
        ++count;
        y += pitchOf(*options[index]);
    }
    return count;
}

void OptionsWindow::scrollToSelection(float room)
{
    const auto count = static_cast<unsigned>(options.size());
    if (count == 0) {
        firstShown = 0;
        return;
    }
    firstShown = std::min(firstShown, count - 1);
    if (selection && *selection < count) {
        if (*selection < firstShown) {
            firstShown = *selection;
        }
        while (firstShown < *selection && firstShown + rowsFrom(firstShown, room) <= *selection) {
            ++firstShown;
        }
    }
    // A list scrolled to its end shows as many options as fit.
    while (firstShown > 0 && firstShown - 1 + rowsFrom(firstShown - 1, room) >= count) {
        --firstShown;
    }
}

void OptionsWindow::updateText()
{
    if (options.empty()) {
        return;
    }
    for (const auto& option : options) {
        option->setFillColor(sf::Color::White);
        option->setStyle(sf::Text::Regular);
    }
    if (!selectorShown()) {
        return;
    }
    // The chosen option stands out by its colour and the arrow. The window's
    // font is already a bold face: SFML's extra emboldening on top of it
    // closes the counters of narrow letters at option size ("m" becomes a
    // solid block), so the option keeps the font's own weight.
    const auto& chosen = options[*selection];
    chosen->setFillColor(sf::Color::Yellow);
    // The arrow sits in the options' three-space indent.
    selector.setPosition(text->getPosition().x, chosen->getPosition().y);
}

PollResult OptionsWindow::poll(const sf::Event& event)
{
    if (event.type != sf::Event::KeyPressed) {
        return {};
    }
    switch (event.key.code) {
    case sf::Keyboard::Escape:
        selection.reset();
        return {true, ScreenAction::CloseWindow, {}};
    case sf::Keyboard::Space:
    case sf::Keyboard::Enter:
        playConfirmation();
        return {true, ScreenAction::CloseWindow, {}};
    case sf::Keyboard::Up:
        prevSelection();
        AudioLocator::sound().play(MoveSound);
        return {};
    case sf::Keyboard::Down:
        nextSelection();
        AudioLocator::sound().play(MoveSound);
        return {};
    default:
        return {};
    }
}

void OptionsWindow::draw()
{
    if (!visible) {
        return;
    }
    for (const auto& drawable : drawables) {
        if (drawable && !hidden(drawable.get())) {
            target.draw(*drawable);
        }
    }
    if (showsMoreAbove()) {
        target.draw(moreAbove);
    }
    if (showsMoreBelow()) {
        target.draw(moreBelow);
    }
    if (selectorShown()) {
        target.draw(selector);
    }
}

bool OptionsWindow::hidden(const sf::Drawable* drawable) const
{
    const auto entry = std::find_if(options.begin(), options.end(),
                                    [drawable](const auto& option) { return option.get() == drawable; });
    if (entry == options.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(entry - options.begin());
    return index < firstShown || index >= firstShown + shownCount;
}

void OptionsWindow::clearOptions()
{
    std::erase_if(drawables, [this](const auto& drawable) {
        return std::any_of(options.begin(), options.end(),
                           [&drawable](const auto& option) { return option.get() == drawable.get(); });
    });
    options.clear();
    labels.clear();
    scrolling = false;
    firstShown = 0;
    shownCount = 0;
}

bool OptionsWindow::selectorShown() const
{
    return selection && *selection < options.size();
}

} // namespace dz

#include "ui/OptionsWindow.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio/AudioLocator.hpp"
#include "core/Clock.hpp"

namespace dz {

namespace {

const std::string MoveSound = "sounds/selector2.wav";
const std::string ConfirmSound = "sounds/selector3.wav";
// The confirmation sound is short; a sound someone set to loop must not
// hold the game forever.
const sf::Time ConfirmSoundLimit = sf::seconds(3.f);

constexpr unsigned SelectorSize = 25;
constexpr unsigned OptionSize = 22;
constexpr float SelectorGap = 15.f;
constexpr float MessageGap = 20.f;
constexpr float OptionGap = 7.5f;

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

OptionsWindow::OptionsWindow(Screen& parent) : ModalWindow(parent), selector("->", font, SelectorSize)
{
    selector.setFillColor(sf::Color::Yellow);
    AudioLocator::sound().cacheAudio(MoveSound);
    AudioLocator::sound().cacheAudio(ConfirmSound);
    adjustLayout();
}

void OptionsWindow::addOption(const std::string& option)
{
    auto entry = std::make_shared<sf::Text>("   " + option, font, OptionSize);
    entry->setFillColor(sf::Color::White);
    options.push_back(entry);
    addDrawable(entry);
    adjustLayout();
}

void OptionsWindow::setText(const std::string& value)
{
    ModalWindow::setText(value);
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
    updateText();
}

void OptionsWindow::nextSelection()
{
    const auto count = static_cast<unsigned>(options.size());
    if (count == 0 || !selection || *selection >= count) {
        selection = 0u;
    } else {
        selection = *selection + 1 == count ? 0u : *selection + 1;
    }
    updateText();
}

void OptionsWindow::adjustLayout()
{
    setAlignment(alignment);
}

void OptionsWindow::layoutContent()
{
    const sf::Vector2f corner = box->getPosition();
    const float indent = corner.x + selector.getGlobalBounds().width + SelectorGap;
    text->setPosition(indent, corner.y + 5.f);
    float y = corner.y + 5.f + text->getGlobalBounds().height + MessageGap;
    for (const auto& option : options) {
        option->setPosition(indent, y);
        y += option->getGlobalBounds().height + OptionGap;
    }
    updateText();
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
    Screen::draw();
    if (visible && selectorShown()) {
        target.draw(selector);
    }
}

void OptionsWindow::clearOptions()
{
    std::erase_if(drawables, [this](const auto& drawable) {
        return std::any_of(options.begin(), options.end(),
                           [&drawable](const auto& option) { return option.get() == drawable.get(); });
    });
    options.clear();
}

bool OptionsWindow::selectorShown() const
{
    return selection && *selection < options.size();
}

} // namespace dz

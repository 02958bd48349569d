#include "screens/IntroScreen.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <SFML/Graphics/RenderWindow.hpp>
#include <fmt/format.h>

#include "audio/AudioLocator.hpp"
#include "core/Letterbox.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextScale.hpp"
#include "ui/OptionsWindow.hpp"
#include "ui/TextFit.hpp"
#include "ui/LoadGameWindow.hpp"
#include "world/SaveSlots.hpp"

namespace dz {

namespace {

// The menu entries' designed size, before the player's text size.
constexpr unsigned MenuSize = 40;

constexpr const char* MenuFont = "fonts/pricedown.ttf";
constexpr const char* IntroMusic = "music/intro.wav";
constexpr const char* SelectorSound = "sounds/selector.wav";
constexpr const char* FarewellSound = "sounds/dabwillkill.wav";
// Both the number of files read, numbered from 1, and the capacity reserved for their textures.
constexpr int PictureCount = 8;
// A fade takes 16 steps each way, so one picture lasts 32 steps, at least 4.8 seconds.
constexpr std::int32_t FadeStepMilliseconds = 151;
// The farewell normally ends within a few seconds; a sound device that never
// reports the end must not keep the game from closing.
const sf::Time FarewellLimit = sf::seconds(10.f);

const sf::Color Dimmed(64, 64, 64, 255);
const sf::Color Highlighted(255, 255, 0, 255);
const sf::Color TitleColour(255, 215, 9, 255);

// The values are positions in the menu, so they must follow the order in which the constructor
// creates the entries.
enum MenuEntry : std::uint16_t { PlayGame = 0, Settings = 1, ExitGame = 2 };

// Dims every entry before lighting one, so the previous highlight needs no tracking. A selection
// past the end leaves them all dimmed.
void updateMenu(std::uint16_t selection, const std::vector<std::shared_ptr<sf::Text>>& items)
{
    for (const auto& item : items) {
        item->setFillColor(Dimmed);
    }
    if (selection < items.size()) {
        items[selection]->setFillColor(Highlighted);
    }
}

} // namespace

IntroScreen::FadeState& IntroScreen::fadeState()
{
    // Created on the first call and handed out by reference, so whatever a caller changes stays
    // changed for the next intro screen.
    static FadeState state;
    return state;
}

IntroScreen::IntroScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target), logger(log::initializeLogger("Intro"))
{
    clock.restart();
    auto menuFont = resourceManager.load<sf::Font>(MenuFont);
    if (!menuFont) {
        throw std::runtime_error("fonts/pricedown.ttf could not be loaded!");
    }
    font = std::move(*menuFont);

    const auto size = canvasSize(target);
    const auto width = static_cast<float>(size.x);
    const auto height = static_cast<float>(size.y);

    auto title = std::make_shared<sf::Text>("Dabbo Zarvello", font, 70);
    title->setFillColor(TitleColour);
    title->setOutlineColor(sf::Color::Black);
    title->setOutlineThickness(5.f);
    shrinkToFit(*title, width - 25.f - 20.f - CanvasMargin);
    title->setPosition(width - title->getLocalBounds().width - 25.f - 20.f, 10.f);

    // The sprites point into `textures`, so it must never grow past this.
    textures.reserve(PictureCount);
    for (int number = 1; number <= PictureCount; ++number) {
        const std::string path = fmt::format("images/dzrg-intro-screen-{}.png", number);
        logger->debug("Loading intro file {}", path);
        const auto picture = resourceManager.loadPtr<sf::Texture>(path);
        if (!picture) {
            throw std::runtime_error(path);
        }
        textures.push_back(*picture);
        auto sprite = std::make_shared<sf::Sprite>(textures.back());
        sprite->setPosition(0.f, 0.f);
        sprite->setColor(sf::Color(0, 0, 0, 0));
        const auto bounds = sprite->getLocalBounds();
        sprite->setScale(width / bounds.width, height / bounds.height);
        addDrawable(sprite);
        sprites.push_back(std::move(sprite));
    }

    auto& music = AudioLocator::music();
    music.cacheAudio(IntroMusic);
    music.setLoop(IntroMusic, true);
    music.play(IntroMusic);

    addDrawable(title);

    for (const char* entry : {"Play Game", "Settings", "Exit Game"}) {
        menuItems.push_back(std::make_shared<sf::Text>(entry, font));
    }
    float y = 300.f;
    for (const auto& item : menuItems) {
        item->setCharacterSize(scaledTextSize(MenuSize, textScaleOf(resourceManager.settings.get())));
        item->setPosition(width - item->getLocalBounds().width - 50.f, y);
        item->setOutlineColor(sf::Color::Black);
        item->setOutlineThickness(5.f);
        y += item->getLocalBounds().height + 20.f;
    }
    // On a canvas too short for the menu where it is designed to stand, it
    // moves up as a whole until it ends just inside, never into the title.
    const auto last = menuItems.back()->getGlobalBounds();
    const auto titleBounds = title->getGlobalBounds();
    const float overshoot = last.top + last.height - (height - CanvasMargin);
    if (overshoot > 0.f) {
        const float firstTop = menuItems.front()->getGlobalBounds().top;
        const float lift = std::min(overshoot, firstTop - (titleBounds.top + titleBounds.height + CanvasMargin));
        for (const auto& item : menuItems) {
            item->move(0.f, -std::max(0.f, lift));
        }
    }
    updateMenu(selection, menuItems);
    for (const auto& item : menuItems) {
        addDrawable(item);
    }

    auto& sound = AudioLocator::sound();
    sound.cacheAudio(SelectorSound);
    sound.cacheAudio(FarewellSound);
}

PollResult IntroScreen::poll(const sf::Event& event)
{
    // Choosing acts on the press, unlike the arrow keys below, which act on the release.
    if (event.type == sf::Event::KeyPressed
        && (event.key.code == sf::Keyboard::Space || event.key.code == sf::Keyboard::Enter)) {
        return select();
    }
    if (event.type != sf::Event::KeyReleased) {
        return {};
    }
    // Moving the highlight waits for the key to come up, so a held key moves
    // it once.
    if (event.key.code == sf::Keyboard::Down && selection + 1u < menuItems.size()) {
        ++selection;
    } else if (event.key.code == sf::Keyboard::Up && selection > 0) {
        --selection;
    } else {
        // Reached for other keys and for a move past either end. The highlight does not wrap
        // around, and no sound is played.
        return {};
    }
    updateMenu(selection, menuItems);
    AudioLocator::sound().play(SelectorSound);
    return {};
}

PollResult IntroScreen::select()
{
    switch (selection) {
    case PlayGame: {
        const auto saved = continueSavedGame();
        if (!saved) {
            // The game is closing: building a game nobody will play only keeps it from exiting.
            return {};
        }
        return {true, ScreenAction::ChangeScreen, *saved ? screen_id::LoadingSaved : screen_id::Loading};
    }
    case Settings:
        return {true, ScreenAction::ChangeScreen, screen_id::Settings};
    case ExitGame:
        sayFarewell();
        return {};
    default:
        return {};
    }
}

std::optional<bool> IntroScreen::continueSavedGame()
{
    const auto slots = SaveSlots::ofSettings(resourceManager.settings.get());
    if (!slots || !slots->anyExists()) {
        return false;
    }
    const auto closed = [this] {
        const auto* window = dynamic_cast<const sf::RenderWindow*>(&target);
        return window != nullptr && !window->isOpen();
    };
    while (true) {
        OptionsWindow question(*this);
        question.setText("Continue your saved game?");
        question.addOption("Continue");
        question.addOption("New game");
        question.addOption("Load…");
        question.exec();
        if (closed()) {
            return std::nullopt;
        }
        if (question.getSelection() == 1u) {
            // Only "New game" starts afresh, and even then the old saves
            // stay until the new game first saves.
            return false;
        }
        if (question.getSelection() != 2u) {
            // Continue, and Escape too, keep the saved game: the newest one,
            // or after a lost game the newest one made in safety.
            if (const auto slot = slots->newest(SaveSlots::gameLost())) {
                SaveSlots::requestLoad(*slot);
            }
            return true;
        }
        const auto summaries = slots->summaries();
        std::vector<std::string> rows;
        for (const auto& summary : summaries) {
            rows.push_back(SaveSlots::describe(summary));
        }
        LoadGameWindow window(*this, LoadGameWindow::Mode::Load, rows);
        window.exec();
        if (closed()) {
            return std::nullopt;
        }
        // Escape or an empty slot goes back to the question.
        if (const auto chosen = window.getSelection(); chosen && *chosen < summaries.size() && !summaries[*chosen].empty) {
            SaveSlots::requestLoad(summaries[*chosen].slot);
            return true;
        }
    }
}

void IntroScreen::sayFarewell()
{
    AudioLocator::music().stop(IntroMusic);
    auto& sound = AudioLocator::sound();
    sound.play(FarewellSound);
    // Nothing else happens until the farewell has been heard. A sound that
    // failed to load, or the silent service, reports Stopped at once.
    const Clock waited;
    // This holds up the calling thread, so no events are handled and nothing is redrawn for up to
    // FarewellLimit.
    while (sound.getStatus(FarewellSound) == IAudio::Status::Playing && waited.getElapsedTime() < FarewellLimit) {
        std::this_thread::yield();
    }
    // The target may be something other than a window, and then there is nothing to close.
    if (auto* window = dynamic_cast<sf::RenderWindow*>(&target)) {
        window->close();
    }
}

UpdateResult IntroScreen::update()
{
    // Time is measured from the last step, so a long frame delays the fade rather than making it
    // skip steps.
    if (clock.getElapsedTime().asMilliseconds() < FadeStepMilliseconds) {
        return {};
    }
    fadeStep();
    clock.restart();
    return {};
}

void IntroScreen::fadeStep()
{
    // These names refer to the shared state itself, so assigning to them is what carries the show
    // over to another intro screen.
    auto& [alpha, increaseAlpha, imageIndex] = fadeState();
    const auto count = static_cast<std::int32_t>(sprites.size());
    // The index comes from outside this object, so it is brought into range before it picks a
    // sprite.
    if (imageIndex < 0 || imageIndex >= count) {
        imageIndex = 0;
    }
    if (increaseAlpha) {
        // Going down from 255 in steps of 16 reaches 15 after 15 steps; the next step lands here
        // with too little left to subtract and changes the picture instead.
        if (alpha > 15) {
            alpha -= 16;
        } else {
            increaseAlpha = false;
            alpha = 0;
            // The old picture is cleared before the index moves on, since the last line of this
            // method touches only the new one and a faint remnant would stay visible.
            sprites[imageIndex]->setColor(sf::Color(0, 0, 0, 0));
            imageIndex = (imageIndex + 1) % count;
            logger->debug("Change intro image: {}", imageIndex);
            sprites[imageIndex]->setColor(sf::Color(255, 255, 255, 0));
        }
    } else if (alpha < 240) {
        // Climbs from 0 to 240 in 15 steps. The step after that sets 255 directly, as another 16
        // would pass the largest value a colour channel holds.
        alpha += 16;
    } else {
        increaseAlpha = true;
        alpha = 255;
    }
    sprites[imageIndex]->setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(alpha)));
}

void IntroScreen::close()
{
    Screen::close();
    // The track loops, so it would play on over the next screen if it were not stopped here.
    AudioLocator::music().stop(IntroMusic);
}

} // namespace dz

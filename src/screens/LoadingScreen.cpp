#include "screens/LoadingScreen.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/Clock.hpp"
#include "core/Letterbox.hpp"
#include "core/RandomNumber.hpp"
#include "core/RandomSource.hpp"
#include "core/ScreenIds.hpp"
#include "core/SelectRandomly.hpp"
#include "resources/ResourceManager.hpp"
#include "screens/GameScreen.hpp"
#include "ui/TextFit.hpp"

namespace dz {

const std::vector<std::string> StatusTexts{
    "examining taint vectors",
    "filing lawsuits",
    "preparing guest room for the ascended ancestors",
    "siccing hackers on troll sites",
    "loading demon spawn wireframes",
    "putting water in the gas tank",
    "repairing spleen injuries",
    "normalizing sax audio files",
    "initializing communication with planetary management",
    "clearing cache of family pictures",
    "optimizing dumpster looting system",
    "informing website hosts of mean things said on their servers",
    "securing privacy by misappropriation and defamation under false light",
    "teaching pigeons the traffic rules",
    "polishing the mayor's golden parking meter",
    "counting the potholes twice for accuracy",
    "convincing the taxi drivers to use indicators",
    "bribing the weather forecast",
    "reticulating street splines",
    "negotiating with the hot-dog cartel",
    "ironing the crosswalk stripes",
    "herding the savanna giraffes into their sprites",
    "warming up the fortune cookie oracle",
    "repainting the camp cabins a less haunted colour",
    "calibrating the courthouse gavel",
    "waking the airport departures board",
    "rounding up loose change under the couch",
    "tuning the street musician",
    "filing the cat's complaints",
    "translating the dalmatian",
    "feeding the parking meters",
};

namespace {

constexpr unsigned StatusSize = 20;
constexpr unsigned SmallestStatusSize = 10;
constexpr float StatusTop = 300.f;

std::shared_ptr<Screen> noGameScreen(ResourceManager&, sf::RenderTarget&)
{
    throw std::runtime_error("the game screen is not available in this build");
}

} // namespace

LoadingScreen::LoadingScreen(ResourceManager& resourceManager, sf::RenderTarget& target, GameScreenBuilder builder)
    : Screen(resourceManager, target)
    , logger(log::initializeLogger("LoadingScreen"))
    , builder(builder ? std::move(builder) : GameScreenBuilder(noGameScreen))
{
    auto title = resourceManager.load<sf::Font>("fonts/hobo.ttf");
    if (!title) {
        throw std::runtime_error("hobo.ttf could not be loaded!");
    }
    titleFont = std::move(*title);
    auto status = resourceManager.load<sf::Font>("fonts/mono_bold.ttf");
    if (!status) {
        throw std::runtime_error("mono.ttf could not be loaded!");
    }
    statusFont = std::move(*status);

    const unsigned width = canvasSize(target).x;
    auto loadingTitle = std::make_shared<sf::Text>("Loading", titleFont, 150);
    loadingTitle->setFillColor(sf::Color(255, 0, 0, 255));
    // Centred by its width, the title's ink stands off by its left offset.
    shrinkToFit(*loadingTitle,
        static_cast<float>(width) - 2.f * (CanvasMargin + std::max(0.f, loadingTitle->getLocalBounds().left)));
    loadingTitle->setPosition(static_cast<float>(width / 2) - loadingTitle->getGlobalBounds().width * 0.5f, 30.f);
    const auto titleBounds = loadingTitle->getGlobalBounds();
    titleBottom = titleBounds.top + titleBounds.height;

    statusText = std::make_shared<sf::Text>("", statusFont, StatusSize);
    statusText->setFillColor(sf::Color::White);
    statusText->setPosition(static_cast<float>(width / 3), StatusTop);

    addDrawable(statusText);
    addDrawable(loadingTitle);
    updateStatusText(*select_randomly(StatusTexts, RandomSource::presentation()));
    // Before the first frame: the worker and the helpers reading ahead take
    // ready contexts instead of making them while this screen draws.
    resourceManager.loadingContexts().prepare(1 + Preloader::helpersForThisMachine());
    const auto [pictures, sounds] = GameScreen::filesToPreload(resourceManager);
    resourceManager.startPreload(pictures, sounds, true);
    worker = std::thread(&LoadingScreen::loadGameScreen, this);
    lastStatusChange = timeSourceNow();
}

LoadingScreen::~LoadingScreen()
{
    // The worker builds into this object's members; it must be done before they go.
    if (worker.joinable()) {
        worker.join();
    }
    resourceManager.endPreload();
}

void LoadingScreen::updateStatusText(const std::string& text)
{
    const auto canvas = canvasSize(target);
    const float room = static_cast<float>(canvas.x) - 2.f * CanvasMargin;
    // Between the title and the bottom edge of the canvas.
    const float highest = titleBottom + CanvasMargin;
    const float lowest = static_cast<float>(canvas.y) - CanvasMargin;
    const sf::String full = sf::String::fromUtf8(text.begin(), text.end());

    // Lines too long for the canvas are broken at their spaces; a text that
    // is then too tall for the room under the title is written smaller.
    statusText->setCharacterSize(StatusSize);
    statusText->setString(wrapped(full, *statusText, room));
    auto bounds = statusText->getLocalBounds();
    while (statusText->getCharacterSize() > SmallestStatusSize && bounds.top + bounds.height > lowest - highest) {
        statusText->setCharacterSize(statusText->getCharacterSize() - 1);
        statusText->setString(wrapped(full, *statusText, room));
        bounds = statusText->getLocalBounds();
    }
    // It stands where it is designed to unless it would reach below the
    // canvas; then it moves up as far as it must, never into the title.
    float y = StatusTop;
    if (y + bounds.top + bounds.height > lowest) {
        y = std::max(highest - bounds.top, lowest - bounds.top - bounds.height);
    }
    const float width = statusText->getGlobalBounds().width;
    statusText->setPosition(static_cast<float>(canvas.x / 2) - width * 0.5f, y);
}

void LoadingScreen::loadGameScreen()
{
    {
        // Textures made here live in a context shared with the window's; the
        // lease flushes it as it ends, so they are complete for the main
        // thread before the hand-over.
        const auto context = resourceManager.loadingContexts().lease();
        const Clock clock;
        try {
            gameScreen = builder(resourceManager, target);
            logger->debug("Game screen took {} milliseconds", clock.getElapsedTime().asMilliseconds());
        } catch (const std::exception& error) {
            gameScreen.reset();
            failure = error.what();
        } catch (...) {
            gameScreen.reset();
            failure = "unknown error";
        }
    }
    loaded = true;
}

void LoadingScreen::showFailure()
{
    failed = true;
    logger->error("could not build the game: {}", failure);
    statusText->setFillColor(sf::Color(255, 96, 96));
    updateStatusText("The game could not be started:\n" + failure + "\n\nPress Space to return to the main menu.");
}

PollResult LoadingScreen::poll(const sf::Event& event)
{
    if (failed && event.type == sf::Event::KeyReleased
        && (event.key.code == sf::Keyboard::Space || event.key.code == sf::Keyboard::Escape
            || event.key.code == sf::Keyboard::Enter)) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    return {};
}

UpdateResult LoadingScreen::update()
{
    if (failed) {
        return {};
    }
    if (loaded) {
        worker.join();
        // What was read ahead and not used goes now.
        resourceManager.endPreload();
        if (!gameScreen) {
            showFailure();
            return {};
        }
        return {ScreenAction::ScreenReady, gameScreen};
    }
    const sf::Time now = timeSourceNow();
    if ((now - lastStatusChange).asMilliseconds() > RandomNumber<int>(1500, 3250, RandomSource::presentation())) {
        updateStatusText(*select_randomly(StatusTexts, RandomSource::presentation()));
        lastStatusChange = now;
    }
    return {};
}

} // namespace dz

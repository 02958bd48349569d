#include "screens/SplashScreen.hpp"

#include <cstdint>
#include <memory>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include "audio/AudioLocator.hpp"
#include "core/Logging.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

constexpr const char* SplashPicture = "images/splash.jpg";
constexpr const char* StudioFont = "fonts/pricedown.ttf";
constexpr const char* FarewellSound = "sounds/dabwillkill.wav";
constexpr std::int32_t ShownMilliseconds = 1501;
constexpr float PictureScale = 0.33f;

} // namespace

SplashScreen::SplashScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target)
{
    const auto size = target.getSize();
    const auto halfWidth = static_cast<float>(size.x / 2);
    const auto halfHeight = static_cast<float>(size.y / 2);

    // Start-up only checks that the picture exists. A picture that does not
    // decode or a missing font must not stop the game on its first screen:
    // show whatever did load and move on to the intro as usual.
    if (auto picture = resourceManager.load<sf::Texture>(SplashPicture)) {
        texture = std::move(*picture);
        auto sprite = std::make_shared<sf::Sprite>(texture);
        sprite->setScale(PictureScale, PictureScale);
        const auto pictureSize = texture.getSize();
        sprite->setPosition(static_cast<float>(pictureSize.x) * -PictureScale * 0.5f + halfWidth,
            static_cast<float>(pictureSize.y) * -PictureScale * 0.5f + halfHeight - 30.f);
        addDrawable(sprite);
    } else {
        log::initializeLogger("Engine")->warn("splash picture '{}' could not be loaded", SplashPicture);
    }

    if (auto studioFont = resourceManager.load<sf::Font>(StudioFont)) {
        font = std::move(*studioFont);
        auto text = std::make_shared<sf::Text>("Pendrix Studios", font, 100);
        text->setOutlineColor(sf::Color::Black);
        text->setOutlineThickness(5.f);
        text->setPosition(text->getLocalBounds().width * -0.5f + halfWidth, static_cast<float>(size.y) - 150.f);
        addDrawable(text);
    } else {
        log::initializeLogger("Engine")->warn("splash font '{}' could not be loaded", StudioFont);
    }

    AudioLocator::sound().cacheAudio(FarewellSound);
    clock.restart();
}

PollResult SplashScreen::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Space) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    return {};
}

UpdateResult SplashScreen::update()
{
    if (clock.getElapsedTime().asMilliseconds() < ShownMilliseconds) {
        return {};
    }
    AudioLocator::sound().stop(FarewellSound);
    return {ScreenAction::ChangeScreen, screen_id::Intro};
}

} // namespace dz

/*
 * Shows a picture and a name, then hands over to the intro screen. The constructor loads both,
 * lays them out through place and restarts the clock last; from then on update compares that clock
 * with the display time, while poll lets a released Space end the wait early. The drawables refer
 * to the texture and font members, so those are filled before a sprite or text is built on them.
 */
#include "screens/SplashScreen.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include "audio/AudioLocator.hpp"
#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "core/ScreenIds.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"

namespace dz {

namespace {

constexpr const char* SplashPicture = "images/splash.jpg";
constexpr const char* StudioFont = "fonts/pricedown.ttf";
constexpr const char* FarewellSound = "sounds/dabwillkill.wav";
// The screen stays while fewer than this many milliseconds have passed, so the change comes with
// the first update at 1501 or later.
constexpr std::int32_t ShownMilliseconds = 1501;
constexpr float PictureScale = 0.33f;
constexpr unsigned StudioNameSize = 100;
// The canvas height the screen is designed for.
constexpr float DesignHeight = 720.f;

} // namespace

SplashScreen::SplashScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target)
{
    // Start-up only checks that the picture exists. A picture that does not
    // decode or a missing font must not stop the game on its first screen:
    // show whatever did load and move on to the intro as usual.
    std::shared_ptr<sf::Sprite> sprite;
    if (auto picture = resourceManager.load<sf::Texture>(SplashPicture)) {
        // The move comes before the sprite is made because an SFML sprite keeps a pointer to its
        // texture, here the member, and takes its size on construction.
        texture = std::move(*picture);
        sprite = std::make_shared<sf::Sprite>(texture);
        addDrawable(sprite);
    } else {
        log::initializeLogger("Engine")->warn("splash picture '{}' could not be loaded", SplashPicture);
    }

    std::shared_ptr<sf::Text> text;
    if (auto studioFont = resourceManager.load<sf::Font>(StudioFont)) {
        font = std::move(*studioFont);
        text = std::make_shared<sf::Text>("Pendrix Studios", font, StudioNameSize);
        text->setOutlineColor(sf::Color::Black);
        text->setOutlineThickness(5.f);
        addDrawable(text);
    } else {
        log::initializeLogger("Engine")->warn("splash font '{}' could not be loaded", StudioFont);
    }

    // As designed when that fits the canvas; otherwise the picture and the
    // name shrink together with the canvas height, and further where the
    // canvas is too narrow for them.
    const auto size = canvasSize(target);
    // Whatever failed to load is passed as null and skipped by place. A canvas 480 high that fails
    // at scale 1 is laid out again at 480 / 720, about 0.67, which makes the name size 67 instead
    // of 100. The second result is not needed, as there is no further fallback.
    if (!place(sprite.get(), text.get(), size, 1.f)) {
        place(sprite.get(), text.get(), size, static_cast<float>(size.y) / DesignHeight);
    }

    // Caching has to precede the stop in update, since the audio service throws for a name that
    // was never cached.
    AudioLocator::sound().cacheAudio(FarewellSound);
    // Restarted after the loading above, so slow files do not eat into the display time.
    clock.restart();
}

// Width is corrected on the spot by shrinking, yet still reported as false so that the caller
// tries the smaller scale. Height and overlap are only reported. With both pointers null the
// result is true.
bool SplashScreen::place(sf::Sprite* sprite, sf::Text* text, sf::Vector2u size, float scale)
{
    const auto halfWidth = static_cast<float>(size.x / 2);
    const auto halfHeight = static_cast<float>(size.y / 2);
    const sf::FloatRect canvas(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y));
    const float room = canvas.width - 2.f * CanvasMargin;
    bool fits = true;
    // Stays 0 without a picture, which turns the overlap test below into a check against the top
    // edge of the canvas.
    float pictureBottom = 0.f;
    if (sprite != nullptr) {
        const auto pictureSize = sf::Vector2f(texture.getSize());
        float pictureScale = PictureScale * scale;
        if (pictureSize.x * pictureScale > room) {
            pictureScale = room / pictureSize.x;
            fits = false;
        }
        sprite->setScale(pictureScale, pictureScale);
        sprite->setPosition(pictureSize.x * -pictureScale * 0.5f + halfWidth,
            pictureSize.y * -pictureScale * 0.5f + halfHeight - 30.f * scale);
        const auto bounds = sprite->getGlobalBounds();
        pictureBottom = bounds.top + bounds.height;
        fits = fits && bounds.top >= 0.f;
    }
    if (text != nullptr) {
        text->setCharacterSize(static_cast<unsigned>(std::lround(StudioNameSize * scale)));
        if (text->getLocalBounds().width > room) {
            shrinkToFit(*text, room);
            fits = false;
        }
        // The width is measured again because shrinkToFit may have changed it. On a canvas 720
        // high at scale 1 the name is placed at 570.
        text->setPosition(text->getLocalBounds().width * -0.5f + halfWidth, canvas.height - 150.f * scale);
        const auto bounds = text->getGlobalBounds();
        fits = fits && bounds.top >= pictureBottom && bounds.top + bounds.height <= canvas.height;
    }
    return fits;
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

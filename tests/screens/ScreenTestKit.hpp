#pragma once

// Helpers shared by the screen and widget tests: a resource folder with the
// pictures, fonts and sounds the front-end screens read, audio services that
// record what they are asked to do, and synthetic input events.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "audio/AudioLocator.hpp"
#include "support/RecordingAudio.hpp"
#include "audio/IAudio.hpp"
#include "resources/ResourceManager.hpp"
#include "support/TempDir.hpp"

namespace dz::test {

// A picture of one colour; the file's extension picks the format (png, jpg).
inline void writePicture(const boost::filesystem::path& file, unsigned width, unsigned height, sf::Color colour)
{
    boost::filesystem::create_directories(file.parent_path());
    sf::Image image;
    image.create(width, height, colour);
    // A darker frame, so scaling and placement show in screenshots.
    for (unsigned x = 0; x < width; ++x) {
        image.setPixel(x, 0, sf::Color::Black);
        image.setPixel(x, height - 1, sf::Color::Black);
    }
    ASSERT_TRUE(image.saveToFile(file.string())) << file;
}

// A short quiet tone as a WAV file.
inline void writeSound(const boost::filesystem::path& file, int milliseconds)
{
    boost::filesystem::create_directories(file.parent_path());
    constexpr unsigned Rate = 22050;
    std::vector<sf::Int16> samples(Rate * static_cast<unsigned>(milliseconds) / 1000);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples[index] = static_cast<sf::Int16>(2000.0 * std::sin(static_cast<double>(index) * 0.06));
    }
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, Rate));
    ASSERT_TRUE(buffer.saveToFile(file.string())) << file;
}

inline void copyFont(const std::string& systemFont, const boost::filesystem::path& file)
{
    boost::filesystem::create_directories(file.parent_path());
    boost::filesystem::copy_file(systemFont, file, boost::filesystem::copy_options::overwrite_existing);
}

inline const std::string BebasNeueBold = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
inline const std::string ComfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Everything the splash, intro, game-over and settings screens read.
inline void writeFrontEndResources(const boost::filesystem::path& folder)
{
    writePicture(folder / "images/splash.jpg", 600, 400, sf::Color(40, 90, 160));
    for (int number = 1; number <= 8; ++number) {
        const auto shade = static_cast<sf::Uint8>(30 * number);
        writePicture(folder / fmt::format("images/dzrg-intro-screen-{}.png", number), 64, 36,
            sf::Color(shade, static_cast<sf::Uint8>(255 - shade), 120));
    }
    copyFont(BebasNeueBold, folder / "fonts/pricedown.ttf");
    copyFont(ComfortaaBold, folder / "fonts/hobo.ttf");
    copyFont(DejaVuSans, folder / "fonts/ui.ttf");
    writeSound(folder / "sounds/selector.wav", 60);
    writeSound(folder / "sounds/dabwillkill.wav", 200);
    writeSound(folder / "music/intro.wav", 500);
}

// Keeps the audio locator's services as they are now and restores them when
// the object goes, for tests that let the engine install real ones.
class AudioLocatorGuard {
public:
    AudioLocatorGuard() : savedMusic(AudioLocator::_music), savedSound(AudioLocator::_sound) {}
    ~AudioLocatorGuard()
    {
        AudioLocator::_music = savedMusic;
        AudioLocator::_sound = savedSound;
    }
    AudioLocatorGuard(const AudioLocatorGuard&) = delete;
    AudioLocatorGuard& operator=(const AudioLocatorGuard&) = delete;

private:
    std::shared_ptr<IAudio> savedMusic;
    std::shared_ptr<IAudio> savedSound;
};

// A temp resource folder with the front-end content, the game's settings
// stored in a temp settings file, a resource manager on both, and an
// off-screen render target of the given size.
struct ScreenRig {
    explicit ScreenRig(unsigned width = 1280, unsigned height = 720)
        : settings(initSettings((dir / "config").string())), resources(dir / "res", settings)
    {
        writeFrontEndResources(dir / "res");
        EXPECT_TRUE(target.create(width, height));
    }

    TempDir dir;
    std::shared_ptr<qor::Settings> settings;
    ResourceManager resources;
    sf::RenderTexture target;
};

inline sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}

inline sf::Event keyPressed(sf::Keyboard::Key code)
{
    return keyEvent(sf::Event::KeyPressed, code);
}

inline sf::Event keyReleased(sf::Keyboard::Key code)
{
    return keyEvent(sf::Event::KeyReleased, code);
}

} // namespace dz::test

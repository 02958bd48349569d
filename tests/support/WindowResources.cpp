/*
 * Prepares what window tests need on disk and on screen, and builds key events for them. The
 * constructor copies a font into the temporary folder and creates the canvas that the parent
 * screen draws on. A canvas or sound file that can't be made throws, which ends the test early.
 */
#include "support/WindowResources.hpp"

#include <stdexcept>
#include <vector>

#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>

namespace dz::test {

namespace {

const char* const SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Returns its argument so that the canvas can be created inside the initialiser list, before
// `parent` is built with it.
sf::RenderTexture& prepared(sf::RenderTexture& canvas)
{
    if (!canvas.create(1280, 720)) {
        throw std::runtime_error("could not create the test canvas");
    }
    return canvas;
}

} // namespace

WindowResources::WindowResources() : resources(folder.path(), nullptr), parent(resources, prepared(canvas))
{
    installWindowFont(folder);
}

void WindowResources::writeSelectorSounds(int milliseconds) const
{
    writeSilence(folder, "sounds/selector2.wav", milliseconds);
    writeSilence(folder, "sounds/selector3.wav", milliseconds);
}

void installWindowFont(const TempDir& folder)
{
    const auto font = folder / "fonts/mono_bold.ttf";
    boost::filesystem::create_directories(font.parent_path());
    boost::filesystem::copy_file(SystemFont, font, boost::filesystem::copy_options::overwrite_existing);
}

void writeSilence(const TempDir& folder, const std::string& name, int milliseconds)
{
    constexpr unsigned Rate = 44100;
    // The cast comes first, so the product is computed in std::size_t: 10 ms gives 44100 * 10 /
    // 1000 = 441 samples.
    const std::vector<sf::Int16> samples(static_cast<std::size_t>(Rate) * milliseconds / 1000, 0);
    sf::SoundBuffer buffer;
    const auto file = folder / name;
    boost::filesystem::create_directories(file.parent_path());
    if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, Rate) || !buffer.saveToFile(file.string())) {
        throw std::runtime_error("could not write " + file.string());
    }
}

sf::Event keyPressed(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event keyReleased(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyReleased;
    event.key.code = key;
    return event;
}

} // namespace dz::test

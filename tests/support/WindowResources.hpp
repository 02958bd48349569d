#pragma once

#include <string>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include "core/Screen.hpp"
#include "resources/ResourceManager.hpp"
#include "support/Display.hpp"
#include "support/TempDir.hpp"

namespace dz::test {

// What a modal window needs: a resource folder with its font (and, on
// request, short selector sounds), and a parent screen drawing on a
// 1280 × 720 off-screen canvas.
class WindowResources {
public:
    WindowResources();

    // Writes "sounds/selector2.wav" and "sounds/selector3.wav", each `milliseconds` long.
    void writeSelectorSounds(int milliseconds) const;

    HeldDisplay display;
    TempDir folder;
    ResourceManager resources;
    sf::RenderTexture canvas;
    Screen parent;
};

// Copies the system's DejaVu Sans Mono Bold to "fonts/mono_bold.ttf" below `folder`.
void installWindowFont(const TempDir& folder);

// Writes a silent mono WAV file of the given length below `folder`.
void writeSilence(const TempDir& folder, const std::string& name, int milliseconds);

sf::Event keyPressed(sf::Keyboard::Key key);
sf::Event keyReleased(sf::Keyboard::Key key);

} // namespace dz::test

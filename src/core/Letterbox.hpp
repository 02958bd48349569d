#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

namespace dz {

// Screens lay out what they show for one canvas size. A window of another
// size shows that canvas whole, at the largest scale that keeps its shape,
// centred between black bars.

// The part of a `window` that shows a `canvas`, as fractions of the window
// (a view's viewport): full width with bars above and below when the window
// is relatively wider, full height with bars at the sides otherwise.
sf::FloatRect letterbox(sf::Vector2f canvas, sf::Vector2u window);

// The size screens lay out for on `target`: the game window's canvas, or
// the target's own size for anything else (render textures).
sf::Vector2u canvasSize(const sf::RenderTarget& target);

// The canvas in its own pixels, shown in the target's letterbox: the view
// every screen, window and overlay draws with.
sf::View canvasView(const sf::RenderTarget& target);

// `view` (a camera over the world) shown in the target's letterbox.
sf::View fitted(sf::View view, const sf::RenderTarget& target);

} // namespace dz

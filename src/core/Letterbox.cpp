/*
 * Works out where a canvas sits inside a target of another shape and wraps that in SFML views.
 * Both view functions take their viewport from letterbox(), fed with canvasSize() and the target's
 * real size.
 */
#include "core/Letterbox.hpp"

#include "core/GameWindow.hpp"

namespace dz {

sf::FloatRect letterbox(sf::Vector2f canvas, sf::Vector2u window)
{
    const sf::Vector2f area(window);
    // A zero side would break the divisions below, so the viewport is then the whole target.
    if (canvas.x <= 0.f || canvas.y <= 0.f || area.x <= 0.f || area.y <= 0.f) {
        return {0.f, 0.f, 1.f, 1.f};
    }
    const float canvasShape = canvas.x / canvas.y;
    const float windowShape = area.x / area.y;
    if (windowShape > canvasShape) {
        // An 800x600 canvas in a 1600x900 window: 1.333 / 1.778 = 0.75 of the width, starting at
        // 0.125.
        const float width = canvasShape / windowShape;
        return {(1.f - width) / 2.f, 0.f, width, 1.f};
    }
    const float height = windowShape / canvasShape;
    return {0.f, (1.f - height) / 2.f, 1.f, height};
}

sf::Vector2u canvasSize(const sf::RenderTarget& target)
{
    if (const auto* window = dynamic_cast<const GameWindow*>(&target)) {
        return window->getCanvasSize();
    }
    return target.getSize();
}

sf::View canvasView(const sf::RenderTarget& target)
{
    const sf::Vector2f size(canvasSize(target));
    return fitted(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)), target);
}

sf::View fitted(sf::View view, const sf::RenderTarget& target)
{
    view.setViewport(letterbox(sf::Vector2f(canvasSize(target)), target.getSize()));
    return view;
}

} // namespace dz

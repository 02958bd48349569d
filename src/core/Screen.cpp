/*
 * Holds shared handles to drawables and updateables and walks both lists in the order they were
 * added. The base poll() and update() report no handled event and ask for no action. close()
 * empties both lists, giving up the screen's share in the objects.
 */
#include "core/Screen.hpp"

#include <algorithm>

namespace dz {

Screen::Screen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : resourceManager(resourceManager), target(target)
{
}

Screen::~Screen() = default;

void Screen::draw()
{
    if (!visible) {
        return;
    }
    for (auto entry = drawables.begin(); entry != drawables.end();) {
        // Empty handles are dropped here, while drawing; a hidden screen keeps them.
        if (!*entry) {
            entry = drawables.erase(entry);
            continue;
        }
        target.draw(**entry);
        ++entry;
    }
}

PollResult Screen::poll(const sf::Event& /*event*/)
{
    return {};
}

UpdateResult Screen::update()
{
    // An update may add or remove entries: the index and the copied handle stay usable when the
    // vector moves its contents, where an iterator would not.
    for (std::size_t index = 0; index < updateables.size(); ++index) {
        const auto updateable = updateables[index];
        if (updateable) {
            updateable->update();
        }
    }
    return {};
}

void Screen::close()
{
    clearDrawable();
    clearUpdateable();
}

void Screen::addDrawable(std::shared_ptr<sf::Drawable> drawable)
{
    drawables.push_back(std::move(drawable));
}

void Screen::clearDrawable()
{
    drawables.clear();
}

void Screen::addUpdateable(std::shared_ptr<IUpdateable> updateable)
{
    updateables.push_back(std::move(updateable));
}

void Screen::removeUpdateable(const std::shared_ptr<IUpdateable>& updateable)
{
    if (!updateable) {
        return;
    }
    std::erase_if(updateables, [&updateable](const auto& entry) { return entry.get() == updateable.get(); });
}

void Screen::clearUpdateable()
{
    updateables.clear();
}

} // namespace dz

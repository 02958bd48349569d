/*
 * Lends graphics contexts to threads and takes them back for reuse: a lease pops an idle one or
 * makes one, and its end returns it to the list. The mutex guards only that list, so contexts are
 * made and activated outside it.
 */
#include "resources/ContextPool.hpp"

#include <SFML/OpenGL.hpp>

namespace dz {

ContextPool::Lease::Lease(ContextPool& pool, std::unique_ptr<sf::Context> context)
    : pool(pool), context(std::move(context))
{
}

ContextPool::Lease::~Lease()
{
    // Whatever was made in it is complete for every other context first.
    glFlush();
    // A context is active on at most one thread, so it is released before another can lease it.
    context->setActive(false);
    pool.giveBack(std::move(context));
}

void ContextPool::prepare(std::size_t count)
{
    while (idle() < count) {
        auto context = std::make_unique<sf::Context>();
        context->setActive(false);
        giveBack(std::move(context));
    }
}

std::unique_ptr<ContextPool::Lease> ContextPool::lease()
{
    std::unique_ptr<sf::Context> context;
    {
        const std::lock_guard lock(mutex);
        if (!contexts.empty()) {
            context = std::move(contexts.back());
            contexts.pop_back();
        }
    }
    if (context) {
        context->setActive(true);
    } else {
        // A new sf::Context is already active on the thread that makes it.
        context = std::make_unique<sf::Context>();
    }
    return std::make_unique<Lease>(*this, std::move(context));
}

std::size_t ContextPool::idle() const
{
    const std::lock_guard lock(mutex);
    return contexts.size();
}

void ContextPool::giveBack(std::unique_ptr<sf::Context> context)
{
    const std::lock_guard lock(mutex);
    contexts.push_back(std::move(context));
}

} // namespace dz

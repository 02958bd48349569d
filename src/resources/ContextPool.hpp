#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include <SFML/Window/Context.hpp>

namespace dz {

// Graphics contexts for the threads that build the game in the background,
// made once and kept for the program's life. Making a context and, worse,
// tearing one down stalls whichever thread is drawing at that moment for
// tens of milliseconds; reusing them keeps the loading screen smooth, and
// making them before it starts keeps even the first load smooth.
class ContextPool {
public:
    // A context active on the thread that leased it, until the lease ends.
    class Lease {
    public:
        Lease(ContextPool& pool, std::unique_ptr<sf::Context> context);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        const sf::Context* get() const { return context.get(); }

    private:
        ContextPool& pool;
        std::unique_ptr<sf::Context> context;
    };

    ContextPool() = default;
    ContextPool(const ContextPool&) = delete;
    ContextPool& operator=(const ContextPool&) = delete;

    // Makes contexts until `count` are idle, on the calling thread, which
    // has none of them active afterwards (its own window's context is made
    // active again by the next drawing).
    void prepare(std::size_t count);
    // An idle context, or a new one when none is idle, active on the calling thread.
    std::unique_ptr<Lease> lease();
    std::size_t idle() const;

private:
    void giveBack(std::unique_ptr<sf::Context> context);

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<sf::Context>> contexts;
};

} // namespace dz

#pragma once

#include <ostream>

#include <SFML/System/Err.hpp>
#include <SFML/Window/Context.hpp>

// Targets that make textures: without an active context SFML makes and
// destroys a GL context for every texture, which turns each input into
// tens of milliseconds. One context kept for the whole run makes them cheap.
// SFML's own complaints about missing pictures are the expected answer to
// most inputs and would drown the fuzzer's output, so they go nowhere.
inline void keepQuietGraphics()
{
    static const bool ready = [] {
        sf::err().rdbuf(nullptr);
        return true;
    }();
    static sf::Context context;
    (void)ready;
}

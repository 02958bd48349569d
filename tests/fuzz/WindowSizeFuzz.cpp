/*
 * Feeds arbitrary bytes to the window size parser and aborts when an accepted size is below either
 * minimum.
 */
#include "FuzzTarget.hpp"

#include <cstdlib>

#include "app/WindowSize.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto parsed = dz::parseWindowSize(asText(data, size))) {
        if (parsed->width < dz::MinWindowWidth || parsed->height < dz::MinWindowHeight) {
            std::abort(); // an accepted size must be usable
        }
    }
    return 0;
}

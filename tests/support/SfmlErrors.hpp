#pragma once

#include <string>

#include "core/Logging.hpp"
#include "support/LogCapture.hpp"

namespace dz::test {

// Collects what SFML reports while it lives (SFML writes failures, such as a
// picture that does not decode, to its error stream instead of throwing),
// one line each as the game logs them. Listens on the "SFML" logger rather
// than taking SFML's stream over, so threads that load meanwhile report as
// they do in the game.
class SfmlErrors {
public:
    SfmlErrors() : log(routed()) {}

    std::string text() const
    {
        std::string result;
        for (const auto& line : log.at("warning")) {
            result += line + "\n";
        }
        return result;
    }

private:
    // The logger SFML's stream writes to, once it does.
    static std::string routed()
    {
        dz::log::routeSfmlErrors();
        return "SFML";
    }

    LogCapture log;
};

} // namespace dz::test

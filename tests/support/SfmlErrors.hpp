#pragma once

#include <sstream>
#include <streambuf>
#include <string>

#include <SFML/System/Err.hpp>

namespace dz::test {

// Collects what SFML reports while it lives (SFML writes failures, such as a
// picture that does not decode, to its error stream instead of throwing).
class SfmlErrors {
public:
    SfmlErrors() : saved(sf::err().rdbuf(captured.rdbuf())) {}
    ~SfmlErrors() { sf::err().rdbuf(saved); }
    SfmlErrors(const SfmlErrors&) = delete;
    SfmlErrors& operator=(const SfmlErrors&) = delete;

    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};

} // namespace dz::test

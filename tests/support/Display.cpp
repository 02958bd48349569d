#include "support/Display.hpp"

#include <memory>

#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

namespace dz::test {

namespace {

// Released in the environment's tear-down, before the graphics library's
// own statics go away at exit.
class DisplayHolder : public ::testing::Environment {
public:
    void hold()
    {
        if (!context) {
            context = std::make_unique<sf::Context>();
        }
    }

    void TearDown() override { context.reset(); }

private:
    std::unique_ptr<sf::Context> context;
};

// Registered before main; takes a context only when a test asks for it, so
// tests without graphics still run without a display.
auto* const holder = static_cast<DisplayHolder*>(::testing::AddGlobalTestEnvironment(new DisplayHolder));

} // namespace

void holdDisplay()
{
    holder->hold();
}

} // namespace dz::test

#include "core/Clock.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace dz {

namespace {

std::atomic<bool> manualMode{false};
std::atomic<std::int64_t> manualMicroseconds{0};

std::int64_t steadyMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

sf::Time timeSourceNow()
{
    return sf::microseconds(manualMode ? manualMicroseconds.load() : steadyMicroseconds());
}

Clock::Clock() : start(timeSourceNow()) {}

sf::Time Clock::getElapsedTime() const
{
    return timeSourceNow() - start;
}

sf::Time Clock::restart()
{
    // One reading ends the old lap and starts the new one, so no time is lost between them.
    const sf::Time now = timeSourceNow();
    const sf::Time elapsed = now - start;
    start = now;
    return elapsed;
}

ManualTime::ManualTime() : wasManual(manualMode.load())
{
    // Continue from the time of the moment so clocks made before stay
    // sensible.
    if (!wasManual) {
        manualMicroseconds = steadyMicroseconds();
    }
    manualMode = true;
}

ManualTime::~ManualTime()
{
    // The time an inner object advanced to stays: time does not go back.
    manualMode = wasManual;
}

void ManualTime::advance(sf::Time step)
{
    manualMicroseconds += step.asMicroseconds();
}

} // namespace dz

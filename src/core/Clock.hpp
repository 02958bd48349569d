#pragma once

#include <SFML/System/Time.hpp>

namespace dz {

// A stopwatch like sf::Clock, read from the game's time source. The source is
// the steady system clock; tests switch it to manual time (ManualTime) so
// timed behaviour can be checked without sleeping.
class Clock {
public:
    Clock();

    sf::Time getElapsedTime() const;
    sf::Time restart();

private:
    sf::Time start;
};

// The current time of the game's time source, from an arbitrary origin.
sf::Time timeSourceNow();

// While an object of this class lives, the time source stands still and
// moves only when advance() is called. Objects nest: one made while another
// lives goes on from that one's time, and when it goes the time stays
// manual for the other. Meant for tests and simulations.
class ManualTime {
public:
    ManualTime();
    ~ManualTime();
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;

    void advance(sf::Time step);

private:
    bool wasManual;
};

} // namespace dz

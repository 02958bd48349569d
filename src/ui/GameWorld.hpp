#pragma once

#include <chrono>
#include <string>

#include <SFML/System/Time.hpp>
#include <boost/signals2/signal.hpp>

namespace dz {

// The game clock: a morning of 1975 that moves on ten minutes whenever more
// than five seconds of game time have passed, announcing every step.
class GameWorld {
public:
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    // Starts at 07:50 on a random day of 1975.
    GameWorld();
    // Starts at 07:50 on day `day` of 1975 (0 is 1 January).
    explicit GameWorld(int day);

    // 07:50 UTC on day `day` of 1975.
    static TimePoint morningOf(int day);

    // Moves the clock to 07:50 of a new random day and returns that time.
    TimePoint pickRandomTime();

    // `now` is the game screen's elapsed time; called once per frame.
    void update(sf::Time now);
    void updateText();

    std::string datestr() const { return dateText; }
    std::string timestr() const { return timeText; }
    TimePoint getCurrentTime() const { return currentTime; }
    // Puts the clock at `time` and refreshes the texts (no announcement).
    void setCurrentTime(TimePoint time);

    // Emitted after every advance with the new date and time texts.
    boost::signals2::signal<void(const std::string&, const std::string&)> timeChanged;

private:
    TimePoint currentTime;
    sf::Time lastAdvance = sf::Time::Zero;
    std::string dateText;
    std::string timeText;
};

} // namespace dz

/*
 * Keeps the game time as one time point and derives the date and time strings from it in
 * updateText(). update() compares the caller's elapsed time with the last advance, and refreshes
 * the strings before it emits them to the listeners.
 */
#include "ui/GameWorld.hpp"

#include <locale>

#include <date/date.h>

#include "core/RandomNumber.hpp"

namespace dz {

namespace {

// 1975-01-01 08:00:00 UTC.
constexpr std::chrono::seconds FirstMorning{157795200};
constexpr std::chrono::seconds DayLength{86400};
constexpr std::chrono::minutes StartBeforeEight{10};
constexpr std::chrono::minutes Step{10};
constexpr float SecondsPerStep = 5.0F;

} // namespace

GameWorld::GameWorld() : currentTime(morningOf(RandomNumber<int>(0, 364)))
{
    updateText();
}

GameWorld::GameWorld(int day) : currentTime(morningOf(day))
{
    updateText();
}

GameWorld::TimePoint GameWorld::morningOf(int day)
{
    // Day 0 gives 157795200 - 600 = 157794600, and each later day adds 86400 seconds.
    return TimePoint{day * DayLength + FirstMorning - StartBeforeEight};
}

GameWorld::TimePoint GameWorld::pickRandomTime()
{
    currentTime = morningOf(RandomNumber<int>(0, 364));
    return currentTime;
}

void GameWorld::setCurrentTime(TimePoint time)
{
    currentTime = time;
    updateText();
}

void GameWorld::update(sf::Time now)
{
    if ((now - lastAdvance).asSeconds() <= SecondsPerStep) {
        return;
    }
    currentTime += Step;
    updateText();
    // Set to `now` and not moved on by five seconds, so a gap of 12 seconds still makes one step
    // and the excess is dropped.
    lastAdvance = now;
    timeChanged(dateText, timeText);
}

void GameWorld::updateText()
{
    // The classic locale keeps the names of days and months English whatever the user's locale is.
    const auto& classic = std::locale::classic();
    dateText = date::format(classic, "%a. %b %e", std::chrono::floor<std::chrono::hours>(currentTime));
    // The twelve-hour clock a player reads: "1:40 PM", "12:30 AM" after midnight.
    timeText = date::format(classic, "%I:%M %p", std::chrono::floor<std::chrono::minutes>(currentTime));
    if (!timeText.empty() && timeText.front() == '0') {
        timeText.erase(0, 1);
    }
}

} // namespace dz

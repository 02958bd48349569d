/*
 * Pins the game clock to 1975: where it starts, when it advances and how it words the date and
 * time. Each test builds its own world from a day index, then either feeds it elapsed times
 * through update or sets the time outright, and reads back the two texts. Announcements listens to
 * timeChanged beside the world, so a test can count advances as well as read the result.
 */
#include "ui/GameWorld.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using dz::GameWorld;

// Records every announcement of the clock.
struct Announcements {
    // The slot captures this, so the object must stay where it was built. The scoped connection
    // detaches the slot when the struct goes, and no later advance can then write into a dead
    // vector.
    explicit Announcements(GameWorld& world)
        : connection(world.timeChanged.connect(
            [this](const std::string& date, const std::string& time) { heard.emplace_back(date, time); }))
    {
    }
    boost::signals2::scoped_connection connection;
    std::vector<std::pair<std::string, std::string>> heard;
};

TEST(GameWorld, StartsAtTenToEightOnTheChosenDayOf1975)
{
    struct Case {
        int day;
        const char* date;
    };
    const Case cases[] = {
        {0, "Wed. Jan  1"},
        {1, "Thu. Jan  2"},
        {9, "Fri. Jan 10"},
        {364, "Wed. Dec 31"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.day);
        const GameWorld world(each.day);
        EXPECT_EQ(world.datestr(), each.date);
        EXPECT_EQ(world.timestr(), "7:50 AM");
    }
    // The number of seconds is 8:00 on 1 January 1975 in UTC, so ten minutes less gives 7:50.
    EXPECT_EQ(GameWorld::morningOf(0).time_since_epoch(), 157795200s - 10min);
}

TEST(GameWorld, RandomStartIsAMorningOf1975)
{
    GameWorld world;
    EXPECT_EQ(world.timestr(), "7:50 AM");
    // The pick is random, so only its bounds can be checked: a whole number of days after the
    // first morning, with 364 (31 December) still allowed.
    for (int pick = 0; pick < 20; ++pick) {
        const auto start = world.pickRandomTime();
        EXPECT_EQ(start, world.getCurrentTime());
        const auto sinceFirst = start - GameWorld::morningOf(0);
        EXPECT_GE(sinceFirst, 0s);
        EXPECT_LE(sinceFirst, 364 * 24h);
        EXPECT_EQ(sinceFirst % 24h, 0s);
    }
}

TEST(GameWorld, AdvancesTenMinutesOnlyAfterMoreThanFiveSeconds)
{
    GameWorld world(0);
    Announcements announcements(world);

    // The argument is the running total, not the time since the last call. The advance at 5.02 s
    // becomes the new reference, so 10.02 s is exactly five seconds later and does nothing, while
    // 10.04 s advances again.
    world.update(sf::seconds(5.0F));
    EXPECT_EQ(world.timestr(), "7:50 AM") << "exactly five seconds is not enough";
    EXPECT_TRUE(announcements.heard.empty());

    world.update(sf::milliseconds(5020));
    EXPECT_EQ(world.timestr(), "8:00 AM");
    ASSERT_EQ(announcements.heard.size(), 1U);
    EXPECT_EQ(announcements.heard[0], std::make_pair(std::string("Wed. Jan  1"), std::string("8:00 AM")));

    world.update(sf::milliseconds(10020));
    EXPECT_EQ(world.timestr(), "8:00 AM") << "the five seconds count from the last advance";
    world.update(sf::milliseconds(10040));
    EXPECT_EQ(world.timestr(), "8:10 AM");
    EXPECT_EQ(announcements.heard.size(), 2U);
}

TEST(GameWorld, TimeTextShowsTheTwelveHourClock)
{
    struct Case {
        std::chrono::minutes sinceMidnight;
        const char* text;
    };
    const Case cases[] = {
        {0h, "12:00 AM"}, {30min, "12:30 AM"}, {9h + 5min, "9:05 AM"}, {10h, "10:00 AM"}, {11h + 59min, "11:59 AM"},
        {12h, "12:00 PM"}, {13h + 5min, "1:05 PM"}, {13h + 40min, "1:40 PM"}, {23h + 50min, "11:50 PM"},
    };
    // The world starts at 7:50, so taking off 7h 50min gives the midnight that the offsets count
    // from. Day 40 is 10 February because January uses up indexes 0 to 30.
    const auto midnight = GameWorld::morningOf(40) - (7h + 50min);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        GameWorld world(40);
        world.setCurrentTime(midnight + each.sinceMidnight);
        EXPECT_EQ(world.timestr(), each.text);
        EXPECT_EQ(world.datestr(), "Mon. Feb 10");
    }
}

TEST(GameWorld, RunsIntoTheNewYear)
{
    GameWorld world(364);
    Announcements announcements(world);
    // Sixteen hours of advances, one every six seconds, from 07:50 to 23:50.
    for (int step = 1; step <= 96; ++step) {
        world.update(sf::seconds(6.0F * static_cast<float>(step)));
    }
    EXPECT_EQ(world.datestr(), "Wed. Dec 31");
    EXPECT_EQ(world.timestr(), "11:50 PM");
    // The 97th advance crosses midnight. The date text carries no year, so only the weekday and
    // day show that 1976 has begun.
    world.update(sf::seconds(6.0F * 97.0F));
    EXPECT_EQ(world.datestr(), "Thu. Jan  1");
    EXPECT_EQ(world.timestr(), "12:00 AM");
    EXPECT_EQ(announcements.heard.size(), 97U);
}

} // namespace

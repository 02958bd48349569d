/*
 * Checks two pieces of program-wide state, the script errors gathered by a log sink until
 * takeReports() empties them and the mode flag that nested Scope objects set and restore.
 */
#include "core/DevMode.hpp"

#include <memory>

#include <gtest/gtest.h>
#include <spdlog/logger.h>

namespace {

TEST(DevMode, OnlyTheScriptsErrorsReachTheScreen)
{
    // Reports outlive a test, so whatever earlier tests left is dropped first; otherwise the exact
    // comparison below would fail.
    dz::DevMode::takeReports();
    const auto sink = dz::DevMode::scriptErrorSink();
    spdlog::logger scripts("Lua", sink);
    spdlog::logger scenes("Scene", sink);
    scripts.set_level(spdlog::level::trace);
    scenes.set_level(spdlog::level::trace);

    // Both loggers write to the same sink at trace level, so it is the sink that must sort by
    // logger name and by level.
    scripts.error("error running lua function 'onEnter': lua/Hospital.lua:3: boom");
    scripts.warn("a warning");
    scripts.info("an ordinary line");
    scenes.error("not a script's error");
    scripts.critical("worse");

    EXPECT_EQ(dz::DevMode::takeReports(),
        (std::vector<std::string>{"error running lua function 'onEnter': lua/Hospital.lua:3: boom", "worse"}));
    EXPECT_TRUE(dz::DevMode::takeReports().empty());
}

TEST(DevMode, AScopeSetsTheModeAndPutsBackTheOneItFound)
{
    ASSERT_FALSE(dz::DevMode::enabled());
    {
        const dz::DevMode::Scope on(true);
        EXPECT_TRUE(dz::DevMode::enabled());
        {
            const dz::DevMode::Scope off(false);
            EXPECT_FALSE(dz::DevMode::enabled());
        }
        EXPECT_TRUE(dz::DevMode::enabled());
    }
    EXPECT_FALSE(dz::DevMode::enabled());
}

} // namespace

/*
 * Runs small Lua chunks in a furnished interpreter and compares what reaches the LuaScript logger,
 * by level and in order, so a capture has to exist before the chunk it observes runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "support/LogCapture.hpp"

namespace {

class LogBindings : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
    dz::test::LogCapture log{"LuaScript"};
};

TEST_F(LogBindings, BracesAreWrittenAsTheyAre)
{
    // The braces come with no values to fill them. Taken as a format string, the text would fail
    // or turn {{}} into {}, so it has to be handed on as plain data.
    world.script(R"(Log.info("score {} of {:>5} {{}}"))");
    EXPECT_EQ(log.at("info"), std::vector<std::string>{"score {} of {:>5} {{}}"});
}

TEST_F(LogBindings, EachFunctionWritesAtItsLevel)
{
    world.script(R"(
        Log.trace("a trace")
        Log.debug("a debug line")
        Log.info("some news")
        Log.warn("a warning")
        Log.error("an error")
        Log.critical("the end")
        Log.info(12))");
    // The number 12 arrives as text, since Lua converts numbers where a string is wanted.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[trace] a trace", "[debug] a debug line", "[info] some news",
                                                     "[warning] a warning", "[error] an error",
                                                     "[critical] the end", "[info] 12"}));
}

TEST(LogBindingsSetUp, FollowAFreshLogSetUp)
{
    dz::test::LuaApiWorld world;
    {
        dz::test::LogCapture first{"LuaScript"};
        world.script(R"(Log.info("before"))");
        EXPECT_EQ(first.at("info"), std::vector<std::string>{"before"});
    }
    // The game (and each test) may set the logs up afresh: the scripts'
    // lines go to the logger of that name now, not to the one from before.
    spdlog::drop_all();
    dz::test::LogCapture fresh{"LuaScript"};
    // print writes to the same logger at info level, so both lines are expected.
    world.script(R"(Log.info("after"); print("printed"))");
    EXPECT_EQ(fresh.at("info"), (std::vector<std::string>{"after", "printed"}));
}

TEST_F(LogBindings, AMessageMustBeText)
{
    const auto error = world.scriptError("Log.warn({})");
    EXPECT_NE(error.find("bad argument #1 to 'warn' (string expected, got table)"), std::string::npos) << error;
    // The argument is checked before anything is written: a refused call leaves no line.
    EXPECT_TRUE(log.lines().empty());
}

} // namespace

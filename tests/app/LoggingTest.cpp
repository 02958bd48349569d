/*
 * Checks how named loggers relate to the root logger: silence before initialisation, one instance
 * per name, shared sinks and an inherited level. The loggers live in spdlog's process-wide
 * registry, so the fixture empties it around each test.
 */
#include "app/Logging.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "support/TempDir.hpp"

namespace {

class Logging : public ::testing::Test {
protected:
    // Clearing beforehand as well keeps loggers registered outside this fixture from being found
    // under the same names.
    void SetUp() override { spdlog::drop_all(); }
    void TearDown() override { spdlog::drop_all(); }
};

TEST_F(Logging, LoggersBeforeInitialisationAreSilent)
{
    const auto logger = dz::log::initializeLogger("Early");
    EXPECT_EQ(logger->level(), spdlog::level::off);
    EXPECT_EQ(dz::log::rootLogger()->name(), "dz");
}

TEST_F(Logging, SameNameGivesTheSameLogger)
{
    initLogging("");
    // These compare shared pointers, so equality means the very same logger object.
    EXPECT_EQ(dz::log::initializeLogger("Engine"), dz::log::initializeLogger("Engine"));
    EXPECT_NE(dz::log::initializeLogger("Engine"), dz::log::initializeLogger("Scene"));
    EXPECT_EQ(dz::log::initializeLogger("Scene")->level(), spdlog::level::info);
}

TEST_F(Logging, NamedLoggersShareTheRootsSinksIncludingTheLogFile)
{
    dz::test::TempDir dir;
    const auto file = (dir / "game.log").string();
    initLogging(file);
    dz::log::rootLogger()->info("root line");
    const auto engine = dz::log::initializeLogger("Engine");
    EXPECT_EQ(engine->sinks(), dz::log::rootLogger()->sinks());
    engine->info("changing to screen {}", 20);
    // File output may be buffered, so both loggers flush before the file is read back.
    engine->flush();
    dz::log::rootLogger()->flush();
    const auto content = dir.read("game.log");
    EXPECT_NE(content.find("[dz] [info] root line"), std::string::npos);
    EXPECT_NE(content.find("[Engine] [info] changing to screen 20"), std::string::npos);
}

TEST_F(Logging, CopiesTakeTheRootLevelAtTheirCreation)
{
    initLogging("");
    // The level must be raised before "Audio" is first requested, because the copy takes it at
    // creation.
    dz::log::rootLogger()->set_level(spdlog::level::trace);
    EXPECT_EQ(dz::log::initializeLogger("Audio")->level(), spdlog::level::trace);
}

} // namespace

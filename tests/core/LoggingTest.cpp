/*
 * Checks that loggers obtained by name follow the root logger "dz": they share its sinks and flush
 * level and take its level when they are created. spdlog keeps loggers in a registry that belongs
 * to the whole process, so the fixture empties it around each test, and a test that needs working
 * output calls initLogging before it asks for a logger. Tests of file output log through these
 * loggers, then read the file back from a temporary folder and search it for "[name] [level]
 * text". The last tests cover SFML's error stream and the log files kept from run to run.
 */
#include "core/Logging.hpp"

#include <boost/filesystem/operations.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "support/TempDir.hpp"

namespace {

class Logging : public ::testing::Test {
protected:
    // A logger left registered by one test would still be found under its name in the next, with
    // the old sinks and level.
    void SetUp() override { spdlog::drop_all(); }
    void TearDown() override { spdlog::drop_all(); }
};

TEST_F(Logging, LoggersBeforeInitialisationAreSilent)
{
    // initLogging is deliberately not called first: asking for a logger this early must still give
    // a usable object, only one whose level lets nothing through.
    const auto logger = dz::log::initializeLogger("Early");
    EXPECT_EQ(logger->level(), spdlog::level::off);
    EXPECT_EQ(dz::log::rootLogger()->name(), "dz");
}

TEST_F(Logging, SameNameGivesTheSameLogger)
{
    initLogging("");
    // The pointers are compared, so this asks for one shared object and not for two loggers set up
    // alike.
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
    // The sinks are held by shared pointers, so equal lists mean the very same sink objects: both
    // loggers write to one open file, not to two handles on the same path.
    EXPECT_EQ(engine->sinks(), dz::log::rootLogger()->sinks());
    engine->info("changing to screen {}", 20);
    // An info line is below the flush level and may still be in the file's buffer, so it has to be
    // flushed before the file is read.
    engine->flush();
    dz::log::rootLogger()->flush();
    const auto content = dir.read("game.log");
    EXPECT_NE(content.find("[dz] [info] root line"), std::string::npos);
    EXPECT_NE(content.find("[Engine] [info] changing to screen 20"), std::string::npos);
}

// A warning is in the file the moment it is logged, so a crash right after it
// cannot lose it; routine lines wait for the next flush (at most a second).
TEST_F(Logging, WarningsReachTheLogFileAtOnce)
{
    dz::test::TempDir dir;
    initLogging((dir / "game.log").string());
    const auto scene = dz::log::initializeLogger("Scene");
    EXPECT_EQ(dz::log::rootLogger()->flush_level(), spdlog::level::warn);
    EXPECT_EQ(scene->flush_level(), spdlog::level::warn);
    // This info line does not cause a flush itself. The warning after it flushes the shared file
    // and carries the waiting line along, which is why both are found without a call to flush().
    scene->info("entering scene '{}'", "Zarvello");
    scene->warn("no music for scene '{}'", "Zarvello");
    const auto content = dir.read("game.log");
    EXPECT_NE(content.find("[Scene] [info] entering scene 'Zarvello'"), std::string::npos);
    EXPECT_NE(content.find("[Scene] [warning] no music for scene 'Zarvello'"), std::string::npos);
}

TEST_F(Logging, ALogFileThatCannotBeOpenedIsNamedWithTheReason)
{
    dz::test::TempDir dir;
    dir.write("plain-file", "");
    // A path that runs through a plain file fails for every user, root included, where a folder
    // without write permission would not stop root.
    const auto logfile = (dir / "plain-file/game.log").string();
    try {
        initLogging(logfile);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "could not open log file '" + logfile + "': Not a directory");
    }
}

TEST_F(Logging, CopiesTakeTheRootLevelAtTheirCreation)
{
    initLogging("");
    // The level has to change before "Audio" is first asked for, since a logger takes the root's
    // level only when it is created.
    dz::log::rootLogger()->set_level(spdlog::level::trace);
    EXPECT_EQ(dz::log::initializeLogger("Audio")->level(), spdlog::level::trace);
}

TEST_F(Logging, SfmlReportsAreWarningsOfTheSfmlLoggerOneRecordALine)
{
    dz::test::TempDir dir;
    initLogging((dir / "game.log").string());
    dz::log::routeSfmlErrors();
    dz::log::routeSfmlErrors(); // a second call changes nothing
    const auto missing = (dir / "maps/Africa.png").string();
    sf::Image picture;
    EXPECT_FALSE(picture.loadFromFile(missing));
    // With no line end, the flush is what completes this record; the log adds the newline that is
    // searched for below.
    sf::err() << "a report without a line end" << std::flush;
    // A driver without vertical sync is no fault of the game's.
    sf::err() << "Setting vertical sync not supported" << std::endl;
    // The last report is logged as info, below the flush level, so it needs this flush to be in
    // the file.
    dz::log::initializeLogger("SFML")->flush();
    const auto content = dir.read("game.log");
    // The search stops at "Reason: " because the words after it come from SFML.
    EXPECT_NE(content.find("[SFML] [warning] Failed to load image \"" + missing + "\". Reason: "), std::string::npos)
        << content;
    EXPECT_NE(content.find("[SFML] [warning] a report without a line end\n"), std::string::npos) << content;
    EXPECT_NE(content.find("[SFML] [info] Setting vertical sync not supported\n"), std::string::npos) << content;
}

// Each start moves the earlier runs one name older; the fourth run ago is gone.
TEST_F(Logging, TheRunLogKeepsTheLastThreeRuns)
{
    dz::test::TempDir dir;
    // Neither level of this folder exists yet; addRunLog has to make both.
    const auto folder = (dir / "state/dabbo-zarvello").string();
    // Four runs for three kept files. After the last, run 4 is in the plain name, run 3 in .1, run
    // 2 in .2, and run 1 is gone.
    for (int run = 1; run <= 4; ++run) {
        // Emptying the registry and initialising again stands for a new start of the program
        // within one process.
        spdlog::drop_all();
        initLogging("");
        const auto file = dz::log::addRunLog(folder);
        EXPECT_EQ(file, folder + "/dabbo-zarvello.log");
        dz::log::initializeLogger("Engine")->info("run {}", run);
        dz::log::rootLogger()->flush();
    }
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"state/dabbo-zarvello/dabbo-zarvello.log", "[Engine] [info] run 4"},
        {"state/dabbo-zarvello/dabbo-zarvello.1.log", "[Engine] [info] run 3"},
        {"state/dabbo-zarvello/dabbo-zarvello.2.log", "[Engine] [info] run 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = dir.read(c.name);
        EXPECT_NE(content.find(c.line), std::string::npos) << content;
        // One run per file: the older runs' lines are not appended.
        EXPECT_EQ(content.find("run 1"), std::string::npos) << content;
    }
    EXPECT_FALSE(boost::filesystem::exists(dir / "state/dabbo-zarvello/dabbo-zarvello.3.log"));
}

TEST_F(Logging, ARunLogFolderThatCannotBeMadeIsNamedWithTheReason)
{
    dz::test::TempDir dir;
    dir.write("plain-file", "");
    initLogging("");
    const auto folder = (dir / "plain-file/logs").string();
    try {
        dz::log::addRunLog(folder);
        FAIL() << "no error for a folder below a plain file";
    } catch (const std::runtime_error& error) {
        // Only the part naming the folder is compared, so the system's reason may follow in any
        // wording.
        EXPECT_NE(std::string(error.what()).find("could not make the log folder '" + folder + "'"), std::string::npos)
            << error.what();
    }
}

} // namespace

#include "app/Startup.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "app/BuildInfo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

struct Run {
    int code;
    std::string out;
    std::string err;
};

Run run(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "dabbo-zarvello");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = dz::runGame(static_cast<int>(argv.size()), argv.data(), out, err);
    spdlog::drop_all();
    return {code, out.str(), err.str()};
}

TEST(Startup, VersionPrintsTwoLinesAndABlankLine)
{
    TempDir dir;
    const auto result = run({"--version", "--config", (dir / "config").string()});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, std::string("Dabbo Zarvello 0.1.1\nbuild-date : ") + dz::buildStamp() + "\n\n");
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, HelpWinsOverVersionAndListsEveryOption)
{
    TempDir dir;
    const auto result = run({"-v", "-?", "-c", (dir / "config").string()});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("Allowed options:\n", 0), 0u);
    std::size_t position = 0;
    for (const std::string option : {"--help", "--config", "--logfile", "--loglevel", "--resources", "--screen",
             "--window-size", "--version"}) {
        SCOPED_TRACE(option);
        const auto found = result.out.find(option, position);
        ASSERT_NE(found, std::string::npos);
        position = found;
    }
    EXPECT_NE(result.out.find("trace,debug,info,warning,error,critical,off"), std::string::npos);
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, CommandLineErrorsArePrintedWithoutLineBreakAndStartupGoesOn)
{
    TempDir dir;
    // A rejected command line applies no option, so start-up goes on with the
    // default resource folder beside the program. The build's own program has
    // a complete resource folder there and would open the game, so this runs
    // a copy of the program that has none: start-up ends before any window.
    const auto program = dir / "bin" / "dabbo-zarvello";
    boost::filesystem::create_directories(program.parent_path());
    boost::filesystem::copy_file(DZ_GAME_BINARY, program);
    const std::string command = "\"" + program.string() + "\" --foo --config \"" + (dir / "config").string()
        + "\" > \"" + (dir / "out.txt").string() + "\" 2> \"" + (dir / "err.txt").string() + "\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // the resource folder check ended it
    EXPECT_EQ(dir.read("err.txt"), "unrecognised option '--foo'");
    // The rejected command line applies no option: the default config file
    // would be used, not ours.
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, OptionsBeforeABadScreenValueStillApply)
{
    TempDir dir;
    const auto result = run({"--config", (dir / "config").string(), "--resources", dir.str(), "--screen", "abc"});
    EXPECT_NE(result.err.find("abc"), std::string::npos);
    EXPECT_NE(result.err.back(), '\n');
    EXPECT_EQ(result.code, 1); // no splash picture in the resource folder
    EXPECT_TRUE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, FirstStartCreatesTheSettingsFileButInvalidFoldersEndTheProgram)
{
    TempDir dir;
    const auto config = (dir / "config").string();
    const auto result = run({"--config", config, "--resources", (dir / "nothing-here").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(dir.read("config"), registerSettings()->serialize());
}

TEST(Startup, InvalidWindowSizesEndTheProgramBeforeAWindowOpens)
{
    TempDir dir;
    dir.write("res/images/splash.jpg", "not really a picture");
    for (const std::string size : {"1024X768", "479x600", "800x319", "-800x600"}) {
        SCOPED_TRACE(size);
        const auto result = run({"-c", (dir / "config").string(), "-r", " " + (dir / "res").string() + " ", "-w", size});
        EXPECT_EQ(result.code, 1);
    }
}

TEST(Startup, ExistingSettingsAreOnlyRead)
{
    TempDir dir;
    const std::string partial = "{\"audio.volume.music\": 5}";
    dir.write("config", partial);
    run({"-c", (dir / "config").string(), "-r", (dir / "missing").string()});
    EXPECT_EQ(dir.read("config"), partial);
}

TEST(Startup, BrokenSettingsFileEndsWithAClearMessageAndIsKept)
{
    TempDir dir;
    for (const std::string content : {"{\"audio.volume.music\": 500}", "{ nope", "{\"unknown\": 1}", ""}) {
        SCOPED_TRACE(content);
        dir.write("config", content);
        const auto result = run({"-c", (dir / "config").string()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err.rfind("could not load settings file '" + (dir / "config").string() + "': ", 0), 0u);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(dir.read("config"), content);
    }
}

TEST(Startup, InitSettingsCreatesOrReadsAndRemembersThePath)
{
    TempDir dir;
    const auto path = (dir / "config").string();
    auto created = initSettings(path);
    EXPECT_EQ(created->getFileName(), path);
    created->set("audio.volume.sfx", "33");
    created->save();
    auto read = initSettings(path);
    EXPECT_EQ(read->value("audio.volume.sfx", 0u), 33u);
}

} // namespace

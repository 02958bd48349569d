/*
 * Exercises the start of the game at three depths: the command line parser alone through parse(),
 * a whole start inside the test process through run(), and the built program as a child process
 * where the display or a blocking file matters. Many runs name a resource folder that does not
 * exist, which ends them with code 1 after the settings and the run log have been dealt with, so
 * those can be looked at without opening a window. Settings files are placed in a temporary
 * folder. Runs inside the process share its loggers, random source and gamepad source, so these
 * must be back in their former state before the next test.
 */
#include "app/Startup.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "app/BuildInfo.hpp"
#include "core/DevMode.hpp"
#include "core/Gamepad.hpp"
#include "core/JoystickSource.hpp"
#include "core/RandomSource.hpp"
#include "support/Fifo.hpp"
#include "support/LogCapture.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

// What one start leaves behind: the exit code and the texts written to the two streams handed to
// runGame, not to the real standard output and error of the test process.
struct Run {
    int code;
    std::string out;
    std::string err;
};

// Calls runGame as main would. The pointers in argv lead into the strings of arguments, which
// therefore must stay unchanged until runGame returns. findResources stands in for the lookup of
// the resource folder when a test needs that lookup to fail.
Run run(std::vector<std::string> arguments, dz::ResourceFolderLookup findResources = dz::defaultResourceFolder)
{
    // The program name comes first, as in a real argv. It has to be inserted before the pointers
    // are taken, since an insertion moves the strings.
    arguments.insert(arguments.begin(), "dabbo-zarvello");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = dz::runGame(static_cast<int>(argv.size()), argv.data(), out, err, findResources);
    // The spdlog registry belongs to the whole process, and registering a name twice throws.
    // Emptying it lets the next run set up its loggers again.
    spdlog::drop_all();
    return {code, out.str(), err.str()};
}

TEST(Startup, VersionPrintsTwoLinesAndABlankLine)
{
    TempDir dir;
    const auto result = run({"--version", "--config", (dir / "config").string()});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, std::string("Dabbo Zarvello 0.1.1\nbuild-date : ") + dz::buildStamp() + "\n\n");
    // Asking for the version ends the run before a settings file is created, even with a path
    // given for one.
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, HelpWinsOverVersionAndListsEveryOption)
{
    TempDir dir;
    const auto result = run({"-v", "-?", "-c", (dir / "config").string()});
    EXPECT_EQ(result.code, 0);
    // rfind with position 0 can match at the very start alone, so this is a "starts with" test;
    // the other tests use it in the same way.
    EXPECT_EQ(result.out.rfind("Allowed options:\n", 0), 0u);
    // Each search begins where the option before it was found, so the loop checks the order of the
    // list as well as its entries.
    std::size_t position = 0;
    for (const std::string option : {"--help", "--config", "--logfile", "--loglevel", "--resources", "--screen",
             "--window-size", "--version", "--seed", "--check", "--dev", "--pad-file"}) {
        SCOPED_TRACE(option);
        const auto found = result.out.find(option, position);
        ASSERT_NE(found, std::string::npos);
        position = found;
    }
    EXPECT_NE(result.out.find("trace,debug,info,warning,error,critical,off"), std::string::npos);
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

// Parses without starting anything. errors is overwritten on each call, with an empty text when
// nothing was wrong, so one string can serve several calls in a test.
dz::CommandLine parse(std::vector<std::string> arguments, std::string& errors)
{
    arguments.insert(arguments.begin(), "dabbo-zarvello");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream err;
    auto line = dz::parseCommandLine(static_cast<int>(argv.size()), argv.data(), err);
    errors = err.str();
    return line;
}

// An unknown option spoils the whole line: --config stands before --foo and is well formed, yet it
// stays unset. A value that cannot be converted is treated differently, as the next test shows.
TEST(Startup, RejectedCommandLineAppliesNoOption)
{
    std::string errors;
    const auto line = parse({"--config", "mine.json", "--foo", "-s", "40"}, errors);
    EXPECT_EQ(errors, "unrecognised option '--foo'");
    EXPECT_FALSE(line.config);
    EXPECT_FALSE(line.screen);
    parse({"--config"}, errors);
    EXPECT_FALSE(errors.empty());
    EXPECT_NE(errors.back(), '\n');
}

// Options are applied in order up to the one that fails. The path before "abc" is kept, with its
// spaces, while the screen itself and the log level after it stay unset.
TEST(Startup, OptionsBeforeAnUnconvertibleValueStillApply)
{
    std::string errors;
    const auto line = parse({"-c", " spaced.json ", "--screen", "abc", "--loglevel", "trace"}, errors);
    EXPECT_NE(errors.find("abc"), std::string::npos);
    EXPECT_NE(errors.back(), '\n');
    EXPECT_EQ(line.config, " spaced.json ");
    EXPECT_FALSE(line.screen);
    EXPECT_FALSE(line.loglevel);
}

TEST(Startup, EveryOptionIsReadInItsLongAndShortForm)
{
    std::string errors;
    const auto line = parse({"-c", "a", "-l", "b", "--loglevel", "warn", "-r", "c", "-s", "50", "-w", "800x600"}, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(line.config, "a");
    EXPECT_EQ(line.logfile, "b");
    EXPECT_EQ(line.loglevel, "warn");
    EXPECT_EQ(line.resources, "c");
    EXPECT_EQ(line.screen, 50);
    EXPECT_EQ(line.windowSize, "800x600");
    EXPECT_FALSE(line.help);
    EXPECT_FALSE(line.version);
    EXPECT_FALSE(line.seed);
}

TEST(Startup, TheSeedHasOnlyItsLongFormAndMustBeAWholeNumber)
{
    std::string errors;
    EXPECT_EQ(parse({"--seed", "4242"}, errors).seed, 4242u);
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(parse({"--seed", "soon"}, errors).seed);
    EXPECT_NE(errors.find("soon"), std::string::npos);
    // No short form exists for the seed, so its first letter must be an error rather than a second
    // way to set it.
    parse({"-e", "1"}, errors);
    EXPECT_FALSE(errors.empty());
}

TEST(Startup, CheckAndDeveloperModeAreSwitchesWithoutShortForms)
{
    std::string errors;
    const auto line = parse({"--check", "--dev", "-r", "c"}, errors);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(line.check);
    EXPECT_TRUE(line.dev);
    const auto plain = parse({"-r", "c"}, errors);
    EXPECT_FALSE(plain.check);
    EXPECT_FALSE(plain.dev);
    // A switch takes no value, so even a harmless looking "=yes" is an error.
    parse({"--check=yes"}, errors);
    EXPECT_FALSE(errors.empty());
}

TEST(Startup, ThePadFileHasOnlyItsLongFormAndNeedsAPath)
{
    std::string errors;
    EXPECT_EQ(parse({"--pad-file", "/tmp/pad"}, errors).padFile, std::optional<std::string>("/tmp/pad"));
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(parse({"-r", "c"}, errors).padFile.has_value());
    parse({"--pad-file"}, errors);
    EXPECT_FALSE(errors.empty());
}

// The settings file is written before the resource folder is looked at. That is why the file
// exists, holding the defaults, although the run ends with code 1.
TEST(Startup, FirstStartCreatesTheSettingsFileButInvalidFoldersEndTheProgram)
{
    TempDir dir;
    const auto config = (dir / "config").string();
    const auto result = run({"--config", config, "--resources", (dir / "nothing-here").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(dir.read("config"), registerSettings()->serialize());
}

// A game given its own settings file keeps its run logs beside it, and the
// lines of the run are in the newest one.
TEST(Startup, TheRunLogIsKeptBesideTheGivenSettingsFile)
{
    // Two runs are needed to see the logs change places: the second start moves the first log to
    // the name with ".1". Just the second run asks for debug lines, so their absence from the
    // older log shows that the two were neither mixed nor swapped.
    TempDir dir;
    const auto config = (dir / "config").string();
    const auto nowhere = (dir / "nothing-here").string();
    run({"--config", config, "--resources", nowhere});
    run({"--config", config, "--resources", nowhere, "--loglevel", "debug"});
    const auto newest = dir.read("logs/dabbo-zarvello.log");
    EXPECT_NE(newest.find("[dz] [info] Starting Dabbo Zarvello v0.1.1"), std::string::npos) << newest;
    EXPECT_NE(newest.find("[dz] [critical] invalid resource folder: " + nowhere), std::string::npos) << newest;
    EXPECT_NE(newest.find("[dz] [debug] resource folder: "), std::string::npos) << newest;
    const auto older = dir.read("logs/dabbo-zarvello.1.log");
    EXPECT_EQ(older.find("[debug]"), std::string::npos) << older;
    EXPECT_NE(older.find("invalid resource folder"), std::string::npos) << older;
}

// The run log does not make the folder of a given settings file: a settings
// file in a missing folder still cannot be written, and the game says so
// (the game then runs without a run log).
TEST(Startup, TheRunLogMakesNoFolderForTheGivenSettingsFile)
{
    TempDir dir;
    const auto config = (dir / "no-such-folder/config").string();
    run({"--config", config, "--resources", (dir / "nothing-here").string()});
    EXPECT_FALSE(boost::filesystem::exists(dir / "no-such-folder"));
}

TEST(Startup, AManualPageIsMadeFromTheSameOptionsAsTheHelp)
{
    TempDir dir;
    const auto result = run({"--manpage", "--config", (dir / "config").string()});
    EXPECT_EQ(result.code, 0);
    // In the source of a manual page a hyphen that is to be printed as a minus is written "\-",
    // and C++ doubles the backslash. So "\\-\\-config" looks for the page's form of --config.
    EXPECT_EQ(result.out.rfind(".TH DABBO-ZARVELLO 6", 0), 0u) << result.out;
    for (const std::string item : {"\\-\\-config", "\\-c", "\\-\\-pad\\-file", "config file",
             "trace,debug,info,warning,error,critical,off", "read the gamepad from this file (tests)"}) {
        SCOPED_TRACE(item);
        EXPECT_NE(result.out.find(item), std::string::npos);
    }
    // Options without a short form are listed by their long form alone.
    EXPECT_NE(result.out.find("\n\\fB\\-\\-seed\\fR \\fIvalue\\fR\n"), std::string::npos);
    // The page's own option is for the build, not for players.
    EXPECT_EQ(result.out.find("manpage"), std::string::npos);
    EXPECT_EQ(dz::helpText().find("manpage"), std::string::npos);
    EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
}

TEST(Startup, InvalidWindowSizesEndTheProgramBeforeAWindowOpens)
{
    TempDir dir;
    dir.write("res/images/splash.jpg", "not really a picture");
    // The refused sizes cover a capital X as separator, a width of 479, a height of 319, a
    // negative width, and numbers that are too large in one or both directions.
    for (const std::string size : {"1024X768", "479x600", "800x319", "-800x600", "16385x600", "32767x32767",
             "100000x100000"}) {
        SCOPED_TRACE(size);
        const auto result = run({"-c", (dir / "config").string(), "-r", " " + (dir / "res").string() + " ", "-w", size});
        EXPECT_EQ(result.code, 1);
    }
}

// A file that names a single setting is valid. It must not be filled up with the missing ones or
// laid out anew, so its text is compared as a whole.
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
    // 100,000 nested arrays would use up the stack of a reader that calls itself once per level.
    // The run must instead end with the same kind of message as the other broken files.
    const std::string deep = "{\"video.fullscreen\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& content : {std::string("{\"audio.volume.music\": 500}"), std::string("{ nope"),
             std::string("{\"unknown\": 1}"), std::string(), deep}) {
        // The nested text is over 200,000 characters long, so the trace shows its beginning alone.
        SCOPED_TRACE(content.substr(0, 40));
        dir.write("config", content);
        const auto result = run({"-c", (dir / "config").string()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err.rfind("could not load settings file '" + (dir / "config").string() + "': ", 0), 0u);
        // One line break in the whole error text, together with the start checked above, means
        // that nothing else was written to it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(dir.read("config"), content);
    }
}

TEST(Startup, AnUnusableLogFileEndsWithOneClearLine)
{
    TempDir dir;
    dir.write("a-file", "");
    boost::filesystem::create_directory(dir / "a-folder");
    // The first path is a folder itself; the second goes through a regular file as if it were a
    // folder. The system gives a different reason for each, and the message must pass it on.
    const std::vector<std::pair<std::string, std::string>> cases{
        {(dir / "a-folder").string(), "Is a directory"},
        {(dir / "a-file/game.log").string(), "Not a directory"},
    };
    for (const auto& [logfile, reason] : cases) {
        SCOPED_TRACE(logfile);
        const auto result = run({"-c", (dir / "config").string(), "-l", logfile});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "could not open log file '" + logfile + "': " + reason + "\n");
        // The log file is opened before the settings are written, so a failure here leaves no
        // settings file behind.
        EXPECT_FALSE(boost::filesystem::exists(dir / "config"));
    }
}

TEST(Startup, AResourceFolderThatCannotBeFoundEndsWithOneClearLine)
{
    TempDir dir;
    // Without --resources the lookup is called. The text of a std::system_error is the given
    // words, a colon and the words for the error code, which explains the two colons in the
    // expected line.
    const auto result = run({"-c", (dir / "config").string()}, []() -> std::string {
        throw std::system_error(ENOENT, std::generic_category(), "cannot locate the program file");
    });
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "could not find the resource folder: cannot locate the program file: No such file or directory\n");
}

TEST(Startup, WithoutADisplayTheGameSaysSoInOneLineAndEnds)
{
    TempDir dir;
    struct Case {
        const char* environment;
        std::string line;
    };
    const std::string advice =
        "; start the game from a desktop session, or with scripts/play, which runs it in a virtual display\n";
    // The first case takes DISPLAY out of the environment with env -u, the second sets it to a
    // display that is expected not to exist. The two must be told apart in the message.
    for (const auto& [environment, line] : {Case{"-u DISPLAY", "no display: DISPLAY is not set" + advice},
             Case{"DISPLAY=:987", "no display: the display ':987' does not answer" + advice}}) {
        // In the command below the order of the redirections matters: 2>&1 first sends the errors
        // to where the output is being read, and then the output is thrown away. The other way
        // round, both would be lost.
        SCOPED_TRACE(environment);
        // Only what the game writes on its error stream.
        const auto [err, status] = dz::test::runProgram(fmt::format(
            "env {} '{}' --config '{}' --resources '{}' 2>&1 1>/dev/null", environment, DZ_GAME_BINARY,
            (dir / "config.json").string(), DZ_RESOURCE_DIR));
        ASSERT_TRUE(WIFEXITED(status)) << err;
        EXPECT_EQ(WEXITSTATUS(status), 1) << err;
        EXPECT_EQ(err, line);
    }
}

// What the command line switches on is the run's: the game, or a test, that
// runs again afterwards finds developer mode off, its own random sequence
// and the joystick.
TEST(Startup, TheModesARunSetsEndWithIt)
{
    TempDir dir;
    dir.write("pad", "");
    auto& game = dz::RandomSource::game();
    // The run is given seed + 1, so a seed left behind by it would differ from this one.
    const auto seed = game.seed();
    const auto result = run({"--dev", "--seed", std::to_string(seed + 1), "--pad-file", (dir / "pad").string(), "-c",
        (dir / "config").string(), "-r", (dir / "nothing-here").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_FALSE(dz::DevMode::enabled());
    EXPECT_EQ(game.seed(), seed);
    // setSource returns the source it replaces. Swapping in null is how the test gets hold of the
    // source in use to look at its type; it must be put back at the end, since later code in this
    // process shares it.
    auto source = dz::Gamepad::setSource(nullptr);
    EXPECT_NE(dynamic_cast<dz::JoystickSource*>(source.get()), nullptr);
    dz::Gamepad::setSource(std::move(source));
}

TEST(Startup, ASettingsFileThatCannotBeCreatedLeavesTheDefaultsInUse)
{
    TempDir dir;
    dz::test::LogCapture log("Settings");
    const auto path = (dir / "missing/config").string();
    // A failed write is a warning and not an exception: the caller still gets usable settings,
    // equal to the defaults.
    const auto settings = initSettings(path);
    EXPECT_EQ(settings->serialize(), registerSettings()->serialize());
    EXPECT_EQ(log.at("warning"),
        std::vector<std::string>{"could not save settings file '" + path + "': No such file or directory"});
    // The path is remembered: once its folder exists, saving writes there.
    boost::filesystem::create_directories(dir / "missing");
    settings->save();
    EXPECT_EQ(dir.read("missing/config"), registerSettings()->serialize());
}

TEST(Startup, InitSettingsCreatesOrReadsAndRemembersThePath)
{
    TempDir dir;
    const auto path = (dir / "config").string();
    auto created = initSettings(path);
    created->set("audio.volume.sfx", "33");
    created->save();
    // A second object reads what the first one saved. Finding 33 shows both that save() wrote to
    // the path given to initSettings and that an existing file is read instead of being replaced
    // by defaults.
    auto read = initSettings(path);
    EXPECT_EQ(read->value("audio.volume.sfx", 0u), 33u);
}

// Through the real program, under a watchdog: a FIFO given as the settings
// file used to block the game before its first frame, for good.
TEST(Startup, ASettingsFileThatIsAFifoEndsWithOneClearLineAndNoWait)
{
    TempDir dir;
    const auto fifo = (dir / "config").string();
    ASSERT_TRUE(dz::test::makeFifo(fifo));
    // timeout asks the program to end after 20 seconds and kills it 5 seconds later if it is still
    // there, so a game that blocks on the FIFO fails this test instead of stopping the whole
    // suite.
    const auto [output, status] = dz::test::runProgram("timeout -k 5 20 '" + std::string(DZ_GAME_BINARY)
        + "' --config '" + fifo + "' --logfile '" + (dir / "game.log").string() + "' --resources '" DZ_RESOURCE_DIR
        "' 2>&1");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    // 124 is the watchdog's.
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    // The path appears twice: the outer message names the settings file, and the reason after the
    // colon names it again.
    EXPECT_NE(output.find("could not load settings file '" + fifo + "': '" + fifo + "' is not a regular file\n"),
        std::string::npos)
        << output;
}

} // namespace

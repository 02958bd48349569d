/*
 * Checks where the game finds its resources, where it keeps the user's files and which addresses
 * it agrees to open. The rules that take their inputs as arguments, resourceFolderFor and
 * xdgFolder, are tried on temporary folder trees and made-up values. The functions that ask the
 * real system are then compared with those rules, so their tests hold for whatever user and
 * environment run them.
 */
#include "core/Platform.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include <boost/dll/runtime_symbol_info.hpp>

#include "support/TempDir.hpp"

namespace {

TEST(Platform, HomeFolderComesFromTheUserDatabase)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dz::getUserFolder(), entry->pw_dir);
    EXPECT_EQ(getDefaultConfigFile(), std::string(entry->pw_dir) + "/.dzrg_config");
}

TEST(Platform, DefaultResourceFolderIsBesideTheProgram)
{
    const auto program = boost::dll::program_location();
    // The expected value goes through the same search, so the test holds whichever resource folder
    // exists near the test program.
    EXPECT_EQ(dz::defaultResourceFolder(), dz::resourceFolderFor(program.parent_path().string()));
}

TEST(Platform, InstalledGamesFindTheirSharedResourceFolder)
{
    dz::test::TempDir prefix;
    const auto bin = (prefix / "bin").string();
    boost::filesystem::create_directories(bin);
    // The tree grows step by step. With neither folder there, ../Resources is still the answer;
    // with only the shared folder, that one is; with both, ../Resources wins. The paths are
    // compared as text, so the ".." must stay unresolved.
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../Resources");
    boost::filesystem::create_directories(prefix / "share/dabbo-zarvello/Resources");
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../share/dabbo-zarvello/Resources");
    boost::filesystem::create_directories(prefix / "Resources");
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../Resources");
}

TEST(Platform, PackagedGamesFindTheirDataBesideTheGamesFolder)
{
    // The package puts the program in PREFIX/games and the data in
    // PREFIX/share/games/dabbo-zarvello; the prefix may be any folder.
    dz::test::TempDir root;
    const auto games = (root / "usr/games").string();
    boost::filesystem::create_directories(games);
    // This folder would also be found from usr/games, so the test passes only if share/games is
    // preferred to it.
    boost::filesystem::create_directories(root / "usr/share/dabbo-zarvello/Resources");
    boost::filesystem::create_directories(root / "usr/share/games/dabbo-zarvello");
    EXPECT_EQ(dz::resourceFolderFor(games), games + "/../share/games/dabbo-zarvello");
}

TEST(Platform, UserFoldersFollowTheBaseDirectoriesOfTheDesktop)
{
    struct Case {
        const char* environment;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "/home/player/.local/state/dabbo-zarvello"},
        {"", "/home/player/.local/state/dabbo-zarvello"},
        {"/var/state", "/var/state/dabbo-zarvello"},
        // A relative base is not to be used.
        {"relative/state", "/home/player/.local/state/dabbo-zarvello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment != nullptr ? c.environment : "(unset)");
        EXPECT_EQ(dz::xdgFolder(c.environment, "/home/player", ".local/state", "dabbo-zarvello"), c.expected);
    }
}

TEST(Platform, DataAndStateFoldersAreTheGamesOwnUnderTheBaseDirectories)
{
    const std::string home = dz::getUserFolder();
    // getenv gives null for an unset variable, and xdgFolder accepts that, so the comparison holds
    // whether or not the variable is set.
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* state = std::getenv("XDG_STATE_HOME");
    EXPECT_EQ(dz::userDataFolder(), dz::xdgFolder(data, home, ".local/share", "dabbo-zarvello"));
    EXPECT_EQ(dz::userStateFolder(), dz::xdgFolder(state, home, ".local/state", "dabbo-zarvello"));
    EXPECT_NE(dz::userDataFolder(), dz::userStateFolder());
}

TEST(Platform, RunLogsOfAGameWithItsOwnSettingsFileStayBesideThatFile)
{
    const std::string config = "/tmp/run-7/settings.json";
    // The file name is replaced by "logs", which keeps the logs of separate settings files apart.
    // A null pointer means no such file was given.
    EXPECT_EQ(dz::runLogFolder(&config), "/tmp/run-7/logs");
    EXPECT_EQ(dz::runLogFolder(nullptr), dz::userStateFolder());
}

TEST(Platform, BrowserLaunchRefusesEmptyAndOptionLikeAddresses)
{
    EXPECT_FALSE(dz::isLaunchableUrl(""));
    EXPECT_FALSE(dz::isLaunchableUrl("--help"));
    EXPECT_FALSE(dz::isLaunchableUrl("-x"));
    // Characters special to a shell, such as ';' and '&', are ordinary in a query and do not get
    // an address refused.
    EXPECT_TRUE(dz::isLaunchableUrl("https://example.org/?q=a;b&c"));
    EXPECT_EQ(dz::getOsString(), "linux");
}

} // namespace

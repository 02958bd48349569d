/*
 * Compares the platform helpers with values fetched independently, from the user database and the
 * program's own location, and with fixed lists of launchable and refused addresses.
 */
#include "app/Platform.hpp"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/dll/runtime_symbol_info.hpp>

namespace {

TEST(Platform, HomeFolderComesFromTheUserDatabase)
{
    const passwd* entry = getpwuid(getuid());
    // ASSERT ends the test here, since getpwuid gives null for a user without an entry and the
    // next lines dereference it.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dz::getUserFolder(), entry->pw_dir);
    EXPECT_EQ(getDefaultConfigFile(), std::string(entry->pw_dir) + "/.dzrg_config");
}

TEST(Platform, DefaultResourceFolderIsBesideTheProgram)
{
    const auto program = boost::dll::program_location();
    EXPECT_EQ(dz::defaultResourceFolder(), program.parent_path().string() + "/../Resources");
}

TEST(Platform, BrowserLaunchRefusesEmptyAndOptionLikeAddresses)
{
    EXPECT_FALSE(dz::isLaunchableUrl(""));
    EXPECT_FALSE(dz::isLaunchableUrl("--help"));
    EXPECT_FALSE(dz::isLaunchableUrl("-x"));
    EXPECT_TRUE(dz::isLaunchableUrl("https://example.org/?q=a;b&c"));
    EXPECT_EQ(dz::getOsString(), "linux");
}

} // namespace

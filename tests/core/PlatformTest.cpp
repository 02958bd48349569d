/*
 * Checks what the game asks of the system it runs on: the user's home folder, the resource folder
 * for a program's location, and which addresses may be opened in a browser. The folder test builds
 * an install tree step by step, as the answer depends on which folders exist.
 */
#include "core/Platform.hpp"

#include <pwd.h>
#include <unistd.h>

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
    EXPECT_EQ(dz::defaultResourceFolder(), dz::resourceFolderFor(program.parent_path().string()));
}

TEST(Platform, InstalledGamesFindTheirSharedResourceFolder)
{
    dz::test::TempDir prefix;
    const auto bin = (prefix / "bin").string();
    boost::filesystem::create_directories(bin);
    // Neither folder exists yet, so this is the fallback.
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../Resources");
    boost::filesystem::create_directories(prefix / "share/dabbo-zarvello/Resources");
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../share/dabbo-zarvello/Resources");
    // With both folders present, the one directly under the prefix wins over the shared one, so
    // the order of these steps matters.
    boost::filesystem::create_directories(prefix / "Resources");
    EXPECT_EQ(dz::resourceFolderFor(bin), bin + "/../Resources");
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

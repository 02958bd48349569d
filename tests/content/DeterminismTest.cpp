// The generator depends on nothing but its own code: a second run into a
// fresh folder gives byte-identical files to the ones the build made.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace {

namespace fs = boost::filesystem;

std::string bytesOf(const fs::path& file)
{
    std::ifstream stream(file.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(ContentGenerator, SecondRunGivesIdenticalFiles)
{
    dz::test::TempDir dir;
    const std::string command = std::string("\"") + DZ_CONTENT_GENERATOR + "\" --out \"" + dir.str() + "\" > \""
        + (dir / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("log.txt");

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (!fs::is_regular_file(entry.path()) || entry.path().filename() == "log.txt") {
            continue;
        }
        const auto relative = fs::relative(entry.path(), dir.path());
        SCOPED_TRACE(relative.string());
        const auto built = fs::path(DZ_RESOURCE_DIR) / relative;
        ASSERT_TRUE(fs::exists(built));
        EXPECT_TRUE(bytesOf(entry.path()) == bytesOf(built));
        ++compared;
    }
    // At least the splash, the eight intro pictures, four sounds and the tune.
    EXPECT_GE(compared, 14);
    EXPECT_TRUE(fs::exists(dir / "images/splash.jpg"));
    EXPECT_TRUE(fs::exists(dir / "music/intro.wav"));
}

TEST(ContentGenerator, RejectsUnknownFamiliesAndMissingFolder)
{
    dz::test::TempDir dir;
    const std::string generator = std::string("\"") + DZ_CONTENT_GENERATOR + "\"";
    const std::string quiet = " > \"" + (dir / "log.txt").string() + "\" 2>&1";
    EXPECT_NE(std::system((generator + " --out \"" + dir.str() + "\" --family nonsense" + quiet).c_str()), 0);
    EXPECT_NE(std::system((generator + quiet).c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "images"));
}

} // namespace

/*
 * Checks the two routes by which generated files reach the disk: writeIfChanged, which runs a
 * callback to produce one file, and AssetCatalog, which registers pictures and sounds and builds
 * them by family. Both tests work in a temporary directory and compare the reported result with
 * what is then on disk. The catalog test is one sequence: the counts expected from a later build
 * depend on the files left by the builds before it.
 */
#include "kit/AssetCatalog.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace {

using dz::content::AssetCatalog;
using dz::content::Wave;
using dz::content::writeIfChanged;

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream stream(file, std::ios::binary);
    stream << text;
}

TEST(AssetCatalog, UnchangedBytesLeaveTheFileAndItsTimeAlone)
{
    dz::test::TempDir dir;
    const std::filesystem::path target = (dir / "sub/file.txt").string();
    EXPECT_TRUE(writeIfChanged(target, [](const auto& file) { writeText(file, "one"); }));
    const auto stamp = std::filesystem::last_write_time(target);
    // Moving the time back an hour makes a rewrite show even if the whole test runs within one
    // tick of the file system's clock. The time is then read back, since the file system may store
    // it rounded.
    std::filesystem::last_write_time(target, stamp - std::chrono::hours(1));
    const auto older = std::filesystem::last_write_time(target);

    EXPECT_FALSE(writeIfChanged(target, [](const auto& file) { writeText(file, "one"); }));
    EXPECT_EQ(std::filesystem::last_write_time(target), older);
    EXPECT_TRUE(writeIfChanged(target, [](const auto& file) { writeText(file, "two"); }));
    EXPECT_EQ(dir.read("sub/file.txt"), "two");
    // No scratch files are left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(AssetCatalog, BuildsOnlyTheAskedFamiliesAndCountsRewrites)
{
    dz::test::TempDir dir;
    AssetCatalog catalog;
    catalog.addPicture("pictures", "images/dot.png", [] {
        sf::Image image;
        image.create(2, 2, sf::Color::Red);
        return image;
    });
    catalog.addSound("sounds", "sounds/beep.wav", [] {
        Wave wave(8000, 80);
        wave.samples[40] = 0.5F;
        return wave;
    });
    // A path can be registered only once, even under another family, and the refused call must not
    // leave "other" among the families.
    EXPECT_THROW(catalog.addSound("other", "sounds/beep.wav", [] { return Wave(); }), std::logic_error);
    EXPECT_EQ(catalog.families(), (std::vector<std::string>{"pictures", "sounds"}));

    const std::filesystem::path out = dir.str();
    auto outcome = catalog.build(out, {"sounds"});
    EXPECT_EQ(outcome.written, 1u);
    EXPECT_TRUE(boost::filesystem::exists(dir / "sounds/beep.wav"));
    EXPECT_FALSE(boost::filesystem::exists(dir / "images/dot.png"));

    // An empty list asks for both families. The sound already has the same bytes on disk, so only
    // the picture counts as written.
    outcome = catalog.build(out, {});
    EXPECT_EQ(outcome.written, 1u);
    EXPECT_EQ(outcome.unchanged, 1u);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((dir / "images/dot.png").string()));
    EXPECT_EQ(image.getPixel(1, 1), sf::Color::Red);

    EXPECT_THROW(catalog.build(out, {"nonsense"}), std::invalid_argument);

    // Only what is missing is made again.
    boost::filesystem::remove(dir / "images/dot.png");
    // The sound is still in place, so it counts as unchanged.
    outcome = catalog.build(out, {}, true);
    EXPECT_EQ(outcome.written, 1u);
    EXPECT_EQ(outcome.unchanged, 1u);
    EXPECT_TRUE(boost::filesystem::exists(dir / "images/dot.png"));
}

} // namespace

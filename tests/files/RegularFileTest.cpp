/*
 * Checks how dz::RegularFile classifies paths and reads files up to a size limit. Temporary
 * folders supply plain files, links, a FIFO and a directory, and /dev/zero stands for a device. A
 * read reports its outcome in the returned contents: the kind, the bytes, a problem text and
 * whether the text was cut. The tests compare these fields, since a refused file is an answer here
 * and not an exception.
 */
#include "files/RegularFile.hpp"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Fifo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::RegularFile;

TEST(RegularFile, ReadsARegularFileAndALinkToOne)
{
    const dz::test::TempDir folder;
    const auto file = folder.write("notes.txt", "two\nlines\n").string();
    std::filesystem::create_symlink(file, (folder / "link.txt").string());
    for (const auto& path : {file, (folder / "link.txt").string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RegularFile::kindOf(path), RegularFile::Kind::Regular);
        // The text has 10 bytes, well below the limit of 100, so nothing may be cut.
        const auto contents = RegularFile::read(path, 100);
        EXPECT_TRUE(contents.ok()) << contents.problem;
        EXPECT_EQ(contents.bytes, "two\nlines\n");
        EXPECT_FALSE(contents.cut);
    }
}

// None of these may be opened as a file: a FIFO blocks open() until a writer
// comes, a device never ends, a folder is no document.
TEST(RegularFile, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    const dz::test::TempDir folder;
    const auto fifo = (folder / "pipe").string();
    ASSERT_TRUE(dz::test::makeFifo(fifo));
    // The kind is that of the link's target, so a link must not get a pipe past the check.
    std::filesystem::create_symlink(fifo, (folder / "link-to-pipe").string());
    std::filesystem::create_directory((folder / "folder").string());
    struct Case {
        std::string path;
        RegularFile::Kind kind;
        std::string problem;
    };
    const std::vector<Case> cases{
        {fifo, RegularFile::Kind::Other, "is not a regular file"},
        {(folder / "link-to-pipe").string(), RegularFile::Kind::Other, "is not a regular file"},
        {"/dev/zero", RegularFile::Kind::Other, "is not a regular file"},
        {(folder / "folder").string(), RegularFile::Kind::Folder, "is not a regular file"},
        {(folder / "nothing").string(), RegularFile::Kind::Missing, "does not exist"},
        {"", RegularFile::Kind::Missing, "does not exist"},
    };
    // All the ways of asking must agree on a path. For /dev/zero, about and problemWith both give
    // "'/dev/zero' is not a regular file".
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(RegularFile::kindOf(entry.path), entry.kind);
        EXPECT_FALSE(RegularFile::isRegular(entry.path));
        const auto contents = RegularFile::read(entry.path, RegularFile::DocumentLimit);
        EXPECT_EQ(contents.kind, entry.kind);
        EXPECT_EQ(contents.problem, entry.problem);
        EXPECT_EQ(contents.bytes, "");
        EXPECT_EQ(contents.about(entry.path), "'" + entry.path + "' " + entry.problem);
        EXPECT_EQ(RegularFile::problemWith(entry.path), "'" + entry.path + "' " + entry.problem);
    }
}

TEST(RegularFile, AFileLongerThanTheLimitIsRefusedOrCut)
{
    const dz::test::TempDir folder;
    // 200000 times "x" plus "end" makes 200003 bytes, the limit used for the whole read below.
    const auto path = folder.write("long", std::string(200000, 'x') + "end").string();
    // Without a ReadLimit argument a long file is refused outright, and not even its first 1000
    // bytes are handed over.
    const auto refused = RegularFile::read(path, 1000);
    EXPECT_EQ(refused.problem, "is larger than 1000 bytes");
    EXPECT_EQ(refused.bytes, "");

    // With Cut the same file counts as read: ok() holds, and only the cut flag tells that text is
    // missing.
    const auto cut = RegularFile::read(path, 1000, RegularFile::ReadLimit::Cut);
    EXPECT_TRUE(cut.ok()) << cut.problem;
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.bytes, std::string(1000, 'x'));

    // Exactly the limit is not too long; over several reads of the file.
    const auto whole = RegularFile::read(path, 200003);
    EXPECT_TRUE(whole.ok()) << whole.problem;
    EXPECT_FALSE(whole.cut);
    EXPECT_EQ(whole.bytes.size(), 200003u);
    // Offset 199998 is the second to last "x", so the five bytes from there show that the tail
    // arrived complete and in order.
    EXPECT_EQ(whole.bytes.substr(199998), "xxend");
}

TEST(RegularFile, AnUnreadableFileSaysWhy)
{
    // Permission bits do not stop root from reading, so the read would succeed and the expectation
    // below would fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const dz::test::TempDir folder;
    const auto path = folder.write("secret", "x").string();
    // Takes the read permission from the owner too, which is the user running the test.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const auto contents = RegularFile::read(path, 10);
    EXPECT_EQ(contents.problem, "cannot be read: Permission denied");
}

} // namespace

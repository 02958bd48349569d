/*
 * Checks a fake terminal transcript that pretends to copy the files of a folder to another
 * machine. composeTranscript makes the text from a folder and a date, and can be tested without a
 * canvas; the widget tests then check that the same text is shown, where it stands and how file
 * names are decoded. Temporary folders and a fixed date keep the expected text the same on every
 * run.
 */
#include "ui/HackerTerminal.hpp"

#include <algorithm>
#include <sstream>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "ui/CanvasSizes.hpp"
#include "ui/UiTestSupport.hpp"

namespace {

const boost::gregorian::date Today(2024, 3, 7);

// Keeps empty lines, so "a\n\nb" gives three entries and the blank separators can be checked by
// index.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(HackerTerminal, ListsTheFilesOfTheFolderWithTheirSizes)
{
    dz::test::TempDir home;
    // Sizes are whole kilobytes rounded down: 1023 bytes show as 0KB, 2048 as 2KB and 1024 * 1024
    // as 1024KB.
    home.write("small.txt", std::string(1023, 'a'));
    home.write("backup.tar", std::string(1024 * 1024, 'b'));
    home.write("a_file_name_longer_than_thirty_chars.txt", std::string(2048, 'c'));
    home.write("photos/beach.jpg", std::string(4096, 'd'));
    // A link to a file is listed with its target's size; the folder, the link to it and the
    // dangling link are left out.
    boost::filesystem::create_symlink(home / "small.txt", home / "link.txt");
    boost::filesystem::create_symlink(home / "photos", home / "photo-link");
    boost::filesystem::create_symlink(home / "nowhere", home / "dangling");

    const auto lines = linesOf(dz::HackerTerminal::composeTranscript(home.path(), Today));
    // Nine lines are the command, a blank, four files, a blank and two closing lines. The check
    // must stop the test, as the indexes below would run past a shorter list.
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0], "$> scp ~/* root@192.0.2.17:/subject_t/backups/2024-03-07");
    EXPECT_EQ(lines[1], "");
    std::vector<std::string> files(lines.begin() + 2, lines.begin() + 6);
    // Directory order is not specified, so the lines are sorted before comparing.
    std::sort(files.begin(), files.end());
    // Names are padded to 30 characters; a longer one is not cut but pushes its columns to the
    // right.
    const std::vector<std::string> expected{
        "a_file_name_longer_than_thirty_chars.txt [*********]      2KB   00:00",
        "backup.tar                     [*********]   1024KB   00:00",
        "link.txt                       [*********]      0KB   00:00",
        "small.txt                      [*********]      0KB   00:00",
    };
    EXPECT_EQ(files, expected);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "$> logout");
    EXPECT_EQ(lines[8], "Closing connection");
}

TEST(HackerTerminal, AnUnreadableFolderGivesAnEmptyListing)
{
    dz::test::TempDir home;
    const auto transcript = dz::HackerTerminal::composeTranscript(home / "missing", Today);
    // With no file lines between them, the two blank separators stand together, which makes three
    // line breaks in a row.
    EXPECT_EQ(transcript,
              "$> scp ~/* root@192.0.2.17:/subject_t/backups/2024-03-07\n\n\n$> logout\nClosing connection");
}

class HackerTerminalWidget : public ::testing::Test, public dz::test::UiFixture {};

TEST_F(HackerTerminalWidget, StartsHiddenInTinyTypeAtTheRightEdge)
{
    dz::test::TempDir home;
    home.write("notes.txt", "x");
    const dz::HackerTerminal terminal(resources, texture, home.path(), Today);
    EXPECT_FALSE(terminal.isVisible());
    const auto& transcript = terminal.getTranscript();
    EXPECT_EQ(transcript.getString().toAnsiString(), dz::HackerTerminal::composeTranscript(home.path(), Today));
    EXPECT_EQ(transcript.getCharacterSize(), 10U);
    ASSERT_NE(transcript.getFont(), nullptr);
    const float width = transcript.getLocalBounds().width;
    EXPECT_GT(width, 200.0F);
    // Leaves 20 pixels at the right edge: a transcript 300 wide would start at x = 960.
    EXPECT_EQ(transcript.getPosition(), sf::Vector2f(1280.0F - (width + 20.0F), 100.0F));
}

TEST_F(HackerTerminalWidget, ListsTheHomeFolderWithTodaysDate)
{
    const dz::HackerTerminal terminal(resources, texture);
    const auto today = boost::gregorian::day_clock::local_day();
    const auto expected = "$> scp ~/* root@192.0.2.17:/subject_t/backups/" + boost::gregorian::to_iso_extended_string(today);
    // rfind from position 0 matches only at the start. The file list is not compared, since the
    // home folder differs between machines.
    EXPECT_EQ(terminal.getTranscript().getString().toAnsiString().rfind(expected + "\n\n", 0), 0U);
}

TEST_F(HackerTerminalWidget, FileNamesAreReadAsUtf8)
{
    dz::test::TempDir home;
    home.write(dz::test::CafeUtf8 + ".txt", "x");
    const dz::HackerTerminal terminal(resources, texture, home.path(), Today);
    // Compares code points, because toAnsiString depends on the locale. Bytes read one by one
    // would give U+00C3 and U+00A9 in place of U+00E9.
    const auto letters = dz::test::lettersIn(terminal.getTranscript().getString());
    EXPECT_NE(std::search(letters.begin(), letters.end(), dz::test::CafeLetters.begin(), dz::test::CafeLetters.end()),
              letters.end());
}

} // namespace

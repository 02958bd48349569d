/*
 * Writes small saved games into temporary folders and checks what SaveFile makes of them on the
 * way out and back in. A written save must read back equal, with extreme values limited and
 * unknown item types dropped, while a file that is no usable save is refused with a reason and can
 * be moved aside under a dated name. Writing must either replace the whole save or leave
 * everything as it was, including links, pipes and devices at the save's path. The helpers build a
 * sample game, list a folder and turn refusals into text, so that most tests are a table or a few
 * comparisons.
 */
#include "world/SaveFile.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "settings/Settings.hpp"
#include "support/Fifo.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

using Json = nlohmann::json;

// Checks with nothing filled in: reading with them keeps the sample game's scene and item names,
// so tests that are not about names compare whole games.
const dz::SaveChecks AnyName{};

// A small saved game; `health` tells two of them apart.
dz::SavedGame gameWith(int health)
{
    // The fractions used here, such as 9.5, 12.75 and 2.5, are exact in binary, so a trip through
    // JSON text cannot change them and games can be compared with ==.
    dz::SavedGame game;
    game.scene = "City";
    game.tile = {4.f, 9.5f};
    game.facing = dz::Direction::Up;
    game.health = health;
    game.cash = 12.75f;
    game.inventory = {{"gem", 2}};
    // 1 January 1980.
    game.clock = 315'532'800'000'000;
    game.scenes["City"] = dz::SavedScene{sf::Vector2f(1.f, 2.f), {{"gem", {3.f, 4.f}, 2.5f}}};
    game.traffic = false;
    game.scriptState = {{"visited", true}};
    return game;
}

// The names of everything in `folder`.
std::vector<std::string> entries(const boost::filesystem::path& folder)
{
    // A directory iterator gives names in no fixed order. Callers that expect more than one must
    // sort them or compare without order.
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The text of a save whose Game.state.deep is `depth` lists inside each other.
std::string withDeepScriptState(std::size_t depth)
{
    // The nesting is put in as text, after the document has been dumped, so that no deeply nested
    // JSON value is ever built or destroyed by the test itself.
    auto document = dz::toJson(gameWith(80));
    document["scriptState"] = {{"deep", "here"}};
    auto text = document.dump();
    const auto at = text.find("\"here\"");
    // The 6 characters replaced are the word and its two quotes. With a depth of 2,
    // {"deep":"here"} becomes {"deep":[[]]}. The marker must occur nowhere else in the sample
    // game, because the first match is taken.
    return text.replace(at, 6, std::string(depth, '[') + std::string(depth, ']'));
}

// Tells three outcomes apart. A SaveError gives its plain message; another exception, or a read
// that succeeds, gives text in angle brackets that matches none of the expected fragments and
// shows up in the failure output.
std::string readRefusal(const dz::SaveFile& file)
{
    try {
        file.read(AnyName);
    } catch (const dz::SaveError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("<not a SaveError: ") + error.what() + ">";
    }
    return "<accepted>";
}

TEST(SaveFile, WhatIsWrittenReadsBackEqual)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    EXPECT_FALSE(file.exists());
    file.write(gameWith(80));
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.read(AnyName) == gameWith(80));
}

TEST(SaveFile, ASecondSaveReplacesTheFirstWhole)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    file.write(gameWith(80));
    file.write(gameWith(35));
    EXPECT_EQ(file.read(AnyName).health, 35);
    // The file is the complete document and nothing else is left beside it.
    EXPECT_EQ(nlohmann::json::parse(folder.read(dz::SaveFile::FileName)), dz::toJson(gameWith(35)));
    // Also proves that no helper file from the writing stays in the folder.
    EXPECT_THAT(entries(folder.path()), ::testing::ElementsAre(dz::SaveFile::FileName));
}

TEST(SaveFile, AWriteThatCannotHappenThrowsAndLeavesNothing)
{
    TempDir folder;
    // The parent folder does not exist. Writing must not create it, which the empty listing at the
    // end confirms.
    const auto path = (folder / "missing" / dz::SaveFile::FileName).string();
    try {
        dz::SaveFile(path).write(gameWith(80));
        ADD_FAILURE() << "write did not throw";
    } catch (const std::system_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("could not save the game to '" + path + "'"));
    }
    EXPECT_TRUE(entries(folder.path()).empty());
}

TEST(SaveFile, FilesThatHoldNoSavedGameAreRefused)
{
    struct Case {
        const char* trace;
        std::function<void(const boost::filesystem::path&)> make;
        std::string fragment;
    };
    // Each case makes its own kind of wrong file at the save's path and names a part of the
    // message, enough to show that it was refused for the right reason.
    const Case cases[] = {
        {"nothing there", [](const auto&) {}, "it is not a file"},
        {"a folder", [](const auto& path) { boost::filesystem::create_directories(path); }, "it is not a file"},
        {"not JSON", [](const auto& path) { boost::filesystem::save_string_file(path, "{\"version\": 1,"); },
            "the file is not valid JSON"},
        {"empty", [](const auto& path) { boost::filesystem::save_string_file(path, ""); },
            "the file is not valid JSON"},
        {"too large",
            [](const auto& path) {
                boost::filesystem::save_string_file(path, "{}");
                // Sparse: it takes no room on the disk.
                boost::filesystem::resize_file(path, 17u << 20u);
            },
            "the file is too large to be a saved game"},
        {"another version",
            [](const auto& path) {
                auto document = dz::toJson(gameWith(80));
                // The rest of the document is a valid save, so the version number alone must be
                // enough to refuse it.
                document["version"] = 7;
                boost::filesystem::save_string_file(path, document.dump());
            },
            "another format (version 7"},
        {"nested deeper than the limit",
            [](const auto& path) {
                // The 70 lists are past the limit of 64 by themselves, before the objects around
                // them are counted.
                boost::filesystem::save_string_file(path, withDeepScriptState(70));
            },
            "it is nested deeper than 64 levels"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.trace);
        TempDir folder;
        const auto path = folder / dz::SaveFile::FileName;
        entry.make(path);
        EXPECT_THAT(readRefusal(dz::SaveFile(path.string())), ::testing::HasSubstr(entry.fragment));
    }
}

TEST(SaveFile, ReadingDropsWhatNamesAnItemTypeTheGameNoLongerHas)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    file.write(gameWith(80));
    // The first check accepts everything and the second refuses just "gem", so what is lost can be
    // put down to the item type.
    const dz::SaveChecks noGems{[](const std::string&) { return true; }, [](const auto& type) { return type != "gem"; }};
    auto expected = gameWith(80);
    // Gems are in two places of the sample game, the inventory and the list of things taken in the
    // scene. Both must be emptied, while the scene itself stays.
    expected.inventory.clear();
    expected.scenes["City"].taken.clear();
    EXPECT_TRUE(file.read(noGems) == expected);
}

// The file of the crash: 150,000 lists inside each other. The parser stops
// at the limit before building anything, so nothing recurses that deep.
TEST(SaveFile, AHugelyNestedFileIsRefusedAndSetAsideWithoutACrash)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    folder.write(dz::SaveFile::FileName, withDeepScriptState(150'000));
    EXPECT_THAT(readRefusal(file), ::testing::HasSubstr("it is nested deeper than 64 levels"));
    // Being refused does not move the file; that takes this separate call. The time passed in
    // becomes the suffix, written in UTC to the second.
    const auto aside = file.setAside(std::chrono::sys_days{std::chrono::January / 3 / 2027} + std::chrono::hours(10));
    EXPECT_EQ(aside, file.path() + ".bad-20270103T100000Z");
    EXPECT_FALSE(file.exists());
}

TEST(SaveFile, AValueOutOfRangeIsClampedAndTheGameLoads)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    auto document = dz::toJson(gameWith(80));
    // The document is changed and written directly, not through SaveFile::write, which limits
    // values itself and would hide what the reader does.
    document["player"]["health"] = 0;
    document["player"]["inventory"][0]["count"] = 13412;
    folder.write(dz::SaveFile::FileName, document.dump());
    auto expected = gameWith(80);
    expected.health = 1;
    // Health of 0 is raised to 1 and a count of 13,412 is cut to 10,000. Neither makes the save
    // unreadable.
    expected.inventory[0].count = 10'000;
    EXPECT_TRUE(file.read(AnyName) == expected);
}

// What the game writes, the game reads: extremes a player or a script can
// reach are kept inside the reader's limits on the way out.
TEST(SaveFile, TheExtremesAGameReachesAreWrittenSoTheyReadBack)
{
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    auto game = gameWith(80);
    game.cash = 2e9f;
    // On writing, the coins are cut to 10,000 and the gems after them are left out altogether, as
    // the expected inventory below shows.
    game.inventory = {{"coin", 13'412}, {"gem", 5}};
    // The accented letter takes two bytes in UTF-8 and the cut after 4 bytes keeps just the first,
    // so the string is no longer valid text and JSON cannot hold it. That one entry must be
    // dropped while "quest" survives.
    game.scriptState = {{"lastWords", std::string("Caf\xC3\xA9 au lait").substr(0, 4)}, {"quest", {{"step", 3}}}};
    file.write(game);
    auto expected = game;
    expected.cash = 1e9f;
    expected.inventory = {{"coin", 10'000}};
    expected.scriptState.erase("lastWords");
    EXPECT_TRUE(file.read(AnyName) == expected);
}

TEST(SaveFile, SetAsideMovesTheFileOutOfTheWayKeepingItsTextAndEveryOlderOne)
{
    using namespace std::chrono;
    TempDir folder;
    const dz::SaveFile file((folder / dz::SaveFile::FileName).string());
    const std::string name = dz::SaveFile::FileName;
    const auto when = sys_days{January / 3 / 2027} + hours(10) + minutes(15);
    folder.write(name + ".bad", "oldest");
    // The older ".bad" file is there to show that moving a save aside leaves earlier ones alone.
    folder.write(name, "not a save");
    EXPECT_EQ(file.setAside(when), file.path() + ".bad-20270103T101500Z");
    EXPECT_FALSE(file.exists());
    // A second one within the same second keeps the first.
    folder.write(name, "again");
    // 300 milliseconds do not show in a name that counts whole seconds, so the second file would
    // get the same name. It takes "-2" instead of replacing the first.
    EXPECT_EQ(file.setAside(when + milliseconds(300)), file.path() + ".bad-20270103T101500Z-2");

    EXPECT_EQ(folder.read(name + ".bad"), "oldest");
    EXPECT_EQ(folder.read(name + ".bad-20270103T101500Z"), "not a save");
    EXPECT_EQ(folder.read(name + ".bad-20270103T101500Z-2"), "again");
    EXPECT_THAT(entries(folder.path()), ::testing::UnorderedElementsAre(
                                            name + ".bad", name + ".bad-20270103T101500Z", name + ".bad-20270103T101500Z-2"));
    // Nothing left to move.
    EXPECT_EQ(file.setAside(when), "");
}

TEST(SaveFile, TheSaveLiesBesideTheSettingsFile)
{
    TempDir folder;
    const auto settingsFile = (folder / "config" / "settings.json").string();
    const auto expected = (folder / "config" / dz::SaveFile::FileName).string();
    EXPECT_EQ(dz::SaveFile::besideSettings(settingsFile).path(), expected);
    // A settings path without a folder means the current one, spelled out as "./" in front of the
    // save's name.
    EXPECT_EQ(dz::SaveFile::besideSettings("settings.json").path(), std::string("./") + dz::SaveFile::FileName);

    qor::Settings settings;
    // No settings, and settings that were never given a file, both give no save file at all;
    // callers must test the result before using it.
    EXPECT_FALSE(dz::SaveFile::ofSettings(nullptr));
    EXPECT_FALSE(dz::SaveFile::ofSettings(&settings));
    // A settings file that does not exist yet still names its folder.
    settings.load(settingsFile);
    const auto file = dz::SaveFile::ofSettings(&settings);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), expected);
}

// What a path is, without following a link: its type bits and, for a link,
// where it points.
std::string shapeOf(const std::string& path)
{
    struct stat info {};
    // lstat describes a link itself, where stat would describe its target. A failure is turned
    // into a word so that it can still be compared with other shapes.
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    // The mask keeps the type and drops the permission bits. A FIFO gives "4096", and a link gives
    // "40960 -> " followed by its target.
    std::string shape = std::to_string(info.st_mode & S_IFMT);
    if (S_ISLNK(info.st_mode)) {
        shape += " -> " + boost::filesystem::read_symlink(path).string();
    }
    return shape;
}

// Each case puts something other than a plain file at the save's path, tries to write, and
// compares the folder's names and shapes before and after.
TEST(SaveFile, WhatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        // Makes what lies at the save's path; false when this machine cannot.
        std::function<bool(const TempDir&, const std::string& save)> make;
        const char* said;
    };
    const auto fifo = [](const std::string& path) { return dz::test::makeFifo(path); };
    const auto device = [](const std::string& path) {
        // The same device numbers as /dev/null, but a node of the test's own:
        // the machine's is never put at risk.
        return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    };
    const auto link = [](const std::string& target, const std::string& save) {
        // With an error code the call does not throw, so a link that cannot be made skips the case
        // like a pipe or device that cannot.
        boost::system::error_code error;
        boost::filesystem::create_symlink(target, save, error);
        return !error;
    };
    const std::vector<Case> cases{
        {"a FIFO", [&](const TempDir&, const std::string& save) { return fifo(save); }, "a device or a pipe"},
        {"a device", [&](const TempDir&, const std::string& save) { return device(save); }, "a device or a pipe"},
        {"a link to a FIFO",
            [&](const TempDir& folder, const std::string& save) {
                // The pipe is made first and the link second; if either fails the case is skipped.
                return fifo((folder / "pipe").string()) && link((folder / "pipe").string(), save);
            },
            "a link to a device or a pipe"},
        {"a link to a device",
            [&](const TempDir& folder, const std::string& save) {
                return device((folder / "null").string()) && link((folder / "null").string(), save);
            },
            "a link to a device or a pipe"},
        {"a link to a folder",
            [&](const TempDir& folder, const std::string& save) {
                folder.write("saves/keep.txt", "kept");
                return link((folder / "saves").string(), save);
            },
            "a link to a folder"},
        {"a link that leads nowhere",
            [&](const TempDir& folder, const std::string& save) { return link((folder / "gone").string(), save); },
            "a link that leads nowhere"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir folder;
        const auto path = (folder / dz::SaveFile::FileName).string();
        if (!testCase.make(folder, path)) {
            // Making device nodes needs a privilege the test may lack.
            std::cout << "(skipped " << testCase.name << ": cannot be made here)\n";
            continue;
        }
        // Taken after the case has been set up and before the write, and sorted so that the two
        // listings can be compared name by name.
        auto before = entries(folder.path());
        std::sort(before.begin(), before.end());
        std::vector<std::string> shapes;
        for (const auto& name : before) {
            shapes.push_back(shapeOf((folder / name).string()));
        }
        try {
            dz::SaveFile(path).write(gameWith(80));
            ADD_FAILURE() << "write did not refuse";
        } catch (const std::exception& error) {
            // The message must hold three things: which path failed, what was found there, and
            // that it was not touched.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("could not save the game to '" + path + "'"));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(testCase.said));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("left as it is"));
        }
        // Nothing replaced, nothing added, nothing left behind.
        auto after = entries(folder.path());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        // The comparison above does not stop the test when it fails, so the loop is bounded by
        // both lists in case a name was added or lost.
        for (std::size_t index = 0; index < before.size() && index < after.size(); ++index) {
            EXPECT_EQ(shapeOf((folder / after[index]).string()), shapes[index]) << after[index];
        }
    }
}

TEST(SaveFile, ALinkToAFileStaysALinkAndItsTargetGetsTheSave)
{
    TempDir folder;
    const auto target = folder.write("elsewhere/my-save.json", "{}");
    const auto path = (folder / dz::SaveFile::FileName).string();
    boost::filesystem::create_symlink(target, path);
    const dz::SaveFile file(path);
    file.write(gameWith(42));
    // A write that simply put a new file in place of the path would turn the link into a regular
    // file and leave "{}" in the target. The link, where it points and the target's new text are
    // therefore checked one by one.
    EXPECT_TRUE(boost::filesystem::is_symlink(path));
    EXPECT_EQ(boost::filesystem::read_symlink(path), target);
    EXPECT_EQ(nlohmann::json::parse(folder.read("elsewhere/my-save.json")), dz::toJson(gameWith(42)));
    EXPECT_EQ(file.read(AnyName).health, 42);
}

} // namespace

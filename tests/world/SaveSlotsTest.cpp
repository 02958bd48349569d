/*
 * Tests how saved games are spread over slot files in one folder: which file belongs to a slot,
 * which save Continue picks, how a slot is described and how old saves move to the player's data
 * folder. The first group of tests uses temp folders or summaries built by hand. The second group
 * goes through the default settings path, so each of its tests makes a TempHome first and keeps it
 * alive while paths are worked out. Where messages matter, a LogCapture is made before the call
 * that logs.
 */
#include "world/SaveSlots.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Platform.hpp"
#include "settings/Settings.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDir.hpp"
#include "world/SaveLock.hpp"

namespace {

using dz::SaveSlot;
using dz::SaveSlots;
using dz::SlotSummary;
using dz::test::TempDir;

// A filled slot for the newestOf cases. Only the order of the times matters there, so small
// numbers such as 5 and 30 do.
SlotSummary saved(SaveSlot slot, std::int64_t at, bool safe = true)
{
    SlotSummary summary;
    summary.slot = slot;
    summary.empty = false;
    summary.savedAt = at;
    summary.safe = safe;
    return summary;
}

// Sets nothing but the slot, so the cases also rely on a default summary counting as no save.
SlotSummary empty(SaveSlot slot)
{
    SlotSummary summary;
    summary.slot = slot;
    return summary;
}

dz::SavedGame game(int health)
{
    dz::SavedGame game;
    game.scene = "Hospital";
    game.tile = {24.f, 14.f};
    game.health = health;
    game.cash = 45.f;
    // 3 January 1977, 08:10 UTC.
    game.clock = 221'127'000'000'000;
    // Milliseconds, while the clock above is in microseconds. The moment is noon UTC on 15 January
    // 2027, so the date is the same in a time zone less than twelve hours off.
    game.savedAt = 1'800'014'400'000;
    game.place = "Ward";
    // A save without this mark reads as safe, so only false can show that the mark was written and
    // read.
    game.safe = false;
    game.scriptState = {{"story", {{"step", 4}}}};
    return game;
}

// A set drops duplicates, so its size matches the number of slots only if no two share a file.
// Three names are written out, because renaming a file would leave a player's existing save
// unread.
TEST(SaveSlots, EverySlotHasAFileOfItsOwnAndTheAutosaveKeepsTheOldName)
{
    std::set<std::string> names;
    for (const auto slot : SaveSlots::All) {
        names.insert(SaveSlots::fileName(slot));
    }
    EXPECT_EQ(names.size(), SaveSlots::All.size());
    // An old single save is read as the autosave without moving it.
    EXPECT_STREQ(SaveSlots::fileName(SaveSlot::Auto), ".dzrg_save.json");
    EXPECT_STREQ(SaveSlots::fileName(SaveSlot::Quick), ".dzrg_save_quick.json");
    EXPECT_STREQ(SaveSlots::fileName(SaveSlot::Manual2), ".dzrg_save_2.json");
    EXPECT_EQ(names.count(".dzrg_config"), 0u);

    const TempDir folder;
    const auto settingsFile = (folder / "config" / "settings.json").string();
    const auto slots = SaveSlots::besideSettings(settingsFile);
    EXPECT_EQ(slots.file(SaveSlot::Manual3).path(), (folder / "config" / ".dzrg_save_3.json").string());
    // SaveFile and SaveSlots work out the autosave's path separately for their callers, and both
    // have to arrive at the same file.
    EXPECT_EQ(slots.file(SaveSlot::Auto).path(), dz::SaveFile::besideSettings(settingsFile).path());
    qor::Settings settings;
    // Without settings, or with settings that were not loaded from a file, there is no folder to
    // go by and the result is empty.
    EXPECT_FALSE(SaveSlots::ofSettings(nullptr));
    EXPECT_FALSE(SaveSlots::ofSettings(&settings));
}

TEST(SaveSlots, ContinueTakesTheNewestSaveAndAfterALostGameTheNewestSafeOne)
{
    struct Case {
        const char* name;
        std::vector<SlotSummary> slots;
        // Passes over unsafe saves as long as there is a safe one.
        bool safeOnly;
        std::optional<SaveSlot> chosen;
    };
    const std::vector<Case> cases{
        {"no saves", {empty(SaveSlot::Auto), empty(SaveSlot::Quick)}, false, std::nullopt},
        {"only the old single save", {saved(SaveSlot::Auto, 5), empty(SaveSlot::Quick)}, false, SaveSlot::Auto},
        {"the newest wins whatever its slot",
            {saved(SaveSlot::Auto, 10), saved(SaveSlot::Quick, 30), saved(SaveSlot::Manual2, 20)}, false,
            SaveSlot::Quick},
        {"a newer manual slot beats an older autosave", {saved(SaveSlot::Auto, 10), saved(SaveSlot::Manual3, 11)},
            false, SaveSlot::Manual3},
        {"an empty slot never wins", {empty(SaveSlot::Quick), saved(SaveSlot::Manual1, 1)}, false, SaveSlot::Manual1},
        {"a tie goes to the earlier slot", {saved(SaveSlot::Auto, 7), saved(SaveSlot::Quick, 7)}, false,
            SaveSlot::Auto},
        {"without a lost game an unsafe newest save still wins",
            {saved(SaveSlot::Auto, 50, false), saved(SaveSlot::Quick, 40)}, false, SaveSlot::Auto},
        {"after a lost game the newest safe save wins",
            {saved(SaveSlot::Auto, 50, false), saved(SaveSlot::Quick, 40), saved(SaveSlot::Manual1, 30)}, true,
            SaveSlot::Quick},
        {"after a lost game with no safe save the newest is all there is",
            {saved(SaveSlot::Auto, 50, false), saved(SaveSlot::Quick, 60, false)}, true, SaveSlot::Quick},
    };
    // With times 50 (unsafe), 40 and 30, safeOnly picks the save of 40; without it the one of 50
    // would win. If both saves are unsafe, safeOnly gives way and the newer one, 60 over 50, is
    // taken.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(SaveSlots::newestOf(entry.slots, entry.safeOnly), entry.chosen);
    }
}

TEST(SaveSlots, TheSummaryShowsWhatTheLoadWindowNeeds)
{
    const TempDir folder;
    const SaveSlots slots(folder.str());
    slots.file(SaveSlot::Manual2).write(game(60));
    const auto summary = slots.summary(SaveSlot::Manual2);
    EXPECT_FALSE(summary.empty);
    EXPECT_EQ(summary.scene, "Hospital");
    EXPECT_EQ(summary.place, "Ward");
    EXPECT_EQ(summary.health, 60);
    EXPECT_DOUBLE_EQ(summary.cash, 45.0);
    EXPECT_EQ(summary.storyStep, 4);
    EXPECT_EQ(summary.clock, 221'127'000'000'000);
    EXPECT_EQ(summary.savedAt, 1'800'014'400'000);
    EXPECT_FALSE(summary.safe);
    const auto line = SaveSlots::describe(summary);
    for (const auto* part : {"Slot 2: Hospital, Ward", "Mon 03 Jan 1977 08:10", "health 60", "$45.00", "story step 4",
             "saved Fri 15 Jan 2027"}) {
        EXPECT_THAT(line, ::testing::HasSubstr(part));
    }
    EXPECT_EQ(SaveSlots::describe(slots.summary(SaveSlot::Manual3)), "Slot 3: empty");
    EXPECT_TRUE(slots.summary(SaveSlot::Quick).empty);
    // What is written reads back with its marks.
    EXPECT_EQ(slots.file(SaveSlot::Manual2).read({}), game(60));
}

// Takes out the three fields that older saves lack and gives the file a known age. last_write_time
// counts seconds and savedAt milliseconds, so 1'700'000'000 becomes 1'700'000'000'000. A missing
// mark reads as safe, which is why newest(true) still finds this save.
TEST(SaveSlots, ASaveFromBeforeTheSlotsIsTheAutosaveTimedByItsFile)
{
    const TempDir folder;
    auto old = dz::toJson(game(80));
    old.erase("savedAt");
    old.erase("safe");
    old.erase("place");
    const auto path = folder.write(".dzrg_save.json", old.dump());
    boost::filesystem::last_write_time(path, 1'700'000'000);
    const SaveSlots slots(folder.str());
    const auto summary = slots.summary(SaveSlot::Auto);
    EXPECT_FALSE(summary.empty);
    EXPECT_EQ(summary.savedAt, 1'700'000'000'000);
    EXPECT_TRUE(summary.safe);
    EXPECT_TRUE(slots.anyExists());
    EXPECT_EQ(slots.newest(true), SaveSlot::Auto);
    // And the game reads it, marks or not.
    const auto read = slots.file(SaveSlot::Auto).read({});
    EXPECT_EQ(read.health, 80);
    EXPECT_TRUE(read.safe);
    // The file's time is filled in for the summary only; the game that is read keeps 0.
    EXPECT_EQ(read.savedAt, 0);
}

// The text breaks off inside the object and cannot be parsed. The slot still counts as taken:
// empty is false beside unreadable, so code that asks only for empty does not mistake it for a
// free one.
TEST(SaveSlots, AFileThatIsNoSaveIsListedAsUnreadable)
{
    const TempDir folder;
    folder.write(".dzrg_save_quick.json", "{\"version\": 1, ");
    const SaveSlots slots(folder.str());
    const auto summary = slots.summary(SaveSlot::Quick);
    EXPECT_FALSE(summary.empty);
    EXPECT_TRUE(summary.unreadable);
    EXPECT_THAT(SaveSlots::describe(summary), ::testing::StartsWith("Quick save: cannot be read"));
}

TEST(SaveSlots, ThePlayerIsSafeOffTheRoadWithHealthAndTimeSinceTheLastHit)
{
    struct Case {
        const char* name;
        // Filled in this order: on the road or not, seconds since the last hit (nullopt for
        // never), health.
        dz::Safety safety;
        bool safe;
    };
    // All three conditions have to hold. The close pairs pin the borders: health must be above 30,
    // while a hit exactly 10 s ago is already long enough.
    const std::vector<Case> cases{
        {"full health, never hit, on the pavement", {false, std::nullopt, 100}, true},
        {"in traffic", {true, std::nullopt, 100}, false},
        {"health 30 is not enough", {false, std::nullopt, 30}, false},
        {"health 31 is", {false, std::nullopt, 31}, true},
        {"hit 9.9 s ago", {false, 9.9f, 100}, false},
        {"hit 10 s ago", {false, 10.f, 100}, true},
        {"hit long ago but low on health", {false, 100.f, 12}, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.safety.safe(), entry.safe);
    }
}

// The request outlives the calls and belongs to the whole process; taking it clears it. The test
// expects none at its start and takes its own, so it leaves nothing behind for another test.
TEST(SaveSlots, ARequestedSlotIsTakenOnce)
{
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), std::nullopt);
    SaveSlots::requestLoad(SaveSlot::Manual1);
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), SaveSlot::Manual1);
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), std::nullopt);
}

} // namespace

namespace {

// Points HOME and XDG_DATA_HOME at folders of a temp folder for as long as
// it lives, so nothing here reaches the player's own data folder.
class TempHome {
public:
    // The old values are copied in the initializers, before the body replaces them. Only the home
    // folder is made; the data folder stays missing, so a test can see whether the tested code
    // created it.
    TempHome()
        : oldHome(valueOf("HOME"))
        , oldData(valueOf("XDG_DATA_HOME"))
    {
        boost::filesystem::create_directories(home());
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_DATA_HOME", data().c_str(), 1);
    }
    // Runs before the members are destroyed, so the variables no longer point into the temp folder
    // when root goes.
    ~TempHome()
    {
        restore("HOME", oldHome);
        restore("XDG_DATA_HOME", oldData);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::string home() const { return (root / "home").string(); }
    std::string data() const { return (root / "data").string(); }
    // Where the saves of the player's own settings file belong.
    std::string saves() const { return (root / "data" / "dabbo-zarvello" / "saves").string(); }
    const TempDir& folder() const { return root; }

private:
    static std::optional<std::string> valueOf(const char* name)
    {
        // A later setenv may invalidate the pointer, hence the copy. Null means the variable is
        // not set, which is kept apart from set but empty so that restore can remove it again.
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    TempDir root;
    std::optional<std::string> oldHome;
    std::optional<std::string> oldData;
};

// A file that cannot be opened gives an empty text, so the comparison fails instead of throwing.
std::string textOf(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The autosave of the player's own settings file.
dz::SaveFile own(const TempHome&)
{
    // The unused parameter makes the caller show a living TempHome; without one the default path
    // would lead to the real data folder.
    return SaveSlots(dz::SaveFile::folderOf(getDefaultConfigFile())).file(SaveSlot::Auto);
}

mode_t permissionsOf(const std::string& path)
{
    struct stat info {};
    // The mask keeps the nine permission bits and drops the file type. A path that does not exist
    // gives 0, which cannot be mistaken for 0700.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

} // namespace

// The default settings file leads to the saves folder below the data folder, while a given file
// keeps saves and lock in its own folder. The last check shows that working out the default paths
// creates nothing on disk.
TEST(SaveSlots, ThePlayersOwnSettingsKeepTheSavesInTheDataFolderAndAGivenFileKeepsThemBesideIt)
{
    const TempHome temp;
    const auto own = SaveSlots(dz::SaveFile::folderOf(getDefaultConfigFile()));
    EXPECT_EQ(own.file(SaveSlot::Auto).path(), temp.saves() + "/.dzrg_save.json");
    EXPECT_EQ(own.file(SaveSlot::Manual2).path(), temp.saves() + "/.dzrg_save_2.json");
    EXPECT_EQ(dz::SaveFile::playerFolder(), temp.saves());

    // As with --config: everything stays beside the given file.
    const auto given = temp.folder().write("config/settings.json", "{}").string();
    qor::Settings settings;
    // ofSettings takes the folder from the file that was loaded here.
    settings.load(given);
    const auto slots = SaveSlots::ofSettings(&settings);
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots->file(SaveSlot::Quick).path(), (temp.folder() / "config" / ".dzrg_save_quick.json").string());
    EXPECT_EQ(dz::SaveFile::ofSettings(&settings)->path(), (temp.folder() / "config" / ".dzrg_save.json").string());
    const dz::SaveLock besideGiven = dz::SaveLock::ofSettings(given);
    EXPECT_EQ(besideGiven.path(), (temp.folder() / "config" / dz::SaveLock::FileName).string());
    EXPECT_EQ(besideGiven.state(), dz::SaveLock::State::Held);
    EXPECT_FALSE(boost::filesystem::exists(temp.data()));
}

// Each block has a TempHome of its own, so the folder is missing at its start, and the lock and
// the save are each shown to create it alone. Mode 0700 keeps other users of the machine out.
TEST(SaveSlots, ThePlayersSavesFolderIsMadeForTheOwnerOnlyWhenTheLockOrASaveNeedsIt)
{
    {
        const TempHome temp;
        const dz::SaveLock lock = dz::SaveLock::ofSettings(getDefaultConfigFile());
        EXPECT_EQ(lock.path(), temp.saves() + "/" + dz::SaveLock::FileName);
        EXPECT_EQ(lock.state(), dz::SaveLock::State::Held);
        EXPECT_EQ(permissionsOf(temp.saves()), 0700u);
    }
    {
        const TempHome temp;
        own(temp).write(game(70));
        EXPECT_EQ(permissionsOf(temp.saves()), 0700u);
        EXPECT_EQ(own(temp).read({}).health, 70);
    }
}

TEST(SaveSlots, ASavesFolderThatCannotBeMadeIsLoggedAndNothingIsSaved)
{
    const TempHome temp;
    // The data folder's place is taken by a file.
    temp.folder().write("data/dabbo-zarvello", "not a folder");
    // Made before the lock, because the error is logged while the lock is being taken.
    const dz::test::LogCapture log("Engine");
    const dz::SaveLock lock = dz::SaveLock::ofSettings(getDefaultConfigFile());
    EXPECT_EQ(lock.state(), dz::SaveLock::State::Unavailable);
    EXPECT_THAT(log.at("error"),
        ::testing::ElementsAre(::testing::HasSubstr("could not make the folder '" + temp.saves() + "'")));
    // A write reports the failure by throwing, whereas the lock only becomes Unavailable. It comes
    // after the log check, so the single message there belongs to the lock.
    EXPECT_THROW(own(temp).write(game(70)), std::system_error);
    EXPECT_EQ(textOf(temp.data() + "/dabbo-zarvello"), "not a folder");
}

// Three old saves meet one new one. The autosave and the quick save find their places free and
// move; slot 1 does not, so the count is 2.
TEST(SaveSlots, OldSavesBesideTheSettingsFileMoveOnceAndNeverOverAnotherOne)
{
    const TempHome temp;
    const auto home = boost::filesystem::path(temp.home());
    temp.folder().write("home/.dzrg_save.json", "old autosave");
    temp.folder().write("home/.dzrg_save_quick.json", "old quick save");
    temp.folder().write("home/.dzrg_save_1.json", "old slot 1");
    temp.folder().write("data/dabbo-zarvello/saves/.dzrg_save_1.json", "new slot 1");

    dz::test::LogCapture log("Engine");
    EXPECT_EQ(SaveSlots::moveOldSaves(temp.home(), temp.saves()), 2);
    EXPECT_EQ(textOf(temp.saves() + "/.dzrg_save.json"), "old autosave");
    EXPECT_EQ(textOf(temp.saves() + "/.dzrg_save_quick.json"), "old quick save");
    EXPECT_FALSE(boost::filesystem::exists(home / ".dzrg_save.json"));
    EXPECT_FALSE(boost::filesystem::exists(home / ".dzrg_save_quick.json"));
    // A slot the new folder has already is left alone, and so is the old one.
    EXPECT_EQ(textOf(temp.saves() + "/.dzrg_save_1.json"), "new slot 1");
    EXPECT_EQ(textOf((home / ".dzrg_save_1.json").string()), "old slot 1");
    // ElementsAre wants these two messages, in this order, and no third: the slot that was left
    // alone is not mentioned.
    EXPECT_THAT(log.at("info"),
        ::testing::ElementsAre(
            "moved the saved game '" + (home / ".dzrg_save.json").string() + "' to '" + temp.saves() + "/.dzrg_save.json'",
            "moved the saved game '" + (home / ".dzrg_save_quick.json").string() + "' to '" + temp.saves()
                + "/.dzrg_save_quick.json'"));

    // The next start finds nothing to move.
    log.clear();
    // Old slot 1 still lies in the home folder here, yet it is neither counted nor logged, because
    // its place is taken. Otherwise the message would return at every start.
    EXPECT_EQ(SaveSlots::moveOldSaves(temp.home(), temp.saves()), 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(textOf(temp.saves() + "/.dzrg_save.json"), "old autosave");
}

// A file where the new folder should be makes the move fail. That is logged and not thrown, the
// count stays 0 and the old save has to be whole.
TEST(SaveSlots, AnOldSaveThatCannotMoveIsLoggedAndStaysWhereItWas)
{
    const TempHome temp;
    temp.folder().write("home/.dzrg_save.json", "old autosave");
    temp.folder().write("data/dabbo-zarvello", "not a folder");
    const dz::test::LogCapture log("Engine");
    EXPECT_EQ(SaveSlots::moveOldSaves(temp.home(), temp.saves()), 0);
    EXPECT_EQ(textOf(temp.home() + "/.dzrg_save.json"), "old autosave");
    EXPECT_THAT(log.at("error"),
        ::testing::ElementsAre(::testing::AllOf(
            ::testing::HasSubstr("could not move the saved game '" + temp.home() + "/.dzrg_save.json'"),
            ::testing::HasSubstr("it stays where it is"))));
}

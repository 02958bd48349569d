#include "world/SaveSlots.hpp"

#include <set>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/Settings.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::SaveSlot;
using dz::SaveSlots;
using dz::SlotSummary;
using dz::test::TempDir;

SlotSummary saved(SaveSlot slot, std::int64_t at, bool safe = true)
{
    SlotSummary summary;
    summary.slot = slot;
    summary.empty = false;
    summary.savedAt = at;
    summary.safe = safe;
    return summary;
}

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
    game.savedAt = 1'800'014'400'000;
    game.place = "Ward";
    game.safe = false;
    game.scriptState = {{"story", {{"step", 4}}}};
    return game;
}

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
    EXPECT_EQ(slots.file(SaveSlot::Auto).path(), dz::SaveFile::besideSettings(settingsFile).path());
    qor::Settings settings;
    EXPECT_FALSE(SaveSlots::ofSettings(nullptr));
    EXPECT_FALSE(SaveSlots::ofSettings(&settings));
}

TEST(SaveSlots, ContinueTakesTheNewestSaveAndAfterALostGameTheNewestSafeOne)
{
    struct Case {
        const char* name;
        std::vector<SlotSummary> slots;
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
    EXPECT_EQ(read.savedAt, 0);
}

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
        dz::Safety safety;
        bool safe;
    };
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

TEST(SaveSlots, ARequestedSlotIsTakenOnce)
{
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), std::nullopt);
    SaveSlots::requestLoad(SaveSlot::Manual1);
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), SaveSlot::Manual1);
    EXPECT_EQ(SaveSlots::takeRequestedLoad(), std::nullopt);
}

} // namespace

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/SaveFile.hpp"

namespace qor {
class Settings;
}

namespace dz {

// The saved games a player keeps, one file each in the saves folder of the
// settings file (SaveFile::folderOf):
// the game's own autosave, the quick save of F5 and F9 and three slots the
// player saves into by choice. The autosave keeps the old single save's
// name, so a save from before there were slots simply is the autosave.
enum class SaveSlot { Auto, Quick, Manual1, Manual2, Manual3 };

// What the load window shows of one slot, read from its file without the
// game's checks (those come when it is loaded).
struct SlotSummary {
    SaveSlot slot = SaveSlot::Auto;
    bool empty = true;
    // The file is there but holds nothing the summary can read.
    bool unreadable = false;
    std::string scene;
    std::string place;
    // The game clock, microseconds since 1970.
    std::int64_t clock = 0;
    int health = 0;
    double cash = 0.0;
    // The main story's step, when the scripts keep one.
    std::optional<std::int64_t> storyStep;
    // When it was saved, milliseconds since 1970 of the real clock.
    std::int64_t savedAt = 0;
    // Saved where the player could go on without being hurt at once.
    bool safe = true;
};

// When the player counts as safe: what the timed autosave waits for, and
// what a save is marked with.
struct Safety {
    // Autosaves wait for more health than this.
    static constexpr int LowestHealth = 30;
    // ... and for this long after the last hit.
    static constexpr float QuietSeconds = 10.f;

    bool inTraffic = false;
    // Seconds since the player was last hurt; none when never.
    std::optional<float> sinceHit;
    int health = 100;

    bool safe() const { return !inTraffic && health > LowestHealth && (!sinceHit || *sinceHit >= QuietSeconds); }
};

class SaveSlots {
public:
    static constexpr std::array<SaveSlot, 5> All{
        SaveSlot::Auto, SaveSlot::Quick, SaveSlot::Manual1, SaveSlot::Manual2, SaveSlot::Manual3};
    static constexpr std::array<SaveSlot, 3> Manual{SaveSlot::Manual1, SaveSlot::Manual2, SaveSlot::Manual3};

    // The slot's file name in the saves folder.
    static const char* fileName(SaveSlot slot);
    // "Autosave", "Quick save", "Slot 1" ...
    static std::string label(SaveSlot slot);

    // The slots in `folder`.
    explicit SaveSlots(std::string folder);
    static SaveSlots besideSettings(const std::string& settingsFile);
    // The slots in the saves folder of `settings`' file (SaveFile::folderOf).
    // Empty without settings or before they name a file.
    static std::optional<SaveSlots> ofSettings(const qor::Settings* settings);

    // Games from before the saves had a folder of their own kept them beside
    // the player's settings file. Moves each slot's file found in `oldFolder`
    // to `newFolder` (made when missing) unless the new folder has that slot
    // already, and logs each move; a slot that cannot be moved is logged and
    // left where it was. Returns how many moved.
    static int moveOldSaves(const std::string& oldFolder, const std::string& newFolder);

    SaveFile file(SaveSlot slot) const;
    SlotSummary summary(SaveSlot slot) const;
    std::vector<SlotSummary> summaries() const;
    bool anyExists() const;

    // The slot "Continue" offers: the newest save, or with `safeOnly` the
    // newest one saved in safety (the newest of all when none was).
    static std::optional<SaveSlot> newestOf(const std::vector<SlotSummary>& slots, bool safeOnly);
    std::optional<SaveSlot> newest(bool safeOnly) const { return newestOf(summaries(), safeOnly); }

    // One line of the load window for `summary`.
    static std::string describe(const SlotSummary& summary);

    // The slot the next saved game is built from (the loading screen's
    // builder takes it); none means the newest.
    static void requestLoad(SaveSlot slot);
    static std::optional<SaveSlot> takeRequestedLoad();
    // A lost game makes the next "Continue" prefer a save made in safety, so
    // that dying does not put the player back where they died. Starting a
    // game clears it.
    static void noteGameLost(bool lost);
    static bool gameLost();

    // A summary read from a saved game's document (for the tests as well).
    static SlotSummary summaryOf(SaveSlot slot, const nlohmann::json& document, std::int64_t fileTime);

private:
    std::string folder;
};

} // namespace dz

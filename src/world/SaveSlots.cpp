/*
 * Maps the save slots to files in one folder and tells the load window what each holds without
 * building a game. A summary comes from a shallow parse in which missing or mistyped values fall
 * back to defaults, and newestOf and describe work on these summaries alone. Two process-wide
 * atomics carry the slot to load and the lost-game mark between callers that share no SaveSlots
 * object. Saves left in an older folder can be moved over slot by slot.
 */
#include "world/SaveSlots.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Logging.hpp"
#include "settings/Settings.hpp"

namespace dz {

namespace {

using Json = nlohmann::json;

// Only the top of a save tells what the window shows; anything nested deeper
// is dropped while parsing, which keeps a huge or deeply nested state cheap.
constexpr int SummaryDepth = 4;
// No slot asked for.
constexpr int NoSlot = -1;

// Holds a SaveSlot as its number, or NoSlot; takeRequestedLoad empties it again.
std::atomic<int> requestedLoad{NoSlot};
std::atomic<bool> lostGame{false};

// Integers come back as double too, which is exact up to 2^53 (about 9.0e15); a game clock in 1977
// is about 2.2e14 microseconds, so it loses nothing.
std::optional<double> numberIn(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->get<double>();
}

std::string textIn(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return {};
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Returns a reference into `object`, valid as long as that document is, or the shared empty
// object. Lookups can therefore be chained: when "scriptState" is missing, asking it for "story"
// and then "step" just finds nothing.
const Json& objectIn(const Json& object, const char* key)
{
    static const Json none = Json::object();
    if (!object.is_object()) {
        return none;
    }
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : none;
}

// "Mon 3 Jan 1977 08:10" of a time in microseconds (game clock) or
// milliseconds (real clock) since 1970, as the clock shows it: in UTC for the
// game, in the local time zone for the real one.
std::string dateText(std::time_t seconds, bool local)
{
    // The time arrives in whole seconds, since describe divides first: 221127000 in UTC gives "Mon
    // 03 Jan 1977 08:10".
    std::tm parts{};
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    char text[64] = {};
    std::strftime(text, sizeof text, "%a %d %b %Y %H:%M", &parts);
    return text;
}

} // namespace

// These names are how a slot finds its file again, so changing one leaves the existing saves of
// that slot unfound.
const char* SaveSlots::fileName(SaveSlot slot)
{
    switch (slot) {
    case SaveSlot::Auto:
        return SaveFile::FileName;
    case SaveSlot::Quick:
        return ".dzrg_save_quick.json";
    case SaveSlot::Manual1:
        return ".dzrg_save_1.json";
    case SaveSlot::Manual2:
        return ".dzrg_save_2.json";
    case SaveSlot::Manual3:
        return ".dzrg_save_3.json";
    }
    return SaveFile::FileName;
}

std::string SaveSlots::label(SaveSlot slot)
{
    switch (slot) {
    case SaveSlot::Auto:
        return "Autosave";
    case SaveSlot::Quick:
        return "Quick save";
    case SaveSlot::Manual1:
        return "Slot 1";
    case SaveSlot::Manual2:
        return "Slot 2";
    case SaveSlot::Manual3:
        return "Slot 3";
    }
    return {};
}

SaveSlots::SaveSlots(std::string folder)
    : folder(std::move(folder))
{
}

// Stays beside the given file even for the default settings, where ofSettings goes to the saves
// folder instead. "conf/game.json" gives "conf", and a bare "game.json" gives ".".
SaveSlots SaveSlots::besideSettings(const std::string& settingsFile)
{
    const boost::filesystem::path settings(settingsFile);
    return SaveSlots(settings.has_parent_path() ? settings.parent_path().string() : std::string("."));
}

std::optional<SaveSlots> SaveSlots::ofSettings(const qor::Settings* settings)
{
    if (settings == nullptr || settings->getFileName().empty()) {
        return std::nullopt;
    }
    return SaveSlots(SaveFile::folderOf(settings->getFileName()));
}

namespace {

// Moves the file `from` to `to`, which does not exist: a rename, or across
// file systems a copy that is complete before the old file goes.
void moveFile(const boost::filesystem::path& from, const boost::filesystem::path& to)
{
    // The caller must have checked that `to` is free: a rename would replace a file there, and the
    // cleanup after a failed copy deletes whatever has that name.
    boost::system::error_code error;
    boost::filesystem::rename(from, to, error);
    if (!error) {
        return;
    }
    if (error != boost::system::errc::cross_device_link) {
        throw boost::filesystem::filesystem_error("cannot move it", from, to, error);
    }
    boost::filesystem::copy_file(from, to, error);
    if (error) {
        // A separate error code keeps the reason the copy failed for the exception below.
        boost::system::error_code ignored;
        boost::filesystem::remove(to, ignored);
        throw boost::filesystem::filesystem_error("cannot copy it", from, to, error);
    }
    boost::filesystem::remove(from, error);
    if (error) {
        // Both copies stay: the next start finds the new one there and leaves the old alone.
        throw boost::filesystem::filesystem_error("copied, but cannot remove the old file", from, to, error);
    }
}

} // namespace

int SaveSlots::moveOldSaves(const std::string& oldFolder, const std::string& newFolder)
{
    auto logger = log::initializeLogger("Engine");
    int moved = 0;
    for (const auto slot : All) {
        const auto from = boost::filesystem::path(oldFolder) / fileName(slot);
        const auto to = boost::filesystem::path(newFolder) / fileName(slot);
        boost::system::error_code error;
        // Neither check follows links: a link in the old folder is not moved, and a dangling link
        // in the new one still counts as taken. A target whose status cannot be read is skipped as
        // well.
        if (!boost::filesystem::is_regular_file(boost::filesystem::symlink_status(from, error))
            || boost::filesystem::symlink_status(to, error).type() != boost::filesystem::file_not_found) {
            continue;
        }
        // Caught per slot, so one failure does not stop the others. The folder is made here, once
        // there is something to move, and not for a player without old saves.
        try {
            SaveFile::makeFolder(newFolder);
            moveFile(from, to);
            logger->info("moved the saved game '{}' to '{}'", from.string(), to.string());
            ++moved;
        } catch (const std::exception& problem) {
            logger->error("could not move the saved game '{}' to '{}' ({}); it stays where it is", from.string(),
                to.string(), problem.what());
        }
    }
    return moved;
}

SaveFile SaveSlots::file(SaveSlot slot) const
{
    return SaveFile((boost::filesystem::path(folder) / fileName(slot)).string());
}

SlotSummary SaveSlots::summaryOf(SaveSlot slot, const Json& document, std::int64_t fileTime)
{
    SlotSummary summary;
    summary.slot = slot;
    summary.empty = false;
    // Covers the null document summary passes for a file it could not parse. The slot counts as
    // used, not empty, and is dated by its file.
    if (!document.is_object()) {
        summary.unreadable = true;
        summary.savedAt = fileTime;
        return summary;
    }
    summary.scene = textIn(document, "scene");
    summary.place = textIn(document, "place");
    summary.clock = static_cast<std::int64_t>(numberIn(document, "clock").value_or(0.0));
    const Json& player = objectIn(document, "player");
    summary.health = static_cast<int>(numberIn(player, "health").value_or(0.0));
    summary.cash = numberIn(player, "cash").value_or(0.0);
    // An absent step leaves storyStep unset, so describe can tell it from step 0.
    if (const auto step = numberIn(objectIn(objectIn(document, "scriptState"), "story"), "step")) {
        summary.storyStep = static_cast<std::int64_t>(*step);
    }
    // The time written in the save wins over the file's own, which copying or restoring the file
    // may change.
    summary.savedAt = static_cast<std::int64_t>(numberIn(document, "savedAt").value_or(static_cast<double>(fileTime)));
    // Saves from before the mark were made wherever the player stood.
    const auto safe = document.find("safe");
    // An explicit false alone marks a save as unsafe; a missing or non-boolean "safe" counts as
    // true.
    summary.safe = safe == document.end() || !safe->is_boolean() || safe->get<bool>();
    return summary;
}

SlotSummary SaveSlots::summary(SaveSlot slot) const
{
    const auto path = file(slot).path();
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error) || error) {
        SlotSummary empty;
        empty.slot = slot;
        return empty;
    }
    const auto modified = boost::filesystem::last_write_time(path, error);
    // The file time is in seconds and savedAt in milliseconds, hence the factor 1000.
    const std::int64_t fileTime = error ? 0 : static_cast<std::int64_t>(modified) * 1000;
    Json document;
    // Anything but a regular file, or one over 16 MiB (16777216 bytes), is not opened; the
    // document stays null and the slot shows as unreadable.
    if (boost::filesystem::is_regular_file(path, error) && boost::filesystem::file_size(path, error) <= (16u << 20u)) {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        // The root has depth 0, so the story's step, the deepest value read, lies at depth 3 and
        // survives the cut at 4. The final false makes broken JSON come back as a discarded value
        // instead of an exception.
        document = Json::parse(
            text.str(), [](int depth, Json::parse_event_t, Json&) { return depth <= SummaryDepth; }, false);
    }
    return summaryOf(slot, document.is_discarded() ? Json() : document, fileTime);
}

std::vector<SlotSummary> SaveSlots::summaries() const
{
    std::vector<SlotSummary> result;
    result.reserve(All.size());
    // Keeps the order of All, on which the tie rule in newestOf depends.
    for (const auto slot : All) {
        result.push_back(summary(slot));
    }
    return result;
}

bool SaveSlots::anyExists() const
{
    return std::ranges::any_of(All, [this](SaveSlot slot) { return file(slot).exists(); });
}

// One pass tracks the newest save and the newest safe one. With an unsafe autosave at 5000 and a
// safe quick save at 3000, safeOnly picks the quick save and otherwise the autosave wins.
std::optional<SaveSlot> SaveSlots::newestOf(const std::vector<SlotSummary>& slots, bool safeOnly)
{
    const SlotSummary* newest = nullptr;
    const SlotSummary* newestSafe = nullptr;
    // Strictly newer only: on a tie the earlier slot (the autosave first) wins.
    for (const auto& summary : slots) {
        if (summary.empty) {
            continue;
        }
        if (newest == nullptr || summary.savedAt > newest->savedAt) {
            newest = &summary;
        }
        if (summary.safe && (newestSafe == nullptr || summary.savedAt > newestSafe->savedAt)) {
            newestSafe = &summary;
        }
    }
    const SlotSummary* chosen = safeOnly && newestSafe != nullptr ? newestSafe : newest;
    return chosen != nullptr ? std::optional<SaveSlot>(chosen->slot) : std::nullopt;
}

std::string SaveSlots::describe(const SlotSummary& summary)
{
    const auto name = label(summary.slot);
    if (summary.empty) {
        return fmt::format("{}: empty", name);
    }
    const auto saved = dateText(static_cast<std::time_t>(summary.savedAt / 1000), true);
    if (summary.unreadable) {
        return fmt::format("{}: cannot be read (saved {})", name, saved);
    }
    // The place is left out when it is empty or repeats the scene's name.
    const auto where = summary.place.empty() || summary.place == summary.scene
                           ? summary.scene
                           : fmt::format("{}, {}", summary.scene, summary.place);
    const auto clock = dateText(static_cast<std::time_t>(summary.clock / 1'000'000), false);
    const auto step = summary.storyStep ? fmt::format(", story step {}", *summary.storyStep) : std::string();
    // Gives a line like "Slot 1: City, Bank, Mon 03 Jan 1977 08:10, health 80, $40.00, story step
    // 3; saved ...".
    return fmt::format("{}: {}, {}, health {}, ${:.2f}{}; saved {}", name, where, clock, summary.health, summary.cash,
        step, saved);
}

void SaveSlots::requestLoad(SaveSlot slot)
{
    // A later request replaces one not yet taken.
    requestedLoad = static_cast<int>(slot);
}

std::optional<SaveSlot> SaveSlots::takeRequestedLoad()
{
    // Reading and clearing in one atomic step hands each request out once, so the next load
    // without a request falls back to none.
    const int slot = requestedLoad.exchange(NoSlot);
    if (slot == NoSlot) {
        return std::nullopt;
    }
    return static_cast<SaveSlot>(slot);
}

void SaveSlots::noteGameLost(bool lost)
{
    lostGame = lost;
}

bool SaveSlots::gameLost()
{
    // Reading does not clear the mark; it stands until noteGameLost is called with false.
    return lostGame;
}

} // namespace dz

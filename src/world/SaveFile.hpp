#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "world/SavedGame.hpp"

namespace qor {
class Settings;
}

namespace dz {

// The player's saved game on disk: one JSON document beside the settings
// file, replaced whole on every save so a crash mid-save leaves the previous
// one intact.
class SaveFile {
public:
    // The file's name in the settings file's folder.
    static constexpr const char* FileName = ".dzrg_save.json";

    explicit SaveFile(std::string path);

    // The saved game that belongs to the settings file at `settingsFile`.
    static SaveFile besideSettings(const std::string& settingsFile);

    // The folder the saves that belong to the settings file at
    // `settingsFile` live in: for the player's own settings file (the
    // default one) "saves" in the game's data folder, for a file given on
    // the command line the folder of that file.
    static std::string folderOf(const std::string& settingsFile);
    // The saves folder of the player's own settings file: "saves" in the
    // game's data folder. The only one the game makes (owner only) when it
    // is missing; a folder given on the command line is the caller's.
    static std::string playerFolder();
    // Makes `folder` and what is missing above it, readable by its owner
    // only, unless it is there; throws std::system_error naming it when it
    // cannot be made.
    static void makeFolder(const std::string& folder);

    // The saved game of `settings`' file (in folderOf); empty without
    // settings or before they name a file.
    static std::optional<SaveFile> ofSettings(const qor::Settings* settings);

    const std::string& path() const { return filePath; }
    bool exists() const;

    // Reads and checks the saved game. Only a file that is no saved game at
    // all (unreadable, over the size limit, not JSON, nested too deep,
    // another format, no place the game knows) throws a SaveError saying
    // why; what readSavedGame mends in a save is logged as a warning.
    SavedGame read(const SaveChecks& checks) const;

    // Replaces the file with `game`, kept inside what read accepts (see
    // saveText; what had to change is logged, the scripts' values as script
    // errors naming their Game.state path); throws std::system_error naming
    // the file when it cannot be written, leaving the previous save as it was.
    // A path that is (or links to) anything but a regular file is not
    // touched: a std::runtime_error names it and says what it is. A link to a
    // regular file stays a link and its target is replaced. A missing
    // playerFolder is made first (see makeFolder).
    void write(const SavedGame& game) const;

    // Moves an unusable file aside to "{path}.bad-{UTC time}" (such as
    // ".bad-20270103T101500Z"; a number follows when that name is taken), so
    // it no longer offers itself and no file set aside before is replaced.
    // Returns that name, or an empty text when it could not be moved.
    std::string setAside(std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

private:
    std::string filePath;
};

} // namespace dz

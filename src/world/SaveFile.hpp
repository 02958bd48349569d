#pragma once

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

    // The saved game beside `settings`' file; empty without settings or
    // before they name a file.
    static std::optional<SaveFile> ofSettings(const qor::Settings* settings);

    const std::string& path() const { return filePath; }
    bool exists() const;

    // Reads and checks the saved game. Anything that keeps it from being
    // played (unreadable, not JSON, another format, unknown names, values
    // out of range) throws a SaveError saying why.
    SavedGame read(const SaveChecks& checks) const;

    // Replaces the file with `game`; throws std::system_error naming the file
    // when it cannot be written, leaving the previous save as it was. A path
    // that is (or links to) anything but a regular file is not touched: a
    // std::runtime_error names it and says what it is. A link to a regular
    // file stays a link and its target is replaced.
    void write(const SavedGame& game) const;

    // Moves an unusable file aside to "{path}.bad" (replacing an older one),
    // so it no longer offers itself but is not lost. Returns that name, or
    // an empty text when it could not be moved.
    std::string setAside() const;

private:
    std::string filePath;
};

} // namespace dz

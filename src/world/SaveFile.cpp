#include "world/SaveFile.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <boost/filesystem.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
#include "core/Platform.hpp"
#include "files/RegularFile.hpp"
#include "settings/AtomicFile.hpp"
#include "settings/Settings.hpp"

namespace dz {

namespace {

// "20270103T101500Z": sorts by time and needs no characters a file system
// might refuse.
std::string utcStamp(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    const auto length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

// Why a save must not be written at `path`, or empty when it may. The write
// renames a new file over the path (or over a link's target), which would
// put a plain file in the place of a device, a pipe or a folder someone
// linked there; only a regular file, or nothing yet, is replaced. A link to
// a regular file is written through: the link stays and its target gets the
// new save, as the settings file is treated.
std::string refusalOf(const std::string& path)
{
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        return {};
    }
    const bool link = S_ISLNK(own.st_mode);
    switch (RegularFile::kindOf(path)) {
    case RegularFile::Kind::Regular:
        return {};
    case RegularFile::Kind::Missing:
        return link ? "it is a link that leads nowhere" : std::string();
    case RegularFile::Kind::Folder:
        return link ? "it is a link to a folder, not to a file" : "it is a folder, not a file";
    case RegularFile::Kind::Other:
        break;
    }
    return link ? "it is a link to a device or a pipe, not to a file" : "it is a device or a pipe, not a file";
}

} // namespace

SaveFile::SaveFile(std::string path)
    : filePath(std::move(path))
{
}

SaveFile SaveFile::besideSettings(const std::string& settingsFile)
{
    const boost::filesystem::path settings(settingsFile);
    // A bare file name has no parent path, so the current folder stands in.
    const auto folder = settings.has_parent_path() ? settings.parent_path() : boost::filesystem::path(".");
    return SaveFile((folder / FileName).string());
}

std::string SaveFile::folderOf(const std::string& settingsFile)
{
    if (settingsFile == getDefaultConfigFile()) {
        return playerFolder();
    }
    const boost::filesystem::path settings(settingsFile);
    return settings.has_parent_path() ? settings.parent_path().string() : std::string(".");
}

std::string SaveFile::playerFolder()
{
    return (boost::filesystem::path(userDataFolder()) / "saves").string();
}

void SaveFile::makeFolder(const std::string& folder)
{
    boost::system::error_code error;
    if (folder.empty() || boost::filesystem::is_directory(folder, error)) {
        return;
    }
    const auto parent = boost::filesystem::path(folder).parent_path();
    if (!parent.empty()) {
        boost::filesystem::create_directories(parent, error);
    }
    // Saves are the player's own business: nobody else reads their folder.
    if (!error && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error.assign(errno, boost::system::generic_category());
    }
    if (error) {
        throw std::system_error(error.value(), std::generic_category(),
            fmt::format("could not make the folder '{}' for the saved games", folder));
    }
}

std::optional<SaveFile> SaveFile::ofSettings(const qor::Settings* settings)
{
    if (settings == nullptr || settings->getFileName().empty()) {
        return std::nullopt;
    }
    return SaveFile((boost::filesystem::path(folderOf(settings->getFileName())) / FileName).string());
}

bool SaveFile::exists() const
{
    // With an error code the call does not throw on a file system error; such an error counts as
    // no save.
    boost::system::error_code error;
    return boost::filesystem::exists(filePath, error) && !error;
}

SavedGame SaveFile::read(const SaveChecks& checks) const
{
    // Opened without blocking: a FIFO in place of the save is not a file.
    const auto contents = RegularFile::read(filePath, save_limits::LargestFile);
    if (contents.kind != RegularFile::Kind::Regular) {
        throw SaveError("it is not a file");
    }
    if (contents.cut) {
        throw SaveError("the file is too large to be a saved game");
    }
    if (!contents.ok()) {
        throw SaveError("the file cannot be read");
    }
    std::vector<std::string> warnings;
    auto game = readSavedGame(parseSaveText(contents.bytes), checks, &warnings);
    for (const auto& warning : warnings) {
        log::initializeLogger("Engine")->warn("the saved game '{}': {}", filePath, warning);
    }
    return game;
}

void SaveFile::write(const SavedGame& game) const
{
    if (const auto refusal = refusalOf(filePath); !refusal.empty()) {
        throw std::runtime_error(
            fmt::format("could not save the game to '{}': {}; it is left as it is", filePath, refusal));
    }
    if (const auto folder = boost::filesystem::path(filePath).parent_path(); folder == playerFolder()) {
        makeFolder(folder.string());
    }
    SaveNotes notes;
    const auto text = saveText(game, notes);
    for (const auto& note : notes.game) {
        log::initializeLogger("Engine")->warn("saving to '{}': {}", filePath, note);
    }
    for (const auto& note : notes.script) {
        log::initializeLogger("Lua")->error("script error: {}", note);
    }
    if (const int failure = qor::replaceFileAtomically(filePath, text); failure != 0) {
        throw std::system_error(failure, std::generic_category(), fmt::format("could not save the game to '{}'", filePath));
    }
}

std::string SaveFile::setAside(std::chrono::system_clock::time_point now) const
{
    const std::string stamped = fmt::format("{}.bad-{}", filePath, utcStamp(now));
    // Two set aside within one second still keep both.
    std::string aside = stamped;
    boost::system::error_code error;
    for (int again = 2; boost::filesystem::symlink_status(aside, error).type() != boost::filesystem::file_not_found;
         ++again) {
        if (again > 100) {
            return {};
        }
        aside = fmt::format("{}-{}", stamped, again);
    }
    if (std::rename(filePath.c_str(), aside.c_str()) != 0) {
        return {};
    }
    return aside;
}

} // namespace dz

#include "world/SaveFile.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <boost/filesystem.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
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

} // namespace

SaveFile::SaveFile(std::string path)
    : filePath(std::move(path))
{
}

SaveFile SaveFile::besideSettings(const std::string& settingsFile)
{
    const boost::filesystem::path settings(settingsFile);
    const auto folder = settings.has_parent_path() ? settings.parent_path() : boost::filesystem::path(".");
    return SaveFile((folder / FileName).string());
}

std::optional<SaveFile> SaveFile::ofSettings(const qor::Settings* settings)
{
    if (settings == nullptr || settings->getFileName().empty()) {
        return std::nullopt;
    }
    return besideSettings(settings->getFileName());
}

bool SaveFile::exists() const
{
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

#include "world/SaveFile.hpp"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <boost/filesystem.hpp>
#include <fmt/format.h>

#include "files/RegularFile.hpp"
#include "settings/AtomicFile.hpp"
#include "settings/Settings.hpp"

namespace dz {

namespace {

// A save is a few kilobytes; anything this large is not one of ours and is
// not read into memory.
constexpr std::uintmax_t LargestFile = 16u << 20u;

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
    const auto contents = RegularFile::read(filePath, LargestFile);
    if (contents.kind != RegularFile::Kind::Regular) {
        throw SaveError("it is not a file");
    }
    if (contents.cut) {
        throw SaveError("the file is too large to be a saved game");
    }
    if (!contents.ok()) {
        throw SaveError("the file cannot be read");
    }
    auto document = nlohmann::json::parse(contents.bytes, nullptr, false);
    if (document.is_discarded()) {
        throw SaveError("the file is not valid JSON");
    }
    return readSavedGame(document, checks);
}

void SaveFile::write(const SavedGame& game) const
{
    if (const int failure = qor::replaceFileAtomically(filePath, toJson(game).dump(2)); failure != 0) {
        throw std::system_error(failure, std::generic_category(), fmt::format("could not save the game to '{}'", filePath));
    }
}

std::string SaveFile::setAside() const
{
    const std::string aside = filePath + ".bad";
    if (std::rename(filePath.c_str(), aside.c_str()) != 0) {
        return {};
    }
    return aside;
}

} // namespace dz

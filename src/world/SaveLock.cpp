/*
 * Guards a save folder with a small file holding a process id. Constructing a lock makes the whole
 * attempt: take links a finished file into place and, if the name is taken, reads the id there and
 * asks whether that process runs, replacing the file when it does not. The result stays in current
 * and holderId for the object's life, and the destructor removes the file if it still names this
 * process.
 */
#include "world/SaveLock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <exception>
#include <cstdio>
#include <utility>

#include <boost/filesystem/path.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
#include "files/RegularFile.hpp"
#include "world/SaveFile.hpp"

namespace dz {

namespace {

// A process id and a line end, with room to spare.
constexpr std::size_t LargestLock = 32;

} // namespace

SaveLock::SaveLock(std::string path)
    : filePath(std::move(path))
{
    take();
}

SaveLock SaveLock::besideSettings(const std::string& settingsFile)
{
    const boost::filesystem::path settings(settingsFile);
    const auto folder = settings.has_parent_path() ? settings.parent_path() : boost::filesystem::path(".");
    return SaveLock((folder / FileName).string());
}

SaveLock SaveLock::ofSettings(const std::string& settingsFile)
{
    const auto folder = SaveFile::folderOf(settingsFile);
    try {
        if (folder == SaveFile::playerFolder()) {
            SaveFile::makeFolder(folder);
        }
    } catch (const std::exception& error) {
        // The lock is then unavailable, and saving reports the same problem.
        log::initializeLogger("Engine")->error("{}", error.what());
    }
    return SaveLock((boost::filesystem::path(folder) / FileName).string());
}

// The moved-from lock must stop being Held: both objects share one process id, so its destructor
// would otherwise pass the holder check and delete the lock the new object keeps.
SaveLock::SaveLock(SaveLock&& other) noexcept
    : filePath(std::move(other.filePath))
    , current(std::exchange(other.current, State::Unavailable))
    , holderId(other.holderId)
{
}

SaveLock::~SaveLock()
{
    // Only our own lock goes: one taken over in the meantime stays its new holder's.
    if (current == State::Held && readHolder() == static_cast<long>(::getpid())) {
        std::remove(filePath.c_str());
    }
}

bool SaveLock::isRunning(long pid)
{
    // kill(0) and kill(-1) would mean whole groups; ids that big are no process.
    if (pid <= 0 || pid > static_cast<long>(static_cast<pid_t>(pid))) {
        return false;
    }
    // Signal 0 delivers nothing and just tests that the process exists; EPERM means it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Parsing stops at the line end, so "4321\n" gives 4321. A missing, empty or non-numeric file
// gives 0, which isRunning rejects, so take treats such a lock as stale.
long SaveLock::readHolder() const
{
    const auto contents = RegularFile::read(filePath, LargestLock);
    if (!contents.ok()) {
        return 0;
    }
    long pid = 0;
    const auto* begin = contents.bytes.data();
    const auto* end = begin + contents.bytes.size();
    const auto [stop, error] = std::from_chars(begin, end, pid);
    return error == std::errc() && stop != begin ? pid : 0;
}

bool SaveLock::place(bool replace) const
{
    // The temporary file lies in the lock's own folder because neither link nor rename works
    // across file systems. The id is written before the file gets the lock's name, so no reader
    // finds a half-written lock.
    std::string temporary = filePath + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const std::string text = fmt::format("{}\n", ::getpid());
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    bool placed = false;
    if (written && closed) {
        placed = replace ? std::rename(temporary.c_str(), filePath.c_str()) == 0
                         : ::link(temporary.c_str(), filePath.c_str()) == 0;
    }
    // After a link this drops the spare name and the lock keeps the contents; after a successful
    // rename there is nothing left to remove.
    std::remove(temporary.c_str());
    return placed;
}

void SaveLock::take()
{
    auto logger = log::initializeLogger("Engine");
    if (place(false)) {
        current = State::Held;
        return;
    }
    // No regular file is in the way, so the link failed for another reason, such as a missing
    // folder. The state stays Unavailable, which mayNotSave lets pass.
    if (RegularFile::kindOf(filePath) != RegularFile::Kind::Regular) {
        logger->warn("the save lock '{}' cannot be made; saving goes on without it", filePath);
        return;
    }
    const long pid = readHolder();
    // This process's own id counts as running too, so a second lock on the same path in one game
    // becomes HeldByOther.
    if (isRunning(pid)) {
        current = State::HeldByOther;
        holderId = pid;
        logger->warn("another game (process {}) holds the save lock '{}': this game will not be saved", pid, filePath);
        return;
    }
    if (!place(true)) {
        logger->warn("the save lock '{}' cannot be made; saving goes on without it", filePath);
        return;
    }
    logger->info("took over the save lock '{}' from process {}, which is no longer running", filePath, pid);
    // Two games taking over the same stale lock at once: the later rename wins.
    current = readHolder() == static_cast<long>(::getpid()) ? State::Held : State::HeldByOther;
    if (current == State::HeldByOther) {
        holderId = readHolder();
    }
}

} // namespace dz

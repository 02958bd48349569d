#pragma once

#include <string>

namespace dz {

// Keeps two games started on one settings file from saving over each other.
// The first game to start holds a small file beside the save holding its
// process id; a game that finds another living process there plays without
// saving. A lock whose process is gone (the game crashed, the machine went
// down) is taken over. Held for as long as the object lives.
class SaveLock {
public:
    // The lock's name in the settings file's folder, beside the save.
    static constexpr const char* FileName = ".dzrg_save.lock";

    enum class State {
        Held,        // this game may save
        HeldByOther, // another running game holds it: this one must not save
        Unavailable, // the lock file cannot be made; saving reports its own failure
    };

    // Tries to take the lock at `path` for this process.
    explicit SaveLock(std::string path);
    // The lock beside the settings file at `settingsFile`.
    static SaveLock besideSettings(const std::string& settingsFile);
    // The lock beside the saves of the settings file at `settingsFile`
    // (SaveFile::folderOf); the player's saves folder is made when missing.
    static SaveLock ofSettings(const std::string& settingsFile);
    // Releases the lock if this object holds it and nobody took it over.
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&&) = delete;

    State state() const { return current; }
    bool mayNotSave() const { return current == State::HeldByOther; }
    // The process holding the lock when another one does, else 0.
    long holder() const { return holderId; }
    const std::string& path() const { return filePath; }

    // Whether a process with the id `pid` is running (this one counts).
    static bool isRunning(long pid);

private:
    void take();
    // The process id the lock file names, or 0 when it names none.
    long readHolder() const;
    // Writes this process's id to a new file beside the lock and moves it to
    // the lock's name: by a hard link that fails when the lock exists, or,
    // with `replace`, by a rename over a stale one. True when it got there.
    bool place(bool replace) const;

    std::string filePath;
    State current = State::Unavailable;
    long holderId = 0;
};

} // namespace dz

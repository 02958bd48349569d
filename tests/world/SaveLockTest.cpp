/*
 * Tests a lock file that lets one running game at a time use a saves folder. A lock is taken when
 * its object is made and given up when it is destroyed, so the tests put the object into an inner
 * block and look at the file during its life and after it. The file holds a process id: living
 * holders come from a sleeping child, dead ones from a child that has already ended and been
 * reaped. Tests that touch the disk work in a TempDir of their own.
 */
#include "world/SaveLock.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace {

using dz::SaveLock;
using dz::test::TempDir;

// A child process that sleeps until it is ended with the object.
class SleepingChild {
public:
    SleepingChild() : pid(::fork())
    {
        // fork returns 0 in the child, which becomes sleep. Should exec fail, _exit ends the child
        // at once, so it never runs on into the tests or the parent's exit handlers.
        if (pid == 0) {
            ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~SleepingChild()
    {
        // The check keeps a failed fork's -1 out of kill, where it would mean every process that
        // may be signalled. The wait reaps the child after the signal, so no zombie is left
        // behind.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // A copy would kill and wait for the same id twice.
    SleepingChild(const SleepingChild&) = delete;
    SleepingChild& operator=(const SleepingChild&) = delete;

    const pid_t pid;
};

// The id of a process that has ended and been reaped.
pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
    // Returned only after the wait: until it is reaped, an ended child is a zombie and its id
    // still exists.
    return pid;
}

std::string lockPath(const TempDir& folder)
{
    return (folder / SaveLock::FileName).string();
}

TEST(SaveLock, TheFirstGameTakesItWithItsProcessIdAndReleasesItWhenGone)
{
    TempDir folder;
    {
        const SaveLock lock(lockPath(folder));
        EXPECT_EQ(lock.state(), SaveLock::State::Held);
        EXPECT_FALSE(lock.mayNotSave());
        EXPECT_EQ(folder.read(SaveLock::FileName), std::to_string(::getpid()) + "\n");
        // Only the lock itself: no temporary left beside it.
        EXPECT_EQ(std::distance(boost::filesystem::directory_iterator(folder.path()), {}), 1);
    }
    EXPECT_FALSE(boost::filesystem::exists(lockPath(folder)));
    // Released, it can be taken again.
    const SaveLock again(lockPath(folder));
    EXPECT_EQ(again.state(), SaveLock::State::Held);
}

TEST(SaveLock, ARunningHolderKeepsItAndAStaleOneIsTakenOver)
{
    const SleepingChild child;
    ASSERT_GT(child.pid, 0);
    struct Case {
        const char* name;
        long writtenPid; // what the lock file holds when the game starts
        SaveLock::State expected;
    };
    const std::vector<Case> cases{
        {"this very process (a game still open in it)", ::getpid(), SaveLock::State::HeldByOther},
        {"another running process", child.pid, SaveLock::State::HeldByOther},
        {"a process that has ended", endedProcess(), SaveLock::State::Held},
        {"no process id at all", 0, SaveLock::State::Held},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDir folder;
        // Zero stands for a file without a number in it, not for a process id.
        const std::string written = testCase.writtenPid == 0 ? "garbage\n" : std::to_string(testCase.writtenPid) + "\n";
        folder.write(SaveLock::FileName, written);
        {
            const SaveLock lock(lockPath(folder));
            EXPECT_EQ(lock.state(), testCase.expected);
            if (testCase.expected == SaveLock::State::HeldByOther) {
                EXPECT_TRUE(lock.mayNotSave());
                EXPECT_EQ(lock.holder(), testCase.writtenPid);
                EXPECT_EQ(folder.read(SaveLock::FileName), written);
            } else {
                EXPECT_EQ(folder.read(SaveLock::FileName), std::to_string(::getpid()) + "\n");
            }
        }
        // The holder's lock outlives a game that could not take it.
        EXPECT_EQ(boost::filesystem::exists(lockPath(folder)), testCase.expected == SaveLock::State::HeldByOther);
    }
}

// Plays another game that overwrites the file while this lock is alive. The old holder's state is
// still Held when it is destroyed, so only the id in the file can tell it to leave the file alone.
TEST(SaveLock, ALockTakenOverMeanwhileIsNotRemovedByTheOldHolder)
{
    const SleepingChild child;
    ASSERT_GT(child.pid, 0);
    TempDir folder;
    {
        const SaveLock lock(lockPath(folder));
        ASSERT_EQ(lock.state(), SaveLock::State::Held);
        folder.write(SaveLock::FileName, std::to_string(child.pid) + "\n");
    }
    EXPECT_EQ(folder.read(SaveLock::FileName), std::to_string(child.pid) + "\n");
}

// A plain file stands where the folder should be, so no lock can be made. Unlike HeldByOther, this
// state leaves mayNotSave false.
TEST(SaveLock, AFolderThatCannotHoldItLeavesSavingToSayWhy)
{
    TempDir folder;
    folder.write("not-a-folder", "a file");
    const SaveLock lock((folder / "not-a-folder" / SaveLock::FileName).string());
    EXPECT_EQ(lock.state(), SaveLock::State::Unavailable);
    EXPECT_FALSE(lock.mayNotSave());
}

TEST(SaveLock, LiesBesideTheSettingsFile)
{
    TempDir folder;
    folder.write("config/settings.json", "{}");
    const auto lock = SaveLock::besideSettings((folder / "config" / "settings.json").string());
    EXPECT_EQ(lock.path(), (folder / "config" / SaveLock::FileName).string());
    EXPECT_TRUE(boost::filesystem::exists(folder / "config" / SaveLock::FileName));
}

TEST(SaveLock, OnlyLivingProcessesAreRunning)
{
    EXPECT_TRUE(SaveLock::isRunning(::getpid()));
    EXPECT_FALSE(SaveLock::isRunning(endedProcess()));
    // Never a process group.
    EXPECT_FALSE(SaveLock::isRunning(0));
    EXPECT_FALSE(SaveLock::isRunning(-1));
}

} // namespace

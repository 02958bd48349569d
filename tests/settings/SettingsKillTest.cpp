/*
 * Starts the saver program again and again, kills it after a random delay, and compares the
 * settings file with the two documents it alternates between. startSaver returns only after the
 * first save, so there is a file to read however early the kill comes. The file stays in place
 * between rounds, so later savers replace an existing one.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/Startup.hpp"
#include "settings/SettingsSaverDocuments.hpp"
#include "support/TempDir.hpp"

extern char** environ;

namespace {

using dz::test::TempDir;

// Builds the expected text with the same calls as the saver program, but serializes it instead of
// saving. The comparison depends on save writing exactly what serialize returns.
std::string document(unsigned which)
{
    auto settings = registerSettings();
    dz::test::applySaverDocument(*settings, which);
    return settings->serialize();
}

// Starts the saver on `file` and waits until it has saved once.
pid_t startSaver(const std::string& file)
{
    int output[2];
    if (::pipe(output) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The saver's standard output becomes the writing end of the pipe. The parent closes its own
    // copy after the spawn; otherwise the read below would wait forever on a saver that died
    // without printing.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string program = DZ_SETTINGS_SAVER;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    char first = 0;
    // The first byte of "saving"; end of file means the saver died.
    if (pid > 0 && ::read(output[0], &first, 1) != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ::close(output[0]);
    return pid;
}

TEST(SettingsKill, TheFileIsAlwaysOneWholeDocumentWhenTheProgramIsKilledWhileSaving)
{
    TempDir folder;
    const std::string file = (folder / "config.json").string();
    const std::string first = document(0);
    const std::string second = document(1);
    ASSERT_NE(first, second);

    // A fixed seed repeats the same sequence of delays, from 0 to 30 ms, though where each kill
    // lands still depends on the machine.
    std::mt19937 random(20240521);
    std::uniform_int_distribution<int> delay(0, 30000);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const pid_t saver = startSaver(file);
        ASSERT_GT(saver, 0) << "the saver did not start: " << DZ_SETTINGS_SAVER;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the process is gone before the file is read, and collects it so that
        // no zombie is left.
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        // A normal exit would mean that the saver failed by itself and the kill tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own";

        const std::string content = folder.read("config.json");
        if (content == first) {
            ++sawFirst;
        } else if (content == second) {
            ++sawSecond;
        } else {
            FAIL() << "the file holds neither document:\n" << content;
        }
        // And the game reads it without complaint.
        EXPECT_NO_THROW(registerSettings()->load(file));
    }
    // Both documents turned up, so the kills did land between and inside saves.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
}

} // namespace

/*
 * Finds the per-user, log and resource folders, tunes the C library's allocator, and talks to the
 * X server and the desktop's browser launcher. The per-user folders build on getUserFolder, while
 * xdgFolder and resourceFolderFor work from their parameters, with thin wrappers feeding them the
 * environment and the program's location. None of the folder functions creates anything. Each X
 * function opens its own connection and closes it before returning.
 */
#include "core/Platform.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <pwd.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include <boost/dll/runtime_symbol_info.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <fmt/format.h>

// Last: Xlib defines macros (None, Status, Bool) that would rename what follows it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

std::string getDefaultConfigFile()
{
    return (boost::filesystem::path(dz::getUserFolder()) / ".dzrg_config").string();
}

namespace dz {

void releaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void shareOneAllocatorPool()
{
#ifdef __GLIBC__
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr) {
        // The limit only stops further arenas from being made; a thread already using one of its
        // own keeps it.
        mallopt(M_ARENA_MAX, 1);
    }
#endif
}

std::string getUserFolder()
{
    // Holds the strings that the entry's pointers refer to, so pw_dir must be copied into the
    // returned string before this goes. An entry too big for it makes the lookup fail and takes
    // the HOME path below.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user who is not found can give a return value of 0 with a null result, so both are
    // checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr
        || result->pw_dir == nullptr) {
        // Users missing from the database (some containers) still need a home.
        const char* home = std::getenv("HOME");
        return home != nullptr ? home : "/";
    }
    return result->pw_dir;
}

std::string xdgFolder(const char* baseFromEnvironment, const std::string& home, const std::string& fallback,
    const std::string& appName)
{
    // An unset variable becomes an empty path, which is not absolute, so unset, empty and relative
    // values all take the fallback: "data" with home "/home/a" and fallback ".local/share" gives
    // "/home/a/.local/share" plus the name.
    const boost::filesystem::path given = baseFromEnvironment != nullptr ? baseFromEnvironment : "";
    const auto base = given.is_absolute() ? given : boost::filesystem::path(home) / fallback;
    return (base / appName).string();
}

std::string userDataFolder()
{
    return xdgFolder(std::getenv("XDG_DATA_HOME"), getUserFolder(), ".local/share", "dabbo-zarvello");
}

std::string userStateFolder()
{
    return xdgFolder(std::getenv("XDG_STATE_HOME"), getUserFolder(), ".local/state", "dabbo-zarvello");
}

std::string runLogFolder(const std::string* configFile)
{
    if (configFile == nullptr) {
        return userStateFolder();
    }
    // A bare file name has an empty parent, so "my.cfg" gives the relative folder "logs", under
    // the working directory.
    return (boost::filesystem::path(*configFile).parent_path() / "logs").string();
}

std::string defaultResourceFolder()
{
    boost::system::error_code error;
    const auto program = boost::dll::program_location(error);
    if (error) {
        throw std::system_error(error.value(), std::system_category(), "cannot locate the program file");
    }
    return resourceFolderFor(program.parent_path().string());
}

std::string resourceFolderFor(const std::string& programFolder)
{
    boost::system::error_code error;
    const std::string besideProgram = fmt::format("{}/../Resources", programFolder);
    // With the error argument a failed lookup answers false instead of throwing, and the search
    // moves on.
    if (boost::filesystem::is_directory(besideProgram, error)) {
        return besideProgram;
    }
    // An installed game keeps its resources in the shared data folder of its
    // prefix; relative to the program, so a package unpacked anywhere works.
    for (const char* installed : {"{}/../share/games/dabbo-zarvello", "{}/../share/dabbo-zarvello/Resources"}) {
        const std::string folder = fmt::format(fmt::runtime(installed), programFolder);
        if (boost::filesystem::is_directory(folder, error)) {
            return folder;
        }
    }
    // With no candidate found the first path is returned although it is no directory; the caller
    // learns of it on opening a resource.
    return besideProgram;
}

bool displayAvailable()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XCloseDisplay(display);
    return true;
}

void setWindowClass(unsigned long handle, const std::string& name)
{
    Display* display = XOpenDisplay(nullptr);
    // A zero handle can arrive with an open connection, which still has to be closed.
    if (display == nullptr || handle == 0) {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        return;
    }
    // XClassHint takes pointers to writable characters, hence copies that live until the call is
    // done.
    std::string instance = name;
    std::string windowClass = name;
    XClassHint hint{instance.data(), windowClass.data()};
    XSetClassHint(display, handle, &hint);
    XFlush(display);
    XCloseDisplay(display);
}

std::string getOsString()
{
    return "linux";
}

bool isLaunchableUrl(const std::string& url)
{
    // An address such as "--help" would be read by the launcher as an option.
    return !url.empty() && url.front() != '-';
}

void openBrowser(const std::string& url)
{
    if (!isLaunchableUrl(url)) {
        return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // On failure there is no child to wait for, so the waiting thread must not start.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return;
    }
    // Reap the launcher when it ends so no zombie process is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

} // namespace dz

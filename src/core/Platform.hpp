#pragma once

#include <string>

// Default path of the per-user settings file: the home folder joined with ".dzrg_config".
std::string getDefaultConfigFile();

namespace dz {

// Home folder of the current user, from the user database (not $HOME).
std::string getUserFolder();

// Folders for what the game keeps per user, after the XDG base directories:
// "$XDG_DATA_HOME/dabbo-zarvello" (default "~/.local/share/dabbo-zarvello")
// for saves and add-ons, "$XDG_STATE_HOME/dabbo-zarvello" (default
// "~/.local/state/dabbo-zarvello") for the logs of the last runs. Neither is
// created here.
std::string userDataFolder();
std::string userStateFolder();

// The folder `appName` takes under a base directory: `baseFromEnvironment`
// when it is an absolute path (relative ones are to be ignored), otherwise
// `home` joined with `fallback` (".local/share", ".local/state").
std::string xdgFolder(const char* baseFromEnvironment, const std::string& home, const std::string& fallback,
    const std::string& appName);

// Where the logs of the last runs go: the state folder, or with a settings
// file given on the command line a "logs" folder beside that file, so a
// game run with --config leaves the home folder alone.
std::string runLogFolder(const std::string* configFile);

// The resource folder beside the program (see resourceFolderFor).
// Throws a system error when the program's own location cannot be found.
std::string defaultResourceFolder();

// The resource folder for a program in `programFolder`: "{folder}/../Resources"
// (the build tree), or, when that does not exist, the first installed layout
// that does: "{folder}/../share/games/dabbo-zarvello" (the package: program
// in PREFIX/games) or "{folder}/../share/dabbo-zarvello/Resources" (older
// installs, program in PREFIX/bin).
std::string resourceFolderFor(const std::string& programFolder);

// Hands the memory the allocator holds free back to the system, where the
// C library can: a game that is over leaves its pages to the next one
// instead of the process keeping them for good. Takes a few milliseconds.
void releaseFreeMemory();

// Has every thread allocate from one pool. The C library otherwise gives the
// loading threads pools of their own, and what a game leaves in them stays
// with the process (20 to 40 MB more after each new game). Call first thing
// in main, before any thread starts; MALLOC_ARENA_MAX, when set, wins.
void shareOneAllocatorPool();

// Whether windows can open: the X display that DISPLAY names answers.
// (SFML ends the process when it cannot open one.)
bool displayAvailable();

// Gives the X window `handle` the window class `name` (both parts of
// WM_CLASS), the name a desktop entry's StartupWMClass matches. SFML would
// take the window title as the class. Does nothing without a display.
void setWindowClass(unsigned long handle, const std::string& name);

// Short name of the platform the game was built for.
std::string getOsString();

// Opens a web address in the desktop's default browser. The address is handed
// to the launcher as one argument without a shell; empty addresses and ones
// that could be taken for an option are refused.
void openBrowser(const std::string& url);

// True when openBrowser would hand this address to the launcher.
bool isLaunchableUrl(const std::string& url);

} // namespace dz

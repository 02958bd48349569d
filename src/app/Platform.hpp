#pragma once

#include <string>

// Default path of the per-user settings file: the home folder joined with ".dzrg_config".
std::string getDefaultConfigFile();

namespace dz {

// Home folder of the current user, from the user database (not $HOME).
std::string getUserFolder();

// "{program folder}/../Resources": the resource folder beside the program.
// Throws a system error when the program's own location cannot be found.
std::string defaultResourceFolder();

// Short name of the platform the game was built for.
std::string getOsString();

// Opens a web address in the desktop's default browser. The address is handed
// to the launcher as one argument without a shell; empty addresses and ones
// that could be taken for an option are refused.
void openBrowser(const std::string& url);

// True when openBrowser would hand this address to the launcher.
bool isLaunchableUrl(const std::string& url);

} // namespace dz

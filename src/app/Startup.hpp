#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "settings/Settings.hpp"

// A new settings registry with the game's five keys, defaults and validators.
std::shared_ptr<qor::Settings> registerSettings();

// Registers the settings and reads them from `path`, or writes the defaults
// there when no file exists yet. The settings remember `path` for save().
std::shared_ptr<qor::Settings> initSettings(const std::string& path);

// True when "{folder}/images/splash.jpg" exists.
bool validateResourceFolder(const std::string& folder);

namespace dz {

// The whole program: command line, logging, settings, checks, window and the
// frame loop. Returns the process exit code.
int runGame(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace dz

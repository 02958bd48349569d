#pragma once

#include <iosfwd>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Platform.hpp"
#include "settings/Settings.hpp"

// A new settings registry with the game's five keys, defaults and validators.
std::shared_ptr<qor::Settings> registerSettings();

// Registers the settings and reads them from `path`, or writes the defaults
// there when no file exists yet. The settings remember `path` for save().
std::shared_ptr<qor::Settings> initSettings(const std::string& path);

// True when "{folder}/images/splash.jpg" exists.
bool validateResourceFolder(const std::string& folder);

namespace dz {

// The options given on the command line. An option whose value could not be
// converted, and every option after it, count as not given; a command line
// that is rejected as a whole gives no option at all.
struct CommandLine {
    bool help = false;
    // Print the manual page made from the option table (for the build).
    bool manpage = false;
    bool version = false;
    std::optional<std::string> config;
    std::optional<std::string> logfile;
    std::optional<std::string> loglevel;
    std::optional<std::string> resources;
    std::optional<std::uint16_t> screen;
    std::optional<std::string> windowSize;
    std::optional<std::uint32_t> seed;
    // Check the resource folder and report, instead of playing.
    bool check = false;
    // Developer mode: F6 reloads the scene's script, script errors show on screen.
    bool dev = false;
    // A file that stands in for the gamepad (see PadFileSource), for tests
    // that play the game with a pad on a machine that has none.
    std::optional<std::string> padFile;
};

// Reads the command line; errors are written to `err` in the command-line
// library's own words, without a line break.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& err);

// The "Allowed options" table printed by --help.
std::string helpText();

// The manual page (roff, section 6) with the same options as helpText.
std::string manualPage();

// Where the resources are when --resources does not say; throws when that
// cannot be found out.
using ResourceFolderLookup = std::string (*)();

// The whole program: command line, logging, settings, checks, window and the
// frame loop. Returns the process exit code.
int runGame(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
    ResourceFolderLookup findResources = defaultResourceFolder);

} // namespace dz

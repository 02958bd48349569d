/*
 * Takes a command line to an exit code, from parsing and the print-only answers through to the
 * frame loop. runGame drives it: parseCommandLine fills a CommandLine, then logging, per-run
 * modes, settings, resource folder, display and window size are settled in that order, each step
 * relying on the ones before. The settings object made by initSettings is shared by the window
 * setup and the frame loop, while the key bindings also go into a global current set. One table of
 * options feeds the parser, the help text and the manual page, so the three stay in step.
 */
#include "app/Startup.hpp"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/program_options.hpp>
#include <fmt/format.h>

#include "app/BuildInfo.hpp"
#include "app/WindowSize.hpp"
#include "authoring/ResourceCheck.hpp"
#include "core/DevMode.hpp"
#include "core/Gamepad.hpp"
#include "resources/KeyBindingSettings.hpp"
#include "core/GameWindow.hpp"
#include "core/Logging.hpp"
#include "core/PadFileSource.hpp"
#include "core/Platform.hpp"
#include "core/RandomSource.hpp"
#include "core/SettingsKeys.hpp"
#include "core/ShutdownRequest.hpp"
#include "engine/FrameLoop.hpp"
#include "ui/TextScale.hpp"
#include "world/SaveFile.hpp"
#include "world/SaveSlots.hpp"

namespace po = boost::program_options;

// Gives each setting its key, default and, where needed, a validator, without touching a file.
// initSettings relies on this: the defaults must be in place before it saves a new file or loads
// an old one.
std::shared_ptr<qor::Settings> registerSettings()
{
    auto settings = std::make_shared<qor::Settings>();
    // A lambda rather than one shared object, so each volume gets a validator of its own, with
    // limits 0 and 100.
    const auto volumeRange = [] { return std::make_shared<qor::RangeValidator<unsigned long long>>(0ULL, 100ULL); };
    settings->registerNumber<unsigned int>(dz::keys::MusicVolume, 100, volumeRange());
    settings->registerNumber<unsigned int>(dz::keys::SfxVolume, 100, volumeRange());
    settings->registerBool(dz::keys::MusicLogging, false);
    settings->registerBool(dz::keys::SfxLogging, false);
    settings->registerBool(dz::keys::Fullscreen, true);
    dz::registerKeyBindings(*settings);
    settings->registerNumber<unsigned int>(
        dz::keys::TextSize, 100, std::make_shared<qor::EnumValidator>(dz::textSizeChoices()));
    settings->registerBool(dz::keys::SoundCaptions, false);
    // Like the key bindings: a new settings file still holds only the five
    // keys it always had, until the player changes one of these.
    settings->writeOnlyWhenChanged(dz::keys::TextSize);
    settings->writeOnlyWhenChanged(dz::keys::SoundCaptions);
    return settings;
}

// Registers the defaults, then writes them to a missing file or loads an existing one, and last
// makes the key bindings current. A failed first save is logged and tolerated, but an exception
// from load goes to the caller, and runGame then ends with 1.
std::shared_ptr<qor::Settings> initSettings(const std::string& path)
{
    auto settings = registerSettings();
    // The error_code overload reports a bad path in the status instead of throwing. Boost's exists
    // is false both for "not found" and for a status that could not be read, so both cases take
    // the save branch.
    boost::system::error_code error;
    const auto status = boost::filesystem::status(path, error);
    if (!boost::filesystem::exists(status)) {
        try {
            settings->save(path);
        } catch (const std::system_error& failure) {
            // The game runs on its defaults; the settings screen says so again
            // if the player tries to keep changes.
            dz::log::initializeLogger("Settings")->warn("{}", failure.what());
        }
    } else {
        settings->load(path);
    }
    // readKeyBindings reports trouble through this string instead of failing, and the bindings it
    // returns are installed either way. An unusable entry therefore costs a warning, not the start
    // of the game.
    std::string problem;
    dz::KeyBindings::setCurrent(dz::readKeyBindings(*settings, &problem));
    if (!problem.empty()) {
        dz::log::initializeLogger("Settings")->warn("{}", problem);
    }
    return settings;
}

// One known file stands for the whole folder: "/a/b" passes when "/a/b/images/splash.jpg" exists.
// The error_code overload makes a path that cannot be examined count as false rather than throw.
// The other contents are not looked at here.
bool validateResourceFolder(const std::string& folder)
{
    boost::system::error_code error;
    return boost::filesystem::exists(boost::filesystem::path(folder) / "images" / "splash.jpg", error);
}

namespace dz {

namespace {

// The single list behind parsing, help and manual page. Boost reads "config,c" as long name and
// one-letter form. Entries with po::value take an argument; those without are switches, which
// parseCommandLine reads by count. The 80 is the line width of the help, and 40 the least width
// kept for descriptions.
po::options_description declareOptions()
{
    po::options_description options("Allowed options", 80, 40);
    options.add_options()
        ("help,?", "print help message")
        ("config,c", po::value<std::string>(), "config file")
        ("logfile,l", po::value<std::string>(), "path of logfile")
        ("loglevel", po::value<std::string>(), "trace,debug,info,warning,error,critical,off")
        ("resources,r", po::value<std::string>(), "path of resource folder")
        ("screen,s", po::value<std::uint16_t>(), "start screen id")
        ("window-size,w", po::value<std::string>(), "window size")
        ("version,v", "print version string")
        ("seed", po::value<std::uint32_t>(), "repeat the chance of an earlier run")
        ("check", "check the resource folder, report every problem, exit")
        ("dev", "developer mode: F6 reloads, script errors on screen")
        ("pad-file", po::value<std::string>(), "read the gamepad from this file (tests)");
    return options;
}

// Options the command line accepts that the help does not list.
po::options_description hiddenOptions()
{
    // Kept apart from declareOptions because helpText and manualPage print that list in full. Only
    // parseCommandLine joins the two, so an option added here is accepted but not shown.
    po::options_description options;
    options.add_options()("manpage", "print the manual page");
    return options;
}

// Text with the characters roff gives a meaning escaped.
std::string roff(const std::string& text)
{
    // "--config" becomes "\-\-config". Pass plain text only: font marks such as \fB must be added
    // around the result, since their backslashes would be doubled here and then print as text.
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '-') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// "-c [ --config ] arg" as "\fB\-c\fR, \fB\-\-config\fR \fIarg\fR".
std::string manualItem(const po::option_description& option)
{
    // Boost returns "-c" for an option with a one-letter form and the bare long name, such as
    // "seed", for one without. Length 2 with a leading dash therefore tells the two cases apart.
    const std::string shortName = option.canonical_display_name(po::command_line_style::allow_dash_for_short);
    const std::string longName = "--" + option.long_name();
    const bool hasShortForm = shortName.size() == 2 && shortName.front() == '-';
    std::string item = hasShortForm ? fmt::format("\\fB{}\\fR, ", roff(shortName)) : std::string();
    item += fmt::format("\\fB{}\\fR", roff(longName));
    // Switches take no tokens, so the word "value" appears only after options that expect an
    // argument.
    if (option.semantic()->max_tokens() > 0) {
        item += " \\fIvalue\\fR";
    }
    return item;
}

// A value that failed to convert leaves an empty entry behind; it counts as not given.
std::optional<std::string> text(const po::variables_map& options, const char* name)
{
    // Both ways of being absent end as nullopt. The empty check must come before
    // as<std::string>(), which throws on an empty entry, and the callers use this function outside
    // their try block.
    const auto found = options.find(name);
    if (found == options.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second.as<std::string>();
}

// The largest area the graphics driver draws into, asked before any window
// exists; the game's own limit when the driver does not say.
WindowSize largestDrawableSize()
{
    // OpenGL answers queries only while a context is active on the thread, so this temporary one
    // has to live until after glGetIntegerv. Making it needs a display, which is why runGame
    // checks for one first.
    const sf::Context context;
    // The zeros mark "no answer": if the driver writes nothing, the test below still sees them and
    // falls back to MaxWindowSide.
    GLint dimensions[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
    if (dimensions[0] <= 0 || dimensions[1] <= 0) {
        return {MaxWindowSide, MaxWindowSide};
    }
    return {dimensions[0], dimensions[1]};
}

// Tells an unset or empty DISPLAY from one that names a display which could not be used, as the
// player has to mend different things.
std::string noDisplayLine(const char* display)
{
    const std::string what = display == nullptr || *display == '\0'
        ? std::string("DISPLAY is not set")
        : fmt::format("the display '{}' does not answer", display);
    return "no display: " + what
        + "; start the game from a desktop session, or with scripts/play, which runs it in a virtual display";
}

// The window's icon from the resource folder; without one the desktop shows its default.
sf::Image windowIcon(const std::string& resourceFolder)
{
    const std::string file = (boost::filesystem::path(resourceFolder) / "images" / "icon.png").string();
    sf::Image picture;
    boost::system::error_code error;
    // The file test comes first, so loadFromFile is not tried on a missing file or a folder. A
    // missing icon costs a warning and an empty image, never the start.
    if (!boost::filesystem::is_regular_file(file, error) || !picture.loadFromFile(file)) {
        log::rootLogger()->warn("no window icon: cannot read '{}'", file);
        return {};
    }
    return picture;
}

std::shared_ptr<GameWindow> openWindow(
    const qor::Settings& settings, WindowSize size, const std::string& resourceFolder)
{
    auto window = std::make_shared<GameWindow>(
        GameTitle, sf::Vector2u(static_cast<unsigned>(MinWindowWidth), static_cast<unsigned>(MinWindowHeight)));
    window->setIconPicture(windowIcon(resourceFolder));
    const bool fullscreen = settings.value(keys::Fullscreen, true);
    if (fullscreen) {
        log::rootLogger()->debug("Using desktop window.");
    }
    window->open(sf::Vector2u(static_cast<unsigned>(size.width), static_cast<unsigned>(size.height)), fullscreen);
    return window;
}

} // namespace

// Does not throw on bad options: the po::error text goes to err and the line is built from
// whatever was stored. An unknown option makes parse_command_line throw before store runs, so
// nothing is stored and every field keeps its "not given" state.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& err)
{
    const auto options = declareOptions();
    po::variables_map parsed;
    try {
        po::options_description accepted;
        accepted.add(options).add(hiddenOptions());
        po::store(po::parse_command_line(argc, argv, accepted), parsed);
        po::notify(parsed);
    } catch (const po::error& error) {
        err << error.what();
    }
    CommandLine line;
    line.help = parsed.count("help") != 0;
    line.version = parsed.count("version") != 0;
    line.manpage = parsed.count("manpage") != 0;
    line.config = text(parsed, "config");
    line.logfile = text(parsed, "logfile");
    line.loglevel = text(parsed, "loglevel");
    line.resources = text(parsed, "resources");
    line.windowSize = text(parsed, "window-size");
    // Same test as in text(), repeated because the stored type is a 16-bit number and as<> must
    // name exactly the type declared for the option.
    if (const auto found = parsed.find("screen"); found != parsed.end() && !found->second.empty()) {
        line.screen = found->second.as<std::uint16_t>();
    }
    if (const auto found = parsed.find("seed"); found != parsed.end() && !found->second.empty()) {
        line.seed = found->second.as<std::uint32_t>();
    }
    line.check = parsed.count("check") != 0;
    line.dev = parsed.count("dev") != 0;
    if (const auto found = parsed.find("pad-file"); found != parsed.end() && !found->second.empty()) {
        line.padFile = found->second.as<std::string>();
    }
    return line;
}

std::string helpText()
{
    std::ostringstream text;
    text << declareOptions();
    return text.str();
}

// Builds roff source: fixed sections around an options list generated from declareOptions, so a
// new option shows up here by itself. Literal text in the fixed parts carries its escapes by hand,
// with each backslash doubled for C++.
std::string manualPage()
{
    std::string page = fmt::format(".TH DABBO-ZARVELLO 6 \"\" \"{} {}\" \"Games\"\n", GameTitle, GameVersion);
    page += ".SH NAME\ndabbo\\-zarvello \\- top\\-down adventure in the city of Zarvello\n";
    page += ".SH SYNOPSIS\n.B dabbo\\-zarvello\n[\\fIoptions\\fR]\n";
    page += ".SH DESCRIPTION\n"
            "Dabbo walks the city of Zarvello, meets its people, picks up what he finds and minds the traffic.\n"
            "The game opens full screen; F11 or Alt+Enter switches between full screen and a window.\n";
    page += ".SH OPTIONS\n";
    const auto options = declareOptions();
    for (const auto& option : options.options()) {
        // .TP takes the next line as the tag and the one after as its indented text, so each
        // option must yield exactly these three lines.
        page += fmt::format(".TP\n{}\n{}\n", manualItem(*option), roff(option->description()));
    }
    page += ".SH FILES\n"
            ".TP\n.I ~/.dzrg_config\nthe settings (or the file given with \\fB\\-\\-config\\fR)\n"
            ".TP\n.I ~/.local/share/dabbo\\-zarvello/saves/\n"
            "the saved games (with \\fB\\-\\-config\\fR beside that file)\n"
            ".TP\n.I ~/.local/state/dabbo\\-zarvello/\n"
            "the logs of the last three runs (with \\fB\\-\\-config\\fR in \\fIlogs/\\fR beside that file)\n";
    return page;
}

// Returns 0 after a normal end, a signal or a print-only option, and 1 when a start step or the
// game fails; --check has its own codes. The print-only options are tested first, help before
// manpage before version, so they leave no log or settings file behind.
int runGame(int argc, const char* const* argv, std::ostream& out, std::ostream& err, ResourceFolderLookup findResources)
{
    const CommandLine line = parseCommandLine(argc, argv, err);
    if (line.help) {
        out << helpText() << std::endl;
        return 0;
    }
    if (line.manpage) {
        out << manualPage() << std::flush;
        return 0;
    }
    if (line.version) {
        out << fmt::format("{}\n", fmt::format("{} {}", GameTitle, GameVersion));
        out << fmt::format("build-date : {}\n", buildStamp());
        out << "\n" << std::flush;
        return 0;
    }

    if (line.check) {
        // Reads the folder and nothing else: no log file, no settings file.
        try {
            const std::string folder = line.resources ? boost::algorithm::trim_copy(*line.resources) : findResources();
            // The check's own result becomes the exit code, while an exception from the lookup or
            // the check gives 2.
            return runResourceCheck(folder, out);
        } catch (const std::exception& error) {
            err << fmt::format("could not find the resource folder: {}\n", error.what());
            return 2;
        }
    }

    // From here on SIGINT and SIGTERM close the game like its window.
    const ShutdownRequest shutdown;
    try {
        initLogging(boost::algorithm::trim_copy(line.logfile.value_or("")));
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return 1;
    }
    // The log of this run, beside the last two, for a player's bug report.
    // A given settings file's folder is the caller's: it is not made here.
    std::string runLogProblem;
    // There is no logger to warn through yet, so a failure is kept in runLogProblem and reported
    // once the root logger is at hand. A run without its log still goes on.
    try {
        log::addRunLog(runLogFolder(line.config ? &*line.config : nullptr), !line.config);
    } catch (const std::exception& error) {
        runLogProblem = error.what();
    }
    auto logger = log::rootLogger();
    if (!runLogProblem.empty()) {
        logger->warn("{}", runLogProblem);
    }
    if (line.loglevel) {
        // spdlog turns a level name it does not know into "off".
        logger->set_level(spdlog::level::from_str(*line.loglevel));
    }
    // The modes this run sets are the run's: they end with it.
    const DevMode::Scope developerMode(line.dev);
    // Declared empty out here and filled inside the ifs below, because a scope object created
    // within an if would end at its closing brace instead of lasting for the run.
    std::optional<RandomSource::Scope> seeded;
    std::optional<Gamepad::Override> padFile;
    if (line.dev) {
        // Script errors also go to the screen; loggers made from now on copy the sink.
        logger->sinks().push_back(DevMode::scriptErrorSink());
        logger->info("developer mode: F6 reloads the scene's script and the item descriptions");
    }
    // Before anything loads, and once the loggers are as this run wants them.
    log::routeSfmlErrors();
    logger->info("Starting {} v{}", GameTitle, GameVersion);
    logger->info("built on {} for {}", buildStamp(), getOsString());
    if (line.seed) {
        seeded.emplace(RandomSource::game(), *line.seed);
    }
    // With this number, --seed plays the same clock, items and traffic again.
    logger->debug("random seed {}", RandomSource::game().seed());
    if (line.padFile) {
        logger->info("reading the gamepad from '{}'", *line.padFile);
        padFile.emplace(std::make_unique<PadFileSource>(*line.padFile));
    }

    const std::string configFile = line.config.value_or(getDefaultConfigFile());
    std::shared_ptr<qor::Settings> settings;
    try {
        settings = initSettings(configFile);
    } catch (const std::exception& error) {
        logger->critical("could not load settings file '{}': {}", configFile, error.what());
        err << fmt::format("could not load settings file '{}': {}\n", configFile, error.what());
        return 1;
    }

    // Saves made before they had a folder of their own sat beside the
    // player's settings file; a game run with --config keeps its own.
    if (!line.config) {
        // The source is the folder holding the settings file, the target the one SaveFile derives
        // from the same path. This comes before the frame loop, so the game finds the saves
        // already moved.
        SaveSlots::moveOldSaves(boost::filesystem::path(configFile).parent_path().string(), SaveFile::folderOf(configFile));
    }

    std::string resourceFolder;
    try {
        resourceFolder = line.resources ? boost::algorithm::trim_copy(*line.resources) : findResources();
    } catch (const std::exception& error) {
        logger->critical("could not find the resource folder: {}", error.what());
        err << fmt::format("could not find the resource folder: {}\n", error.what());
        return 1;
    }
    logger->debug("resource folder: {}", resourceFolder);
    if (!validateResourceFolder(resourceFolder)) {
        logger->critical("invalid resource folder: {}", resourceFolder);
        return 1;
    }

    // Without a display SFML ends the game with a core dump at the first window.
    if (!displayAvailable()) {
        const std::string problem = noDisplayLine(std::getenv("DISPLAY"));
        logger->critical("{}", problem);
        err << problem << '\n';
        return 1;
    }

    WindowSize size;
    if (line.windowSize) {
        const auto parsedSize = parseWindowSize(*line.windowSize);
        // Both a text that does not parse and a size beyond the driver's limit end the run. The
        // parse is tested first, so no graphics context is made for unreadable text.
        if (!parsedSize || !fitsWithin(*parsedSize, largestDrawableSize())) {
            logger->critical("invalid screen size '{}'\n", *line.windowSize);
            return 1;
        }
        size = *parsedSize;
    }
    logger->debug("initializing window size {}x{}", size.width, size.height);

    try {
        // The window belongs to this try block, so this reference to it is gone before the closing
        // log lines. Exceptions from opening it and from the running game end in the same handler.
        auto window = openWindow(*settings, size, resourceFolder);
        runFrameLoop(resourceFolder, settings, window, line.screen);
    } catch (const std::exception& error) {
        logger->critical("the game stopped because of an error: {}", error.what());
        err << fmt::format("{}: {}\n", GameTitle, error.what());
        return 1;
    }
    // Zero means no signal came. A run closed by a signal counts as a normal end and still returns
    // 0.
    if (const int signal = ShutdownRequest::signalNumber(); signal != 0) {
        logger->info("closed by signal {}", signal);
    }
    logger->info("game shut down");
    return 0;
}

} // namespace dz

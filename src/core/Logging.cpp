#include "core/Logging.hpp"

#include "core/LineStreamBuffer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string_view>
#include <streambuf>
#include <stdexcept>
#include <system_error>

#include <SFML/System/Err.hpp>
#include <fmt/format.h>
#include <boost/filesystem/operations.hpp>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace {

constexpr const char* RootName = "dz";
constexpr std::size_t MaxLogFileSize = 5 * 1024 * 1024;
constexpr std::size_t MaxLogFiles = 3;
// Routine lines reach the file at least this often; warnings and worse at once.
constexpr std::chrono::seconds FlushInterval{1};
constexpr const char* SfmlLoggerName = "SFML";

dz::log::Logger createRoot()
{
    return spdlog::stdout_color_mt(RootName, spdlog::color_mode::automatic);
}

// Why `path` cannot be opened for appending, in the system's words; the
// logging library's own message when it can after all.
std::string openFailure(const std::string& path, const std::string& fallback)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::error_code(errno, std::generic_category()).message();
    }
    ::close(fd);
    return fallback;
}

// What SFML says of a driver feature the game can do without (a virtual
// display has no vertical sync; the frame limit still paces the frames) is
// news, not a fault; every other line is a warning.
spdlog::level::level_enum sfmlLineLevel(std::string_view line)
{
    return line.starts_with("Setting vertical sync not supported") ? spdlog::level::info : spdlog::level::warn;
}

// SFML's error stream, pointed at a line buffer that logs for as long as the
// process runs. Made after SFML's stream, so it goes before it at exit and
// gives the stream its own buffer back first.
class SfmlErrorRoute {
public:
    SfmlErrorRoute()
        : original(sf::err().rdbuf()), lines([](const std::string& line) {
              // Looked up for every line: a logger held here would miss the
              // sinks a later set-up (or a test's capture) gives the name.
              dz::log::initializeLogger(SfmlLoggerName)->log(sfmlLineLevel(line), "{}", line);
          })
    {
        sf::err().rdbuf(&lines);
    }
    ~SfmlErrorRoute() { sf::err().rdbuf(original); }
    SfmlErrorRoute(const SfmlErrorRoute&) = delete;
    SfmlErrorRoute& operator=(const SfmlErrorRoute&) = delete;

private:
    std::streambuf* original;
    dz::LineStreamBuffer lines;
};

} // namespace

void initLogging(const std::string& logfile)
{
    auto root = spdlog::get(RootName);
    if (!root) {
        root = createRoot();
    }
    spdlog::set_level(spdlog::level::info);
    // A crash or a kill then loses at most the last second of routine lines,
    // and never the warning or error that explains it.
    root->flush_on(spdlog::level::warn);
    spdlog::flush_every(FlushInterval);
    if (logfile.empty()) {
        return;
    }
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
    try {
        fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logfile, MaxLogFileSize, MaxLogFiles, false);
    } catch (const spdlog::spdlog_ex& error) {
        throw std::runtime_error(
            fmt::format("could not open log file '{}': {}", logfile, openFailure(logfile, error.what())));
    }
    root->sinks().push_back(fileSink);
}

namespace dz::log {

std::string runLogFile(const std::string& folder, int age)
{
    const std::string name = age == 0 ? "dabbo-zarvello.log" : fmt::format("dabbo-zarvello.{}.log", age);
    return (boost::filesystem::path(folder) / name).string();
}

void rotateRunLogs(const std::string& folder)
{
    boost::system::error_code ignored;
    // Oldest first, so every rename finds its target free.
    boost::filesystem::remove(runLogFile(folder, KeptRuns - 1), ignored);
    for (int age = KeptRuns - 2; age >= 0; --age) {
        if (boost::filesystem::exists(runLogFile(folder, age), ignored)) {
            boost::filesystem::rename(runLogFile(folder, age), runLogFile(folder, age + 1), ignored);
        }
    }
}

std::string addRunLog(const std::string& folder, bool makeParents)
{
    boost::system::error_code error;
    if (makeParents) {
        boost::filesystem::create_directories(folder, error);
    } else {
        boost::filesystem::create_directory(folder, error);
    }
    if (error) {
        throw std::runtime_error(fmt::format("could not make the log folder '{}': {}", folder, error.message()));
    }
    rotateRunLogs(folder);
    const std::string file = runLogFile(folder, 0);
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> sink;
    try {
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true);
    } catch (const spdlog::spdlog_ex& failure) {
        throw std::runtime_error(
            fmt::format("could not open log file '{}': {}", file, openFailure(file, failure.what())));
    }
    rootLogger()->sinks().push_back(sink);
    return file;
}

Logger rootLogger()
{
    if (auto root = spdlog::get(RootName)) {
        return root;
    }
    auto root = createRoot();
    spdlog::set_level(spdlog::level::off);
    return root;
}

Logger initializeLogger(const std::string& name)
{
    auto root = rootLogger();
    if (auto existing = spdlog::get(name)) {
        return existing;
    }
    auto copy = root->clone(name);
    // Another thread may have registered the same name in between; the
    // registry then refuses ours and we hand out the one it holds.
    try {
        spdlog::register_logger(copy);
    } catch (const spdlog::spdlog_ex&) {
        if (auto existing = spdlog::get(name)) {
            return existing;
        }
        throw;
    }
    return copy;
}

void routeSfmlErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The logging registry first, so it is still there when the route
        // writes a last open line at exit. The logger itself is made with
        // the first line, a copy of the root as start-up has set it by then.
        spdlog::get(SfmlLoggerName);
        static SfmlErrorRoute route;
    });
}

} // namespace dz::log

#pragma once

#include <string>
#include <vector>

#include <spdlog/common.h>

namespace dz {

// Developer mode (--dev), for people who write the game's content: F6
// reloads the current scene's script and the item descriptions, and every
// script error is also shown on screen. Off, the game is as quiet as ever.
class DevMode {
public:
    static bool enabled();
    static void enable(bool on);

    // While an object lives developer mode is `on`; the mode it found comes
    // back when it goes.
    class Scope {
    public:
        explicit Scope(bool on);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool saved;
    };

    // Errors to show on screen, oldest first; any thread may report, the
    // screen takes them on the window's thread.
    static void report(std::string text);
    static std::vector<std::string> takeReports();

    // A log sink that reports every error of the scripts' logger ("Lua"),
    // which carries the scene, the callback, the file and the line.
    static spdlog::sink_ptr scriptErrorSink();
};

} // namespace dz

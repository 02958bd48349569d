#include "support/Display.hpp"

#include <chrono>
#include <memory>
#include <thread>

#include <SFML/Window/Context.hpp>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace dz::test {

namespace {

// A connection of our own to the X server, made with retries. A virtual
// display started without "-noreset" resets whenever its last client leaves
// (for example when the previous test program ended) and drops connections
// that arrive meanwhile; the graphics library aborts when that happens to
// its own first connection. Once this connection stands, the server keeps
// running until the test program ends.
class XConnection {
public:
    XConnection()
    {
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return;
        }
        const auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "XOpenDisplay"));
        close = reinterpret_cast<int (*)(void*)>(dlsym(library, "XCloseDisplay"));
        if (open == nullptr || close == nullptr) {
            return;
        }
        for (int attempt = 0; attempt < 100 && display == nullptr; ++attempt) {
            display = open(nullptr);
            if (display == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    ~XConnection()
    {
        if (display != nullptr) {
            close(display);
        }
        if (library != nullptr) {
            dlclose(library);
        }
    }

    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

private:
    void* library = nullptr;
    void* display = nullptr;
    int (*close)(void*) = nullptr;
};

// Released in the environment's tear-down, before the graphics library's
// own statics go away at exit.
class DisplayHolder : public ::testing::Environment {
public:
    void hold()
    {
        if (!context) {
            connection = std::make_unique<XConnection>();
            context = std::make_unique<sf::Context>();
        }
    }

    void TearDown() override
    {
        context.reset();
        connection.reset();
    }

private:
    std::unique_ptr<XConnection> connection;
    std::unique_ptr<sf::Context> context;
};

// Registered before main; takes a context only when a test asks for it, so
// tests without graphics still run without a display.
auto* const holder = static_cast<DisplayHolder*>(::testing::AddGlobalTestEnvironment(new DisplayHolder));

} // namespace

void holdDisplay()
{
    holder->hold();
}

} // namespace dz::test

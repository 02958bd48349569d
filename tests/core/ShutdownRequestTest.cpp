/*
 * Exercises a guard object that takes over SIGINT and SIGTERM while it lives. A first signal only
 * leaves a request that static functions report, a second one kills the process, and the end of
 * the guard brings back the earlier handlers. Most tests send or inspect real signals; the last
 * calls request() from another thread to end a wait for window events.
 */
#include "core/ShutdownRequest.hpp"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include "support/Display.hpp"

namespace {

using dz::ShutdownRequest;

void recordSignal(int /*signal*/) {}

TEST(ShutdownRequest, SignalsOnlyMarkTheRequestWhileInstalled)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const ShutdownRequest shutdown;
        // On the SIGTERM pass this also shows that the request left by SIGINT is not carried over
        // into the next guard.
        EXPECT_FALSE(ShutdownRequest::requested());
        EXPECT_EQ(::kill(::getpid(), signal), 0);
        // The handler has run by the time kill returns for a signal to the own process
        // unless another thread took it; then it runs shortly.
        for (int wait = 0; wait < 100 && !ShutdownRequest::requested(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(ShutdownRequest::requested());
        EXPECT_EQ(ShutdownRequest::signalNumber(), signal);
    }
    EXPECT_FALSE(ShutdownRequest::requested());
}

TEST(ShutdownRequest, TheEarlierHandlersComeBack)
{
    struct sigaction mine {};
    mine.sa_handler = recordSignal;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGTERM, &mine, &before), 0);
    {
        const ShutdownRequest shutdown;
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, recordSignal);
    }
    struct sigaction after {};
    // One call reads the handler now in place and puts back the one from before the test, so
    // recordSignal does not stay installed for later tests.
    sigaction(SIGTERM, &before, &after);
    EXPECT_EQ(after.sa_handler, recordSignal);
}

TEST(ShutdownRequestDeathTest, ASecondSignalEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const ShutdownRequest shutdown;
            std::raise(SIGINT);
            if (!ShutdownRequest::requested()) {
                // Only death by SIGINT passes. Code 2 tells that the first signal left no request,
                // code 0 that the second was survived.
                std::exit(2);
            }
            std::raise(SIGINT);
            std::exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST(ShutdownRequest, WaitingForAnEventEndsWithTheRequest)
{
    dz::test::holdDisplay();
    sf::Window window(sf::VideoMode(200, 100), "shutdown test", sf::Style::Titlebar);
    const ShutdownRequest shutdown;
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ShutdownRequest::request(SIGTERM);
    });
    sf::Event event{};
    const auto started = std::chrono::steady_clock::now();
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        // Ordinary window events make waitEvent return true, so the loop goes on until it answers
        // false. The time limit is looked at only between calls.
        ended = !ShutdownRequest::waitEvent(window, event);
    }
    later.join();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(window.isOpen());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(ShutdownRequest::waitEvent(window, event));
}

} // namespace

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioLocator.hpp"
#include "core/Clock.hpp"
#include "core/DevMode.hpp"
#include "core/Gamepad.hpp"
#include "core/JoystickSource.hpp"
#include "core/RandomSource.hpp"
#include "core/ShutdownRequest.hpp"

namespace dz::test {

namespace {

// Whether the game's time source stands still (a ManualTime still alive):
// real time moves on within a few microseconds.
bool timeStandsStill()
{
    const sf::Time before = timeSourceNow();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(50)) {
    }
    return timeSourceNow() == before;
}

// Puts the real joystick back; true when something else was reading the pad.
bool restoreJoystick()
{
    auto source = Gamepad::setSource(nullptr);
    const bool joystick = dynamic_cast<JoystickSource*>(source.get()) != nullptr;
    Gamepad::setSource(joystick ? std::move(source) : std::make_unique<JoystickSource>());
    return !joystick;
}

// The game keeps a few things for the whole process: the audio services,
// developer mode, the time source, the gamepad, the game's random source, a
// shutdown request. Run alone, as ctest runs each test, a test cannot see
// what an earlier one left there; run in one process (dz_tests alone, or
// shuffled) it can. So every test must leave them as it found them; one
// that does not fails, named, with what it left, and the next test finds
// them as the game starts.
class ProcessStateCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { gameSeed = RandomSource::game().seed(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::vector<std::string> left;
        if (DevMode::enabled()) {
            left.emplace_back("developer mode on (DevMode::Scope ends it)");
            DevMode::enable(false);
        }
        if (!DevMode::takeReports().empty()) {
            left.emplace_back("script errors for the screen that nothing took (DevMode::takeReports)");
        }
        if (AudioLocator::_music) {
            left.emplace_back("a music service in AudioLocator::_music");
            AudioLocator::_music.reset();
        }
        if (AudioLocator::_sound) {
            left.emplace_back("a sound service in AudioLocator::_sound");
            AudioLocator::_sound.reset();
        }
        if (ShutdownRequest::requested()) {
            left.emplace_back("a shutdown request (ShutdownRequest::clear)");
            ShutdownRequest::clear();
        }
        if (RandomSource::game().seed() != gameSeed) {
            left.emplace_back("the game's random source reseeded (RandomSource::Scope puts it back)");
            RandomSource::game().reseed(gameSeed);
        }
        if (restoreJoystick()) {
            left.emplace_back("another gamepad source than the joystick (Gamepad::Override puts it back)");
        }
        if (timeStandsStill()) {
            left.emplace_back("the time source standing still (a ManualTime still alive)");
        }
        if (!left.empty()) {
            std::string list;
            for (const auto& what : left) {
                list += "\n  " + what;
            }
            ADD_FAILURE() << "the test left process-wide state behind:" << list;
        }
    }

private:
    RandomSource::result_type gameSeed = 0;
};

// The check joins the listeners when the tests are about to run, after the
// printer; the end of a test reaches the listeners last added first, so the
// printer shows the check's failure with the test it belongs to.
class ProcessStateEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new ProcessStateEnvironment);

} // namespace

} // namespace dz::test

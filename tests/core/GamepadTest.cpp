/*
 * Feeds dz::Gamepad a made-up pad and checks the key events it sends and the keys it says are
 * held. A test changes the fixture's PadState, calls frame() to take events until nextEvent() has
 * no more, and then asks holds(). That order matters, because holds() answers from the last
 * reading and not from the pad's present state. The source sees the fixture's state by reference
 * and counts its readings, while a manual clock decides when a held direction repeats. The last
 * tests swap the current key bindings to show that buttons, directions and running follow them.
 */
#include "core/Gamepad.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "core/Clock.hpp"
#include "core/KeyBindings.hpp"
#include "support/LogCapture.hpp"

namespace {

using Key = sf::Keyboard::Key;

// A pad the test moves by changing the state it was given.
class FakePad : public dz::GamepadSource {
public:
    // Keeps references to the state and the counter, so a test can move the pad after the source
    // has been handed over; both must outlive the source.
    FakePad(const dz::PadState& state, int& reads) : state(state), reads(reads) {}

    void read(dz::PadState& out) override
    {
        ++reads;
        out = state;
    }

private:
    const dz::PadState& state;
    int& reads;
};

std::string keyName(Key key)
{
    switch (key) {
    case sf::Keyboard::A: return "A";
    case sf::Keyboard::I: return "I";
    case sf::Keyboard::J: return "J";
    case sf::Keyboard::M: return "M";
    case sf::Keyboard::Space: return "Space";
    case sf::Keyboard::Escape: return "Escape";
    case sf::Keyboard::Left: return "Left";
    case sf::Keyboard::Right: return "Right";
    case sf::Keyboard::Up: return "Up";
    case sf::Keyboard::Down: return "Down";
    case sf::Keyboard::LShift: return "LShift";
    // Keys without a name here, such as E or Q, are written as their number. Comparisons still
    // work, since pressed() and released() build the expected text through the same function.
    default: return std::to_string(key);
    }
}

// "+Left" for a press of Left, "-Left" for its release.
std::string marked(char sign, Key key)
{
    std::string text;
    text += sign;
    text += keyName(key);
    return text;
}

std::string pressed(Key key)
{
    return marked('+', key);
}

std::string released(Key key)
{
    return marked('-', key);
}

// Names separated by spaces.
void append(std::string& list, const std::string& name)
{
    if (!list.empty()) {
        list += ' ';
    }
    list += name;
}

// The events of one frame, as marked() writes them; anything else the pad
// sends shows up as a failure.
std::vector<std::string> frame()
{
    std::vector<std::string> events;
    sf::Event event;
    // The call that returns false closes the frame, and the next call after it reads the pad anew.
    // Stopping early would leave events in the queue for the following frame.
    while (dz::Gamepad::nextEvent(event)) {
        if (event.type != sf::Event::KeyPressed && event.type != sf::Event::KeyReleased) {
            ADD_FAILURE() << "an event that is not a key: type " << event.type;
            continue;
        }
        EXPECT_FALSE(event.key.alt || event.key.control || event.key.shift || event.key.system)
            << "a modifier on " << keyName(event.key.code);
        events.push_back(marked(event.type == sf::Event::KeyPressed ? '+' : '-', event.key.code));
    }
    return events;
}

using Events = std::vector<std::string>;

// Which of the arrow keys the pad holds, as "Left Up".
std::string arrowsHeld()
{
    std::string keys;
    // The order is fixed here and says nothing about which key was pressed first, so expected
    // texts must name Left, Right, Up, Down in this order.
    for (const Key key : {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up, sf::Keyboard::Down}) {
        if (dz::Gamepad::holds(key)) {
            append(keys, keyName(key));
        }
    }
    return keys;
}

// The arrow keys and LShift the pad holds, as "Left Up LShift".
std::string held()
{
    auto keys = arrowsHeld();
    if (dz::Gamepad::holds(sf::Keyboard::LShift)) {
        append(keys, "LShift");
    }
    return keys;
}

class GamepadTest : public ::testing::Test {
protected:
    GamepadTest() { pad.name = "Test Pad"; }

    void centre()
    {
        // Buttons and the connection are left as they are, so a test can let go of the direction
        // alone.
        pad.stickX = pad.stickY = pad.padX = pad.padY = 0.f;
    }

    dz::ManualTime time;
    dz::PadState pad;
    int reads = 0;
    // Declared last on purpose: the source refers to pad and reads, so it has to be made after
    // them and destroyed before them.
    dz::Gamepad::Override source{std::make_unique<FakePad>(pad, reads)};
};

TEST_F(GamepadTest, EachButtonPressesItsKeyAndReleasesItWhenLetGo)
{
    // Connecting a pad at rest sends nothing, so the events below come from the buttons alone.
    pad.connected = true;
    EXPECT_EQ(frame(), Events{});
    struct Case {
        std::size_t button;
        Key key;
    };
    for (const auto& button : {Case{0, sf::Keyboard::A}, Case{1, sf::Keyboard::Space}, Case{2, sf::Keyboard::I},
             Case{3, sf::Keyboard::M}, Case{6, sf::Keyboard::J}, Case{7, sf::Keyboard::Escape}}) {
        SCOPED_TRACE(button.button);
        pad.buttons[button.button] = true;
        // An exact comparison, so a button that sent its key twice or brought another key along
        // would fail as well.
        EXPECT_EQ(frame(), Events{pressed(button.key)});
        EXPECT_TRUE(dz::Gamepad::holds(button.key));
        // Held buttons do not repeat.
        time.advance(sf::seconds(2.f));
        EXPECT_EQ(frame(), Events{});
        pad.buttons[button.button] = false;
        EXPECT_EQ(frame(), Events{released(button.key)});
        EXPECT_FALSE(dz::Gamepad::holds(button.key));
    }
    // Buttons without a job do nothing.
    for (const std::size_t button : {4u, 5u, 8u, 31u}) {
        pad.buttons[button] = true;
    }
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(held(), "");
}

TEST_F(GamepadTest, TheStickOrTheDpadPastTheDeadZoneHoldsTheArrowKeys)
{
    pad.connected = true;
    constexpr float Edge = dz::Gamepad::DeadZone;
    struct Case {
        float stickX, stickY, padX, padY;
        std::vector<Key> arrows;
    };
    // The dead zone's edge still counts as rest, and one unit more counts as pushed. In the last
    // row the d-pad gives Left for the horizontal axis, but its vertical axis is at 0, so the
    // stick's 100 supplies Down.
    const std::vector<Case> cases{
        {Edge, -Edge, 0.f, 0.f, {}},
        {Edge + 1.f, 0.f, 0.f, 0.f, {sf::Keyboard::Right}},
        {-100.f, 0.f, 0.f, 0.f, {sf::Keyboard::Left}},
        {0.f, -Edge - 1.f, 0.f, 0.f, {sf::Keyboard::Up}},
        {0.f, 100.f, 0.f, 0.f, {sf::Keyboard::Down}},
        {-70.f, -70.f, 0.f, 0.f, {sf::Keyboard::Left, sf::Keyboard::Up}},
        {0.f, 0.f, 0.f, -100.f, {sf::Keyboard::Up}},
        {0.f, 0.f, 100.f, 100.f, {sf::Keyboard::Right, sf::Keyboard::Down}},
        {0.f, 0.f, -Edge, Edge, {}},
        // The d-pad wins over the stick, an axis at a time.
        {100.f, 100.f, -100.f, 0.f, {sf::Keyboard::Left, sf::Keyboard::Down}},
    };
    for (const auto& direction : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << direction.stickX << "," << direction.stickY << " pad "
                                        << direction.padX << "," << direction.padY);
        Events presses;
        Events releases;
        std::string keys;
        // Presses and releases are both expected in the order of the table, which puts the
        // horizontal arrow before the vertical one.
        for (const Key arrow : direction.arrows) {
            presses.push_back(pressed(arrow));
            releases.push_back(released(arrow));
            append(keys, keyName(arrow));
        }
        pad.stickX = direction.stickX;
        pad.stickY = direction.stickY;
        pad.padX = direction.padX;
        pad.padY = direction.padY;
        EXPECT_EQ(frame(), presses);
        EXPECT_EQ(arrowsHeld(), keys);
        centre();
        EXPECT_EQ(frame(), releases);
        // Asks held() rather than arrowsHeld(), so a run key left behind by a far push would show
        // too.
        EXPECT_EQ(held(), "");
    }
}

TEST_F(GamepadTest, ADirectionThatChangesLetsGoBeforeItPresses)
{
    pad.connected = true;
    pad.stickX = -100.f;
    pad.stickY = -100.f;
    EXPECT_EQ(frame(), (Events{"+Left", "+Up"}));
    pad.stickX = 100.f;
    // Left goes up before Right goes down, so a listener that keeps track of the keys never has
    // both down at once. Up is still held and is neither released nor pressed again.
    EXPECT_EQ(frame(), (Events{"-Left", "+Right"}));
    pad.stickY = 0.f;
    EXPECT_EQ(frame(), Events{"-Up"});
    // With the vertical axis back at 0, the horizontal 100 alone is beyond the run threshold, so
    // LShift stays held although no event ever named it.
    EXPECT_EQ(held(), "Right LShift");
}

TEST_F(GamepadTest, TheStickPushedFarHoldsLShiftWithoutSendingIt)
{
    pad.connected = true;
    constexpr float Far = dz::Gamepad::RunThreshold;
    struct Case {
        float stickX, stickY, padX;
        bool runs;
    };
    // Exactly the threshold still walks and one unit more runs. On the diagonals, 70 on both axes
    // is about 99 from the centre and runs, while 60 on both is about 85 and does not. The d-pad
    // at its full 100 walks, since the stick alone decides about running.
    for (const auto& push : {Case{Far, 0.f, 0.f, false}, Case{Far + 1.f, 0.f, 0.f, true},
             Case{0.f, -100.f, 0.f, true}, Case{-70.f, 70.f, 0.f, true}, Case{60.f, 60.f, 0.f, false},
             Case{0.f, 0.f, 100.f, false}}) {
        SCOPED_TRACE(testing::Message() << "stick " << push.stickX << "," << push.stickY << " pad " << push.padX);
        pad.stickX = push.stickX;
        pad.stickY = push.stickY;
        pad.padX = push.padX;
        for (const auto& event : frame()) {
            EXPECT_EQ(event.find("LShift"), std::string::npos) << event;
        }
        EXPECT_EQ(dz::Gamepad::holds(sf::Keyboard::LShift), push.runs);
        EXPECT_FALSE(dz::Gamepad::holds(sf::Keyboard::RShift));
        centre();
        // Takes the release events so that they do not turn up among those of the next case.
        frame();
        EXPECT_FALSE(dz::Gamepad::holds(sf::Keyboard::LShift));
    }
}

TEST_F(GamepadTest, AHeldDirectionPressesAgainAfterADelayThenSteadily)
{
    pad.connected = true;
    pad.padY = 100.f;
    pad.buttons[1] = true;
    // Directions come before buttons within a frame. Space stays down for the whole first part, so
    // the single +Down in the later frames also shows that buttons do not repeat.
    EXPECT_EQ(frame(), (Events{"+Down", "+Space"}));
    const sf::Time justBefore = sf::milliseconds(1);
    time.advance(dz::Gamepad::RepeatDelay - justBefore);
    EXPECT_EQ(frame(), Events{});
    time.advance(justBefore);
    EXPECT_EQ(frame(), Events{"+Down"});
    // Now counted from the first repeat: one millisecond short of the interval brings nothing, and
    // the next millisecond brings the press.
    time.advance(dz::Gamepad::RepeatInterval - justBefore);
    EXPECT_EQ(frame(), Events{});
    time.advance(justBefore);
    EXPECT_EQ(frame(), Events{"+Down"});
    time.advance(dz::Gamepad::RepeatInterval);
    EXPECT_EQ(frame(), Events{"+Down"});
    // A long frame brings one more press, not all it missed.
    time.advance(sf::seconds(3.f));
    EXPECT_EQ(frame(), Events{"+Down"});
    // No time has passed since the frame before, so this shows that the missed repeats are not
    // being handed out one per frame.
    EXPECT_EQ(frame(), Events{});

    // A direction taken up again waits the whole delay again.
    centre();
    EXPECT_EQ(frame(), Events{"-Down"});
    pad.padY = 100.f;
    EXPECT_EQ(frame(), Events{"+Down"});
    time.advance(dz::Gamepad::RepeatDelay - justBefore);
    EXPECT_EQ(frame(), Events{});
}

TEST_F(GamepadTest, PluggingInAndUnpluggingAreLoggedOnceAndUnpluggingLetsGoOfEverything)
{
    dz::test::LogCapture log("Gamepad");
    pad.stickX = -100.f;
    pad.buttons[0] = true;
    // The state already says left and button 0, but the pad is not connected, so its values must
    // not count.
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(held(), "");

    pad.connected = true;
    // Whatever is down at the moment of plugging in is pressed at once, as if it had just been
    // moved.
    EXPECT_EQ(frame(), (Events{"+Left", "+A"}));
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(held(), "Left LShift");

    // The driver may keep the last values; a pad that is gone holds nothing.
    pad.connected = false;
    // The stick and the button still hold their old values here, so these releases come from the
    // lost connection alone.
    EXPECT_EQ(frame(), (Events{"-Left", "-A"}));
    EXPECT_EQ(held(), "");
    EXPECT_FALSE(dz::Gamepad::holds(sf::Keyboard::A));
    EXPECT_EQ(frame(), Events{});

    EXPECT_EQ(log.at("info"), (std::vector<std::string>{"gamepad connected: Test Pad", "gamepad disconnected"}));
    // Counts lines of any level, so a message repeated by one of the quiet frames in between would
    // be noticed.
    EXPECT_EQ(log.lines().size(), 2u);
}

// The pad lives as long as the program; the loggers it writes to may be
// dropped and made again meanwhile (tests do it, so may a reload of the logging).
TEST_F(GamepadTest, ThePlugIsLoggedToTheLoggerOfTheMomentNotAnEarlierOne)
{
    {
        dz::test::LogCapture before("Gamepad");
        pad.connected = true;
        frame();
        pad.connected = false;
        frame();
        ASSERT_EQ(before.at("info").size(), 2u);
    }
    // Empties spdlog's registry, so a logger pointer kept from the first connection would no
    // longer be the one registered under this name, and its line would miss the new capture.
    spdlog::drop_all();
    dz::test::LogCapture log("Gamepad");
    // The block above ended with the pad unplugged, so this is a fresh connection and has to be
    // logged again.
    pad.connected = true;
    frame();
    EXPECT_EQ(log.at("info"), std::vector<std::string>{"gamepad connected: Test Pad"});
}

TEST_F(GamepadTest, NonsenseFromTheDriverIsClampedOrIgnored)
{
    pad.connected = true;
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float stickX, stickY, padX, padY;
        std::string held;
    };
    // NaN and infinite values count as an axis at rest, while finite ones are cut to the range:
    // 1e9 on the stick becomes a full push that runs. In the fifth case the d-pad's NaN leaves the
    // horizontal axis to the stick, whose -50 gives Left without running. In the last, 5000 and
    // -5000 on the d-pad give two arrows but no LShift.
    for (const auto& garbage : {Case{NaN, NaN, NaN, NaN, ""}, Case{Infinity, -Infinity, 0.f, 0.f, ""},
             Case{1e9f, 0.f, 0.f, 0.f, "Right LShift"}, Case{0.f, -1e9f, NaN, 0.f, "Up LShift"},
             Case{-50.f, 0.f, NaN, -Infinity, "Left"}, Case{0.f, 0.f, 5000.f, -5000.f, "Right Up"}}) {
        SCOPED_TRACE(garbage.held);
        pad.stickX = garbage.stickX;
        pad.stickY = garbage.stickY;
        pad.padX = garbage.padX;
        pad.padY = garbage.padY;
        // The events depend on the case before, as the pad is not centred in between, so they are
        // taken and dropped; the held keys are what counts.
        frame();
        EXPECT_EQ(held(), garbage.held);
    }
}

TEST_F(GamepadTest, AFrameOfEventsReadsThePadOnce)
{
    pad.connected = true;
    pad.buttons[2] = true;
    pad.buttons[3] = true;
    EXPECT_EQ(frame(), (Events{"+I", "+M"}));
    // nextEvent() ran three times here, twice with an event and once to end the frame, yet the pad
    // was read once. Reading it again for each event could mix two states in one frame.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(reads, 2);

    // Events not taken in one frame wait for the next, before the pad is read again.
    pad.buttons.fill(false);
    sf::Event event;
    // This call makes the third reading and queues both releases. frame() then finds -M waiting,
    // takes it and ends without a fourth reading.
    ASSERT_TRUE(dz::Gamepad::nextEvent(event));
    EXPECT_EQ(event.key.code, sf::Keyboard::I);
    EXPECT_EQ(frame(), Events{"-M"});
    EXPECT_EQ(reads, 3);
}

TEST_F(GamepadTest, ANewSourceStartsFromAPadThatHoldsNothing)
{
    pad.connected = true;
    pad.stickX = 100.f;
    frame();
    ASSERT_EQ(held(), "Right LShift");

    {
        dz::Gamepad::Override none(nullptr);
        // The held keys are forgotten as soon as the source changes, and no release events are
        // sent for them.
        EXPECT_EQ(held(), "");
        EXPECT_EQ(frame(), Events{});
        EXPECT_EQ(held(), "");
    }
    EXPECT_EQ(held(), "");
    // The old source is back and the stick never left 100, yet Right is pressed anew, since the
    // keys held before the swap are not remembered.
    EXPECT_EQ(frame(), Events{"+Right"});

    // Sources cannot be compared by sight, so the one handed back is recognised by its effect:
    // reading from it raises this fixture's counter by one.
    auto mine = dz::Gamepad::setSource(nullptr);
    const int before = reads;
    dz::PadState scratch;
    mine->read(scratch);
    EXPECT_EQ(reads, before + 1) << "setSource handed back another source than the one in use";
    // Returns nullptr because the earlier call left no source in place.
    EXPECT_EQ(dz::Gamepad::setSource(std::move(mine)), nullptr);
}

} // namespace

namespace {

// The bindings of the game while a test lives, the game's own afterwards.
struct BoundFor {
    // The bindings in force before are not remembered; the destructor sets a default KeyBindings.
    // Nesting two of these would therefore leave the outer test with the defaults once the inner
    // one ends.
    explicit BoundFor(const dz::KeyBindings& bindings) { dz::KeyBindings::setCurrent(bindings); }
    ~BoundFor() { dz::KeyBindings::setCurrent(dz::KeyBindings()); }
};

TEST_F(GamepadTest, AButtonPressesTheKeyOfTheActionBoundToIt)
{
    dz::KeyBindings bindings;
    // Button 0 keeps its action Act and merely sends Act's new key, E instead of A. Button 3
    // changes its action, from Map to Journal, and so sends J instead of M: both links between
    // button and key are followed.
    ASSERT_TRUE(bindings.bind(dz::Action::Act, sf::Keyboard::E));
    bindings.bindPad(dz::PadButton::Y, dz::Action::Journal);
    const BoundFor bound(bindings);
    pad.connected = true;
    pad.buttons[0] = true;
    EXPECT_EQ(frame(), Events{pressed(sf::Keyboard::E)});
    pad.buttons[0] = false;
    EXPECT_EQ(frame(), Events{released(sf::Keyboard::E)});
    pad.buttons[3] = true;
    EXPECT_EQ(frame(), Events{pressed(sf::Keyboard::J)});
}

TEST_F(GamepadTest, ADirectionAlsoHoldsTheWalkingKeyBoundElsewhereAndTheBoundRunKey)
{
    dz::KeyBindings bindings;
    // Has to come first: A is the default key of Act, and binding WalkLeft to it would be refused
    // while Act still has it.
    ASSERT_TRUE(bindings.bind(dz::Action::Act, sf::Keyboard::E));
    ASSERT_TRUE(bindings.bind(dz::Action::WalkLeft, sf::Keyboard::A));
    ASSERT_TRUE(bindings.bind(dz::Action::Run, sf::Keyboard::Q));
    const BoundFor bound(bindings);
    pad.connected = true;
    pad.padX = -100.f;
    // The arrow for the menus, the walking key for the game.
    EXPECT_EQ(frame(), (Events{pressed(sf::Keyboard::Left), pressed(sf::Keyboard::A)}));
    EXPECT_TRUE(dz::Gamepad::holds(sf::Keyboard::A));
    centre();
    // The d-pad is let go and the stick pushed with no frame in between, so the pad sees Left held
    // throughout. The stick is needed here because the d-pad does not run.
    pad.stickX = -100.f;
    frame();
    EXPECT_TRUE(dz::Gamepad::holds(sf::Keyboard::Q));
    EXPECT_FALSE(dz::Gamepad::holds(sf::Keyboard::LShift));
    centre();
    // Q was held as well, but its release is not sent, just as its press was not; the bound run
    // key is known through holds() alone.
    EXPECT_EQ(frame(), (Events{released(sf::Keyboard::Left), released(sf::Keyboard::A)}));
}

} // namespace

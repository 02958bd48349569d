#include "core/Gamepad.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/Clock.hpp"
#include "core/JoystickSource.hpp"
#include "core/KeyBindings.hpp"
#include "core/Logging.hpp"

namespace dz {

namespace {

// The buttons in the order of the bindings' pad table; what each does is
// the action bound to it, pressed as that action's key.
constexpr std::size_t ButtonCount = PadButtonCount;

// Left, right, up, down: the order the direction is worked out in below.
// Menus move with the arrows, so a direction always presses its arrow and,
// where walking is bound elsewhere, the walking key as well.
constexpr std::array<sf::Keyboard::Key, 4> DirectionKeys{
    sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up, sf::Keyboard::Down};
constexpr std::array<Action, 4> DirectionActions{Action::WalkLeft, Action::WalkRight, Action::WalkUp, Action::WalkDown};

// Every key the pad can hold: the directions, then the buttons' keys.
constexpr std::size_t PadKeyCount = DirectionKeys.size() + ButtonCount;

sf::Keyboard::Key padKey(std::size_t index)
{
    if (index < DirectionKeys.size()) {
        return DirectionKeys[index];
    }
    const auto& button = padButtonTable()[index - DirectionKeys.size()];
    return KeyBindings::current().key(KeyBindings::current().padAction(button.button));
}

// The walking key a direction holds besides its arrow; none when it is the arrow.
std::optional<sf::Keyboard::Key> walkKey(std::size_t index)
{
    if (index >= DirectionKeys.size()) {
        return std::nullopt;
    }
    const auto key = KeyBindings::current().key(DirectionActions[index]);
    if (key == DirectionKeys[index]) {
        return std::nullopt;
    }
    return key;
}

// A driver that sends nonsense must not steer the player.
float sane(float axis)
{
    return std::isfinite(axis) ? std::clamp(axis, -100.f, 100.f) : 0.f;
}

// One axis of the direction: the d-pad where it is pressed, else the stick.
float towards(float pad, float stick)
{
    return std::abs(pad) > Gamepad::DeadZone ? pad : stick;
}

class Translator {
public:
    bool next(sf::Event& event);
    bool holds(sf::Keyboard::Key key) const;
    std::unique_ptr<GamepadSource> replaceSource(std::unique_ptr<GamepadSource> replacement);

private:
    void read();
    void push(sf::Event::EventType type, sf::Keyboard::Key key);

    std::unique_ptr<GamepadSource> source = std::make_unique<JoystickSource>();
    // The source's last answer, kept so it can refill it in place.
    PadState pad;
    bool connected = false;
    bool running = false;
    std::array<bool, PadKeyCount> held{};
    std::array<sf::Time, DirectionKeys.size()> nextRepeat{};
    // One read changes each key at most once (a direction two keys), so
    // this never overflows.
    std::array<sf::Event, 2 * PadKeyCount> queue{};
    std::size_t queued = 0;
    std::size_t handedOut = 0;
    // Whether the events of the last read are being handed out; the false
    // after the last of them ends it.
    bool handingOut = false;
};

Translator& translator()
{
    static Translator instance;
    return instance;
}

bool Translator::next(sf::Event& event)
{
    if (handedOut == queued) {
        if (handingOut) {
            handingOut = false;
            return false;
        }
        read();
        if (queued == 0) {
            return false;
        }
        handingOut = true;
    }
    event = queue[handedOut++];
    return true;
}

bool Translator::holds(sf::Keyboard::Key key) const
{
    if (key == KeyBindings::current().key(Action::Run)) {
        return running;
    }
    for (std::size_t index = 0; index < PadKeyCount; ++index) {
        if (held[index] && (padKey(index) == key || walkKey(index) == key)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<GamepadSource> Translator::replaceSource(std::unique_ptr<GamepadSource> replacement)
{
    auto previous = std::exchange(source, std::move(replacement));
    pad = PadState();
    connected = false;
    running = false;
    held.fill(false);
    queued = handedOut = 0;
    handingOut = false;
    return previous;
}

void Translator::read()
{
    queued = handedOut = 0;
    if (!source) {
        return;
    }
    source->read(pad);
    if (pad.connected != connected) {
        connected = pad.connected;
        // Looked up each time rather than kept: the translator lives as long
        // as the process, the registry's loggers may be replaced meanwhile.
        const auto logger = log::initializeLogger("Gamepad");
        if (connected) {
            logger->info("gamepad connected: {}", pad.name.empty() ? "(no name)" : pad.name);
        } else {
            logger->info("gamepad disconnected");
        }
    }

    // A pad that is gone holds nothing, so the player stops where it was.
    std::array<bool, PadKeyCount> wanted{};
    running = false;
    if (connected) {
        const float stickX = sane(pad.stickX);
        const float stickY = sane(pad.stickY);
        const float x = towards(sane(pad.padX), stickX);
        const float y = towards(sane(pad.padY), stickY);
        wanted[0] = x < -Gamepad::DeadZone;
        wanted[1] = x > Gamepad::DeadZone;
        wanted[2] = y < -Gamepad::DeadZone;
        wanted[3] = y > Gamepad::DeadZone;
        for (std::size_t entry = 0; entry < ButtonCount; ++entry) {
            const auto number = padButtonTable()[entry].number;
            wanted[DirectionKeys.size() + entry] = number < PadState::ButtonCount && pad.buttons[number];
        }
        running = std::hypot(stickX, stickY) > Gamepad::RunThreshold;
    }

    // Let go first: a direction that swings from left to right releases
    // Left before it presses Right.
    for (std::size_t index = 0; index < PadKeyCount; ++index) {
        if (held[index] && !wanted[index]) {
            held[index] = false;
            push(sf::Event::KeyReleased, padKey(index));
            if (const auto walking = walkKey(index)) {
                push(sf::Event::KeyReleased, *walking);
            }
        }
    }
    const sf::Time now = timeSourceNow();
    for (std::size_t index = 0; index < PadKeyCount; ++index) {
        if (!wanted[index]) {
            continue;
        }
        const bool direction = index < DirectionKeys.size();
        if (!held[index]) {
            held[index] = true;
            push(sf::Event::KeyPressed, padKey(index));
            if (const auto walking = walkKey(index)) {
                push(sf::Event::KeyPressed, *walking);
            }
            if (direction) {
                nextRepeat[index] = now + Gamepad::RepeatDelay;
            }
        } else if (direction && now >= nextRepeat[index]) {
            // Menus move on KeyPressed, so a held direction keeps pressing.
            push(sf::Event::KeyPressed, padKey(index));
            if (const auto walking = walkKey(index)) {
                push(sf::Event::KeyPressed, *walking);
            }
            nextRepeat[index] += Gamepad::RepeatInterval;
            // After a long frame, one repeat rather than a burst of them.
            if (nextRepeat[index] <= now) {
                nextRepeat[index] = now + Gamepad::RepeatInterval;
            }
        }
    }
}

void Translator::push(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event& event = queue[queued++];
    event = sf::Event{};
    event.type = type;
    event.key.code = key;
    event.key.alt = false;
    event.key.control = false;
    event.key.shift = false;
    event.key.system = false;
}

} // namespace

bool Gamepad::nextEvent(sf::Event& event)
{
    return translator().next(event);
}

bool Gamepad::holds(sf::Keyboard::Key key)
{
    return translator().holds(key);
}

std::unique_ptr<GamepadSource> Gamepad::setSource(std::unique_ptr<GamepadSource> source)
{
    return translator().replaceSource(std::move(source));
}

Gamepad::Override::Override(std::unique_ptr<GamepadSource> source) : saved(Gamepad::setSource(std::move(source))) {}

Gamepad::Override::~Override()
{
    Gamepad::setSource(std::move(saved));
}

} // namespace dz

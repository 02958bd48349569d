#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SFML/Window/Keyboard.hpp>

namespace dz {

// Everything the player does with a key. Cheat and debug keys are not here:
// they stay where they are.
enum class Action : std::size_t {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Run,
    Creep,
    Enter,
    Act,
    Inventory,
    Quit,
    Journal,
    Map,
    QuickSave,
    QuickLoad,
    FullScreen,
    ZoomIn,
    ZoomOut,
    Count
};

inline constexpr std::size_t ActionCount = static_cast<std::size_t>(Action::Count);

// The pad's buttons that stand for an action, in the order SFML numbers an
// Xbox-style pad on Linux.
enum class PadButton : std::size_t { A, B, X, Y, Back, Start, Count };
inline constexpr std::size_t PadButtonCount = static_cast<std::size_t>(PadButton::Count);

// The one table of key names: the text a settings file and the screens use
// for a key ("A", "Space", "F5", "LShift"). Case does not matter when reading.
std::optional<sf::Keyboard::Key> keyFromName(std::string_view name);
// "" for a key the table does not know.
std::string_view keyName(sf::Keyboard::Key key);
// Every name the table knows, for validators and messages.
const std::vector<std::string>& keyNames();

// The cheat and debug keys (and Tab, which moves between widgets): never bound to an action.
bool isFixedKey(sf::Keyboard::Key key);

struct ActionInfo {
    Action action;
    const char* settingsKey; // "controls.walk_up"
    const char* label;       // "Walk up", as the Controls page lists it
    sf::Keyboard::Key defaultKey;
};
const std::array<ActionInfo, ActionCount>& actionTable();
const ActionInfo& actionInfo(Action action);
// "act" for Action::Act: the word a pad binding names its action with.
std::string_view actionWord(Action action);
std::optional<Action> actionFromWord(std::string_view word);

struct PadButtonInfo {
    PadButton button;
    std::size_t number; // as SFML numbers the button
    const char* settingsKey;
    const char* label;
    Action defaultAction;
};
const std::array<PadButtonInfo, PadButtonCount>& padButtonTable();

// Running: held with the run key, or switched on and off by it.
inline constexpr const char* RunModeKey = "controls.run_mode";
inline constexpr const char* RunHold = "hold";
inline constexpr const char* RunToggle = "toggle";

// Which key does which action, and which action each pad button does. The
// game's input asks the current set (current()) instead of naming keys; the
// settings screen edits a copy and makes it current when it is saved. Kept
// in the settings file by resources/KeyBindingSettings.
class KeyBindings {
public:
    // The game's own keys.
    KeyBindings();

    sf::Keyboard::Key key(Action action) const { return keys[index(action)]; }
    // The action bound to `key`, none when the key does nothing here.
    std::optional<Action> actionOf(sf::Keyboard::Key key) const;
    bool is(sf::Keyboard::Key pressed, Action action) const { return pressed == key(action); }

    // Binds `key` to `action`. Refused, with the reason in `problem`, when
    // another action already has the key (binding the key it has is fine)
    // or the key is a fixed one.
    bool bind(Action action, sf::Keyboard::Key key, std::string* problem = nullptr);
    // A key name for the caption line and windows: "A", "Space".
    std::string keyText(Action action) const { return std::string(keyName(key(action))); }

    Action padAction(PadButton button) const { return pad[static_cast<std::size_t>(button)]; }
    void bindPad(PadButton button, Action action) { pad[static_cast<std::size_t>(button)] = action; }

    bool runToggles() const { return toggleRun; }
    void setRunToggles(bool toggles) { toggleRun = toggles; }

    void resetToDefaults() { *this = KeyBindings(); }

    // Takes `stored` (by action) as a whole, unless it gives two actions one
    // key: then the game's own keys stay and `problem` says why.
    bool setKeys(const std::array<sf::Keyboard::Key, ActionCount>& stored, std::string* problem = nullptr);

    // The set the game's input asks; the defaults until one is made current.
    static const KeyBindings& current();
    static void setCurrent(const KeyBindings& bindings);

    bool operator==(const KeyBindings&) const = default;

private:
    static constexpr std::size_t index(Action action) { return static_cast<std::size_t>(action); }

    std::array<sf::Keyboard::Key, ActionCount> keys{};
    std::array<Action, PadButtonCount> pad{};
    bool toggleRun = false;
};

} // namespace dz

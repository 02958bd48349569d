/*
 * Holds the fixed tables of bindable keys, actions and pad buttons, and the rules for changing
 * which key performs which action. Lookups by name or word scan a table and ignore case, while
 * lookups by action index straight into one, so those tables follow the order of the Action
 * values. A KeyBindings starts from the tables' defaults; bind() changes one key and setKeys()
 * replaces them all, both refusing a key shared by two actions. One process-wide set is read
 * through current() and replaced as a whole by setCurrent().
 */
#include "core/KeyBindings.hpp"

#include <algorithm>

#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>


namespace dz {

namespace {

// One row of KeyTable. The names are string literals, so the views keyName() hands out stay valid
// for the whole run.
struct KeyNameEntry {
    sf::Keyboard::Key key;
    const char* name;
};

// Every key a player may bind, by the name settings files and screens use.
constexpr std::array<KeyNameEntry, 101> KeyTable{{
    {sf::Keyboard::A, "A"},
    {sf::Keyboard::B, "B"},
    {sf::Keyboard::C, "C"},
    {sf::Keyboard::D, "D"},
    {sf::Keyboard::E, "E"},
    {sf::Keyboard::F, "F"},
    {sf::Keyboard::G, "G"},
    {sf::Keyboard::H, "H"},
    {sf::Keyboard::I, "I"},
    {sf::Keyboard::J, "J"},
    {sf::Keyboard::K, "K"},
    {sf::Keyboard::L, "L"},
    {sf::Keyboard::M, "M"},
    {sf::Keyboard::N, "N"},
    {sf::Keyboard::O, "O"},
    {sf::Keyboard::P, "P"},
    {sf::Keyboard::Q, "Q"},
    {sf::Keyboard::R, "R"},
    {sf::Keyboard::S, "S"},
    {sf::Keyboard::T, "T"},
    {sf::Keyboard::U, "U"},
    {sf::Keyboard::V, "V"},
    {sf::Keyboard::W, "W"},
    {sf::Keyboard::X, "X"},
    {sf::Keyboard::Y, "Y"},
    {sf::Keyboard::Z, "Z"},
    {sf::Keyboard::Num0, "Num0"},
    {sf::Keyboard::Num1, "Num1"},
    {sf::Keyboard::Num2, "Num2"},
    {sf::Keyboard::Num3, "Num3"},
    {sf::Keyboard::Num4, "Num4"},
    {sf::Keyboard::Num5, "Num5"},
    {sf::Keyboard::Num6, "Num6"},
    {sf::Keyboard::Num7, "Num7"},
    {sf::Keyboard::Num8, "Num8"},
    {sf::Keyboard::Num9, "Num9"},
    {sf::Keyboard::Escape, "Escape"},
    {sf::Keyboard::LControl, "LControl"},
    {sf::Keyboard::LShift, "LShift"},
    {sf::Keyboard::LAlt, "LAlt"},
    {sf::Keyboard::LSystem, "LSystem"},
    {sf::Keyboard::RControl, "RControl"},
    {sf::Keyboard::RShift, "RShift"},
    {sf::Keyboard::RAlt, "RAlt"},
    {sf::Keyboard::RSystem, "RSystem"},
    {sf::Keyboard::Menu, "Menu"},
    {sf::Keyboard::LBracket, "LBracket"},
    {sf::Keyboard::RBracket, "RBracket"},
    {sf::Keyboard::Semicolon, "Semicolon"},
    {sf::Keyboard::Comma, "Comma"},
    {sf::Keyboard::Period, "Period"},
    {sf::Keyboard::Quote, "Quote"},
    {sf::Keyboard::Slash, "Slash"},
    {sf::Keyboard::Backslash, "Backslash"},
    {sf::Keyboard::Tilde, "Tilde"},
    {sf::Keyboard::Equal, "Equal"},
    {sf::Keyboard::Hyphen, "Hyphen"},
    {sf::Keyboard::Space, "Space"},
    {sf::Keyboard::Enter, "Enter"},
    {sf::Keyboard::Backspace, "Backspace"},
    {sf::Keyboard::Tab, "Tab"},
    {sf::Keyboard::PageUp, "PageUp"},
    {sf::Keyboard::PageDown, "PageDown"},
    {sf::Keyboard::End, "End"},
    {sf::Keyboard::Home, "Home"},
    {sf::Keyboard::Insert, "Insert"},
    {sf::Keyboard::Delete, "Delete"},
    {sf::Keyboard::Add, "Add"},
    {sf::Keyboard::Subtract, "Subtract"},
    {sf::Keyboard::Multiply, "Multiply"},
    {sf::Keyboard::Divide, "Divide"},
    {sf::Keyboard::Left, "Left"},
    {sf::Keyboard::Right, "Right"},
    {sf::Keyboard::Up, "Up"},
    {sf::Keyboard::Down, "Down"},
    {sf::Keyboard::Numpad0, "Numpad0"},
    {sf::Keyboard::Numpad1, "Numpad1"},
    {sf::Keyboard::Numpad2, "Numpad2"},
    {sf::Keyboard::Numpad3, "Numpad3"},
    {sf::Keyboard::Numpad4, "Numpad4"},
    {sf::Keyboard::Numpad5, "Numpad5"},
    {sf::Keyboard::Numpad6, "Numpad6"},
    {sf::Keyboard::Numpad7, "Numpad7"},
    {sf::Keyboard::Numpad8, "Numpad8"},
    {sf::Keyboard::Numpad9, "Numpad9"},
    {sf::Keyboard::F1, "F1"},
    {sf::Keyboard::F2, "F2"},
    {sf::Keyboard::F3, "F3"},
    {sf::Keyboard::F4, "F4"},
    {sf::Keyboard::F5, "F5"},
    {sf::Keyboard::F6, "F6"},
    {sf::Keyboard::F7, "F7"},
    {sf::Keyboard::F8, "F8"},
    {sf::Keyboard::F9, "F9"},
    {sf::Keyboard::F10, "F10"},
    {sf::Keyboard::F11, "F11"},
    {sf::Keyboard::F12, "F12"},
    {sf::Keyboard::F13, "F13"},
    {sf::Keyboard::F14, "F14"},
    {sf::Keyboard::F15, "F15"},
    {sf::Keyboard::Pause, "Pause"},
}};

// Row i must describe the action whose value is i, because actionInfo() and the messages of
// setKeys() index this table directly. The default keys must differ from each other: the
// constructor copies them without a check.
constexpr std::array<ActionInfo, ActionCount> Actions{{
    {Action::WalkUp, "controls.walk_up", "Walk up", sf::Keyboard::Up},
    {Action::WalkDown, "controls.walk_down", "Walk down", sf::Keyboard::Down},
    {Action::WalkLeft, "controls.walk_left", "Walk left", sf::Keyboard::Left},
    {Action::WalkRight, "controls.walk_right", "Walk right", sf::Keyboard::Right},
    {Action::Run, "controls.run", "Run key", sf::Keyboard::LShift},
    {Action::Creep, "controls.creep", "Creep", sf::Keyboard::RShift},
    {Action::Enter, "controls.enter", "Enter", sf::Keyboard::Space},
    {Action::Act, "controls.act", "Pick up, talk", sf::Keyboard::A},
    {Action::Inventory, "controls.inventory", "Inventory", sf::Keyboard::I},
    {Action::Quit, "controls.quit_menu", "Quit menu", sf::Keyboard::Escape},
    {Action::Journal, "controls.journal", "Journal", sf::Keyboard::J},
    {Action::Map, "controls.map", "City map", sf::Keyboard::M},
    {Action::QuickSave, "controls.quick_save", "Quick save", sf::Keyboard::F5},
    {Action::QuickLoad, "controls.quick_load", "Quick load", sf::Keyboard::F9},
    {Action::FullScreen, "controls.full_screen", "Full screen", sf::Keyboard::F11},
    {Action::ZoomIn, "controls.zoom_in", "Zoom in", sf::Keyboard::Equal},
    {Action::ZoomOut, "controls.zoom_out", "Zoom out", sf::Keyboard::Hyphen},
}};

// Compares each row's action with its position at compile time. Swapping the rows of WalkUp and
// WalkDown, for example, would put value 1 at position 0 and stop the build.
constexpr bool actionsInOrder()
{
    for (std::size_t i = 0; i < Actions.size(); ++i) {
        if (static_cast<std::size_t>(Actions[i].action) != i) {
            return false;
        }
    }
    return true;
}
static_assert(actionsInOrder());

// Indexed by action value like Actions, but actionsInOrder() does not look at it: a new action
// needs its word at the matching position here, or words and actions shift against each other.
constexpr std::array<const char*, ActionCount> ActionWords{
    "walk_up", "walk_down", "walk_left", "walk_right", "run", "creep", "enter", "act", "inventory",
    "quit_menu", "journal", "map", "quick_save", "quick_load", "full_screen", "zoom_in", "zoom_out"};

// The second column is the button's number in the pad's state, which is not the row's position:
// numbers 4 and 5 have no row, so Back is row 4 with number 6.
constexpr std::array<PadButtonInfo, PadButtonCount> PadButtons{{
    {PadButton::A, 0, "controls.pad.a", "Pad A", Action::Act},
    {PadButton::B, 1, "controls.pad.b", "Pad B", Action::Enter},
    {PadButton::X, 2, "controls.pad.x", "Pad X", Action::Inventory},
    {PadButton::Y, 3, "controls.pad.y", "Pad Y", Action::Map},
    {PadButton::Back, 6, "controls.pad.back", "Pad Back", Action::Journal},
    {PadButton::Start, 7, "controls.pad.start", "Pad Start", Action::Quit},
}};

// Keys the game keeps for testing and cheats, and the save slots' windows
// (F7 load, F8 save); no action may take them.
constexpr std::array<sf::Keyboard::Key, 19> FixedKeys{sf::Keyboard::Num0, sf::Keyboard::Period, sf::Keyboard::H,
    sf::Keyboard::K, sf::Keyboard::L, sf::Keyboard::O, sf::Keyboard::P, sf::Keyboard::Num9, sf::Keyboard::LBracket,
    sf::Keyboard::RBracket, sf::Keyboard::V, sf::Keyboard::Num7, sf::Keyboard::Slash, sf::Keyboard::End,
    sf::Keyboard::F1, sf::Keyboard::F6, sf::Keyboard::F7, sf::Keyboard::F8, sf::Keyboard::Tab};

// A function-local static is built on first use, so the set has its defaults even when something
// asks for it during static initialisation.
KeyBindings& currentSet()
{
    static KeyBindings bindings;
    return bindings;
}

} // namespace

bool isFixedKey(sf::Keyboard::Key key)
{
    return std::ranges::find(FixedKeys, key) != FixedKeys.end();
}

// Case does not matter, so "lshift" finds LShift, but the whole name must match. An unknown or
// empty name gives no key.
std::optional<sf::Keyboard::Key> keyFromName(std::string_view name)
{
    for (const auto& entry : KeyTable) {
        if (boost::algorithm::iequals(name, std::string_view(entry.name))) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// An empty result means the key has no row in KeyTable; bind() relies on this to tell which keys
// may be bound at all.
std::string_view keyName(sf::Keyboard::Key key)
{
    const auto found = std::ranges::find(KeyTable, key, &KeyNameEntry::key);
    return found == KeyTable.end() ? std::string_view() : std::string_view(found->name);
}

const std::vector<std::string>& keyNames()
{
    // Built on the first call and kept, so later calls allocate nothing and the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& entry : KeyTable) {
            all.emplace_back(entry.name);
        }
        return all;
    }();
    return names;
}

const std::array<ActionInfo, ActionCount>& actionTable()
{
    return Actions;
}

// There is no range check: `action` must be one of the real actions, not a number cast from
// outside.
const ActionInfo& actionInfo(Action action)
{
    return Actions[static_cast<std::size_t>(action)];
}

std::string_view actionWord(Action action)
{
    return ActionWords[static_cast<std::size_t>(action)];
}

// The position of the matching word is the action's value, so "Run" matches "run" at position 4
// and gives Action::Run.
std::optional<Action> actionFromWord(std::string_view word)
{
    for (std::size_t i = 0; i < ActionWords.size(); ++i) {
        if (boost::algorithm::iequals(word, std::string_view(ActionWords[i]))) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

const std::array<PadButtonInfo, PadButtonCount>& padButtonTable()
{
    return PadButtons;
}

KeyBindings::KeyBindings()
{
    for (const auto& info : Actions) {
        keys[index(info.action)] = info.defaultKey;
    }
    for (const auto& info : PadButtons) {
        // Placed by the button's own value, so the order of the rows in PadButtons does not matter
        // here.
        pad[static_cast<std::size_t>(info.button)] = info.defaultAction;
    }
}

// The first match is enough, since bind() and setKeys() keep two actions from having the same key.
std::optional<Action> KeyBindings::actionOf(sf::Keyboard::Key pressed) const
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == pressed) {
            return static_cast<Action>(i);
        }
    }
    return std::nullopt;
}

// Every check comes before the assignment, so a refusal leaves the bindings as they were.
// `problem` may be null and is written only on refusal. With the default keys, binding Run to M
// fails with "M is already the key for City map".
bool KeyBindings::bind(Action action, sf::Keyboard::Key newKey, std::string* problem)
{
    if (keyName(newKey).empty()) {
        if (problem != nullptr) {
            *problem = "that key cannot be bound";
        }
        return false;
    }
    if (isFixedKey(newKey)) {
        if (problem != nullptr) {
            *problem = fmt::format("{} is kept for the game's own use", keyName(newKey));
        }
        return false;
    }
    const auto holder = actionOf(newKey);
    // An action may be given the key it already has; that counts as success. Two actions cannot
    // trade keys directly, because the first bind() meets the other's key: one of them has to move
    // to a spare key first.
    if (holder && *holder != action) {
        if (problem != nullptr) {
            *problem = fmt::format("{} is already the key for {}", keyName(newKey), actionInfo(*holder).label);
        }
        return false;
    }
    keys[index(action)] = newKey;
    return true;
}

// Takes all the keys or none. On a duplicate it goes back to the default keys, not to the ones
// held before the call, and returns false. Only duplicates are looked for; the checks bind() makes
// for unnamed and fixed keys are not repeated here.
bool KeyBindings::setKeys(const std::array<sf::Keyboard::Key, ActionCount>& stored, std::string* problem)
{
    for (std::size_t first = 0; first < ActionCount; ++first) {
        // Starting after `first` compares each pair once and never a key with itself: 17 actions
        // make at most 136 comparisons.
        for (std::size_t second = first + 1; second < ActionCount; ++second) {
            if (stored[first] != stored[second]) {
                continue;
            }
            if (problem != nullptr) {
                *problem = fmt::format("the stored keys were not used: {} and {} both have {}", Actions[first].label,
                    Actions[second].label, keyName(stored[first]));
            }
            // Only the keys are reset; the pad's actions stay as they are.
            keys = KeyBindings().keys;
            return false;
        }
    }
    keys = stored;
    return true;
}

// The reference is to the shared set itself, so a caller that keeps it sees later changes made by
// setCurrent().
const KeyBindings& KeyBindings::current()
{
    return currentSet();
}

void KeyBindings::setCurrent(const KeyBindings& bindings)
{
    // Copies into the existing object, keys and pad actions together, so references from current()
    // stay valid. Nothing is locked here, so it must not run while another thread reads the set.
    currentSet() = bindings;
}

} // namespace dz

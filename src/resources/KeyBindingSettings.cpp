/*
 * Carries key bindings between a KeyBindings object and the settings, as names and not as numbers.
 * The action and pad button tables drive registering, reading and storing alike, so a new row is
 * covered by all three. Reading falls back to a row's default for a name it does not know.
 */
#include "resources/KeyBindingSettings.hpp"

#include <array>
#include <memory>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>

#include "settings/Validator.hpp"

namespace dz {

namespace {

// Takes a known key name in any case, nothing else.
class KeyNameValidator : public qor::Validator {
public:
    bool isValid(const std::string& text) override { return keyFromName(text).has_value(); }
    std::string error(const std::string& text) const override
    {
        return fmt::format("the value '{}' is not a key the game knows", text);
    }
};

std::vector<std::string> actionWords()
{
    std::vector<std::string> words;
    for (const auto& info : actionTable()) {
        words.emplace_back(actionWord(info.action));
    }
    return words;
}

} // namespace

void registerKeyBindings(qor::Settings& settings)
{
    const auto keyValidator = std::make_shared<KeyNameValidator>();
    for (const auto& info : actionTable()) {
        settings.registerString(info.settingsKey, std::string(keyName(info.defaultKey)), keyValidator);
        settings.writeOnlyWhenChanged(info.settingsKey);
    }
    // Each pad button gets the same full list, so any action may be put on any button.
    const auto words = actionWords();
    for (const auto& info : padButtonTable()) {
        settings.registerEnum(info.settingsKey, std::string(actionWord(info.defaultAction)), words);
        settings.writeOnlyWhenChanged(info.settingsKey);
    }
    settings.registerEnum(RunModeKey, RunHold, {RunHold, RunToggle});
    settings.writeOnlyWhenChanged(RunModeKey);
}

KeyBindings readKeyBindings(const qor::Settings& settings, std::string* problem)
{
    KeyBindings bindings;
    // All keys are read before any is compared: a file may move act off A
    // and put walking left on it.
    std::array<sf::Keyboard::Key, ActionCount> keys{};
    // The action's own value is the index, so the values must stay below ActionCount. An action
    // without a row would keep the array's zero, which is SFML's A key.
    for (const auto& info : actionTable()) {
        const auto name = settings.value(info.settingsKey, std::string(keyName(info.defaultKey)));
        keys[static_cast<std::size_t>(info.action)] = keyFromName(name).value_or(info.defaultKey);
    }
    bindings.setKeys(keys, problem);
    // The pad and the run mode are read even when setKeys() has refused the keys, so a clash on
    // the keyboard does not cost the player these.
    for (const auto& info : padButtonTable()) {
        const auto word = settings.value(info.settingsKey, std::string(actionWord(info.defaultAction)));
        bindings.bindPad(info.button, actionFromWord(word).value_or(info.defaultAction));
    }
    // Any word other than RunToggle, in whatever case, means holding.
    bindings.setRunToggles(boost::algorithm::iequals(settings.value(RunModeKey, RunHold), RunToggle));
    return bindings;
}

// Sets every value, defaults included; writeOnlyWhenChanged() at registration is what keeps the
// unchanged ones out of the file.
void storeKeyBindings(const KeyBindings& bindings, qor::Settings& settings)
{
    for (const auto& info : actionTable()) {
        settings.set(info.settingsKey, std::string(keyName(bindings.key(info.action))));
    }
    for (const auto& info : padButtonTable()) {
        settings.set(info.settingsKey, std::string(actionWord(bindings.padAction(info.button))));
    }
    settings.set(RunModeKey, bindings.runToggles() ? RunToggle : RunHold);
}

} // namespace dz

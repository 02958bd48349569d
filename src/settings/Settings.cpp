#include "settings/Settings.hpp"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "files/RegularFile.hpp"
#include "settings/AtomicFile.hpp"

namespace qor {

namespace {

// Settings values are single booleans, numbers and texts. Whatever is nested
// inside a member's value is dropped while the file is read, so a file of
// deeply nested lists is never held, walked or freed level by level.
bool keepShallow(int depth, nlohmann::json::parse_event_t /*event*/, nlohmann::json& /*parsed*/)
{
    return depth <= 1;
}

// The text a validator checks. A list or an object is never a valid value;
// its contents were dropped while reading, so it is shown by its brackets.
std::string valueText(const nlohmann::json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_array()) {
        return "[...]";
    }
    if (value.is_object()) {
        return "{...}";
    }
    return value.dump();
}

// A boolean key written as 0 or 1 (both boolean words) is kept as the boolean
// it stands for, so the key keeps the kind it was registered with. Every
// other value keeps the kind it has in the file.
nlohmann::json registeredForm(const nlohmann::json& registered, const nlohmann::json& value)
{
    if (registered.is_boolean() && value.is_number_integer() && (value == 0 || value == 1)) {
        return value == 1;
    }
    return value;
}

} // namespace

void Settings::registerBool(const std::string& key, bool value)
{
    validators[key] = std::make_shared<BoolValidator>();
    values[key] = value;
    defaults[key] = value;
}

void Settings::registerString(const std::string& key, const std::string& value, std::shared_ptr<Validator> validator)
{
    if (validator) {
        validator->validate(value);
    }
    validators[key] = std::move(validator);
    values[key] = value;
    defaults[key] = value;
}

void Settings::registerEnum(const std::string& key, const std::string& value, const std::vector<std::string>& allowed)
{
    auto validator = std::make_shared<EnumValidator>(allowed);
    validator->validate(value);
    validators[key] = std::move(validator);
    values[key] = value;
    defaults[key] = value;
}

std::size_t Settings::load(const std::string& path)
{
    if (path.empty()) {
        throw std::runtime_error("cannot load empty settings file");
    }
    fileName = path;
    // A FIFO or a device given as the settings file would block or never end.
    const auto contents = dz::RegularFile::read(path, dz::RegularFile::DocumentLimit);
    if (contents.kind == dz::RegularFile::Kind::Missing) {
        return 0;
    }
    if (!contents.ok()) {
        throw std::runtime_error(contents.about(path));
    }
    const auto document = nlohmann::json::parse(contents.bytes, keepShallow);
    std::size_t visited = 0;
    for (const auto& member : document.items()) {
        const std::string key = member.key();
        if (!exists(key)) {
            throw std::invalid_argument(fmt::format("unregistered config value '{}'", key));
        }
        const auto& validator = validators.at(key);
        const std::string text = valueText(member.value());
        if (member.value().is_structured() || (validator && !validator->isValid(text))) {
            throw std::invalid_argument(fmt::format("error loading config item '{}': invalid value '{}'", key, text));
        }
        values[key] = registeredForm(defaults.at(key), member.value());
        ++visited;
    }
    return visited;
}

std::size_t Settings::load()
{
    return load(fileName);
}

std::string Settings::serialize() const
{
    if (writtenOnlyWhenChanged.empty()) {
        return values.dump(4);
    }
    auto written = values;
    for (const auto& key : writtenOnlyWhenChanged) {
        if (written.contains(key) && defaults.contains(key) && written[key] == defaults[key]) {
            written.erase(key);
        }
    }
    return written.dump(4);
}

void Settings::writeOnlyWhenChanged(const std::string& key)
{
    writtenOnlyWhenChanged.insert(key);
}

void Settings::save(const std::string& path)
{
    if (path.empty()) {
        throw std::runtime_error("cannot save empty settings file");
    }
    fileName = path;
    if (const int failure = replaceFileAtomically(path, serialize()); failure != 0) {
        throw std::system_error(failure, std::generic_category(), fmt::format("could not save settings file '{}'", path));
    }
}

void Settings::save()
{
    save(fileName);
}

bool Settings::exists(const std::string& key) const
{
    return values.contains(key);
}

void Settings::store(const std::string& key, const std::string& text)
{
    // The kind the key was registered with decides, not the kind of the
    // current value, which may be whatever the settings file held.
    const auto& registered = defaults.at(key);
    auto& current = values[key];
    if (registered.is_number_unsigned()) {
        current = convertNumber<unsigned int>(text);
    } else if (registered.is_number_integer()) {
        current = convertNumber<int>(text);
    } else if (registered.is_boolean()) {
        current = utils::convertToBool(text);
    } else if (registered.is_string()) {
        current = text;
    } else {
        throw std::invalid_argument(fmt::format("unknown setting type '{}'", key));
    }
}

void Settings::set(const std::string& key, const std::string& text)
{
    if (!exists(key)) {
        throw std::invalid_argument(fmt::format("setting '{}' has not been registered", key));
    }
    if (const auto& validator = validators.at(key)) {
        validator->validate(text);
    }
    store(key, text);
}

bool Settings::setNoThrow(const std::string& key, const std::string& text)
{
    if (!exists(key)) {
        return false;
    }
    if (const auto& validator = validators.at(key); validator && !validator->isValid(text)) {
        return false;
    }
    store(key, text);
    return true;
}

unsigned int Settings::value(const std::string& key, unsigned int fallback) const
{
    const auto found = values.find(key);
    if (found == values.end() || !found->is_number_unsigned()) {
        return fallback;
    }
    return found->get<unsigned int>();
}

int Settings::value(const std::string& key, int fallback) const
{
    const auto found = values.find(key);
    if (found == values.end() || !found->is_number_integer()) {
        return fallback;
    }
    return found->get<int>();
}

bool Settings::value(const std::string& key, bool fallback) const
{
    const auto found = values.find(key);
    if (found == values.end() || !found->is_boolean()) {
        return fallback;
    }
    return found->get<bool>();
}

std::string Settings::value(const std::string& key, const std::string& fallback) const
{
    const auto found = values.find(key);
    if (found == values.end() || !found->is_string()) {
        return fallback;
    }
    return found->get<std::string>();
}

void Settings::reset()
{
    values = nlohmann::json::object();
    for (const auto& member : defaults.items()) {
        values[member.key()] = member.value();
    }
}

} // namespace qor

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/Validator.hpp"

namespace qor {

// A registry of typed, validated settings with defaults, persisted as one JSON object.
class Settings {
public:
    template <typename T>
    void registerNumber(const std::string& key, T value, std::shared_ptr<Validator> validator = {})
    {
        if (!validator) {
            validator = std::make_shared<NumberValidator<T>>();
        }
        validators[key] = std::move(validator);
        values[key] = value;
        defaults[key] = value;
    }

    void registerBool(const std::string& key, bool value);
    void registerString(const std::string& key, const std::string& value, std::shared_ptr<Validator> validator = {});
    void registerEnum(const std::string& key, const std::string& value, const std::vector<std::string>& allowed);

    // Reads the file at `path` (remembered for load() and save()). A missing
    // file reads nothing and returns 0; otherwise returns the members read.
    // A boolean key written as 0 or 1 is read as false or true.
    std::size_t load(const std::string& path);
    std::size_t load();

    // Writes every value to `path` (remembered). The file is replaced as a
    // whole: a failed write leaves the previous file untouched and throws a
    // std::system_error naming the file, whose code is the reason.
    void save(const std::string& path);
    void save();
    // The file load() and save() use; empty before either was given a path.
    const std::string& getFileName() const { return fileName; }

    bool exists(const std::string& key) const;
    // Converts the text to the kind the key was registered with.
    void set(const std::string& key, const std::string& text);
    bool setNoThrow(const std::string& key, const std::string& text);

    unsigned int value(const std::string& key, unsigned int fallback) const;
    int value(const std::string& key, int fallback) const;
    bool value(const std::string& key, bool fallback) const;
    std::string value(const std::string& key, const std::string& fallback) const;
    std::string value(const std::string& key, const char* fallback) const { return value(key, std::string(fallback)); }

    void reset();

    // The file holds `key` only while its value differs from its default,
    // so settings added later leave a file of defaults as it always was.
    void writeOnlyWhenChanged(const std::string& key);


    // The settings file text for the current values.
    std::string serialize() const;

private:
    void store(const std::string& key, const std::string& text);

    nlohmann::json values = nlohmann::json::object();
    nlohmann::json defaults = nlohmann::json::object();
    std::map<std::string, std::shared_ptr<Validator>> validators;
    std::set<std::string> writtenOnlyWhenChanged;
    std::string fileName;
};

} // namespace qor

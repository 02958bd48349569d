/*
 * Turns settings texts into numbers and decides whether a text is acceptable for a setting. A
 * validator answers with isValid() and words its complaint in error(); validate() joins the two by
 * throwing that message. Settings calls validate() in set() but isValid() in load() and
 * setNoThrow(), so a subclass must keep both in agreement. Validators only test the text;
 * converting and storing it is left to the caller.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "settings/Utils.hpp"

namespace qor {

// Checks the text form of one setting's value.
class Validator {
public:
    virtual bool isValid(const std::string& text) = 0;
    virtual std::string error(const std::string& text) const = 0;
    // Returns when the text is valid, otherwise throws std::invalid_argument with error(text).
    virtual void validate(const std::string& text)
    {
        if (!isValid(text)) {
            throw std::invalid_argument(error(text));
        }
    }
    virtual ~Validator() = default;
};

// Converts a settings text to a number: an optional sign and decimal digits,
// nothing else. A minus wraps around in unsigned types; overflow throws
// boost::bad_lexical_cast.
template <typename T>
T convertNumber(const std::string& text)
{
    return boost::lexical_cast<T>(text);
}

template <typename T>
bool isNumber(const std::string& text)
{
    // Reports failure, including overflow, as false where convertNumber() would throw.
    T value{};
    return boost::conversion::try_lexical_convert(text, value);
}

template <typename T>
class NumberValidator : public Validator {
public:
    bool isValid(const std::string& text) override { return isNumber<T>(text); }
    std::string error(const std::string& text) const override
    {
        return fmt::format("the value '{}' is not a numeric value", text);
    }
};

// Both limits belong to the range: for 1 to 10, "10" passes and "11" fails. With an unsigned T,
// "-1" wraps to the largest value, which is then compared with the limits.
template <typename T>
class RangeValidator : public NumberValidator<T> {
public:
    RangeValidator(T min, T max) : min(min), max(max) {}

    bool isValid(const std::string& text) override
    {
        T value{};
        if (!boost::conversion::try_lexical_convert(text, value)) {
            return false;
        }
        return min <= value && value <= max;
    }

    std::string error(const std::string& text) const override
    {
        return fmt::format("the value '{}' falls outside the range {}-{}", text, min, max);
    }

    void validate(const std::string& text) override
    {
        // Tested first so that "abc" is reported as not numeric, and a number such as "11" for 1
        // to 10 as out of range. The qualified call bypasses the override, which would give the
        // range message.
        if (!isNumber<T>(text)) {
            throw std::invalid_argument(NumberValidator<T>::error(text));
        }
        if (!isValid(text)) {
            throw std::invalid_argument(error(text));
        }
    }

    T minimum() const { return min; }
    T maximum() const { return max; }

private:
    T min;
    T max;
};

class BoolValidator : public Validator {
public:
    bool isValid(const std::string& text) override { return utils::isBoolean(text); }
    std::string error(const std::string& text) const override
    {
        return fmt::format("the value '{}' is not a boolean value", text);
    }
};

class EnumValidator : public Validator {
public:
    explicit EnumValidator(std::vector<std::string> allowed) : allowed(std::move(allowed)) {}

    bool isValid(const std::string& text) override
    {
        // Letter case is ignored, and an empty list accepts nothing. The matched word is not
        // handed back, so the text keeps the caller's spelling.
        for (const auto& word : allowed) {
            if (boost::algorithm::iequals(text, word)) {
                return true;
            }
        }
        return false;
    }

    std::string error(const std::string& text) const override
    {
        return fmt::format("invalid value '{}', possible values are: {}", text, fmt::join(allowed, ","));
    }

private:
    std::vector<std::string> allowed;
};

} // namespace qor

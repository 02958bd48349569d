/*
 * Pins down which texts the settings validators and boolean helpers accept, and the exact wording
 * of their errors. Acceptance is asked through isValid and isBoolean, while messages are read from
 * error or from the exceptions that validate and convertToBool throw.
 */
#include "settings/Validator.hpp"

#include <gtest/gtest.h>

#include "settings/Utils.hpp"

namespace {

TEST(Validator, NumberValidatorAcceptsSignedDigitsOnly)
{
    qor::NumberValidator<unsigned int> validator;
    for (const std::string text : {"0", "42", "+7", "-5", "4294967295"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(validator.isValid(text));
    }
    // 4294967296 is one more than a 32-bit unsigned int can hold, so it is refused although it is
    // all digits.
    for (const std::string text : {"", " 1", "1 ", "1.5", "0x10", "4294967296", "+-1", "abc"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(validator.isValid(text));
    }
    EXPECT_EQ(validator.error("abc"), "the value 'abc' is not a numeric value");
}

TEST(Validator, NegativeTextWrapsAroundInUnsignedConversion)
{
    // The negative value wraps modulo 2^32: 4294967296 - 5 = 4294967291.
    EXPECT_EQ(qor::convertNumber<unsigned int>("-5"), 4294967291u);
    EXPECT_THROW(qor::convertNumber<unsigned int>("99999999999"), boost::bad_lexical_cast);
}

TEST(Validator, RangeValidatorNamesTheProblem)
{
    qor::RangeValidator<unsigned long long> validator(0, 100);
    EXPECT_TRUE(validator.isValid("100"));
    EXPECT_FALSE(validator.isValid("101"));
    try {
        validator.validate("x1");
        // FAIL returns from the test, so a validate that does not throw cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "the value 'x1' is not a numeric value");
    }
    try {
        // "-5" counts as numeric, so the message names the range, unlike "x1" above.
        validator.validate("-5");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "the value '-5' falls outside the range 0-100");
    }
}

TEST(Validator, BooleanWordsIgnoreCase)
{
    for (const std::string text : {"true", "ON", "1", "False", "off", "0"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(qor::utils::isBoolean(text));
    }
    EXPECT_FALSE(qor::utils::isBoolean("yes"));
    EXPECT_FALSE(qor::utils::isBoolean("truee"));
    EXPECT_TRUE(qor::utils::convertToBool("On"));
    EXPECT_FALSE(qor::utils::convertToBool("OFF"));
    try {
        qor::utils::convertToBool("yes");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid value 'yes'");
    }
}

} // namespace

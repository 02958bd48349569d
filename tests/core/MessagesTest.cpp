#include "core/Messages.hpp"

#include <gtest/gtest.h>

namespace {

// Content authors and the logs' readers search for these words; the state
// message keeps its single closing quote.
TEST(Messages, MissingStateNamesTheObjectAndTheState)
{
    EXPECT_EQ(dz::message::missingState("apple", "shine"), "object 'apple' does not contain state 'shine");
    EXPECT_EQ(dz::message::missingState("@player", ""), "object '@player' does not contain state '");
}

} // namespace

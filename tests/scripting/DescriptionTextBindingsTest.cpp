/*
 * Checks the caption box as scripts see it: a C++ DescriptionText is bound to the Lua global
 * "caption", and changes made by a script are read back from the C++ object.
 */
#include <string>

#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "ui/DescriptionText.hpp"

namespace {

class DescriptionTextBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The push leaves the object on the Lua stack, and lua_setglobal takes it off again.
        dz::pushDescriptionText(world.L, caption);
        lua_setglobal(world.L, "caption");
    }

    dz::test::LuaApiWorld world;
    // Declared after world, whose window it is built from.
    dz::DescriptionText caption{world.window.resources, world.window.canvas};
};

TEST_F(DescriptionTextBindings, ScriptsReadAndWriteTheCaption)
{
    world.script(R"(
        caption:setText("The old mill")
        expect(caption:getText(), "The old mill", "caption"))");
    EXPECT_EQ(caption.text(), "The old mill");
    EXPECT_TRUE(caption.isVisible());

    world.script("caption:setText(404)");
    EXPECT_EQ(caption.text(), "404");

    // The empty text hides the box.
    world.script("caption:setText('')");
    EXPECT_FALSE(caption.isVisible());
}

TEST_F(DescriptionTextBindings, WrongArgumentsAreArgumentErrors)
{
    // The argument number leaves out the object before the colon, so the text is #1.
    auto error = world.scriptError("caption:setText({})");
    EXPECT_NE(error.find("bad argument #1 to 'setText' (string expected, got table)"), std::string::npos) << error;
    error = world.scriptError("caption.getText(player)");
    EXPECT_NE(error.find("(DescriptionText expected, got Player)"), std::string::npos) << error;
}

} // namespace

/*
 * Pushes a zone into Lua, reads its name back from a script, and checks that its method refuses an
 * object of another type.
 */
#include <string>

#include <gtest/gtest.h>

#include "scripting/LuaApiTestSupport.hpp"
#include "world/Zone.hpp"

namespace {

TEST(ZoneBindings, AZoneObjectKeepsItsOwnCopy)
{
    dz::test::LuaApiWorld world;
    {
        // This zone is destroyed at the closing brace, so the later getName can only answer from a
        // copy.
        dz::Zone zone;
        zone.name = "harbour";
        zone.rect = {2.f, 3.f, 4.f, 5.f};
        dz::pushZone(world.L, zone);
        lua_setglobal(world.L, "zone");
    }
    world.script("expect(zone:getName(), 'harbour', 'zone name')");
    const auto error = world.scriptError("zone.getName(player)");
    EXPECT_NE(error.find("(Zone expected, got Player)"), std::string::npos) << error;
}

} // namespace

/*
 * Runs short Lua scripts against the Audio table and checks what reaches the music and sound
 * services behind it. Recording services keep each call as text, so a test compares whole lists
 * and notices a wrong order or an extra call. Bad arguments and service failures must come back as
 * script errors, which scriptError() returns as text.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioLocator.hpp"
#include "audio/SfxAudio.hpp"
#include "scripting/LuaApiTestSupport.hpp"

namespace {

class AudioBindings : public ::testing::Test {
protected:
    dz::test::LuaApiWorld world;
};

TEST_F(AudioBindings, EachFunctionReachesItsService)
{
    world.script(R"(
        Audio.Music.cache("music/theme.ogg")
        Audio.Music.play("music/theme.ogg")
        Audio.Music.pause("music/theme.ogg")
        Audio.Music.stop("music/theme.ogg")
        Audio.Sound.cache("sounds/door.wav")
        Audio.Sound.play("sounds/door.wav")
        Audio.Sound.pause("sounds/door.wav")
        Audio.Sound.stop("sounds/door.wav")
        Audio.Sound.play(7))");
    EXPECT_EQ(world.audio.music->calls,
              (std::vector<std::string>{"cache music/theme.ogg", "play music/theme.ogg", "pause music/theme.ogg",
                                        "stop music/theme.ogg"}));
    // Lua turns numbers into strings where a string is expected, so play(7) arrives as the name
    // "7".
    EXPECT_EQ(world.audio.sound->calls,
              (std::vector<std::string>{"cache sounds/door.wav", "play sounds/door.wav", "pause sounds/door.wav",
                                        "stop sounds/door.wav", "play 7"}));
}

TEST_F(AudioBindings, TheEmptyNameDoesNothing)
{
    world.script(R"(
        for _, service in ipairs({Audio.Music, Audio.Sound}) do
            service.cache("") service.play("") service.pause("") service.stop("")
        end)");
    EXPECT_TRUE(world.audio.music->calls.empty());
    EXPECT_TRUE(world.audio.sound->calls.empty());
}

TEST_F(AudioBindings, TheMethodSyntaxIsAnArgumentError)
{
    // The colon passes the Audio.Sound table itself as the first argument, where the name should
    // be.
    const auto error = world.scriptError("Audio.Sound:play('sounds/door.wav')");
    EXPECT_NE(error.find("(string expected, got table)"), std::string::npos) << error;
    EXPECT_TRUE(world.audio.sound->calls.empty());
}

TEST_F(AudioBindings, NamesOutsideTheResourceFolderAreScriptErrorsNamingTheLine)
{
    // The script puts the call on its second line, which is why the message must contain ":2:".
    for (const std::string call : {"Audio.Music.cache", "Audio.Sound.cache"}) {
        SCOPED_TRACE(call);
        const auto error = world.scriptError("local x = 1\n" + call + "('sounds/../../x.wav')");
        EXPECT_NE(error.find(":2: resource name 'sounds/../../x.wav' leaves the resource folder"), std::string::npos)
            << error;
    }
    // The name is refused before the service is called, so nothing is recorded.
    EXPECT_TRUE(world.audio.music->calls.empty());
    EXPECT_TRUE(world.audio.sound->calls.empty());
}

TEST_F(AudioBindings, ASoundNeverCachedIsAScriptError)
{
    // The real sound service, over a folder with no sounds in it.
    dz::AudioLocator::_sound = std::make_shared<dz::SfxAudio>(world.window.resources);
    // The error must reach the script as a Lua error that names the audio.
    const auto error = world.scriptError("Audio.Sound.play('sounds/never.wav')");
    EXPECT_NE(error.find("audio 'sounds/never.wav' has not been cached"), std::string::npos) << error;

    // Caching it first (the file is missing, so it stays silent) makes it playable.
    world.script(R"(
        Audio.Sound.cache("sounds/never.wav")
        Audio.Sound.play("sounds/never.wav"))");
}

} // namespace

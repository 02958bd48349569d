/*
 * Holds the audio services to the behaviour promised by dz::IAudio. The fixture writes short wave
 * files into a temporary folder, and the effect and music services load them through a real
 * resource manager; several tests loop over pointers to the services so that one set of
 * expectations covers them. The logging and delayed sound tests use a RecordingAudio instead and
 * compare the calls it noted. DelayedSound reaches its service through the static
 * AudioLocator::_sound, which its test swaps and puts back.
 */
#include <gtest/gtest.h>

#include "audio/AudioLocator.hpp"
#include "audio/DelayedSound.hpp"
#include "audio/LoggedAudio.hpp"
#include "audio/MusicAudio.hpp"
#include "audio/NullAudio.hpp"
#include "audio/SfxAudio.hpp"
#include "resources/ResourceManager.hpp"
#include "support/LogCapture.hpp"
#include "support/RecordingAudio.hpp"
#include "support/SfmlErrors.hpp"
#include "support/TempDir.hpp"

namespace {

using dz::test::TempDir;

class Audio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 44100 samples a second in one channel, 4410 samples last a tenth of a second.
        std::vector<sf::Int16> samples(4410, 2000);
        sf::SoundBuffer buffer;
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
        boost::filesystem::create_directories(dir / "sounds");
        for (const std::string name : {"pickup", "walking", "walking"}) {
            ASSERT_TRUE(buffer.saveToFile((dir / "sounds" / (name + ".wav")).string()));
        }
    }

    // Must stay declared before resources: members are initialised in this order, and resources
    // takes its path from dir.
    TempDir dir;
    dz::ResourceManager resources{dir.path(), nullptr};
};

TEST_F(Audio, SingleVolumeLastsUntilTheNextAllVolume)
{
    dz::SfxAudio sfx(resources);
    dz::MusicAudio music(resources);
    // The element type is spelled out because the two addresses have different types, from which a
    // plain braced list could not deduce one.
    for (dz::IAudio* service : std::initializer_list<dz::IAudio*>{&sfx, &music}) {
        service->cacheAudio("sounds/pickup.wav");
        service->setVolume("sounds/pickup.wav", 20);
    }
    EXPECT_FLOAT_EQ(sfx.getSourceVolume("sounds/pickup.wav"), 20);
    // A single volume changes that source only; the service's current volume, used for sounds
    // cached later, stays at 100.
    EXPECT_FLOAT_EQ(sfx.getCurrentVolume(), 100);
    sfx.setAllVolume(80);
    music.setAllVolume(80);
    EXPECT_FLOAT_EQ(sfx.getSourceVolume("sounds/pickup.wav"), 80);
    EXPECT_FLOAT_EQ(music.getSourceVolume("sounds/pickup.wav"), 80);
}

TEST_F(Audio, SoundsCachedLaterStartAtTheCurrentVolume)
{
    dz::SfxAudio sfx(resources);
    sfx.setAllVolume(30);
    sfx.cacheAudio("sounds/walking.wav");
    EXPECT_FLOAT_EQ(sfx.getSourceVolume("sounds/walking.wav"), 30);
}

TEST_F(Audio, CachingTwiceKeepsTheFirstSourceAndItsState)
{
    dz::SfxAudio sfx(resources);
    sfx.cacheAudio("sounds/pickup.wav");
    // Looping keeps the tenth of a second from running out, so the status below still reads
    // Playing unless the second caching replaced the source.
    sfx.setLoop("sounds/pickup.wav", true);
    sfx.play("sounds/pickup.wav");
    sfx.cacheAudio("sounds/pickup.wav");
    EXPECT_EQ(sfx.getStatus("sounds/pickup.wav"), dz::IAudio::Status::Playing);
    sfx.pause("sounds/pickup.wav");
    EXPECT_EQ(sfx.getStatus("sounds/pickup.wav"), dz::IAudio::Status::Paused);
    sfx.stop("sounds/pickup.wav");
    EXPECT_EQ(sfx.getStatus("sounds/pickup.wav"), dz::IAudio::Status::Stopped);
}

TEST_F(Audio, EmptyNamesDoNothingOnEveryService)
{
    dz::SfxAudio sfx(resources);
    dz::MusicAudio music(resources);
    dz::NullAudio silence;
    for (dz::IAudio* service : std::initializer_list<dz::IAudio*>{&sfx, &music, &silence}) {
        // Nothing has been cached here, so any other name would make the effect and music services
        // throw; the empty name is exempt.
        EXPECT_NO_THROW(service->play(""));
        EXPECT_NO_THROW(service->pause(""));
        EXPECT_NO_THROW(service->stop(""));
        EXPECT_NO_THROW(service->setLoop("", true));
        EXPECT_NO_THROW(service->setVolume("", 5));
        EXPECT_EQ(service->getStatus(""), dz::IAudio::Status::Stopped);
    }
}

TEST_F(Audio, NamesNeverCachedAreErrorsButMissingFilesAreQuiet)
{
    dz::test::LogCapture log("Audio");
    dz::SfxAudio sfx(resources);
    dz::MusicAudio music(resources);
    for (dz::IAudio* service : std::initializer_list<dz::IAudio*>{&sfx, &music}) {
        EXPECT_THROW(service->play("sounds/never.wav"), std::out_of_range);
        EXPECT_THROW(service->getStatus("sounds/never.wav"), std::out_of_range);
        // Caching a missing file still records its name. That separates the two cases: an unknown
        // name throws out_of_range, while a name that failed to load plays nothing and reads as
        // Stopped.
        service->cacheAudio("sounds/missing.wav");
        EXPECT_NO_THROW(service->play("sounds/missing.wav"));
        EXPECT_EQ(service->getStatus("sounds/missing.wav"), dz::IAudio::Status::Stopped);
    }
    EXPECT_TRUE(log.contains("[warning] could not load audio file 'sounds/missing.wav'"));
}

TEST_F(Audio, AFileThatFailedIsNotOpenedAgain)
{
    dz::test::LogCapture log("Audio");
    dz::SfxAudio sfx(resources);
    dz::MusicAudio music(resources);
    for (dz::IAudio* service : std::initializer_list<dz::IAudio*>{&sfx, &music}) {
        // Made anew for each service, so the count below starts from nothing for both.
        const dz::test::SfmlErrors errors;
        // Every scene caches the same names: the failure is met once.
        for (int scene = 0; scene < 3; ++scene) {
            service->cacheAudio("sounds/missing.wav");
        }
        const std::string text = errors.text();
        std::size_t reports = 0;
        for (auto at = text.find("Failed to open sound file"); at != std::string::npos;
             at = text.find("Failed to open sound file", at + 1)) {
            ++reports;
        }
        EXPECT_EQ(reports, 1u) << text;
        EXPECT_NO_THROW(service->play("sounds/missing.wav"));
    }
    // Three scenes and two services make six attempts to cache, but only one warning per service.
    EXPECT_EQ(log.at("warning").size(), 2u);
}

TEST_F(Audio, LoggedAudioWritesTheLineBeforeItActs)
{
    dz::test::LogCapture log("Audio");
    auto recorder = std::make_shared<dz::test::RecordingAudio>();
    dz::LoggedAudio logged(recorder);
    logged.play("sounds/pickup.wav");
    logged.setLoop("music/intro.wav", true);
    logged.setAllVolume(80);
    logged.setVolume("sounds/pickup.wav", 12.5f);
    // Sets what the recorder answers, so the next line shows that the wrapper passes the answer
    // back. This query reaches the recorder without a log line: five calls, four lines.
    recorder->status = [](const std::string&) { return dz::IAudio::Status::Playing; };
    EXPECT_EQ(logged.getStatus("x"), dz::IAudio::Status::Playing);
    EXPECT_EQ(log.text(), "[trace] playing audio 'sounds/pickup.wav'\n"
                          "[trace] setting loop of 'music/intro.wav' to 'true'\n"
                          "[trace] setting all volume to '80'\n"
                          "[trace] setting volume of 'sounds/pickup.wav' to '12.5'\n");
    EXPECT_EQ(recorder->calls,
        (std::vector<std::string>{"play sounds/pickup.wav", "loop music/intro.wav true", "volume 80",
            "volume sounds/pickup.wav 12.5", "status x"}));
}

TEST_F(Audio, DelayedSoundPlaysAtMostOncePerInterval)
{
    dz::ManualTime time;
    auto recorder = std::make_shared<dz::test::RecordingAudio>();
    const auto previous = dz::AudioLocator::_sound;
    // Has to be in place before the sound is created, because creating it already caches the file
    // through this service.
    dz::AudioLocator::_sound = recorder;
    auto sound = dz::DelayedSound::create("sounds/pickup.wav", 250, resources);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"cache sounds/pickup.wav"});

    std::vector<int> playedAt;
    // Frames 0 to 60 cover 0 to 960 ms. The wait begins at creation, so frame 0 is silent; frame
    // 15 at 240 ms is too early and frame 16 at 256 ms plays. Each play restarts the wait, and a
    // fourth would fall at 1024 ms, after the last frame.
    for (int frame = 0; frame <= 60; ++frame) {
        const auto before = recorder->count("play sounds/pickup.wav");
        sound->play();
        if (recorder->count("play sounds/pickup.wav") > before) {
            playedAt.push_back(frame * 16);
        }
        time.advance(sf::milliseconds(16));
    }
    // More than 250 whole milliseconds must pass: 256, then 512, then 768.
    EXPECT_EQ(playedAt, (std::vector<int>{256, 512, 768}));
    // The locator is static and outlives this test, so later tests would otherwise play into this
    // recorder.
    dz::AudioLocator::_sound = previous;
}

} // namespace

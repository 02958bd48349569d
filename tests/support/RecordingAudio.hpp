#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/AudioLocator.hpp"
#include "audio/IAudio.hpp"

namespace dz::test {

// An audio service that writes down every call as "verb name" and reports
// the status its `status` function gives (Stopped when none is set).
class RecordingAudio : public IAudio {
public:
    void cacheAudio(const std::string& name) override { calls.push_back("cache " + name); }
    void play(const std::string& name) override { calls.push_back("play " + name); }
    void stop(const std::string& name) override { calls.push_back("stop " + name); }
    void pause(const std::string& name) override { calls.push_back("pause " + name); }
    void setLoop(const std::string& name, bool loop) override
    {
        calls.push_back(fmt::format("loop {} {}", name, loop));
    }
    void setAllVolume(float volume) override { calls.push_back(fmt::format("volume {}", volume)); }
    void setVolume(const std::string& name, float volume) override
    {
        calls.push_back(fmt::format("volume {} {}", name, volume));
    }
    Status getStatus(const std::string& name) override
    {
        calls.push_back("status " + name);
        return status ? status(name) : Status::Stopped;
    }

    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

    std::vector<std::string> calls;
    std::function<Status(const std::string&)> status;
};

// Installs recording services in the audio locator for the life of the
// object, and puts back whatever was there before.
class RecordedAudio {
public:
    RecordedAudio() : savedMusic(AudioLocator::_music), savedSound(AudioLocator::_sound)
    {
        AudioLocator::_music = music;
        AudioLocator::_sound = sound;
    }
    ~RecordedAudio()
    {
        AudioLocator::_music = savedMusic;
        AudioLocator::_sound = savedSound;
    }
    RecordedAudio(const RecordedAudio&) = delete;
    RecordedAudio& operator=(const RecordedAudio&) = delete;

    std::shared_ptr<RecordingAudio> music = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingAudio> sound = std::make_shared<RecordingAudio>();

private:
    std::shared_ptr<IAudio> savedMusic;
    std::shared_ptr<IAudio> savedSound;
};

} // namespace dz::test

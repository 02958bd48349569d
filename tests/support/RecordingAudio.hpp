#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/IAudio.hpp"

namespace dz::test {

// An audio service that records every call as a line like "play sounds/x.wav",
// for tests that check what a screen or scene asks the audio services to do.
class RecordingAudio : public IAudio {
public:
    void cacheAudio(const std::string& name) override { calls.push_back("cache " + name); }
    void play(const std::string& name) override { calls.push_back("play " + name); }
    void stop(const std::string& name) override { calls.push_back("stop " + name); }
    void pause(const std::string& name) override { calls.push_back("pause " + name); }
    void setLoop(const std::string& name, bool loop) override
    {
        calls.push_back("loop " + name + (loop ? " on" : " off"));
    }
    void setAllVolume(float volume) override { calls.push_back("volume " + std::to_string(static_cast<int>(volume))); }
    void setVolume(const std::string& name, float volume) override
    {
        calls.push_back("volume " + name + " " + std::to_string(static_cast<int>(volume)));
    }
    Status getStatus(const std::string& name) override
    {
        const auto found = statuses.find(name);
        return found == statuses.end() ? Status::Stopped : found->second;
    }

    std::size_t count(const std::string& call) const
    {
        std::size_t found = 0;
        for (const auto& entry : calls) {
            found += entry == call ? 1 : 0;
        }
        return found;
    }

    std::vector<std::string> calls;
    std::map<std::string, Status> statuses;
};

} // namespace dz::test

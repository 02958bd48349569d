/*
 * Provides an audio service that can be called like any other but makes no sound and keeps no
 * state.
 */
#pragma once

#include "audio/IAudio.hpp"

namespace dz {

// The silent service: every call does nothing.
class NullAudio : public IAudio {
public:
    void cacheAudio(const std::string&) override {}
    void play(const std::string&) override {}
    void stop(const std::string&) override {}
    void pause(const std::string&) override {}
    void setLoop(const std::string&, bool) override {}
    void setAllVolume(float) override {}
    void setVolume(const std::string&, float) override {}
    // Stopped is reported even right after play, so code waiting for a sound to end does not wait.
    Status getStatus(const std::string&) override { return Status::Stopped; }
};

} // namespace dz

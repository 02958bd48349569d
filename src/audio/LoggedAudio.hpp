/*
 * Declares an audio service that can stand in for the one it wraps, adding only trace output, so
 * callers keep using IAudio.
 */
#pragma once

#include <memory>

#include "audio/IAudio.hpp"
#include "core/Logging.hpp"

namespace dz {

// Logs every call on the "Audio" logger at trace level, then performs it.
class LoggedAudio : public IAudio {
public:
    explicit LoggedAudio(std::shared_ptr<IAudio> wrapped);

    void cacheAudio(const std::string& name) override;
    void play(const std::string& name) override;
    void stop(const std::string& name) override;
    void pause(const std::string& name) override;
    void setLoop(const std::string& name, bool loop) override;
    void setAllVolume(float volume) override;
    void setVolume(const std::string& name, float volume) override;
    Status getStatus(const std::string& name) override;

    // Gives access to the service underneath, for calls that IAudio does not offer.
    const std::shared_ptr<IAudio>& getWrapped() const { return wrapped; }

private:
    // Shared ownership keeps the wrapped service alive at least as long as this wrapper.
    std::shared_ptr<IAudio> wrapped;
    log::Logger logger;
};

} // namespace dz

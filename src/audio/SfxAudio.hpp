/*
 * Plays sound effects through a table of sf::Sound objects keyed by resource name. cacheAudio gets
 * the buffer from the resource manager and enters a sound for it; the other calls go straight to
 * the table.
 */
#pragma once

#include <SFML/Audio/Sound.hpp>

#include "audio/IAudio.hpp"
#include "audio/SourceTable.hpp"

namespace dz {

class ResourceManager;

// Sound-effect service: short sounds played from buffers held in memory.
class SfxAudio : public IAudio {
public:
    explicit SfxAudio(ResourceManager& resourceManager);

    // When no buffer is returned, a null entry is stored, so the name still counts as known.
    void cacheAudio(const std::string& name) override;
    void play(const std::string& name) override { table.play(name); }
    void stop(const std::string& name) override { table.stop(name); }
    void pause(const std::string& name) override { table.pause(name); }
    void setLoop(const std::string& name, bool loop) override { table.setLoop(name, loop); }
    void setAllVolume(float volume) override { table.setAllVolume(volume); }
    void setVolume(const std::string& name, float volume) override { table.setVolume(name, volume); }
    Status getStatus(const std::string& name) override { return table.getStatus(name); }

    float getCurrentVolume() const { return table.getVolume(); }
    float getSourceVolume(const std::string& name) { return table.volumeOf(name); }

private:
    ResourceManager& resourceManager;
    // An sf::Sound only points to its buffer, so the buffers must stay alive while these sounds
    // use them.
    SourceTable<sf::Sound> table;
};

} // namespace dz

/*
 * Plays music through a table of sf::Music objects keyed by resource name. cacheAudio opens a
 * piece and enters it in the table; the other calls go straight to the table.
 */
#pragma once

#include <SFML/Audio/Music.hpp>

#include "audio/IAudio.hpp"
#include "audio/SourceTable.hpp"

namespace dz {

class ResourceManager;

// Music service: long pieces streamed from their files.
class MusicAudio : public IAudio {
public:
    explicit MusicAudio(ResourceManager& resourceManager);

    // Empty names and names the table already knows are ignored, so repeated caching does not
    // reopen a piece.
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
    // Held by reference and not owned, so the manager must outlive every cacheAudio call.
    ResourceManager& resourceManager;
    SourceTable<sf::Music> table;
};

} // namespace dz

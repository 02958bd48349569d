#include "audio/MusicAudio.hpp"

#include "resources/ResourceManager.hpp"

namespace dz {

MusicAudio::MusicAudio(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

void MusicAudio::cacheAudio(const std::string& name)
{
    if (name.empty() || table.contains(name)) {
        return;
    }
    table.insert(name, resourceManager.openUniquePtr<sf::Music>(name));
}

} // namespace dz

#include "audio/MusicAudio.hpp"

#include "resources/ResourceManager.hpp"

namespace dz {

MusicAudio::MusicAudio(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

void MusicAudio::cacheAudio(const std::string& name)
{
    // A file that failed once is not opened again: every scene caches the
    // same few names, and each try would repeat the failure.
    if (name.empty() || table.knows(name)) {
        return;
    }
    try {
        table.insert(name, resourceManager.openUniquePtr<sf::Music>(name));
    } catch (const ResourceManager::UnusableFile& error) {
        // The game plays on in silence, as without the file.
        table.insert(name, nullptr, error.what());
    }
}

} // namespace dz

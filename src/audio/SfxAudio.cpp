#include "audio/SfxAudio.hpp"

#include "resources/ResourceManager.hpp"

namespace dz {

SfxAudio::SfxAudio(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

void SfxAudio::cacheAudio(const std::string& name)
{
    // A file that failed once is not opened again: every scene caches the
    // same few names, and each try would repeat the failure.
    if (name.empty() || table.knows(name)) {
        return;
    }
    try {
        const sf::SoundBuffer* buffer = resourceManager.cacheSound(name);
        table.insert(name, buffer != nullptr ? std::make_unique<sf::Sound>(*buffer) : nullptr);
    } catch (const ResourceManager::UnusableFile& error) {
        // The game plays on in silence, as without the file.
        table.insert(name, nullptr, error.what());
    }
}

} // namespace dz

#include "audio/SfxAudio.hpp"

#include "resources/ResourceManager.hpp"

namespace dz {

SfxAudio::SfxAudio(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

void SfxAudio::cacheAudio(const std::string& name)
{
    if (name.empty() || table.contains(name)) {
        return;
    }
    const sf::SoundBuffer* buffer = resourceManager.cacheSound(name);
    table.insert(name, buffer != nullptr ? std::make_unique<sf::Sound>(*buffer) : nullptr);
}

} // namespace dz

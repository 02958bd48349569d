#include "resources/ResourceManager.hpp"

#include <fstream>

#include "scripting/LuaRegistry.hpp"

namespace dz {

ResourceManager::ResourceManager(const boost::filesystem::path& folder, std::shared_ptr<qor::Settings> settings)
    : settings(std::move(settings)), folder(folder)
{
}

std::string ResourceManager::getFilename(const std::string& name) const
{
    return (folder / name).string();
}

sf::Texture* ResourceManager::cacheTexture(const std::string& name)
{
    if (const auto found = textures.find(name); found != textures.end()) {
        return &found->second;
    }
    sf::Texture texture;
    if (!texture.loadFromFile(getFilename(name))) {
        return nullptr;
    }
    return &textures.emplace(name, std::move(texture)).first->second;
}

sf::Texture* ResourceManager::getTexture(const std::string& name)
{
    const auto found = textures.find(name);
    return found == textures.end() ? nullptr : &found->second;
}

sf::SoundBuffer* ResourceManager::cacheSound(const std::string& name)
{
    if (const auto found = sounds.find(name); found != sounds.end()) {
        return &found->second;
    }
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(getFilename(name))) {
        return nullptr;
    }
    return &sounds.emplace(name, std::move(buffer)).first->second;
}

sf::SoundBuffer* ResourceManager::getSound(const std::string& name)
{
    const auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

void ResourceManager::clearCaches()
{
    textures.clear();
    sounds.clear();
}

std::optional<nlohmann::json> ResourceManager::getJson(const std::string& name) const
{
    std::ifstream stream(getFilename(name));
    if (!stream) {
        return std::nullopt;
    }
    return nlohmann::json::parse(stream);
}

ResourceManager* ResourceManager::l_get(lua_State* L)
{
    return static_cast<ResourceManager*>(lua::registryPointer(L, lua::RegistrySlot::ResourceManager));
}

} // namespace dz

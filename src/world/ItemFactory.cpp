#include "world/ItemFactory.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "files/RegularFile.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

ItemFactory::ItemFactory(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

const ItemInfo& ItemFactory::getObjectInfoRef(const std::string& id)
{
    if (const auto found = descriptions.find(id); found != descriptions.end()) {
        return found->second;
    }
    return descriptions.emplace(id, readDescription(id)).first->second;
}

std::vector<std::string> ItemFactory::reloadDescriptions()
{
    std::vector<std::string> failures;
    for (auto& [id, description] : descriptions) {
        try {
            auto fresh = readDescription(id);
            retiredStates.push_back(std::move(description.states));
            description = std::move(fresh);
        } catch (const std::exception& error) {
            failures.push_back(fmt::format("{}: {}", descriptionName(id), error.what()));
        }
    }
    return failures;
}

std::string ItemFactory::descriptionName(const std::string& id)
{
    return fmt::format("items/{}.json", id);
}

ItemInfo ItemFactory::readDescription(const std::string& id) const
{
    const std::string filename = resourceManager.getFilename(descriptionName(id));
    const auto contents = RegularFile::read(filename, RegularFile::DocumentLimit);
    if (contents.kind == RegularFile::Kind::Missing || contents.kind == RegularFile::Kind::Folder) {
        throw std::runtime_error(fmt::format("json file '{}' not found", filename));
    }
    if (!contents.ok()) {
        throw std::runtime_error(fmt::format("json file {}", contents.about(filename)));
    }
    const auto document = nlohmann::json::parse(contents.bytes, nullptr, false);
    if (!document.is_object()) {
        throw std::runtime_error(fmt::format("json file '{}' could not be loaded", filename));
    }
    if (!document.contains("name")) {
        throw std::runtime_error(fmt::format("json file '{}' does not have a 'name' field", filename));
    }

    auto info = document.get<ItemInfo>();
    info.id = id;
    if (info.texture.empty()) {
        info.texture = fmt::format("items/{}.png", id);
    }
    try {
        info.texturePointer = resourceManager.cacheTexture(info.texture);
    } catch (const std::runtime_error& error) {
        // A texture name outside the resource folder: say which description asked for it.
        throw std::runtime_error(fmt::format("json file '{}': {}", filename, error.what()));
    }
    if (info.texturePointer == nullptr) {
        throw std::runtime_error(fmt::format("texture file '{}' not found", info.texture));
    }
    if (!info.size) {
        info.size = info.texturePointer->getSize();
    }
    return info;
}

namespace {

std::shared_ptr<Item> makeItem(const ItemInfo& description, const ItemInstanceInfo& placement)
{
    if (description.texturePointer == nullptr) {
        throw std::runtime_error(fmt::format("texture file '{}' not found", description.texture));
    }
    return std::make_shared<Item>(description, placement);
}

} // namespace

std::shared_ptr<Item> ItemFactory::createItem(const std::string& id)
{
    return makeItem(getObjectInfoRef(id), ItemInstanceInfo{});
}

std::shared_ptr<Item> ItemFactory::createItem(const ItemInstanceInfo& placement)
{
    return makeItem(getObjectInfoRef(placement.id), placement);
}

} // namespace dz

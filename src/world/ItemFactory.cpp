/*
 * Turns item type ids into cached descriptions and live items. A request for an item looks its id
 * up in the cache, reads and checks the JSON and its picture on a miss, then builds the item on a
 * reference into that cache. Because items keep pointing at the cached description, a reload
 * overwrites it in place and afterwards walks the weakly held list of made items to move them to
 * the new states. Errors in a single request reach the caller as exceptions, while a reload
 * collects or logs them and carries on.
 */
#include "world/ItemFactory.hpp"

#include <algorithm>
#include <stdexcept>

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Logging.hpp"
#include "files/RegularFile.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

ItemFactory::ItemFactory(ResourceManager& resourceManager) : resourceManager(resourceManager) {}

const ItemInfo& ItemFactory::getObjectInfoRef(const std::string& id)
{
    if (const auto found = descriptions.find(id); found != descriptions.end()) {
        return found->second;
    }
    // The read finishes before emplace touches the map, so an exception leaves no half-made entry.
    // Later insertions do not move map nodes, which keeps the returned reference valid.
    return descriptions.emplace(id, readDescription(id)).first->second;
}

std::vector<std::string> ItemFactory::reloadDescriptions()
{
    std::vector<std::string> failures;
    std::set<const ItemInfo*> reloaded;
    for (auto& [id, description] : descriptions) {
        try {
            // Reading into a local first means a failure here leaves the cached description as it
            // was.
            auto fresh = readDescription(id);
            // This has to come before the assignment, which would otherwise destroy the state
            // nodes that items still point to until updateItems has run.
            retiredStates.push_back(std::move(description.states));
            description = std::move(fresh);
            reloaded.insert(&description);
        } catch (const std::exception& error) {
            failures.push_back(fmt::format("{}: {}", descriptionName(id), error.what()));
        }
    }
    updateItems(reloaded);
    return failures;
}

void ItemFactory::updateItems(const std::set<const ItemInfo*>& reloaded)
{
    for (const auto& made : madeItems) {
        const auto item = made.lock();
        // Items are matched by the address of their description, which works because a reload
        // assigns into the same map node. Items of descriptions that failed to reload are not in
        // the set and stay untouched.
        if (!item || reloaded.count(&item->getDescription()) == 0) {
            continue;
        }
        try {
            if (const auto left = item->followReloadedDescription()) {
                log::initializeLogger("Lua")->warn(
                    "item '{}' was in state '{}', which {} no longer has: it is now in state '{}'",
                    item->getDescription().id, *left, descriptionName(item->getDescription().id),
                    item->getBaseState());
            }
        } catch (const std::exception& error) {
            // Caught per item, so one that cannot follow does not keep the rest from being
            // updated.
            log::initializeLogger("Lua")->error("item '{}' cannot take the states of {}: {}",
                item->getDescription().id, descriptionName(item->getDescription().id), error.what());
        }
    }
}

std::string ItemFactory::descriptionName(const std::string& id)
{
    return fmt::format("items/{}.json", id);
}

ItemInfo ItemFactory::withoutTexture(ItemInfo info, const std::string& filename) const
{
    // The picture is still read, so a missing or broken one fails as in the
    // game; without its pixels on the graphics card the item's hit boxes
    // are the ones the description gives, empty where it gives none.
    std::string pictureFile;
    try {
        pictureFile = resourceManager.getFilename(info.texture);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(fmt::format("json file '{}': {}", filename, error.what()));
    }
    sf::Image picture;
    if (!picture.loadFromFile(pictureFile)) {
        throw std::runtime_error(fmt::format("texture file '{}' not found", info.texture));
    }
    if (!info.size) {
        info.size = picture.getSize();
    }
    if (!info.hitbox) {
        info.hitbox = UnsignedRect{};
    }
    for (auto& [name, state] : info.states) {
        if (!state.hitbox) {
            state.hitbox = UnsignedRect{};
        }
    }
    return info;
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
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as a wrong top-level type.
    const auto document = nlohmann::json::parse(contents.bytes, nullptr, false);
    if (!document.is_object()) {
        throw std::runtime_error(fmt::format("json file '{}' could not be loaded", filename));
    }
    if (!document.contains("name")) {
        throw std::runtime_error(fmt::format("json file '{}' does not have a 'name' field", filename));
    }

    auto info = document.get<ItemInfo>();
    // Set after the conversion, so the id is the cache key whatever the JSON holds.
    info.id = id;
    // For example, id "dog" without a texture gets "items/dog.png".
    if (info.texture.empty()) {
        info.texture = fmt::format("items/{}.png", id);
    }
    if (!resourceManager.makesTextures()) {
        return withoutTexture(std::move(info), filename);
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

std::shared_ptr<Item> ItemFactory::makeItem(
    const ItemInfo& description, const ItemInstanceInfo& placement, bool texturesMade)
{
    if (texturesMade && description.texturePointer == nullptr) {
        throw std::runtime_error(fmt::format("texture file '{}' not found", description.texture));
    }
    auto item = std::make_shared<Item>(description, placement);
    // Expired entries are swept only when the list reaches the threshold, which is then set to
    // twice the survivors but at least 64. With 50 of 64 items alive the next sweep comes at 100
    // entries; with 10 alive it stays at 64. This keeps the sweeps rare as the list grows.
    if (madeItems.size() >= pruneAt) {
        std::erase_if(madeItems, [](const std::weak_ptr<Item>& made) { return made.expired(); });
        pruneAt = std::max<std::size_t>(64, 2 * madeItems.size());
    }
    madeItems.push_back(item);
    return item;
}

std::shared_ptr<Item> ItemFactory::createItem(const std::string& id)
{
    return makeItem(getObjectInfoRef(id), ItemInstanceInfo{}, resourceManager.makesTextures());
}

std::shared_ptr<Item> ItemFactory::createItem(const ItemInstanceInfo& placement)
{
    return makeItem(getObjectInfoRef(placement.id), placement, resourceManager.makesTextures());
}

} // namespace dz

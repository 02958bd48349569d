#include "traffic/VehicleFactory.hpp"

#include "audio/AudioLocator.hpp"
#include "core/Messages.hpp"
#include "core/RandomSource.hpp"
#include "core/SelectRandomly.hpp"
#include "files/RegularFile.hpp"
#include "resources/ResourceManager.hpp"
#include "world/Background.hpp"

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace dz {

namespace {

const char* const DirectionStates[] = {"up", "down", "left", "right"};

const nlohmann::json& assetsOf(const nlohmann::json& document)
{
    static const nlohmann::json none = nlohmann::json::array();
    const auto vehicles = document.find("vehicles");
    if (vehicles == document.end()) {
        return none;
    }
    if (!vehicles->is_object()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"vehicles\" must be an object, but is ") + vehicles->type_name(), &*vehicles);
    }
    const auto assets = vehicles->find("assets");
    if (assets == vehicles->end()) {
        return none;
    }
    if (!assets->is_array()) {
        throw nlohmann::json::type_error::create(
            302, std::string("\"assets\" must be an array, but is ") + assets->type_name(), &*assets);
    }
    return *assets;
}

// A car turns to every direction during its life; a kind that cannot show
// one would fail in the middle of the game, so it fails while loading.
void requireDirectionStates(const VehicleInfo& info)
{
    for (const char* state : DirectionStates) {
        if (info.states.count(state) == 0) {
            throw std::runtime_error(message::missingState(info.id, state));
        }
    }
    if (!info.instance.defaultState.empty() && info.states.count(info.instance.defaultState) == 0) {
        throw std::runtime_error(message::missingState(info.id, info.instance.defaultState));
    }
}

// A car drives its route at a speed drawn between the two numbers of
// "speed"; with nothing, zero or less it would never arrive and hold one of
// the city's places for ever, so such a kind is refused.
void requirePositiveSpeed(const nlohmann::json& element)
{
    if (!element.is_object()) {
        return;
    }
    const auto name = element.find("name");
    const std::string kind = name != element.end() && name->is_string() ? name->get<std::string>() : "";
    const auto refuse = [&kind](const std::string& problem) {
        throw std::runtime_error(fmt::format("vehicle '{}': {}", kind, problem));
    };
    const auto speed = element.find("speed");
    if (speed == element.end()) {
        refuse("\"speed\" is missing");
    }
    if (!speed->is_object()) {
        refuse(fmt::format("\"speed\" must be an object with the numbers \"x\" and \"y\", but is {}", speed->dump()));
    }
    for (const char* bound : {"x", "y"}) {
        const auto value = speed->find(bound);
        if (value == speed->end()) {
            refuse(fmt::format("speed \"{}\" must be a number above 0, but is missing", bound));
        }
        if (!value->is_number() || !(value->get<double>() > 0.0) || !std::isfinite(value->get<float>())) {
            refuse(fmt::format("speed \"{}\" must be a number above 0, but is {}", bound, value->dump()));
        }
    }
}

} // namespace

VehicleFactory::VehicleFactory(ResourceManager& resourceManager, std::shared_ptr<Background> background)
    : background(std::move(background)), resourceManager(resourceManager)
{
    const std::string name = fmt::format("maps/{}.json", this->background->getName());
    const std::string filename = resourceManager.getFilename(name);
    if (RegularFile::kindOf(filename) == RegularFile::Kind::Other) {
        throw std::runtime_error(fmt::format("file '{}' is not a regular file", filename));
    }
    if (!boost::filesystem::is_regular_file(filename)) {
        throw std::runtime_error(fmt::format("file '{}' not found", filename));
    }
    if (const auto document = resourceManager.getSharedJson(name)) {
        loadVehicles(*document);
    }
}

VehicleFactory::VehicleFactory(ResourceManager& resourceManager, std::shared_ptr<Background> background, WithoutPictures)
    : background(std::move(background)), resourceManager(resourceManager), withPictures(false)
{
}

std::unique_ptr<VehicleFactory> VehicleFactory::withoutPictures(
    ResourceManager& resourceManager, std::shared_ptr<Background> background, const nlohmann::json& document)
{
    std::unique_ptr<VehicleFactory> factory(new VehicleFactory(resourceManager, std::move(background), WithoutPictures{}));
    factory->loadVehicles(document);
    return factory;
}

void VehicleFactory::loadVehicles(const nlohmann::json& json)
{
    if (withPictures) {
        resourceManager.cacheSound("sounds/carhorn1.wav");
        resourceManager.cacheSound("sounds/carhorn2.wav");
    }

    for (const auto& element : assetsOf(json)) {
        requirePositiveSpeed(element);
        auto info = element.get<VehicleInfo>();
        // The horn is cached when a car of the kind is made, in the middle
        // of play; a name outside the resource folder is refused here.
        try {
            attachPictures(info);
            ResourceManager::checkName(info.hornSound);
        } catch (const std::runtime_error& error) {
            // The city's construction adds the scene and its map file.
            throw std::runtime_error(fmt::format("vehicle '{}': {}", info.id, error.what()));
        }
        info.defaultState = "right";
        if (info.texturePointer == nullptr && withPictures) {
            continue;
        }
        requireDirectionStates(info);
        vehicleInfos.push_back(std::move(info));
    }
}

void VehicleFactory::attachPictures(VehicleInfo& info)
{
    if (withPictures) {
        info.texturePointer = resourceManager.cacheTexture(info.texture);
        return;
    }
    ResourceManager::checkName(info.texture);
    info.texturePointer = nullptr;
    // Hit boxes are found in the sheet's pixels otherwise, which are not read here.
    const sf::Vector2u frame = info.size.value_or(sf::Vector2u{});
    for (auto& [id, state] : info.states) {
        if (!state.hitbox) {
            state.hitbox = UnsignedRect{0, 0, frame.x, frame.y};
        }
    }
}

template <typename Route>
std::shared_ptr<Vehicle> VehicleFactory::makeVehicle(Route&& route)
{
    if (vehicleInfos.empty() || !pathFactory || !pathFactory->hasEdges()) {
        return nullptr;
    }
    const VehicleInfo& info = *select_randomly(vehicleInfos);
    auto vehicle = std::make_shared<Vehicle>(info, background);

    vehicle->setHornSound(info.hornSound);
    AudioLocator::sound().cacheAudio(info.hornSound);
    vehicle->setSpeed(drawSpeed(info.speed));

    Path path;
    if (!route(path)) {
        return nullptr;
    }
    path.isLoop = false;
    // Scaled before it is placed, so its hit box and outline fit from the start.
    if (info.scale) {
        vehicle->setScale(*info.scale);
    }
    vehicle->setPath(path);
    vehicle->setHighlighted(highlighted);
    vehicle->setDamage(info.damage);
    return vehicle;
}

std::shared_ptr<Vehicle> VehicleFactory::createVehicle()
{
    return makeVehicle([this](Path& path) { return pathFactory->makeRiboPath(path); });
}

std::shared_ptr<Vehicle> VehicleFactory::createVehicle(std::size_t entry)
{
    return makeVehicle([this, entry](Path& path) { return pathFactory->makeRiboPath(path, entry); });
}

float VehicleFactory::drawSpeed(sf::Vector2f range) const
{
    // One 32-bit draw scaled into [0, 1): the slowest speed can come up, the
    // fastest is approached but never quite reached.
    const double u = static_cast<double>(RandomSource::game()()) * 0x1p-32;
    return static_cast<float>(range.x + u * (static_cast<double>(range.y) - range.x));
}

} // namespace dz

#include "world/Item.hpp"

#include "core/Messages.hpp"
#include "world/ItemBatch.hpp"
#include "world/OpaqueArea.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <fmt/format.h>

namespace dz {

namespace {

// The smallest rectangle around the opaque pixels of one frame, relative to
// the frame's top-left corner, with its right and bottom edges on the last
// opaque column and row (as hit boxes have always been measured); (0, 0, 0, 0)
// when the frame is empty or starts outside the sheet.
UnsignedRect hitBoxOf(const OpaqueArea& shown, sf::Vector2u sheetSize, sf::Vector2u frameSize, sf::Vector2i source)
{
    const std::int64_t left = static_cast<std::int64_t>(frameSize.x) * source.x;
    const std::int64_t top = static_cast<std::int64_t>(frameSize.y) * source.y;
    if (left < 0 || left >= sheetSize.x || top < 0 || top >= sheetSize.y) {
        return {};
    }
    const sf::IntRect part = shown.within({static_cast<int>(left), static_cast<int>(top),
        static_cast<int>(frameSize.x), static_cast<int>(frameSize.y)});
    if (part.width == 0 || part.height == 0) {
        return {};
    }
    return {static_cast<unsigned>(part.left - left), static_cast<unsigned>(part.top - top),
        static_cast<unsigned>(part.width - 1), static_cast<unsigned>(part.height - 1)};
}

const sf::Texture& textureOf(const ItemInfo& description)
{
    if (description.texturePointer == nullptr) {
        throw std::runtime_error(fmt::format("texture file '{}' not found", description.texture));
    }
    return *description.texturePointer;
}

// Tools that run the game's logic without a display (the traffic
// simulation) use items that draw nothing: no texture, but a frame size and
// a hit box for every state, so nothing needs the sheet's pixels.
bool isPictureless(const ItemInfo& description)
{
    if (description.texturePointer != nullptr || !description.size) {
        return false;
    }
    // Without states of its own, an item has one that takes the description's hit box.
    return description.states.empty()
        ? description.hitbox.has_value()
        : std::all_of(description.states.begin(), description.states.end(),
            [](const auto& state) { return state.second.hitbox.has_value(); });
}

} // namespace

Item::Item(const ItemInfo& description, const ItemInstanceInfo& placement)
    : description(&description), placement(placement)
{
    if (isPictureless(description)) {
        frameSize = *description.size;
        sprite.setTextureRect({0, 0, static_cast<int>(frameSize.x), static_cast<int>(frameSize.y)});
    } else {
        const sf::Texture& texture = textureOf(description);
        sprite.setTexture(texture);
        if (description.size) {
            frameSize = *description.size;
            sprite.setTextureRect(
                {0, 0, static_cast<int>(description.size->x), static_cast<int>(description.size->y)});
        } else {
            frameSize = texture.getSize();
        }
    }

    useStateTable();
    const std::string initial = initialState();
    if (initial.empty()) {
        throw std::runtime_error(fmt::format("object '{}' requires a 'default-state'", description.id));
    }

    initStateHitboxes();
    setBaseState(initial);

    obtainable = placement.obtainable.value_or(description.obtainable);
    respawnDelay = placement.respawnDelay.value_or(description.respawnDelay);

    highlight.setFillColor(sf::Color::Transparent);
    highlight.setOutlineThickness(2.f);
    highlight.setOutlineColor(sf::Color(255, 255, 255, 255));
    highlight.setSize({0.f, 0.f});
}

Item::~Item() = default;

void Item::useStateTable()
{
    ownStateTable.clear();
    if (!description->states.empty()) {
        stateTable = &description->states;
    } else {
        // The description's hit box is meant for every state that gives none,
        // so the stand-in state takes it too.
        ownStateTable.emplace("@default", ItemState{"@default", {0, 0}, 1u, 55u, description->hitbox});
        stateTable = &ownStateTable;
    }
}

std::string Item::initialState() const
{
    if (!placement.defaultState.empty()) {
        return placement.defaultState;
    }
    if (!description->defaultState.empty()) {
        return description->defaultState;
    }
    if (stateTable->size() == 1) {
        return stateTable->begin()->first;
    }
    return {};
}

std::optional<std::string> Item::followReloadedDescription()
{
    // The old states stay readable (the factory keeps them) until the item
    // has let go of them here.
    const std::string current = currentState->id;
    useStateTable();
    hitboxes.clear();
    initStateHitboxes();
    std::erase_if(stateQueue, [this](const std::string& name) { return !hasState(name); });
    if (!hasState(interrupt)) {
        interrupt.clear();
    }
    if (hasState(baseState)) {
        currentState = &stateTable->at(hasState(current) ? current : baseState);
        frameIndex = std::min(frameIndex, frameCountOf(*currentState) - 1);
        showFrame();
        if (highlighted) {
            placeHighlight(highlight);
        }
        return std::nullopt;
    }
    const std::string left = baseState;
    std::string next = initialState();
    if (!hasState(next)) {
        next = hasState(description->defaultState) ? description->defaultState : stateTable->begin()->first;
    }
    stateQueue.clear();
    interrupt.clear();
    setBaseState(next);
    return left;
}

void Item::initStateHitboxes()
{
    // Reading pixels back from the graphics card is slow, so a sheet is read
    // at most once per item type, and only when some state needs its hit box
    // computed or an item of the type is drawn.
    for (const auto& [id, state] : *stateTable) {
        if (state.hitbox || sprite.getTexture() == nullptr) {
            hitboxes[id] = state.hitbox.value_or(UnsignedRect{});
            continue;
        }
        hitboxes[id] = hitBoxOf(*readOpaqueArea(), sprite.getTexture()->getSize(), frameSize, state.source);
    }
}

void Item::setBaseState(const std::string& name)
{
    const auto state = stateTable->find(name);
    if (state == stateTable->end()) {
        throw std::runtime_error(message::missingState(description->id, name));
    }
    if (hitboxes.count(name) == 0) {
        throw std::runtime_error(fmt::format("object '{}' missing hitbox for state '{}", description->id, name));
    }
    baseState = name;
    frameIndex = 0;
    currentState = &state->second;
    if (highlighted) {
        placeHighlight(highlight);
    }
    showFrame();
}

void Item::queueState(const std::string& name)
{
    stateQueue.push_back(name);
}

void Item::interruptState(const std::string& name)
{
    interrupt = name;
}

bool Item::update()
{
    const auto elapsed = animationClock.getElapsedTime().asMilliseconds();
    if (elapsed < 0 || static_cast<std::uint64_t>(elapsed) < timeStepOf(*currentState)) {
        return false;
    }
    // Look the next state up before changing anything, so a name the sheet
    // does not have fails the same way on every tick.
    if (!interrupt.empty()) {
        currentState = &stateTable->at(interrupt);
        frameIndex = 0;
        interrupt.clear();
        stateQueue.clear();
    } else if (frameIndex + 1 >= frameCountOf(*currentState)) {
        if (!stateQueue.empty()) {
            currentState = &stateTable->at(stateQueue.front());
            stateQueue.pop_front();
        } else {
            currentState = &stateTable->at(baseState);
        }
        frameIndex = 0;
    } else {
        ++frameIndex;
    }
    showFrame();
    animationClock.restart();
    return false;
}

sf::FloatRect Item::getGlobalBounds() const
{
    const sf::IntRect frame = sprite.getTextureRect();
    return getTransform().transformRect(
        {0.f, 0.f, static_cast<float>(std::abs(frame.width)), static_cast<float>(std::abs(frame.height))});
}

float Item::getGlobalLeft() const
{
    return getGlobalBounds().left;
}

float Item::getGlobalTop() const
{
    return getGlobalBounds().top;
}

float Item::getGlobalRight() const
{
    const auto bounds = getGlobalBounds();
    return bounds.left + bounds.width;
}

float Item::getGlobalBottom() const
{
    const auto bounds = getGlobalBounds();
    return bounds.top + bounds.height;
}

// The setters move the item so its bounds land where asked. Without an origin
// the position is the bounds' corner and is set directly; with an origin the
// difference between the two is kept, so the other axis does not drift.
void Item::setGlobalLeft(float value)
{
    const auto bounds = getGlobalBounds();
    setPosition(value - (bounds.left - getPosition().x), getPosition().y);
    updateHighlight();
}

void Item::setGlobalRight(float value)
{
    const auto bounds = getGlobalBounds();
    setPosition(value - bounds.width - (bounds.left - getPosition().x), getPosition().y);
    updateHighlight();
}

void Item::setGlobalTop(float value)
{
    const auto bounds = getGlobalBounds();
    setPosition(getPosition().x, value - (bounds.top - getPosition().y));
    updateHighlight();
}

void Item::setGlobalBottom(float value)
{
    const auto bounds = getGlobalBounds();
    setPosition(getPosition().x, value - bounds.height - (bounds.top - getPosition().y));
    updateHighlight();
}

sf::FloatRect Item::getGlobalHitBox() const
{
    const auto found = hitboxes.find(baseState);
    const UnsignedRect box = found == hitboxes.end() ? UnsignedRect{} : found->second;
    // The item's transform puts the box where the sprite draws it: at
    // position + offset × scale, with scaled width and height.
    return getTransform().transformRect({static_cast<float>(box.left), static_cast<float>(box.top),
                                         static_cast<float>(box.width), static_cast<float>(box.height)});
}

void Item::setHighlighted(bool flag)
{
    highlighted = flag;
    if (!highlighted) {
        highlight.setSize({0.f, 0.f});
        return;
    }
    placeHighlight(highlight);
}

void Item::updateHighlight()
{
    const auto box = getGlobalHitBox();
    highlight.setPosition(box.left, box.top);
}

void Item::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    states.transform *= getTransform();
    target.draw(sprite, states);
    if (highlighted) {
        placeHighlight(highlight);
        target.draw(highlight);
    }
}

void Item::addTo(ItemBatch& batch) const
{
    batch.add(sprite, getTransform(), drawnArea());
    if (highlighted) {
        placeHighlight(highlight);
        batch.add(highlight, highlight.getGlobalBounds());
    }
}

const OpaqueArea* Item::readOpaqueArea() const
{
    if (!description->opaqueArea) {
        description->opaqueArea = std::make_shared<const OpaqueArea>(sprite.getTexture()->copyToImage());
    }
    return description->opaqueArea.get();
}

const OpaqueArea* Item::drawnArea() const
{
    const sf::Texture* texture = sprite.getTexture();
    return texture == nullptr || texture->isSmooth() ? nullptr : readOpaqueArea();
}

unsigned Item::frameCountOf(const ItemState& state) const
{
    return state.frameCount.value_or(description->frameCount);
}

unsigned Item::timeStepOf(const ItemState& state) const
{
    return state.timeStep.value_or(description->timeStep);
}

void Item::showFrame()
{
    const int width = static_cast<int>(frameSize.x);
    const int height = static_cast<int>(frameSize.y);
    sprite.setTextureRect({static_cast<int>(frameIndex) * width + currentState->source.x,
                           currentState->source.y * height, width, height});
}

void Item::placeHighlight(sf::RectangleShape& shape) const
{
    const auto box = getGlobalHitBox();
    shape.setSize({box.width, box.height});
    shape.setPosition(box.left, box.top);
}

} // namespace dz

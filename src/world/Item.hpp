#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include "core/Clock.hpp"
#include "core/IUpdateable.hpp"
#include "world/ItemInfo.hpp"

struct luaL_Reg;

namespace dz {

class ItemBatch;
class OpaqueArea;

// One live item: a sprite that steps through the frames of its current state,
// can be told to play other states once, knows a hit box per state and can
// outline the hit box of its base state.
class Item : public sf::Drawable, public sf::Transformable, public IUpdateable {
public:
    // The description must outlive the item (the factory's cache, the game
    // screen or the vehicle factory keeps it).
    Item(const ItemInfo& description, const ItemInstanceInfo& placement);
    Item(const ItemInfo&& description, const ItemInstanceInfo& placement) = delete;
    ~Item() override;

    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // The methods of the scripts' "Item" objects.
    static const luaL_Reg LuaMethods[];

    void initStateHitboxes();

    // After the description was read again in place: takes its new states
    // (frames, hit boxes). The item stays in its base state when the new
    // description still has it, and otherwise goes to the new default
    // state; the answer is then the name of the state it left. Queued and
    // interrupting states the description no longer has are dropped.
    std::optional<std::string> followReloadedDescription();

    // The state the animation returns to; restarts it at frame 0.
    void setBaseState(const std::string& name);
    // Plays after the current state and whatever is queued before it.
    void queueState(const std::string& name);
    // Cuts in at the next tick and drops the queue.
    void interruptState(const std::string& name);

    // One animation tick; an item never reports itself finished.
    bool update() override;

    sf::FloatRect getGlobalBounds() const;
    float getGlobalLeft() const;
    float getGlobalTop() const;
    float getGlobalRight() const;
    float getGlobalBottom() const;
    void setGlobalLeft(float value);
    void setGlobalRight(float value);
    void setGlobalTop(float value);
    void setGlobalBottom(float value);

    // The base state's hit box in world pixels, where the sprite draws it.
    sf::FloatRect getGlobalHitBox() const;

    void setHighlighted(bool flag);
    bool isHighlighted() const { return highlighted; }
    void updateHighlight();

    const ItemInfo& getDescription() const { return *description; }
    const ItemInstanceInfo& getPlacement() const { return placement; }
    bool isObtainable() const { return obtainable; }
    void setObtainable(bool flag) { obtainable = flag; }
    float getRespawnDelay() const { return respawnDelay; }
    int getScriptReference() const { return scriptReference; }
    void setScriptReference(int reference) { scriptReference = reference; }

    // Whether the item's sprite sheet has a state of this name.
    bool hasState(const std::string& name) const { return stateTable->count(name) != 0; }
    const std::string& getBaseState() const { return baseState; }
    const std::string& getCurrentState() const { return currentState->id; }
    unsigned getFrameIndex() const { return frameIndex; }
    sf::Vector2u getFrameSize() const { return frameSize; }
    const sf::Sprite& getSprite() const { return sprite; }
    // Multiplies the sprite's colours (white leaves them as they are); the
    // alpha makes the item see-through.
    void setTint(const sf::Color& color) { sprite.setColor(color); }
    const std::map<std::string, UnsignedRect>& getHitboxes() const { return hitboxes; }
    const sf::RectangleShape& getHighlight() const { return highlight; }
    // Adds what draw() would draw, in the same order, to a frame's batch.
    void addTo(ItemBatch& batch) const;

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // The state a new item starts in: the placement's, the description's,
    // or the only one there is. Empty when none is named.
    std::string initialState() const;
    void useStateTable();
    unsigned frameCountOf(const ItemState& state) const;
    unsigned timeStepOf(const ItemState& state) const;
    void showFrame();
    // Places the highlight over the base state's hit box.
    void placeHighlight(sf::RectangleShape& shape) const;
    // Where the sheet shows anything, read back from the texture on the
    // first need of any item of the type.
    const OpaqueArea* readOpaqueArea() const;
    // The same for drawing: none for an item without a picture or a sheet
    // whose edges blend with their margin (smooth).
    const OpaqueArea* drawnArea() const;

    const ItemInfo* description;
    ItemInstanceInfo placement;
    sf::Sprite sprite;
    sf::Vector2u frameSize;
    Clock animationClock;
    int scriptReference = 0;
    std::string baseState;
    const ItemState* currentState = nullptr;
    unsigned frameIndex = 0;
    const std::map<std::string, ItemState>* stateTable = nullptr;
    std::map<std::string, ItemState> ownStateTable;
    std::map<std::string, UnsignedRect> hitboxes;
    // Follows the item when it is moved with setPosition as well.
    mutable sf::RectangleShape highlight;
    std::deque<std::string> stateQueue;
    std::string interrupt;
    bool obtainable = false;
    float respawnDelay = 0.f;
    bool highlighted = false;
};

} // namespace dz

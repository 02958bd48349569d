#pragma once

namespace dz {

// Something that wants a call every frame.
class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    // Returns true once the object has finished its work (a vehicle that has
    // left the map); items and the player always answer false.
    virtual bool update() = 0;
};

} // namespace dz

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

#include <lua.hpp>

namespace dz::lua {

// How many engine objects of one kind (items, windows) the scripts keep
// alive, with a cap. The interpreter's memory cap sees only the small script
// objects, not the item or window behind each, so a script making them
// without end would otherwise take the machine's memory.
class LiveCount {
public:
    explicit LiveCount(std::size_t limit) : limit(limit) {}

    // Whether one more may be made. At the cap, the interpreter first
    // collects its garbage, which gives back the objects the scripts dropped
    // but still count; it does so again only after the scripts' memory
    // changed, so a script asking in a loop is not a collection per call.
    bool roomFor(lua_State* L);

    // `object` shared so that the count goes down when its last share goes.
    template <typename T>
    std::shared_ptr<T> track(std::shared_ptr<T> object)
    {
        T* address = object.get();
        ++shared->alive;
        return std::shared_ptr<T>(address, [held = std::move(object), counts = shared](T*) mutable {
            held.reset();
            --counts->alive;
        });
    }

    std::size_t alive() const { return shared->alive; }
    std::size_t cap() const { return limit; }

    // True for the first refusal after objects were made, so that a script
    // that goes on asking is told once, not once per call.
    bool firstRefusal() { return !shared->refusing.exchange(true); }

private:
    struct Counts {
        std::atomic<std::size_t> alive{0};
        std::atomic<bool> refusing{false};
        // The interpreter's memory in bytes after the last collection made
        // for a refusal.
        std::atomic<std::size_t> collectedAt{0};
    };

    std::size_t limit;
    // Shared with the objects' deleters, which may outlive the count.
    std::shared_ptr<Counts> shared = std::make_shared<Counts>();
};

} // namespace dz::lua

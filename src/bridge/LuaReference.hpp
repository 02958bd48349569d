#pragma once

#include <memory>

struct lua_State;

namespace dz::lua {

// One value the engine keeps in an interpreter's registry (a scene's or an
// item's script object), given back exactly once: by reset() or when the
// owner drops it.
//
// Owners may outlive their interpreter (the game closes it before its
// scenes go), so a reference never touches a closed one: it holds a weak
// handle to a sentinel that lives in the interpreter's registry and ends
// when closing the interpreter collects it. Once the handle is gone the
// reference releases nothing.
class Reference {
public:
    Reference() = default;
    // Stores the value on top of the stack of `L` in its registry, popping it.
    // A null `L` gives an empty reference.
    explicit Reference(lua_State* L);
    ~Reference();

    Reference(Reference&& other) noexcept;
    Reference& operator=(Reference&& other) noexcept;
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The registry reference number; 0 when empty or the interpreter is closed.
    int get() const;
    explicit operator bool() const { return get() != 0; }

    // Gives the registry entry back now; the reference is empty afterwards.
    void reset() noexcept;

private:
    lua_State* L = nullptr;
    int number = 0;
    std::weak_ptr<void> interpreterAlive;
};

} // namespace dz::lua

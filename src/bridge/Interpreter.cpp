#include "bridge/Interpreter.hpp"

#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "core/Logging.hpp"
#include "bridge/LuaBoundary.hpp"

namespace dz::lua {

namespace {

// How many instructions a script runs between two looks at the clock: a few
// tens of microseconds, too rare to cost anything, often enough to stop a
// script within a hair of its budget.
constexpr int HookInterval = 10000;
// What the engine may add beyond the cap while it works for a script.
constexpr std::size_t EngineHeadroom = std::size_t{16} << 20;

double seconds(std::chrono::milliseconds time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

Interpreter::Interpreter(Limits given) : limits(std::move(given))
{
    L = lua_newstate(&Interpreter::allocate, this);
    if (L == nullptr) {
        throw std::runtime_error("could not create the script interpreter");
    }
    lua_atpanic(L, &Interpreter::panic);
    lua_setwarnf(L, &Interpreter::warn, this);
    lua_sethook(L, &Interpreter::onCount, LUA_MASKCOUNT, HookInterval);
}

Interpreter::~Interpreter()
{
    lua_gc(L, LUA_GCCOLLECT);
    lua_close(L);
}

Interpreter* Interpreter::of(lua_State* L)
{
    void* owner = nullptr;
    if (L == nullptr || lua_getallocf(L, &owner) != &Interpreter::allocate) {
        return nullptr;
    }
    return static_cast<Interpreter*>(owner);
}

// ---------------------------------------------------------------- memory

bool Interpreter::refuses(std::size_t more) const noexcept
{
    if (calls == 0) {
        // Only the engine allocates now, outside any protected call: a
        // memory error here would end the game.
        return false;
    }
    const std::size_t limit = limits.memory + (engineWork > 0 ? EngineHeadroom : 0);
    return used + more > limit;
}

void* Interpreter::allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept
{
    auto& owner = *static_cast<Interpreter*>(self);
    // For a new block `oldSize` tells the kind of object, not a size.
    const std::size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        owner.used -= held;
        return nullptr;
    }
    if (newSize > held && owner.refuses(newSize - held)) {
        owner.refused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr) {
        owner.used = owner.used - held + newSize;
    }
    return moved;
}

std::string Interpreter::failureText(lua_State* L, int status, const std::string& message, const std::string& what)
{
    const auto* owner = of(L);
    // The standard library reports some failed allocations as ordinary
    // errors with the memory error's text.
    const bool outOfMemory = status == LUA_ERRMEM
        || (owner != nullptr && owner->refused && message.find("not enough memory") != std::string::npos);
    if (owner == nullptr || !outOfMemory) {
        return message;
    }
    return fmt::format("{} ({} went over the scripts' memory limit of {} MiB)", message, what,
                       owner->limits.memory >> 20);
}

// ---------------------------------------------------------------- time

void Interpreter::restartBudget()
{
    deadline = limits.clock() + limits.callTime;
}

const char* Interpreter::overdue(lua_State* thread) noexcept
{
    try {
        // Script code outside any call runs for the engine's own purposes
        // (tests, set-up); the collector runs finalisers with hooks off.
        const bool late = calls > 0 && pauses == 0 && limits.clock() > deadline;
        if (!late) {
            if (lua_gethookcount(thread) != HookInterval) {
                lua_sethook(thread, &Interpreter::onCount, LUA_MASKCOUNT, HookInterval);
            }
            return nullptr;
        }
        // From now on every instruction fails, so that a script that catches
        // the error with pcall cannot run on.
        lua_sethook(thread, &Interpreter::onCount, LUA_MASKCOUNT, 1);
        stopMessage = fmt::format("{} took too long (stopped after {:g} s)",
                                  subject != nullptr ? *subject : std::string("a script"), seconds(limits.callTime));
        return stopMessage.c_str();
    } catch (...) {
        return "a script took too long";
    }
}

const char* Interpreter::timeIsUp(lua_State* L) noexcept
{
    Interpreter* owner = of(L);
    return owner != nullptr ? owner->overdue(L) : nullptr;
}

void Interpreter::onCount(lua_State* L, lua_Debug*)
{
    Interpreter* owner = of(L);
    if (owner == nullptr) {
        return;
    }
    const char* message = owner->overdue(L);
    if (message == nullptr) {
        return;
    }
    // No C++ object lives in this frame: lua_error does not return.
    luaL_where(L, 0);
    lua_pushstring(L, message);
    lua_concat(L, 2);
    lua_error(L);
}

Interpreter::Call::Call(lua_State* L, std::string what) : owner(of(L)), subject(std::move(what))
{
    if (owner == nullptr) {
        return;
    }
    if (owner->calls++ == 0) {
        owner->refused = false;
        owner->restartBudget();
    }
    outer = owner->subject;
    owner->subject = &subject;
}

Interpreter::Call::~Call()
{
    if (owner == nullptr) {
        return;
    }
    owner->subject = outer;
    --owner->calls;
}

Interpreter::Pause::Pause(lua_State* L) : owner(of(L))
{
    if (owner != nullptr) {
        ++owner->pauses;
    }
}

Interpreter::Pause::~Pause()
{
    if (owner != nullptr && --owner->pauses == 0 && owner->calls > 0) {
        owner->restartBudget();
    }
}

Interpreter::EngineWork::EngineWork(lua_State* L) noexcept : owner(of(L))
{
    if (owner != nullptr) {
        ++owner->engineWork;
    }
}

Interpreter::EngineWork::~EngineWork()
{
    if (owner != nullptr) {
        --owner->engineWork;
    }
}

// ---------------------------------------------------------------- panic and warnings

int Interpreter::panic(lua_State* L)
{
    try {
        log::initializeLogger("Lua")->critical("unprotected error in call to Lua API ({})", errorText(L, -1));
    } catch (...) {
    }
    return 0;
}

// As the standard library's: off until a script sends "@on", pieces of one
// warning are gathered until the last arrives.
void Interpreter::warn(void* self, const char* message, int tocont)
{
    auto& owner = *static_cast<Interpreter*>(self);
    try {
        if (owner.warning.empty() && tocont == 0 && message[0] == '@') {
            const std::string control(message + 1);
            if (control == "on") {
                owner.warningsOn = true;
            } else if (control == "off") {
                owner.warningsOn = false;
            }
            return;
        }
        owner.warning += message;
        if (tocont != 0) {
            return;
        }
        if (owner.warningsOn) {
            log::initializeLogger("Lua")->warn("Lua warning: {}", owner.warning);
        }
        owner.warning.clear();
    } catch (...) {
        owner.warning.clear();
    }
}

} // namespace dz::lua

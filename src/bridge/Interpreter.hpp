#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <lua.hpp>

namespace dz::lua {

// How long one call into the scripts may run and how much memory the scripts
// may hold. The game uses the defaults; tests hand in smaller ones and a
// clock of their own.
struct Limits {
    // A callback still running after this long is stopped with a script error.
    static constexpr std::chrono::milliseconds DefaultCallTime{5000};
    // Scripts asking for more get the interpreter's memory error.
    static constexpr std::size_t DefaultMemory = std::size_t{256} << 20;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    std::chrono::milliseconds callTime = DefaultCallTime;
    std::size_t memory = DefaultMemory;
    Clock clock = [] { return std::chrono::steady_clock::now(); };
};

// The game's script interpreter: a Lua state whose memory comes from an
// allocator that counts it, and whose running code is watched by an
// instruction-count hook, so that no script can take the game down by never
// returning or by eating the machine's memory.
//
// The limits apply while script code runs on the engine's behalf, that is
// while a Call lives (CallLuaFunction, loading a scene script, require):
// - the call's time budget: once it is spent, the script is stopped with the
//   error "<what> took too long (stopped after <n> s)"; the time a window the
//   script opened is on screen does not count (see Pause);
// - the memory cap: an allocation that would take the scripts beyond it
//   fails, which the script sees as the interpreter's "not enough memory".
// The engine's own work inside a script's call into the engine (EngineWork,
// every protected body) may go a little beyond the cap, so that it never
// meets a memory error halfway through.
//
// Every thread of the state (coroutines too) inherits the hook. The
// interpreter runs finalisers (__gc) with hooks switched off, so scripts may
// not set any (see ScriptLibraries). Long work inside one C function sees no
// instruction: such functions ask timeIsUp now and then themselves.
class Interpreter {
public:
    // Throws std::runtime_error "could not create the script interpreter".
    explicit Interpreter(Limits limits = {});
    // Collects everything (running the finalisers) and closes the state.
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    lua_State* state() const { return L; }
    // The bytes the interpreter holds now.
    std::size_t memoryInUse() const { return used; }

    // The interpreter behind `L` or any of its threads; null for a state
    // that was not made by an Interpreter (which then has no limits).
    static Interpreter* of(lua_State* L);

    // Script code run on the engine's behalf, described by `what` ("scene
    // 'Hospital': callback 'onEnter'") in the error that stops it. The
    // outermost call starts the time budget; nested ones share it and only
    // name themselves. Does nothing for a state without an Interpreter.
    class Call {
    public:
        Call(lua_State* L, std::string what);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        Interpreter* owner;
        std::string subject;
        const std::string* outer = nullptr;
    };

    // A window a script opened is on screen: the time budget stands still,
    // and starts afresh when the window is gone, however long the player
    // took to answer.
    class Pause {
    public:
        explicit Pause(lua_State* L);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        Interpreter* owner;
    };

    // The engine works for a script (a protected body runs).
    class EngineWork {
    public:
        explicit EngineWork(lua_State* L) noexcept;
        ~EngineWork();
        EngineWork(const EngineWork&) = delete;
        EngineWork& operator=(const EngineWork&) = delete;

    private:
        Interpreter* owner;
    };

    // The text to report a failed call with: `message` as the interpreter
    // gave it, and for a memory error (`status` LUA_ERRMEM, or the memory
    // error's text after the cap refused memory) also which call ran out and
    // the size of the cap.
    static std::string failureText(lua_State* L, int status, const std::string& message, const std::string& what);

    // For C functions that may work long without running an instruction (the
    // pattern matcher): the message to stop the script with once the running
    // call has spent its budget, null while it is in time or outside calls.
    // Raise it as a Lua error; every further instruction fails too.
    static const char* timeIsUp(lua_State* L) noexcept;

private:
    static void* allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) noexcept;
    static void onCount(lua_State* L, lua_Debug* debug);
    static int panic(lua_State* L);
    static void warn(void* self, const char* message, int tocont);

    bool refuses(std::size_t more) const noexcept;
    // The message that stops the running code, or null while it is in time.
    const char* overdue(lua_State* L) noexcept;
    void restartBudget();

    Limits limits;
    lua_State* L = nullptr;
    std::size_t used = 0;
    // The cap refused memory since the outermost call began.
    bool refused = false;
    int calls = 0;
    int pauses = 0;
    int engineWork = 0;
    const std::string* subject = nullptr;
    std::chrono::steady_clock::time_point deadline;
    std::string stopMessage;
    bool warningsOn = false;
    std::string warning;
};

} // namespace dz::lua

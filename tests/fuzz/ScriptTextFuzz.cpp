#include "FuzzTarget.hpp"
#include "QuietGraphics.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <SFML/Graphics/RenderTarget.hpp>
#include <boost/filesystem/operations.hpp>
#include <spdlog/spdlog.h>

#include "bridge/Interpreter.hpp"
#include "core/Logging.hpp"
#include "core/Screen.hpp"
#include "core/Utf8.hpp"
#include "resources/ResourceManager.hpp"
#include "scripting/LuaApi.hpp"
#include "scripting/ScriptArguments.hpp"
#include "ui/DescriptionText.hpp"
#include "world/ItemFactory.hpp"

// Hands the input to the functions through which scripts show texts — the
// caption's setText, a messages window's pushMessage and setText, an options
// window's setText and addOption, and the log — from a script run in an
// interpreter set up as the game sets up its own, under the game's time
// budget. The first byte says how often the rest is repeated, so that texts
// longer than the game keeps are tried too. Script errors are expected answers; a crash, a hang,
// a caption longer than the game keeps or a valid text kept invalid is a
// finding.

namespace {

// Windows only ask their target for its size; the texts' glyphs need the
// context that keepQuietGraphics holds, not a window.
class WindowSizedTarget : public sf::RenderTarget {
public:
    sf::Vector2u getSize() const override { return {1280, 720}; }
};

// A private resource folder holding the window font; removed at exit.
struct FontFolder {
    FontFolder()
    {
        char pattern[] = "/tmp/dz-fuzz-text-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            std::abort();
        }
        path = pattern;
        boost::filesystem::create_directories(path / "fonts");
        boost::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                     path / "fonts/mono_bold.ttf");
    }
    ~FontFolder()
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(path, error);
    }
    boost::filesystem::path path;
};

struct World {
    World() : resources(folder.path, nullptr), parent(resources, target), caption(resources, target)
    {
        // Every cut is logged; thousands of them would drown the fuzzer's output.
        for (const char* name : {"Lua", "LuaScript", "Resources"}) {
            dz::log::initializeLogger(name)->set_level(spdlog::level::off);
        }
    }
    FontFolder folder;
    dz::ResourceManager resources;
    WindowSizedTarget target;
    dz::Screen parent;
    dz::DescriptionText caption;
    dz::ItemFactory factory{resources};
};

World& world()
{
    static World instance;
    return instance;
}

constexpr const char* Script = R"(
    local piece, times = ...
    local text = string.rep(piece, times)
    -- Windows full of earlier inputs refuse more: each call on its own.
    pcall(caption.setText, caption, text)
    pcall(messages.pushMessage, messages, text)
    pcall(messages.pushMessage, messages, piece)
    pcall(messages.setText, messages, text)
    pcall(options.setText, options, text)
    pcall(options.addOption, options, piece)
    pcall(options.addOption, options, text)
    pcall(Log.info, text)
    return caption:getText())";

constexpr std::size_t LongestText = dz::lua::TextLimit + 1024;

// An interpreter with the caption and two windows as the globals `caption`,
// `messages` and `options`. Made afresh every few inputs: windows and fonts
// are slow to make, and texts piling up in one window for a while are worth
// trying too.
class Session {
public:
    static constexpr int Inputs = 32;

    explicit Session(World& game)
    {
        L = interpreter.state();
        dz::initLuaState(L, game.factory, game.resources);
        dz::pushDescriptionText(L, game.caption);
        lua_setglobal(L, "caption");
        dz::pushModal(L, game.parent, static_cast<lua_Integer>(dz::ModalType::Messages), nullptr);
        lua_setglobal(L, "messages");
        dz::pushModal(L, game.parent, static_cast<lua_Integer>(dz::ModalType::Options), nullptr);
        lua_setglobal(L, "options");
    }

    dz::lua::Interpreter interpreter;
    lua_State* L = nullptr;
    int used = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    keepQuietGraphics();
    if (size == 0) {
        return 0;
    }
    auto& game = world();
    const std::string piece(reinterpret_cast<const char*>(data) + 1, size - 1);
    // 0xFF repeats the rest past the longest text the game keeps; other
    // first bytes a few times, which keeps most runs quick.
    const std::size_t wanted = data[0] == 0xFF ? LongestText : 1 + data[0] % 8U;
    const std::size_t times =
        piece.empty() ? 1 : std::max<std::size_t>(1, std::min(wanted, LongestText / piece.size()));

    static std::unique_ptr<Session> session;
    if (!session || session->used == Session::Inputs) {
        session.reset();
        session = std::make_unique<Session>(game);
    }
    ++session->used;
    lua_State* L = session->L;
    if (luaL_loadstring(L, Script) != LUA_OK) {
        std::abort();
    }
    lua_pushlstring(L, piece.data(), piece.size());
    lua_pushinteger(L, static_cast<lua_Integer>(times));
    int status = LUA_OK;
    {
        const dz::lua::Interpreter::Call call(L, "fuzz: script texts");
        status = lua_pcall(L, 2, 1, 0);
    }
    const std::string kept = game.caption.text();
    if (kept.size() > dz::lua::TextLimit) {
        std::abort();
    }
    // What a valid text keeps of itself is a valid text. (An empty text only
    // hides the caption, which then still holds the text before.)
    if (status == LUA_OK && !piece.empty() && dz::isValidUtf8(piece) && !dz::isValidUtf8(kept)) {
        std::abort();
    }
    lua_settop(L, 0);
    return 0;
}

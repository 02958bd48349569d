#include "engine/FrameLoop.hpp"

#include "core/Gamepad.hpp"
#include "core/Letterbox.hpp"
#include "core/ShutdownRequest.hpp"
#include "engine/GorbelEngine.hpp"
#include "ui/FullscreenSwitch.hpp"
#include "ui/WindowThread.hpp"

namespace dz {

void dispatchEvent(sf::RenderWindow& window, GorbelEngine& engine, const sf::Event& event)
{
    if (event.type == sf::Event::Closed) {
        if (engine.confirmClose()) {
            window.close();
        }
        return;
    }
    if (FullscreenSwitch::handle(window, event, engine.getResourceManager().settings.get())) {
        return;
    }
    const PollResult result = engine.poll(event);
    if (result.handled && result.action == ScreenAction::Exit) {
        window.close();
    }
}

void runFrame(sf::RenderWindow& window, GorbelEngine& engine)
{
    sf::Event event{};
    while (window.pollEvent(event)) {
        dispatchEvent(window, engine, event);
    }
    // The pad's buttons and directions arrive as the keys they stand for.
    while (window.isOpen() && Gamepad::nextEvent(event)) {
        dispatchEvent(window, engine, event);
    }
    engine.update();
    window.clear(sf::Color(0, 0, 0, 255));
    // Screens that draw in canvas pixels leave the view alone: the frame
    // starts on the canvas, shown in whatever part of the window it fits.
    window.setView(canvasView(window));
    engine.drawScreen();
    window.display();
}

void runFrameLoop(const std::string& resourceFolder, std::shared_ptr<qor::Settings> settings,
    std::shared_ptr<sf::RenderWindow> window, std::optional<std::uint16_t> startScreen, ScreenCatalog catalog)
{
    // The window's events and modal windows are this thread's.
    WindowThread::claim();
    auto engine = std::make_unique<GorbelEngine>(resourceFolder, std::move(settings), window, std::move(catalog));
    if (startScreen) {
        engine->changeScreen(*startScreen);
    }
    while (window->isOpen()) {
        // A signal closes the game as closing the window does.
        if (ShutdownRequest::requested()) {
            window->close();
            break;
        }
        runFrame(*window, *engine);
    }
    engine.reset();
}

} // namespace dz

#include "ui/ModalWindow.hpp"

#include <stdexcept>

#include <SFML/Graphics/RenderWindow.hpp>

#include "core/ShutdownRequest.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/WindowThread.hpp"

namespace dz {

namespace {

constexpr float BorderThickness = 7.5f;
constexpr float BoxHeight = 175.f;
constexpr float WidthShare = 0.65f;
constexpr float EdgeDistance = 25.f;
constexpr unsigned CharacterSize = 25;

sf::Font loadFont(const ResourceManager& resources)
{
    auto font = resources.load<sf::Font>("fonts/mono_bold.ttf");
    if (!font) {
        throw std::runtime_error("could not load modal window font");
    }
    return std::move(*font);
}

} // namespace

ModalWindow::ModalWindow(Screen& parent)
    : Screen(parent.getResourceManager(), parent.getTarget()),
      font(loadFont(parent.getResourceManager())),
      parent(parent),
      border(std::make_shared<sf::RectangleShape>()),
      box(std::make_shared<sf::RectangleShape>()),
      text(std::make_shared<sf::Text>("", font, CharacterSize))
{
    border->setFillColor(sf::Color::Transparent);
    border->setOutlineThickness(BorderThickness);
    border->setOutlineColor(sf::Color::Cyan);
    box->setFillColor(sf::Color(0, 0, 0, 255));
    box->setSize({WidthShare * static_cast<float>(target.getSize().x), BoxHeight});
    text->setFillColor(sf::Color::White);
    setAlignment(Alignment::Bottom);
    addDrawable(box);
    addDrawable(border);
    addDrawable(text);
}

ModalWindow::~ModalWindow() = default;

void ModalWindow::requireWindowThread(const std::string& opener)
{
    if (!WindowThread::isCurrent()) {
        const std::string refusal = "windows cannot open while the scene loads";
        throw std::runtime_error(opener.empty() ? refusal : opener + ": " + refusal);
    }
}

void ModalWindow::exec()
{
    // Another thread's event loop would take the window's events and draw
    // over the loading screen from under it.
    requireWindowThread();
    auto* window = dynamic_cast<sf::RenderWindow*>(&parent.getTarget());
    if (window == nullptr) {
        throw std::logic_error("a modal window needs a parent that draws on the game window");
    }
    if (!window->isOpen()) {
        abandon();
        return;
    }
    // Shown at once, not only when the first event arrives.
    redraw(*window);

    sf::Event event;
    // A signal to close the game ends the window as closing the game window does.
    while (ShutdownRequest::waitEvent(*window, event)) {
        do {
            const auto answer = poll(event);
            if (answer.handled && answer.action == ScreenAction::CloseWindow) {
                // Later events belong to the game again.
                return;
            }
            if (event.type == sf::Event::Closed) {
                window->close();
                break;
            }
            redraw(*window);
        } while (window->pollEvent(event));
    }
    abandon();
}

PollResult ModalWindow::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed &&
        (event.key.code == sf::Keyboard::Escape || event.key.code == sf::Keyboard::Space)) {
        return {true, ScreenAction::CloseWindow, {}};
    }
    return {};
}

void ModalWindow::setText(const std::string& value)
{
    text->setString(value);
}

void ModalWindow::setWidth(float width)
{
    box->setSize({width, box->getSize().y});
    setAlignment(alignment);
}

void ModalWindow::setHeight(float height)
{
    box->setSize({box->getSize().x, height});
    setAlignment(alignment);
}

void ModalWindow::setAlignment(Alignment value)
{
    alignment = value;
    placeBox();
    layoutContent();
}

void ModalWindow::layoutContent()
{
    text->setPosition(box->getPosition() + sf::Vector2f(10.f, 5.f));
}

void ModalWindow::placeBox()
{
    const sf::Vector2f size = box->getSize();
    // Half the window in whole pixels, like every layout of the game.
    const auto halfWidth = static_cast<float>(target.getSize().x / 2);
    const auto halfHeight = static_cast<float>(target.getSize().y / 2);
    const auto height = static_cast<float>(target.getSize().y);
    switch (alignment) {
    case Alignment::Top:
        box->setPosition(halfWidth - size.x * 0.5f, EdgeDistance);
        break;
    case Alignment::Center:
        box->setPosition(halfWidth - size.x * 0.5f, halfHeight - size.y * 0.5f);
        break;
    case Alignment::Bottom:
        box->setPosition(halfWidth - size.x * 0.5f, height - (size.y + EdgeDistance));
        break;
    default:
        break;
    }
    border->setSize(size);
    border->setPosition(box->getPosition());
}

void ModalWindow::redraw(sf::RenderWindow& window)
{
    window.clear(sf::Color(0, 0, 0, 255));
    parent.draw();
    // The window is laid out in window pixels, whatever view the screen
    // behind it left in place.
    const sf::View behind = window.getView();
    window.setView(window.getDefaultView());
    draw();
    window.setView(behind);
    window.display();
}

} // namespace dz

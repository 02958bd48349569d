#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Screen.hpp"

namespace sf {
class RenderWindow;
}

struct luaL_Reg;

namespace dz {

// A box with a text at the bottom, centre or top of the game window. `exec`
// runs it on top of the screen that opened it until it is dismissed; the
// screen behind is drawn but not updated meanwhile.
class ModalWindow : public Screen {
public:
    enum class Alignment : std::uint32_t {
        Top = 0,
        Center = 1,
        Bottom = 2,
    };

    // The parent's render target must be the game window for `exec`.
    explicit ModalWindow(Screen& parent);
    ~ModalWindow() override;

    // The methods every kind of script window object has.
    static const luaL_Reg LuaMethods[];

    // Runs the window's own event loop until it is dismissed or the game
    // window is closed. Throws std::logic_error when the parent does not
    // draw on a window, and what requireWindowThread throws.
    void exec();

    // A window runs only on the game window's thread (WindowThread): on any
    // other — the loading screen's worker while it builds the scenes — this
    // throws std::runtime_error "windows cannot open while the scene loads",
    // after "<opener>: " when an opener is named.
    static void requireWindowThread(const std::string& opener = {});

    // How a window is run until it is dismissed. The game runs each
    // window's own loop (exec); whoever builds the game can hand in another
    // way, for example one that answers without a keyboard.
    using Runner = std::function<void(ModalWindow&)>;

    PollResult poll(const sf::Event& event) override;
    virtual void setText(const std::string& text);

    // Change the box size and re-apply the alignment.
    void setWidth(float width);
    void setHeight(float height);
    // Values other than the three alignments keep the box where it is.
    void setAlignment(Alignment value);

    Alignment getAlignment() const { return alignment; }
    Screen& getParent() const { return parent; }
    const sf::RectangleShape& getBox() const { return *box; }
    const sf::RectangleShape& getBorder() const { return *border; }
    const sf::Text& getText() const { return *text; }

protected:
    // Places what the box holds after the box has moved.
    virtual void layoutContent();
    // The game window was closed while this window ran.
    virtual void abandon() {}

    sf::Font font;
    Alignment alignment = Alignment::Bottom;
    Screen& parent;
    std::shared_ptr<sf::RectangleShape> border;
    std::shared_ptr<sf::RectangleShape> box;
    std::shared_ptr<sf::Text> text;

private:
    void placeBox();
    void redraw(sf::RenderWindow& window);
};

} // namespace dz

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include "core/Screen.hpp"

namespace sf {
class RenderWindow;
}

struct luaL_Reg;

namespace dz {

class TextMeasure;

// A box with a text at the bottom, centre or top of the game window. `exec`
// runs it on top of the screen that opened it until it is dismissed; the
// screen behind is drawn but not updated meanwhile.
//
// The box is laid out for the canvas (canvasSize), so it is as wide a share
// of a small canvas as of a large one. What it holds always stays inside it:
// lines wider than the box are wrapped again at spaces (a word wider than the
// box is broken), and the box grows taller than asked to hold every line, up
// to the canvas height less its margins. A text that is still too tall is
// written smaller, step by step; at the smallest size the lines that do not
// fit are cut and the last shown one ends in an ellipsis.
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
    // The text as given; getText shows it wrapped to the box.
    virtual void setText(const std::string& text);

    // Ask for a box size and re-apply the alignment. The size asked is the
    // least the box has: it grows taller where its content needs it, but
    // never past the canvas, which keeps a margin around the box and its
    // border.
    void setWidth(float width);
    void setHeight(float height);
    // Values other than the three alignments keep the box where it is.
    void setAlignment(Alignment value);

    Alignment getAlignment() const { return alignment; }
    Screen& getParent() const { return parent; }
    const sf::RectangleShape& getBox() const { return *box; }
    const sf::RectangleShape& getBorder() const { return *border; }
    const sf::Text& getText() const { return *text; }
    // The text as it was set, before wrapping.
    const sf::String& getMessage() const { return message; }

    // The character sizes a window's text steps down through when it does
    // not fit its box at the first, the normal one.
    static constexpr std::array<unsigned, 7> TextSizes{25, 22, 20, 18, 16, 14, 12};

    // `value` in lines no wider than `width` pixels at `size` in `font`:
    // lines that fit are kept as they are; a longer one is broken at spaces,
    // keeping the spaces inside each new line, and a word wider than `width`
    // is broken between letters. Every line keeps at least one letter, and
    // no line takes in words of the next.
    static sf::String wrapText(const sf::String& value, const sf::Font& font, unsigned size, float width);
    // The same, measured with `measure`.
    static sf::String wrapText(const sf::String& value, TextMeasure& measure, float width);

protected:
    // Where the text starts below the box's top, and the room kept free
    // right of and below what the box holds.
    // TextSizes at the player's text size, as scaledSteps makes them.
    const std::vector<unsigned>& textSizes() const { return stepSizes; }

    static constexpr float TextTop = 5.f;
    static constexpr float ContentPadding = 10.f;

    // Wraps and sizes what the box holds for a box `width` wide that may be
    // up to `tallest` high, and returns the height the content needs.
    virtual float fitContent(float width, float tallest);
    // Fits the text: wrapped to `width` at the largest of TextSizes at which
    // the tallest of `pages` (the texts the window shows in turn, one of them
    // the message) fits `tallest`. Returns the height the tallest page needs.
    float fitPages(const std::vector<sf::String>& pages, float width, float tallest);
    // The first lines of `wrapped` (written at `size`) whose letters reach
    // no further than `room` pixels below the text's position, the last of
    // them ending in an ellipsis no wider than `width`; at least one line.
    static sf::String cutToHeight(const sf::String& wrapped, const sf::Font& font, unsigned size, float width,
                                  float room);
    // Fits the content, sizes the box and places everything.
    void arrange();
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
    std::vector<unsigned> stepSizes;
    // The text as set, and the least box size asked for.
    sf::String message;
    sf::Vector2f requestedSize;

private:
    void placeBox();
    void redraw(sf::RenderWindow& window);
};

} // namespace dz

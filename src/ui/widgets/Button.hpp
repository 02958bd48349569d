#pragma once

#include <string>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/signals2/signal.hpp>

#include "ui/widgets/Widget.hpp"

namespace dz::gui {

// A push button. It is pressed when the mouse button goes down and comes up
// on it, or with Space or Enter while it has the keyboard.
class Button : public Widget {
public:
    using Ptr = std::shared_ptr<Button>;

    static Ptr create(const std::string& text = "");
    explicit Button(const std::string& text);

    void setText(const std::string& text);
    const std::string& getText() const { return content; }
    // 0 fits the text to the button's height.
    void setTextSize(unsigned textSize);
    unsigned getTextSize() const;

    bool canFocus() const override { return true; }
    void leftMouseReleased(sf::Vector2f point) override;
    bool keyPressed(const sf::Event::KeyEvent& key) override;

    boost::signals2::signal<void()> onPress;

protected:
    void refresh() override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    std::string content;
    unsigned characterSize = 0;
    sf::RectangleShape face;
    sf::Text text;
};

} // namespace dz::gui

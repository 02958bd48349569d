#pragma once

#include <optional>
#include <string>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/signals2/signal.hpp>

#include "ui/widgets/Widget.hpp"

namespace dz::gui {

// A box that is ticked or not, with its text to the right. A click on the
// box or the text toggles it (on release, like a button), and so does Space
// while it has the keyboard. Its size is the box's.
class CheckBox : public Widget {
public:
    using Ptr = std::shared_ptr<CheckBox>;

    static Ptr create(const std::string& text = "");
    explicit CheckBox(const std::string& text);

    void setText(const std::string& text);
    const std::string& getText() const { return content; }
    void setTextSize(unsigned textSize);
    unsigned getTextSize() const;
    void setTextColor(sf::Color colour);
    sf::Color getTextColor() const;
    void setChecked(bool checked);
    bool isChecked() const { return ticked; }

    // The box and its text.
    sf::FloatRect getFullArea() const;

    bool canFocus() const override { return true; }
    bool isMouseOnWidget(sf::Vector2f point) const override;
    void leftMouseReleased(sf::Vector2f point) override;
    bool keyPressed(const sf::Event::KeyEvent& key) override;

    // Sent with the new state whenever the box is ticked or cleared.
    boost::signals2::signal<void(bool)> onChange;

protected:
    void refresh() override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    std::string content;
    std::optional<unsigned> characterSize;
    std::optional<sf::Color> colour;
    bool ticked = false;
    sf::RectangleShape box;
    // The tick: a short and a long stroke.
    sf::RectangleShape shortStroke;
    sf::RectangleShape longStroke;
    sf::Text text;
};

} // namespace dz::gui

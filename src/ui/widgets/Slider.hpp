#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <boost/signals2/signal.hpp>

#include "ui/widgets/Widget.hpp"

namespace dz::gui {

// A horizontal slider between a minimum and a maximum. Clicking the track
// moves the thumb there; the thumb can be dragged, also with the mouse
// outside the slider; Left, Right, Home and End move it while the slider
// has the keyboard (Up and Down are left to the Gui, which moves the
// keyboard on with them). The value is always a whole number of steps from
// the minimum.
class Slider : public Widget {
public:
    using Ptr = std::shared_ptr<Slider>;

    static Ptr create(float minimum = 0.f, float maximum = 10.f);
    Slider(float minimum, float maximum);

    // Keeps the value and the maximum at or above the new minimum.
    void setMinimum(float minimum);
    float getMinimum() const { return lowest; }
    // Keeps the value and the minimum at or below the new maximum.
    void setMaximum(float maximum);
    float getMaximum() const { return highest; }
    void setValue(float value);
    float getValue() const { return current; }
    void setStep(float step);
    float getStep() const { return stepSize; }

    bool canFocus() const override { return true; }
    bool isMouseOnWidget(sf::Vector2f point) const override;
    void mouseMoved(sf::Vector2f point) override;
    void leftMousePressed(sf::Vector2f point) override;
    bool keyPressed(const sf::Event::KeyEvent& key) override;

    // Sent with the new value whenever the value changes.
    boost::signals2::signal<void(float)> onValueChange;

protected:
    void refresh() override;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::FloatRect thumbArea() const;
    float valueAt(float x) const;

    float lowest;
    float highest;
    float current;
    float stepSize = 1.f;
    // Where on the thumb it was grabbed, so a drag does not make it jump.
    float grabOffset = 0.f;
    sf::RectangleShape track;
    sf::RectangleShape fill;
    sf::RectangleShape thumb;
};

} // namespace dz::gui

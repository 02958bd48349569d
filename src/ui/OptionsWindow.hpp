#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SFML/Graphics/Text.hpp>

#include "ui/ModalWindow.hpp"

struct luaL_Reg;

namespace dz {

// A modal window with a list of options: Up and Down move the arrow (wrapping
// around), Space or Enter confirms, Escape leaves without a choice.
//
// An option wider than the box is wrapped like the message, its later lines
// under its first. When the message and every option do not fit the tallest
// box the canvas allows, the options scroll: the box shows as many as fit,
// always the selected one among them, with a "more" marker above and below
// the list where options are out of sight. Only when the message does not
// leave room for even a few options are message and options written smaller
// (ModalWindow::TextSizes).
class OptionsWindow : public ModalWindow {
public:
    explicit OptionsWindow(Screen& parent);

    // The methods only the scripts' option windows have.
    static const luaL_Reg LuaMethods[];

    void addOption(const std::string& option);

    void prevSelection();
    void nextSelection();
    // Re-applies the alignment and places message, options and arrow.
    void adjustLayout();
    // Colours the options and puts the arrow beside the selected one.
    void updateText();

    // The confirmed option after `exec`; empty after Escape.
    std::optional<unsigned> getSelection() const { return selection; }

    PollResult poll(const sf::Event& event) override;
    void draw() override;

    const std::vector<std::shared_ptr<sf::Text>>& getOptions() const { return options; }
    const sf::Text& getSelector() const { return selector; }

    // Whether the options scroll, and which are in the box: `getShownCount`
    // of them from `getFirstShown`. Without scrolling every option is shown.
    bool isScrolling() const { return scrolling; }
    unsigned getFirstShown() const { return firstShown; }
    unsigned getShownCount() const { return shownCount; }
    // The markers, drawn while options are hidden above or below the list.
    const sf::Text& getMoreAbove() const { return moreAbove; }
    const sf::Text& getMoreBelow() const { return moreBelow; }
    bool showsMoreAbove() const { return scrolling && firstShown > 0; }
    bool showsMoreBelow() const { return scrolling && firstShown + shownCount < options.size(); }

protected:
    float fitContent(float width, float tallest) override;
    void layoutContent() override;
    // Closing the game window is not a choice.
    void abandon() override { selection.reset(); }
    // Removes every option, also from the drawables.
    void clearOptions();

    std::vector<std::shared_ptr<sf::Text>> options;
    sf::Text selector;
    std::optional<unsigned> selection = 0u;

private:
    bool selectorShown() const;
    bool hidden(const sf::Drawable* drawable) const;
    // How many options fit the list from `first` on; at least one.
    unsigned rowsFrom(unsigned first, float room) const;
    // Moves the list so that the selection is in it and the list is full.
    void scrollToSelection(float room);

    // The options as added, before the indent and wrapping.
    std::vector<sf::String> labels;
    sf::Text moreAbove;
    sf::Text moreBelow;
    bool scrolling = false;
    unsigned firstShown = 0;
    unsigned shownCount = 0;
};

} // namespace dz

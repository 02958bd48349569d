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
class OptionsWindow : public ModalWindow {
public:
    explicit OptionsWindow(Screen& parent);

    // The methods only the scripts' option windows have.
    static const luaL_Reg LuaMethods[];

    void addOption(const std::string& option);
    void setText(const std::string& value) override;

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

protected:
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
};

} // namespace dz

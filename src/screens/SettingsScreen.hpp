#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/any.hpp>

#include "core/KeyBindings.hpp"
#include "core/Logging.hpp"
#include "core/Screen.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/CheckBox.hpp"
#include "ui/widgets/Gui.hpp"
#include "ui/widgets/Label.hpp"
#include "ui/widgets/Slider.hpp"

namespace dz {

// Music and sound-effect volumes, the full-screen switch, the text size and
// the sound captions. OK saves them to
// the settings file, Cancel or Escape leave without saving; either way the
// intro screen comes next, which applies the volumes. When the file cannot be
// written the screen stays, says why, and keeps the settings as they were.
// On a canvas too short for the screen as designed, the title is smaller
// and the widgets stand closer together.
//
// "Controls" opens a page listing every action with its key, the pad's
// buttons with their actions and the run mode: choosing an action and
// pressing a key binds it (a key another action has is refused with a
// message), "Default" brings back the game's keys, "Back" or Escape return
// to the first page. The keys are kept with the rest by OK.
class SettingsScreen : public Screen {
public:
    SettingsScreen(ResourceManager& resourceManager, sf::RenderTarget& target);

    void initGui();
    void saveSettings();

    void draw() override;
    PollResult poll(const sf::Event& event) override;
    UpdateResult update() override;

    gui::Gui& getGui() { return *gui; }
    const gui::Label::Ptr& getMusicLabel() const { return musicLabel; }
    const gui::Slider::Ptr& getMusicSlider() const { return musicSlider; }
    const gui::Label::Ptr& getSfxLabel() const { return sfxLabel; }
    const gui::Slider::Ptr& getSfxSlider() const { return sfxSlider; }
    const gui::CheckBox::Ptr& getFullscreenCheckBox() const { return fullscreenCheckBox; }
    const gui::Button::Ptr& getControlsButton() const { return controlsButton; }
    bool showsControls() const { return controlsGui != nullptr; }
    // The Controls page's widgets; none while the first page shows.
    gui::Gui* getControlsGui() { return controlsGui.get(); }
    // The bindings as the Controls page has them, kept by OK.
    const KeyBindings& getEditedBindings() const { return edited; }
    // The action whose key the page waits for, none when it waits for none.
    std::optional<Action> waitingFor() const { return waiting; }
    void openControls();
    void closeControls();
    // Shows "Text size {} %"; each press takes the next size.
    const gui::Button::Ptr& getTextSizeButton() const { return textSizeButton; }
    const gui::CheckBox::Ptr& getSoundCaptionsCheckBox() const { return soundCaptionsCheckBox; }
    // The line that tells what went wrong; none until something has.
    const gui::Label::Ptr& getProblemLabel() const { return problemLabel; }

private:
    // Sizes the title at `scale` times its designed size and places it.
    void placeTitle(float scale);
    // Moves the widgets up on a canvas too short for them where they are designed to stand.
    void fitToCanvas();
    void writeSettings();
    // The text size and sound caption controls, under the full-screen box.
    void addAccessControls(float left);
    void leave();
    void showProblem(const std::string& text);
    // Ticks or clears the box when the stored full-screen mode has changed
    // since the box last showed it.
    void followFullscreenSwitch();
    void buildControls();
    void refreshControls();
    // A key pressed while the page waits for one.
    void bindWaiting(sf::Keyboard::Key key);
    PollResult pollControls(const sf::Event& event);
    void showControlsMessage(const std::string& text);

    gui::Label::Ptr musicLabel;
    gui::Slider::Ptr musicSlider;
    gui::Label::Ptr sfxLabel;
    gui::Slider::Ptr sfxSlider;
    gui::CheckBox::Ptr fullscreenCheckBox;
    gui::Label::Ptr problemLabel;
    gui::Button::Ptr controlsButton;
    std::unique_ptr<gui::Gui> controlsGui;
    std::vector<gui::Button::Ptr> actionButtons;
    std::vector<gui::Button::Ptr> padButtons;
    gui::Button::Ptr runButton;
    gui::Label::Ptr controlsMessage;
    KeyBindings edited;
    std::optional<Action> waiting;
    bool pendingClose = false;
    // The Controls page's size against the 1280 x 720 it is designed for.
    float controlsScale = 1.f;
    // The key that chose the action waited for, until it is let go.
    std::optional<sf::Keyboard::Key> heldWhenAsked;
    // The release of the key just bound belongs to the press that bound it.
    std::optional<sf::Keyboard::Key> swallowRelease;
    gui::Button::Ptr textSizeButton;
    gui::CheckBox::Ptr soundCaptionsCheckBox;
    // The text size in percent the button shows, saved by OK.
    unsigned shownTextSize = 100;
    // The stored full-screen mode the box last took over.
    bool shownFullscreen = true;
    std::shared_ptr<sf::Text> title;
    // Where the problem line stands on this canvas.
    float problemTop = 0.f;
    ScreenAction pendingAction = ScreenAction::None;
    boost::any pendingData;
    sf::Font font;
    // The widgets' own font; the title font stands in when it is missing.
    std::shared_ptr<const sf::Font> uiFont;
    std::unique_ptr<gui::Gui> gui;
    log::Logger logger;
};

} // namespace dz

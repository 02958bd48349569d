#pragma once

#include <memory>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <boost/any.hpp>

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

    gui::Label::Ptr musicLabel;
    gui::Slider::Ptr musicSlider;
    gui::Label::Ptr sfxLabel;
    gui::Slider::Ptr sfxSlider;
    gui::CheckBox::Ptr fullscreenCheckBox;
    gui::Label::Ptr problemLabel;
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

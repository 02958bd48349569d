#include "screens/SettingsScreen.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

#include <SFML/Graphics/Text.hpp>
#include <fmt/format.h>

#include "core/Logging.hpp"
#include "core/ScreenIds.hpp"
#include "core/SettingsKeys.hpp"
#include "resources/ResourceManager.hpp"

namespace dz {

namespace {

constexpr const char* WidgetFont = "fonts/ui.ttf";
constexpr float ProblemTop = 600.f;
constexpr unsigned ProblemTextSize = 18;
const sf::Color ProblemColour(255, 96, 96);

std::string volumeText(float value)
{
    return std::to_string(static_cast<unsigned>(value));
}

} // namespace

SettingsScreen::SettingsScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target), logger(log::initializeLogger("Settings"))
{
    auto titleFont = resourceManager.load<sf::Font>("fonts/hobo.ttf");
    if (!titleFont) {
        throw std::runtime_error("hobo.ttf could not be loaded!");
    }
    font = std::move(*titleFont);

    auto title = std::make_shared<sf::Text>("Settings", font, 100);
    title->setFillColor(sf::Color(255, 255, 255, 255));
    const auto halfWidth = static_cast<float>(target.getSize().x / 2);
    title->setPosition(halfWidth - title->getGlobalBounds().width * 0.5f, 30.f);
    addDrawable(title);

    uiFont = resourceManager.loadPtr<sf::Font>(WidgetFont);
    if (!uiFont) {
        log::initializeLogger("Engine")->warn("widget font '{}' could not be loaded, using the title font", WidgetFont);
        uiFont = std::make_shared<const sf::Font>(font);
    }

    initGui();
}

void SettingsScreen::initGui()
{
    gui = std::make_unique<gui::Gui>(target);
    gui->setFont(uiFont);
    // A control that fails must not take the game down with it.
    gui->onHandlerError.connect([this](const std::string& error) {
        logger->error("a settings control failed: {}", error);
        showProblem("Something went wrong: " + error);
    });
    problemLabel.reset();
    const auto& settings = *resourceManager.settings;
    const auto halfWidth = static_cast<float>(target.getSize().x / 2);
    const float left = halfWidth - 110.f;

    auto ok = gui::Button::create("OK");
    ok->setSize(100.f, 30.f);
    ok->setPosition(left, 550.f);
    ok->onPress.connect([this] { saveSettings(); });
    gui->add(ok);

    auto cancel = gui::Button::create("Cancel");
    cancel->setSize(100.f, 30.f);
    cancel->setPosition(halfWidth + 110.f, 550.f);
    cancel->onPress.connect([this] { leave(); });
    gui->add(cancel);

    // A volume the store holds in some other form than a number reads as 0.
    const auto music = settings.value(keys::MusicVolume, 0u);
    musicLabel = gui::Label::create(fmt::format("Music {}%", music));
    musicLabel->setPosition(left, 225.f);
    musicLabel->setTextSize(18);
    musicLabel->setTextColor(sf::Color(255, 255, 255, 255));
    gui->add(musicLabel);
    musicSlider = gui::Slider::create();
    musicSlider->setSize(200.f, 20.f);
    musicSlider->setMinimum(0.f);
    musicSlider->setMaximum(100.f);
    musicSlider->setValue(static_cast<float>(music));
    musicSlider->setPosition(musicLabel->getPosition().x, 250.f);
    musicSlider->onValueChange.connect(
        [this](float value) { musicLabel->setText(fmt::format("Music {}%", volumeText(value))); });
    gui->add(musicSlider);

    const auto sfx = settings.value(keys::SfxVolume, 0u);
    sfxLabel = gui::Label::create(fmt::format("Sound FX {}%", sfx));
    sfxLabel->setPosition(left, 285.f);
    sfxLabel->setTextSize(18);
    sfxLabel->setTextColor(sf::Color(255, 255, 255, 255));
    gui->add(sfxLabel);
    sfxSlider = gui::Slider::create();
    sfxSlider->setSize(200.f, 20.f);
    sfxSlider->setMinimum(0.f);
    sfxSlider->setMaximum(100.f);
    sfxSlider->setValue(static_cast<float>(sfx));
    sfxSlider->setPosition(sfxLabel->getPosition().x, 310.f);
    sfxSlider->onValueChange.connect(
        [this](float value) { sfxLabel->setText(fmt::format("Sound FX {}%", volumeText(value))); });
    gui->add(sfxSlider);

    fullscreenCheckBox = gui::CheckBox::create("Fullscreen");
    fullscreenCheckBox->setPosition(sfxLabel->getPosition().x, 360.f);
    fullscreenCheckBox->setChecked(settings.value(keys::Fullscreen, true));
    fullscreenCheckBox->setTextSize(20);
    fullscreenCheckBox->setTextColor(sf::Color(255, 255, 255, 255));
    gui->add(fullscreenCheckBox);
}

void SettingsScreen::saveSettings()
{
    auto& settings = *resourceManager.settings;
    // What is not in the file is not taken either: Cancel then leaves the
    // settings exactly as they were before OK.
    const qor::Settings before = settings;
    try {
        writeSettings();
    } catch (const std::system_error& error) {
        settings = before;
        logger->error("{}", error.what());
        showProblem("The settings could not be saved: " + error.code().message());
        return;
    } catch (const std::exception& error) {
        settings = before;
        logger->error("the settings could not be saved: {}", error.what());
        showProblem("The settings could not be saved: " + std::string(error.what()));
        return;
    }
    leave();
}

void SettingsScreen::writeSettings()
{
    auto& settings = *resourceManager.settings;
    settings.set(keys::MusicVolume, volumeText(musicSlider->getValue()));
    settings.set(keys::SfxVolume, volumeText(sfxSlider->getValue()));
    settings.set(keys::Fullscreen, fullscreenCheckBox->isChecked() ? "true" : "false");
    settings.save();
}

void SettingsScreen::showProblem(const std::string& text)
{
    if (!problemLabel) {
        problemLabel = gui::Label::create();
        problemLabel->setTextSize(ProblemTextSize);
        problemLabel->setTextColor(ProblemColour);
        gui->add(problemLabel);
    }
    problemLabel->setText(text);
    const auto halfWidth = static_cast<float>(target.getSize().x / 2);
    problemLabel->setPosition(halfWidth - problemLabel->getSize().x * 0.5f, ProblemTop);
}

void SettingsScreen::leave()
{
    pendingAction = ScreenAction::ChangeScreen;
    pendingData = screen_id::Intro;
}

void SettingsScreen::draw()
{
    Screen::draw();
    if (isVisible()) {
        gui->draw();
    }
}

PollResult SettingsScreen::poll(const sf::Event& event)
{
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    gui->handleEvent(event);
    return {};
}

UpdateResult SettingsScreen::update()
{
    return {pendingAction, pendingData};
}

} // namespace dz

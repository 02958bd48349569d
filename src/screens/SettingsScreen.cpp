/*
 * Lets the player change volumes, full screen, text size, captions and key bindings, on a main
 * page and a second controls page that takes its place in drawing and event handling while it is
 * open. The widgets and the `edited` bindings hold the player's choices, and nothing reaches the
 * settings store until OK. OK writes the choices, saves the file and only then puts the new
 * bindings in force; a failure restores the store and shows a message instead of leaving. Button
 * handlers cannot return a result to the engine, so they set pending members that `update()` or
 * `pollControls()` act on later. Positions are designed for a canvas 720 high and are squeezed
 * once all the main page's widgets exist.
 */
#include "screens/SettingsScreen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <SFML/Graphics/Text.hpp>
#include <fmt/format.h>

#include "core/Letterbox.hpp"
#include "core/Logging.hpp"
#include "core/ScreenIds.hpp"
#include "core/SettingsKeys.hpp"
#include "resources/KeyBindingSettings.hpp"
#include "resources/ResourceManager.hpp"
#include "ui/TextFit.hpp"
#include "ui/TextScale.hpp"

namespace dz {

namespace {

constexpr const char* WidgetFont = "fonts/ui.ttf";
constexpr unsigned TitleSize = 100;
constexpr float TitleTop = 30.f;
constexpr float ProblemTop = 600.f;
constexpr unsigned ProblemTextSize = 18;
constexpr unsigned SmallestProblemSize = 10;
const sf::Color ProblemColour(255, 96, 96);
// The canvas height the screen is designed for.
constexpr float DesignHeight = 720.f;

// What a widget covers: a check box's text stands beside its box.
sf::FloatRect areaOf(const gui::Widget& widget)
{
    // `getSize()` alone would leave out the text, and the row heights measured in `fitToCanvas()`
    // would come out wrong.
    if (const auto* box = dynamic_cast<const gui::CheckBox*>(&widget)) {
        return box->getFullArea();
    }
    return {widget.getPosition(), widget.getSize()};
}

// The text size and caption controls stand under the full-screen box.
constexpr float AccessTop = 450.f;

std::string textSizeLabel(unsigned percent)
{
    return fmt::format("Text size {} %", percent);
}

// Cuts the fraction off, so 57.9 becomes "57". The slider labels and the saved values both go
// through here, which keeps what is stored equal to what the player read.
std::string volumeText(float value)
{
    return std::to_string(static_cast<unsigned>(value));
}

} // namespace

// The title and `uiFont` must be ready before `initGui()`, which measures both when it fits the
// page to the canvas. A missing title font ends construction with an exception, while a missing
// widget font is only logged and replaced.
SettingsScreen::SettingsScreen(ResourceManager& resourceManager, sf::RenderTarget& target)
    : Screen(resourceManager, target), logger(log::initializeLogger("Settings"))
{
    auto titleFont = resourceManager.load<sf::Font>("fonts/hobo.ttf");
    if (!titleFont) {
        throw std::runtime_error("hobo.ttf could not be loaded!");
    }
    // `sf::Text` keeps a pointer to its font, so the font has to be a member that stays in place
    // as long as the title is drawn.
    font = std::move(*titleFont);

    title = std::make_shared<sf::Text>("Settings", font, TitleSize);
    title->setFillColor(sf::Color(255, 255, 255, 255));
    placeTitle(1.f);
    addDrawable(title);

    uiFont = resourceManager.loadPtr<sf::Font>(WidgetFont);
    if (!uiFont) {
        log::initializeLogger("Engine")->warn("widget font '{}' could not be loaded, using the title font", WidgetFont);
        uiFont = std::make_shared<const sf::Font>(font);
    }

    initGui();
}

// Builds the main page at its designed positions, with each control showing the stored value. The
// fitting comes last because it moves the widgets already added to the gui.
void SettingsScreen::initGui()
{
    gui = std::make_unique<gui::Gui>(target);
    gui->setFont(uiFont);
    // A control that fails must not take the game down with it.
    gui->onHandlerError.connect([this](const std::string& error) {
        logger->error("a settings control failed: {}", error);
        showProblem("Something went wrong: " + error);
    });
    // A label from an earlier gui would not be drawn by this one; with the pointer empty,
    // `showProblem()` makes a new label here.
    problemLabel.reset();
    const auto& settings = *resourceManager.settings;
    const auto halfWidth = static_cast<float>(canvasSize(target).x / 2);
    // The left edge shared by the column of controls: on a canvas 1280 wide it is 640 - 110 = 530,
    // and Cancel starts at 750.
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
    // The label starts with the stored number and follows the slider from here on. Moving the
    // slider changes only the label; the store gets the value on OK.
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
    // Remembers the stored mode the box was last set from. `followFullscreenSwitch()` compares
    // against this and not against the box, which the player may have ticked meanwhile.
    shownFullscreen = settings.value(keys::Fullscreen, true);
    fullscreenCheckBox->setChecked(shownFullscreen);
    fullscreenCheckBox->setTextSize(20);
    fullscreenCheckBox->setTextColor(sf::Color(255, 255, 255, 255));
    gui->add(fullscreenCheckBox);

    // A working copy: the controls page changes only this, and it survives closing and reopening
    // that page. Cancel drops the changes with the screen, as only `writeSettings()` makes them
    // current.
    edited = KeyBindings::current();
    controlsButton = gui::Button::create("Controls");
    controlsButton->setSize(200.f, 30.f);
    controlsButton->setPosition(left, 410.f);
    controlsButton->onPress.connect([this] { openControls(); });
    gui->add(controlsButton);

    addAccessControls(left);
    fitToCanvas();
}

void SettingsScreen::addAccessControls(float left)
{
    const auto& settings = *resourceManager.settings;
    // The scale is a float, so its product with 100 can land just below a whole number; rounding
    // keeps the percentage from dropping by one.
    shownTextSize = static_cast<unsigned>(std::lround(textScaleOf(&settings) * 100.f));
    textSizeButton = gui::Button::create(textSizeLabel(shownTextSize));
    textSizeButton->setSize(200.f, 30.f);
    textSizeButton->setPosition(left, AccessTop);
    // Each press takes the next size, after the largest the smallest again.
    textSizeButton->onPress.connect([this] {
        const auto choices = textSizeChoices();
        // The choices are text, so the current size is looked up as text. Were they 100, 125 and
        // 150, then 125 would lead to 150 and 150 back to 100; a size not in the list also goes to
        // the first.
        auto next = std::find(choices.begin(), choices.end(), std::to_string(shownTextSize));
        next = (next == choices.end() || next + 1 == choices.end()) ? choices.begin() : next + 1;
        shownTextSize = static_cast<unsigned>(std::stoul(*next));
        textSizeButton->setText(textSizeLabel(shownTextSize));
    });
    gui->add(textSizeButton);

    soundCaptionsCheckBox = gui::CheckBox::create("Sound captions");
    soundCaptionsCheckBox->setPosition(left, AccessTop + 45.f);
    soundCaptionsCheckBox->setChecked(settings.value(keys::SoundCaptions, false));
    soundCaptionsCheckBox->setTextSize(20);
    soundCaptionsCheckBox->setTextColor(sf::Color(255, 255, 255, 255));
    gui->add(soundCaptionsCheckBox);
}

// Sizes and centres the title for a share of its design: a scale of 0.5 gives character size 50
// and a top of 15. The width is checked after the new size is set, so a narrow canvas can make the
// title smaller still.
void SettingsScreen::placeTitle(float scale)
{
    title->setCharacterSize(static_cast<unsigned>(std::lround(static_cast<float>(TitleSize) * scale)));
    const auto width = canvasSize(target).x;
    // Centred by its width, the title's ink stands off by its left offset.
    shrinkToFit(*title, static_cast<float>(width) - 2.f * (CanvasMargin + std::max(0.f, title->getLocalBounds().left)));
    const auto halfWidth = static_cast<float>(width / 2);
    title->setPosition(halfWidth - title->getGlobalBounds().width * 0.5f, TitleTop * scale);
}

// Expects the title at scale 1 and the widgets at their designed positions, since the gaps are
// measured from those. Running it again on a page already squeezed would measure the squeezed gaps
// instead.
void SettingsScreen::fitToCanvas()
{
    const auto canvas = canvasSize(target);
    const float lowest = static_cast<float>(canvas.y) - CanvasMargin;
    // The problem line has its place under the buttons even before there is
    // one, so the screen does not change when it appears.
    const float problemHeight = uiFont->getLineSpacing(ProblemTextSize);
    problemTop = ProblemTop;
    if (ProblemTop + problemHeight <= lowest) {
        return;
    }

    // Too short a canvas: the title shrinks with the canvas height and the
    // rows of widgets keep their sizes and order while the space between
    // them (and above them) shrinks evenly until the problem line ends just
    // inside the canvas.
    struct Row {
        float top;
        float bottom;
        std::vector<gui::Widget::Ptr> widgets;
    };
    std::vector<Row> rows;
    for (const auto& widget : gui->getWidgets()) {
        const auto area = areaOf(*widget);
        // Widgets belong to one row when their y positions are exactly equal, as with OK and
        // Cancel, both placed at 550. A widget meant to stand beside another must therefore be
        // given the very same y.
        auto row = std::find_if(rows.begin(), rows.end(),
            [&widget](const Row& each) { return each.widgets.front()->getPosition().y == widget->getPosition().y; });
        if (row == rows.end()) {
            rows.push_back({area.top, area.top + area.height, {}});
            row = rows.end() - 1;
        }
        row->top = std::min(row->top, area.top);
        row->bottom = std::max(row->bottom, area.top + area.height);
        row->widgets.push_back(widget);
    }
    std::sort(rows.begin(), rows.end(), [](const Row& one, const Row& other) { return one.top < other.top; });
    // The problem line joins as a row without widgets, which is how the placing loop recognises
    // it. It must come after the grouping, whose search reads the first widget of each row, and
    // after the sort it takes the last place.
    rows.push_back({ProblemTop, ProblemTop + problemHeight, {}});

    // Both bounds are needed: the gap above the first row is measured from the designed title, but
    // the rows are then stacked from the fitted one. `placeTitle()` overwrites the first, so it is
    // taken beforehand.
    const auto designedTitle = title->getGlobalBounds();
    placeTitle(static_cast<float>(canvas.y) / DesignHeight);
    const auto fittedTitle = title->getGlobalBounds();

    float gaps = 0.f;
    float heights = 0.f;
    float above = designedTitle.top + designedTitle.height;
    for (const auto& row : rows) {
        // Rows that touch or overlap add no gap; a negative one would make the total too small and
        // the share too large.
        gaps += std::max(0.f, row.top - above);
        heights += row.bottom - row.top;
        above = row.bottom;
    }
    const float start = fittedTitle.top + fittedTitle.height;
    // The part of each gap that is kept. With 450 between the title and the lowest point, 250 of
    // row heights and 400 of gaps, it is (450 - 250) / 400 = 0.5, so a gap of 40 becomes 20. When
    // the rows alone fill the room it is 0 and they stand directly under each other; gaps never
    // grow beyond the design.
    const float share = gaps > 0.f ? std::clamp((lowest - start - heights) / gaps, 0.f, 1.f) : 0.f;

    float y = start;
    above = designedTitle.top + designedTitle.height;
    for (const auto& row : rows) {
        y += std::max(0.f, row.top - above) * share;
        for (const auto& widget : row.widgets) {
            // The whole row moves by the same distance, so widgets keep their offsets within it: a
            // row designed at 550 and now due at 400 moves each of its widgets up by 150.
            widget->setPosition(widget->getPosition().x, widget->getPosition().y + y - row.top);
        }
        if (row.widgets.empty()) {
            // `showProblem()` places its text here. Unless the share was clamped, this is exactly
            // one line of problem text above the lowest point.
            problemTop = y;
        }
        above = row.bottom;
        y += row.bottom - row.top;
    }
}

// Either everything is saved and the screen is left, or the store goes back to its earlier state
// and the screen stays open with the player's choices still in the widgets.
void SettingsScreen::saveSettings()
{
    auto& settings = *resourceManager.settings;
    // What is not in the file is not taken either: Cancel then leaves the
    // settings exactly as they were before OK.
    const qor::Settings before = settings;
    try {
        // `std::system_error` is itself a `std::exception`, so its handler has to come first; it
        // shows the player just the system's message for the error code and logs the longer text.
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
    storeKeyBindings(edited, settings);
    settings.set(keys::TextSize, std::to_string(shownTextSize));
    settings.set(keys::SoundCaptions, soundCaptionsCheckBox->isChecked() ? "true" : "false");
    settings.save();
    // Last on purpose: when `save()` throws, this is not reached. The caller can restore the
    // settings object, but it would not undo bindings already made current.
    KeyBindings::setCurrent(edited);
}

// Shows a message in the place `fitToCanvas()` kept for it. One label is made on first use and
// reused, so a later problem replaces the earlier one.
void SettingsScreen::showProblem(const std::string& text)
{
    if (!problemLabel) {
        problemLabel = gui::Label::create();
        problemLabel->setTextSize(ProblemTextSize);
        problemLabel->setTextColor(ProblemColour);
        gui->add(problemLabel);
    }
    // Broken into lines to fit the canvas's width, and written smaller when
    // those do not fit under the buttons.
    const auto canvas = canvasSize(target);
    const float room = static_cast<float>(canvas.x) - 2.f * CanvasMargin;
    const float height = static_cast<float>(canvas.y) - CanvasMargin - problemTop;
    const sf::String full = sf::String::fromUtf8(text.begin(), text.end());
    // Never drawn: it only measures the text in the label's font, so that the wrapping and size
    // found here fit the label too.
    sf::Text style(full, *uiFont, ProblemTextSize);
    sf::String lines = wrapped(full, style, room);
    style.setString(lines);
    while (style.getCharacterSize() > SmallestProblemSize
           && style.getLocalBounds().top + style.getLocalBounds().height > height) {
        // Each smaller size wraps the full text anew, because smaller letters fit more words on a
        // line and may need fewer lines. At size 10 the loop stops, whatever the height.
        style.setCharacterSize(style.getCharacterSize() - 1);
        lines = wrapped(full, style, room);
        style.setString(lines);
    }
    problemLabel->setTextSize(style.getCharacterSize());
    const auto utf8 = lines.toUtf8();
    problemLabel->setText(std::string(utf8.begin(), utf8.end()));
    const auto halfWidth = static_cast<float>(canvas.x / 2);
    // The label's width depends on its text and size, so it can be centred only after both are
    // set.
    problemLabel->setPosition(halfWidth - problemLabel->getSize().x * 0.5f, problemTop);
}

// Only records the wish to go; `update()` passes it to the engine. OK and Cancel come through
// here, while Escape on the main page returns the same change straight from `poll()`.
void SettingsScreen::leave()
{
    pendingAction = ScreenAction::ChangeScreen;
    pendingData = screen_id::Intro;
}

void SettingsScreen::draw()
{
    Screen::draw();
    if (isVisible()) {
        // One page is drawn at a time, and whether `controlsGui` exists decides which. The
        // "Settings" title is one of the screen's own drawables and stays above both.
        if (controlsGui) {
            controlsGui->draw();
        } else {
            gui->draw();
        }
    }
}

void SettingsScreen::followFullscreenSwitch()
{
    // F11 and Alt+Enter switch the window on this screen too and store the
    // new mode at once; the box shows it, so OK keeps the mode the player
    // switched to instead of the one the screen opened with.
    const bool stored = resourceManager.settings->value(keys::Fullscreen, true);
    // A box the player has just ticked differs from the store too, but the store still equals
    // `shownFullscreen`, so the tick is left alone. Only a change in the store itself overrides
    // the box.
    if (stored != shownFullscreen) {
        shownFullscreen = stored;
        fullscreenCheckBox->setChecked(stored);
    }
}

PollResult SettingsScreen::poll(const sf::Event& event)
{
    // Done before the event is handled, so that an OK pressed with this very event saves the mode
    // the window was just switched to.
    followFullscreenSwitch();
    // While the controls page is open the main page gets no events, and Escape goes back one page
    // instead of leaving the screen.
    if (controlsGui) {
        return pollControls(event);
    }
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    gui->handleEvent(event);
    return {};
}

void SettingsScreen::openControls()
{
    buildControls();
}

// Reached from the Back button or from Escape, both while `pollControls()` is running; that method
// sees the flag at its end and takes the page down.
void SettingsScreen::closeControls()
{
    waiting.reset();
    // Not destroyed here: this may run inside one of its own buttons' handlers.
    pendingClose = true;
}

// Builds the page anew on each opening, with its labels taken from `edited`, so bindings changed
// on an earlier visit show again. The final calls need the message label and all the buttons to
// exist.
void SettingsScreen::buildControls()
{
    controlsGui = std::make_unique<gui::Gui>(target);
    controlsGui->setFont(uiFont);
    controlsGui->onHandlerError.connect([this](const std::string& error) {
        logger->error("a controls button failed: {}", error);
        showControlsMessage("Something went wrong: " + error);
    });
    actionButtons.clear();
    padButtons.clear();
    // Laid out for 1280 x 720 and shrunk evenly on a smaller canvas.
    const auto canvas = canvasSize(target);
    const auto halfWidth = static_cast<float>(canvas.x / 2);
    // The tighter direction decides: 960 x 720 gives 0.75 from its width. The leading 1 keeps a
    // larger canvas from enlarging the page.
    controlsScale = std::min({1.f, static_cast<float>(canvas.x) / 1280.f, static_cast<float>(canvas.y) / DesignHeight});
    const float scale = controlsScale;
    const float ColumnWidth = 260.f * scale;
    const float RowHeight = 34.f * scale;
    const float Top = 170.f * scale;
    const float ButtonHeight = 28.f * scale;
    constexpr std::size_t Rows = 9;
    // Centres three columns of 260 with two spaces of 20 between them: at full scale on a canvas
    // 1280 wide, 640 - 390 - 20 = 230.
    const float firstColumn = halfWidth - 1.5f * ColumnWidth - 20.f * scale;
    for (const auto& info : actionTable()) {
        const auto index = static_cast<std::size_t>(info.action);
        auto button = gui::Button::create();
        button->setSize(ColumnWidth - 10.f * scale, ButtonHeight);
        // Actions fill columns of nine from the top: index 11 goes to column 1, row 2, which at
        // full scale on a canvas 1280 wide is x 510, y 238. Two columns hold 18 actions; index 18
        // would take the place of the first pad button.
        const auto column = static_cast<float>(index / Rows);
        button->setPosition(
            firstColumn + column * (ColumnWidth + 20.f * scale), Top + static_cast<float>(index % Rows) * RowHeight);
        // The action is captured by value because the handler runs long after the loop. It only
        // arms `waiting`; the next fresh key press is bound in `pollControls()`.
        button->onPress.connect([this, action = info.action] {
            waiting = action;
            showControlsMessage(fmt::format("Press a key for {}", actionInfo(action).label));
        });
        controlsGui->add(button);
        // `refreshControls()` finds a button by its action's number, so the table must list the
        // actions in the order of their values, starting at 0. The pad buttons below follow the
        // same rule.
        actionButtons.push_back(button);
    }
    const float padColumn = firstColumn + 2.f * (ColumnWidth + 20.f * scale);
    for (const auto& info : padButtonTable()) {
        const auto index = static_cast<std::size_t>(info.button);
        auto button = gui::Button::create();
        button->setSize(ColumnWidth - 10.f * scale, ButtonHeight);
        button->setPosition(padColumn, Top + static_cast<float>(index) * RowHeight);
        button->onPress.connect([this, which = info.button] {
            // Each press moves the button on to the next action it can stand for.
            static constexpr std::array<Action, 6> Choices{
                Action::Act, Action::Enter, Action::Inventory, Action::Map, Action::Journal, Action::Quit};
            // Journal leads to Quit and Quit back to Act. A pad button whose present action is not
            // among these six starts at Act.
            const auto now = std::find(Choices.begin(), Choices.end(), edited.padAction(which));
            const auto next = now == Choices.end() || now + 1 == Choices.end() ? Choices.begin() : now + 1;
            edited.bindPad(which, *next);
            refreshControls();
        });
        controlsGui->add(button);
        padButtons.push_back(button);
    }
    runButton = gui::Button::create();
    runButton->setSize(ColumnWidth - 10.f * scale, ButtonHeight);
    // The added 1 leaves an empty row that sets the run button apart from the pad buttons.
    runButton->setPosition(padColumn, Top + static_cast<float>(PadButtonCount + 1) * RowHeight);
    runButton->onPress.connect([this] {
        edited.setRunToggles(!edited.runToggles());
        refreshControls();
    });
    controlsGui->add(runButton);

    auto defaults = gui::Button::create("Default");
    defaults->setSize(100.f * scale, 30.f * scale);
    defaults->setPosition(halfWidth - 110.f * scale, 550.f * scale);
    defaults->onPress.connect([this] {
        edited.resetToDefaults();
        // Without this, a key press after the reset would still be bound to the action chosen
        // before it.
        waiting.reset();
        refreshControls();
        showControlsMessage("The game's own keys are back.");
    });
    controlsGui->add(defaults);
    auto back = gui::Button::create("Back");
    back->setSize(100.f * scale, 30.f * scale);
    back->setPosition(halfWidth + 110.f * scale, 550.f * scale);
    back->onPress.connect([this] { closeControls(); });
    controlsGui->add(back);

    controlsMessage = gui::Label::create();
    // The text shrinks with the page but not below size 10: a scale of 0.5 would give 9 and is
    // raised to 10.
    controlsMessage->setTextSize(std::max(SmallestProblemSize,
        static_cast<unsigned>(std::lround(static_cast<float>(ProblemTextSize) * scale))));
    controlsMessage->setTextColor(sf::Color::White);
    controlsGui->add(controlsMessage);
    showControlsMessage("Choose an action, then press its new key.");
    refreshControls();
    controlsGui->focus(actionButtons.front());
}

// Rewrites every label from `edited`, so a handler changes the bindings first and then calls this
// without saying what changed.
void SettingsScreen::refreshControls()
{
    for (const auto& info : actionTable()) {
        actionButtons[static_cast<std::size_t>(info.action)]->setText(
            fmt::format("{}: {}", info.label, edited.keyText(info.action)));
    }
    for (const auto& info : padButtonTable()) {
        padButtons[static_cast<std::size_t>(info.button)]->setText(
            fmt::format("{}: {}", info.label, actionInfo(edited.padAction(info.button)).label));
    }
    runButton->setText(edited.runToggles() ? "Run: toggle" : "Run: hold");
}

// The text is set before the position because centring needs the new width. `controlsScale` was
// stored while building the page, so later messages land on the same line.
void SettingsScreen::showControlsMessage(const std::string& text)
{
    controlsMessage->setText(text);
    const auto halfWidth = static_cast<float>(canvasSize(target).x / 2);
    controlsMessage->setPosition(halfWidth - controlsMessage->getSize().x * 0.5f, 500.f * controlsScale);
}

// May be called only while `waiting` holds an action. The waiting ends even when the key is
// refused; the player then has to choose the action again.
void SettingsScreen::bindWaiting(sf::Keyboard::Key key)
{
    const auto action = *waiting;
    waiting.reset();
    // The release of this key is still to come and must not act on the page: after Escape was
    // pressed here, its release would otherwise close it.
    swallowRelease = key;
    std::string problem;
    if (!edited.bind(action, key, &problem)) {
        showControlsMessage(fmt::format("Not bound: {}.", problem));
        return;
    }
    refreshControls();
    showControlsMessage(fmt::format("{} is now {}.", actionInfo(action).label, edited.keyText(action)));
}

// Sorts out which key events belong to choosing a binding before the page's widgets see them. An
// empty optional equals no key, so the comparisons with `heldWhenAsked` and `swallowRelease` hold
// only while a key is remembered.
PollResult SettingsScreen::pollControls(const sf::Event& event)
{
    // The key that chose the action has come up, so from now on it can be bound itself. With Enter
    // held on a button, its repeats are ignored until this release, and the next Enter press is
    // bound.
    if (event.type == sf::Event::KeyReleased && heldWhenAsked == event.key.code) {
        heldWhenAsked.reset();
        return {true, ScreenAction::None, {}};
    }
    if (waiting && event.type == sf::Event::KeyPressed) {
        // The key that chose the action repeats while held; only a new press binds.
        if (heldWhenAsked != event.key.code) {
            bindWaiting(event.key.code);
        }
        return {true, ScreenAction::None, {}};
    }
    if (event.type == sf::Event::KeyReleased && swallowRelease == event.key.code) {
        swallowRelease.reset();
        return {true, ScreenAction::None, {}};
    }
    if (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Escape) {
        closeControls();
    } else {
        controlsGui->handleEvent(event);
        // An action already waiting would have returned above, so here it was chosen by this very
        // key press. An action chosen with the mouse leaves `heldWhenAsked` empty, and the first
        // key pressed is bound.
        if (waiting && event.type == sf::Event::KeyPressed) {
            heldWhenAsked = event.key.code;
        }
    }
    // The handlers have returned by now, so the page can be destroyed. Its widget pointers go with
    // it, and the empty `controlsGui` sends drawing and events back to the main page, with the
    // focus on the button that opened this one.
    if (pendingClose) {
        pendingClose = false;
        controlsGui.reset();
        actionButtons.clear();
        padButtons.clear();
        runButton.reset();
        controlsMessage.reset();
        gui->focus(controlsButton);
    }
    return {};
}

// Also follows the full-screen switch here, so the box is right even when no event reaches
// `poll()`. The pending members keep their initial values until `leave()` sets them.
UpdateResult SettingsScreen::update()
{
    followFullscreenSwitch();
    return {pendingAction, pendingData};
}

} // namespace dz

/*
 * Turns a scene's key and wheel events into player actions, zone changes and modal windows, and
 * keeps the caption's prompt current. handle passes key presses to onKeyPressed, which tries the
 * fixed keys, then quitting and entering a zone, then what needs a player; the remaining actions
 * end in walkingKey. A returned PollResult carries a screen action and its target where a key asks
 * for one. The act key and updatePrompt both use inReach, so the prompt speaks of the item a press
 * would go to. Besides its scene and logger, the class remembers just the last prompt.
 */
#include "world/SceneInput.hpp"

#include "core/KeyBindings.hpp"
#include "core/KeyState.hpp"
#include "core/ScreenIds.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "ui/InventoryWindow.hpp"
#include "ui/MessagesWindow.hpp"
#include "ui/ModalWindow.hpp"
#include "ui/OptionsWindow.hpp"
#include "world/Background.hpp"
#include "world/Player.hpp"
#include "world/Scene.hpp"
#include "world/Zone.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <utility>

namespace dz {

namespace {

// These key names are fixed text and do not follow a rebinding. A key added here also belongs in
// the firstPage array of helpKeysPage, or moving it would go untold.
const char* const HelpText =
    "Here's some help old man..\n\nSPACE - Enter into new areas!\nA - PIck up Items and talk to NPCs\n"
    "I - Show inventory\nArrows - Walk\nSHIFT + Arrows - Run\n\nWalk around and enjoy Zarvello!\n";

// Asks for the key's state at this moment, which lets walkingKey see keys other than the one whose
// press it is handling.
bool held(sf::Keyboard::Key key)
{
    return KeyState::isPressed(key);
}

} // namespace

std::string helpKeysPage(const KeyBindings& bindings)
{
    const auto key = [&bindings](Action action) { return bindings.keyText(action); };
    std::string page = "More keys:\n\n";
    page += fmt::format("{} - Journal\n", key(Action::Journal));
    page += fmt::format("{} - City map\n", key(Action::Map));
    page += fmt::format("{} / {} - Quick save / quick load\n", key(Action::QuickSave), key(Action::QuickLoad));
    page += fmt::format("{} - Full screen\n", key(Action::FullScreen));
    page += fmt::format("{} / {} - Zoom in / out\n", key(Action::ZoomIn), key(Action::ZoomOut));
    page += fmt::format("{} + walking - Creep\n", key(Action::Creep));
    page += fmt::format("{} - This menu\n", key(Action::Quit));
    page += "F1 - The city's tutorial\n";
    // The first page names the game's own keys; a moved one is told here.
    std::string moved;
    const Action firstPage[] = {Action::Enter, Action::Act, Action::Inventory, Action::WalkUp, Action::WalkDown,
        Action::WalkLeft, Action::WalkRight, Action::Run};
    for (const auto action : firstPage) {
        // With Inventory moved to another key, this adds that key's text, " - " and the action's
        // label. With the first-page keys at their defaults `moved` stays empty and the heading
        // below is left out.
        if (bindings.key(action) != actionInfo(action).defaultKey) {
            moved += fmt::format("{} - {}\n", key(action), actionInfo(action).label);
        }
    }
    if (!moved.empty()) {
        page += "\nYour own keys:\n" + moved;
    }
    if (bindings.runToggles()) {
        page += fmt::format("\n{} switches running on and off.\n", key(Action::Run));
    }
    return page;
}

// Keeps a reference to the scene, which must therefore outlive this object. In the initialisers
// the name outside the parentheses is the member and the one inside is the parameter.
SceneInput::SceneInput(Scene& scene, std::shared_ptr<spdlog::logger> logger)
    : scene(scene), logger(std::move(logger))
{
}

PollResult SceneInput::handle(const sf::Event& event)
{
    // sf::Event holds its details in a union, so the type must be tested before `key` or
    // `mouseWheelScroll` is read.
    if (event.type == sf::Event::KeyPressed) {
        return onKeyPressed(event.key.code);
    }
    if (event.type == sf::Event::MouseWheelScrolled && event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel) {
        scene.movement->zoom(event.mouseWheelScroll.delta);
    }
    return {};
}

PollResult SceneInput::onKeyPressed(sf::Keyboard::Key key)
{
    // The fixed debug and cheat keys first: no action can be bound to them.
    switch (key) {
    case sf::Keyboard::Num0:
        scene.overlays.toggleDebugWindow();
        return {};
    case sf::Keyboard::Period:
        if (const auto& hud = scene.hud) {
            hud->setVisible(!hud->isVisible());
        }
        return {};
    case sf::Keyboard::H:
        scene.toggleHighlight();
        return {};
    default:
        break;
    }
    // The action is optional. An empty one equals neither Quit nor Enter, so a key without an
    // action falls through to the player's fixed keys below.
    const auto action = KeyBindings::current().actionOf(key);
    if (action == Action::Quit) {
        return quit();
    }
    if (action == Action::Enter) {
        return zoneAction();
    }

    // Quitting and entering a zone were dealt with above, so they work in a scene without a
    // player. Everything from here on may use scene.player unchecked, including inventory,
    // cheatMenu and walkingKey.
    auto* player = scene.player.get();
    if (player == nullptr) {
        return {};
    }
    switch (key) {
    case sf::Keyboard::K: player->dance(); return {};
    case sf::Keyboard::L: player->arrow(); return {};
    case sf::Keyboard::O: player->spellcast(); return {};
    case sf::Keyboard::P: player->punch(); return {};
    case sf::Keyboard::Num9: return cheatMenu();
    case sf::Keyboard::LBracket: player->reduceHealth(10); return {};
    case sf::Keyboard::RBracket: player->increaseHealth(10); return {};
    default: break;
    }
    if (!action) {
        return {};
    }
    switch (*action) {
    case Action::Act: pickupUnderPlayer(); return {};
    case Action::Inventory: inventory(); return {};
    case Action::Map: scene.showMap(); return {};
    case Action::Journal: journal(); return {true, ScreenAction::None, {}};
    case Action::ZoomIn: scene.movement->zoom(1.f); return {true, ScreenAction::None, {}};
    case Action::ZoomOut: scene.movement->zoom(-1.f); return {true, ScreenAction::None, {}};
    // A press flips running only in toggle mode; otherwise it changes nothing here.
    case Action::Run:
        if (KeyBindings::current().runToggles()) {
            scene.movement->toggleRunning();
        }
        return {};
    // Takes the four walking actions and whatever else has no case above, such as QuickSave, which
    // walkingKey answers with an empty result.
    default: return walkingKey(*action);
    }
}

// Needs a player, which onKeyPressed has checked. Left and right take over the animation at once,
// while up and down give way to a held sideways key: pressing Left while Up is held starts
// "left_walking", but pressing Up while Left is held leaves "left_walking" running.
PollResult SceneInput::walkingKey(Action action)
{
    auto& player = *scene.player;
    const auto& bindings = KeyBindings::current();
    const bool sideways = held(bindings.key(Action::WalkLeft)) || held(bindings.key(Action::WalkRight));
    switch (action) {
    case Action::WalkLeft:
        SceneMovement::startWalking(player, Player::Left, "left_walking");
        return {true, ScreenAction::None, {}};
    case Action::WalkRight:
        SceneMovement::startWalking(player, Player::Right, "right_walking");
        return {true, ScreenAction::None, {}};
    case Action::WalkUp:
        // A held horizontal key keeps its animation; the walk goes diagonal.
        if (!sideways) {
            SceneMovement::startWalking(player, Player::Up, "up_walking");
        }
        return {true, ScreenAction::None, {}};
    case Action::WalkDown:
        if (!sideways) {
            SceneMovement::startWalking(player, Player::Down, "down_walking");
        }
        return {true, ScreenAction::None, {}};
    default:
        return {};
    }
}

// Reads the player, the background and the items without a check, so all three must exist. The
// reach is the longer side of a tile: one of 32 by 48 pixels gives 48 in every direction.
std::optional<std::size_t> SceneInput::inReach() const
{
    // About a tile: the player talks to someone from the next tile and takes
    // what lies beside the feet without standing on it.
    const auto tile = scene.background->tileToPixel({1.f, 1.f});
    const float reach = std::max(tile.x, tile.y);
    return scene.sceneItems->indexInReach(scene.player->getGlobalHitBox(), scene.player->getDirection(), reach);
}

const char* SceneInput::actVerb(const Item& item)
{
    // Taking comes before talking: an obtainable item that also has an onSelect script is offered
    // as "pick up".
    if (item.isObtainable()) {
        return "pick up";
    }
    const auto& onSelect = item.getPlacement().onSelect;
    // A missing script name and an empty one both count as no script.
    if (onSelect && !onSelect->empty()) {
        return "talk to";
    }
    return nullptr;
}

void SceneInput::updatePrompt()
{
    const Item* target = nullptr;
    // Shares ownership while the raw `target` is in use, and later feeds promptTarget. In this
    // body the name hides the function `held`.
    std::shared_ptr<const Item> held;
    if (scene.player && scene.background && scene.sceneItems) {
        if (const auto found = inReach()) {
            held = scene.sceneItems->items()[*found];
            target = held.get();
        }
    }
    const char* verb = target != nullptr ? actVerb(*target) : nullptr;
    // An item the act key does nothing to is treated like no item, so that an old prompt is
    // cleared.
    if (verb == nullptr) {
        target = nullptr;
        held.reset();
    }
    const auto key = KeyBindings::current().key(Action::Act);
    // The line is built only when what it would say has changed.
    if (target == promptTarget.lock().get() && key == promptKey && (target != nullptr || !promptShown)) {
        return;
    }
    // Held weakly, so remembering the prompt does not keep an item alive after the scene has let
    // it go.
    promptTarget = held;
    promptShown = target != nullptr;
    promptKey = key;
    auto& caption = scene.overlays.description();
    if (target == nullptr) {
        caption.setPrompt({});
        return;
    }
    caption.setPrompt(fmt::format("{}: {} {}", keyName(key), verb, target->getDescription().name));
}

void SceneInput::pickupUnderPlayer()
{
    // The index counts into the scene's item list and holds until that list changes, so it is
    // passed on at once. actVerb is not asked: an item without a verb goes to pickupItem too.
    const auto found = inReach();
    if (!found) {
        scene.overlays.description().setText("Nothing within reach.");
        return;
    }
    scene.pickupItem(*found);
}

PollResult SceneInput::zoneAction()
{
    auto& tile = scene.currentTile;
    // This test guards the cast below, which throws when the tile's info holds something other
    // than a Zone.
    if (tile.type != TileInfo::Type::Zone) {
        return {};
    }
    // The script gets the record itself; what the zone leads to is taken
    // before the script runs, so nothing it does can move the target.
    auto& zone = boost::any_cast<Zone&>(tile.info);
    const auto transition = zone.transition;
    // This only logs; the script is called below all the same.
    if (zone.onSelect.empty()) {
        logger->debug("zone '{}' has no onSelect function", zone.name);
    }
    const auto answer = scene.script.onSelectZone(zone);
    // A script that answers false keeps the player in this scene. With any other answer the
    // transition copied above goes ahead, if the zone has one.
    if (!transition || answer == false) {
        return {};
    }
    return {true, ScreenAction::ChangeScene, transition->scene};
}

void SceneInput::journal()
{
    if (!scene.script.onJournal()) {
        logger->debug("scene '{}' keeps no journal", scene.getName());
    }
}

// The key page is built anew at each opening, so it shows the bindings of that moment. There is no
// catch here: when quit opens the help, a runtime_error ends up in quit's handler.
void SceneInput::help()
{
    MessagesWindow help(scene);
    help.pushMessage(HelpText);
    help.pushMessage(helpKeysPage(KeyBindings::current()));
    help.setAlignment(ModalWindow::Alignment::Center);
    help.setHeight(250.f);
    scene.runModal(help);
}

void SceneInput::inventory()
{
    const auto& player = *scene.player;
    if (player.getInventory().empty()) {
        scene.getDescriptionText().setText("You have no items");
        return;
    }
    try {
        InventoryWindow inventory(scene, player.getInventoryEntries(), false);
        scene.runModal(inventory);
    } catch (const std::runtime_error& error) {
        logger->error("could not show the inventory: {}", error.what());
    }
}

PollResult SceneInput::cheatMenu()
{
    // Declared outside the try block so that the choice outlives the window it was read from.
    std::optional<unsigned> choice;
    try {
        OptionsWindow cheats(scene);
        cheats.setText("Which magic cheat would you like?");
        cheats.addOption("Obtain all items on the current map");
        cheats.addOption("Restore all health");
        scene.runModal(cheats);
        choice = cheats.getSelection();
    } catch (const std::runtime_error& error) {
        logger->error("could not show the cheat menu: {}", error.what());
        return {};
    }
    // Closing the menu without a choice still reports the key as handled.
    if (!choice) {
        return {true, ScreenAction::None, {}};
    }
    auto& player = *scene.player;
    if (*choice == 0) {
        // This loop takes nothing out of the scene's list, so choosing the cheat again hands over
        // the same entries again.
        for (const auto& item : scene.sceneItems->items()) {
            player.addItem(item);
        }
        scene.getDescriptionText().setText("You magically obtained all items!");
    } else if (*choice == 1) {
        player.setHealth(100);
        scene.getDescriptionText().setText("Wow! You feel so much better!");
    }
    return {};
}

PollResult SceneInput::quit()
{
    std::optional<unsigned> choice;
    try {
        OptionsWindow question(scene);
        question.setAlignment(ModalWindow::Alignment::Center);
        question.setText("Do you want to quit the game like you have\nquit everything in life?");
        question.addOption("Give me some help man!");
        question.addOption("FUck you, take me to the Main Menu");
        question.addOption("FUCK OFF! I WANT TO QUIT");
        scene.runModal(question);
        choice = question.getSelection();
        // Help opens inside the try block, while the question window still exists. Afterwards the
        // question is not asked again and play goes on.
        if (choice == 0u) {
            help();
        }
    } catch (const std::runtime_error& error) {
        logger->error("could not show the quit dialog: {}", error.what());
        return {};
    }
    // An empty choice equals none of these numbers, so dismissing the question falls through to
    // the empty result at the end.
    if (choice == 1u) {
        return {true, ScreenAction::ChangeScreen, screen_id::Intro};
    }
    if (choice == 2u) {
        return {true, ScreenAction::Exit, {}};
    }
    return {};
}

} // namespace dz

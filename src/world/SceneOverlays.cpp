/*
 * Feeds the text drawn over a scene from three sources: the player's signals, the tile underfoot
 * and the camera figures. The HUD belongs to the caller and may be null in every method that takes
 * it, while the description text and debug window are owned here and exist from construction on.
 */
#include "world/SceneOverlays.hpp"

#include "ui/DebugWindow.hpp"
#include "ui/DescriptionText.hpp"
#include "ui/Hud.hpp"
#include "world/Player.hpp"
#include "world/TileInfo.hpp"
#include "world/Zone.hpp"

#include <sstream>
#include <utility>

namespace dz {

SceneOverlays::SceneOverlays(
    ResourceManager& resources, sf::RenderTarget& target, std::shared_ptr<spdlog::logger> logger)
    : logger(std::move(logger)),
      descriptionText(std::make_unique<DescriptionText>(resources, target)),
      debugWindow(std::make_unique<DebugWindow>(resources, target))
{
}

// Defined here because the unique_ptr members need the complete DescriptionText and DebugWindow
// types, which the header only declares.
SceneOverlays::~SceneOverlays() = default;

void SceneOverlays::wireHud(Player& player, const std::shared_ptr<Hud>& hud)
{
    if (!hud) {
        return;
    }
    hud->setHealth(static_cast<unsigned>(player.getHealth()));
    hud->setBalance(player.getBalance());
    // The slots hold the HUD weakly, so a connection that outlives it neither keeps it alive nor
    // touches it; the change is still logged.
    const std::weak_ptr<Hud> shown = hud;
    // Assigning to a scoped_connection cuts the connection it held before, so wiring again
    // replaces the old slot instead of adding a second.
    healthConnection = player.healthChanged.connect([shown, log = logger](unsigned health) {
        log->debug("player health {}", health);
        if (const auto display = shown.lock()) {
            display->setHealth(health);
        }
    });
    balanceConnection = player.balanceChanged.connect([shown, log = logger](float balance) {
        log->debug("player cash {:.2f}", balance);
        if (const auto display = shown.lock()) {
            display->setBalance(balance);
        }
    });
}

void SceneOverlays::showTile(const TileInfo& tile, Hud* hud, bool describe)
{
    if (!describe) {
        return;
    }
    if (tile.type == TileInfo::Type::Zone) {
        // The cast throws when `info` holds no Zone, so the type has to be tested first.
        const auto& zone = boost::any_cast<const Zone&>(tile.info);
        if (hud != nullptr) {
            hud->setZoneText(zone.name);
        }
        if (!zone.description.empty()) {
            descriptionText->setText(zone.description);
        }
    } else {
        if (hud != nullptr) {
            hud->setZoneText("");
        }
        descriptionText->setText("");
    }
}

void SceneOverlays::showZoneName(const TileInfo& tile, Hud* hud)
{
    if (hud == nullptr) {
        return;
    }
    hud->setZoneText(tile.type == TileInfo::Type::Zone ? boost::any_cast<const Zone&>(tile.info).name : "");
}

void SceneOverlays::showDebugLine(sf::Vector2f tile, sf::Vector2f centre, sf::Time time, sf::Vector2f viewSize)
{
    if (!debugWindow->isVisible()) {
        return;
    }
    // A tile of (3, 4) at 1.5 seconds gives "P({ x=3 y=4 }) G(...) T(1.5) V(...)".
    std::ostringstream line;
    line << "P(" << "{ x=" << tile.x << " y=" << tile.y << " }" << ") G(" << "{ x=" << centre.x << " y=" << centre.y
         << " }" << ") T(" << time.asSeconds() << ") V(" << "{ x=" << viewSize.x << " y=" << viewSize.y << " }"
         << ")";
    debugWindow->setText(line.str());
}

void SceneOverlays::toggleDebugWindow()
{
    debugWindow->setVisible(!debugWindow->isVisible());
}

bool SceneOverlays::debugWindowShown() const
{
    return debugWindow->isVisible();
}

void SceneOverlays::draw(Hud* hud)
{
    // The HUD goes first, so the description and then the debug line cover it where they overlap.
    if (hud != nullptr) {
        hud->draw();
    }
    descriptionText->draw();
    debugWindow->draw();
}

} // namespace dz

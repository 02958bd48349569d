#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/System/Vector2.hpp>
#include <boost/signals2/connection.hpp>
#include <spdlog/logger.h>

#include <memory>

namespace dz {

class DebugWindow;
class DescriptionText;
class Hud;
class Player;
class ResourceManager;
struct TileInfo;

// What a scene shows over its map in the window's own coordinates: the
// description text, the debug line and the HUD it is handed while current.
class SceneOverlays {
public:
    SceneOverlays(ResourceManager& resources, sf::RenderTarget& target, std::shared_ptr<spdlog::logger> logger);
    ~SceneOverlays();
    SceneOverlays(const SceneOverlays&) = delete;
    SceneOverlays& operator=(const SceneOverlays&) = delete;

    // Shows the player's health and cash on the HUD and keeps them up to
    // date, logging each change, until the player's signals are cut or the
    // overlays go.
    void wireHud(Player& player, const std::shared_ptr<Hud>& hud);

    // The zone the player has stepped into, or nothing when `tile` is no
    // zone. `describe` is false while the player stands on an item, whose
    // description wins.
    void showTile(const TileInfo& tile, Hud* hud, bool describe);
    // Only the HUD's zone name, for the tile the player arrives on: the
    // name the last scene left there must not linger.
    void showZoneName(const TileInfo& tile, Hud* hud);
    // Only while the debug window is shown, building the line costs allocations.
    void showDebugLine(sf::Vector2f tile, sf::Vector2f centre, sf::Time time, sf::Vector2f viewSize);
    void toggleDebugWindow();
    bool debugWindowShown() const;

    // Draws the HUD (when there is one), the description and the debug line.
    void draw(Hud* hud);

    DescriptionText& description() const { return *descriptionText; }

private:
    std::shared_ptr<spdlog::logger> logger;
    std::unique_ptr<DescriptionText> descriptionText;
    std::unique_ptr<DebugWindow> debugWindow;
    // Cut when the scene goes, whatever exit did or did not do.
    boost::signals2::scoped_connection healthConnection;
    boost::signals2::scoped_connection balanceConnection;
};

} // namespace dz

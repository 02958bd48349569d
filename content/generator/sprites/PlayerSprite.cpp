/*
 * Paints the player in the four facings and writes the result as one picture and one JSON
 * description. Both come from playerSheet(), which is run again for each, so their states agree as
 * long as it draws the same thing every time. Poses come from the animation cycles, are adapted to
 * the view where needed, and are then drawn with a single look.
 */
#include "Families.hpp"
#include "kit/SheetBuilder.hpp"
#include "sprites/Figures.hpp"

#include <string>
#include <utility>

namespace dz::content {

namespace {

using figures::Facing;

// The hit box at Dabbo's feet: what touches items and zones on the ground.
constexpr HitBox Feet{8, 38, 16, 9};

std::vector<Canvas> frames(const figures::Look& look, Facing facing, const std::vector<figures::Pose>& poses)
{
    std::vector<Canvas> result;
    for (const auto& pose : poses) {
        result.push_back(figures::figure(look, facing, pose));
    }
    return result;
}

// Front-view walking shows the arm swing as a hand that rises a little.
std::vector<figures::Pose> forFacing(std::vector<figures::Pose> poses, Facing facing)
{
    // In the side view a hand value is an offset, but from the front or back it may only be 0 or
    // 1. An offset of 3 becomes 1, while 0 or -3 becomes 0. Left and right pass through unchanged.
    if (facing == Facing::Down || facing == Facing::Up) {
        for (auto& pose : poses) {
            pose.nearHand = pose.nearHand > 0 ? 1 : 0;
            pose.farHand = pose.farHand > 0 ? 1 : 0;
        }
    }
    return poses;
}

SheetBuilder playerSheet()
{
    const auto look = figures::dabbo();
    const std::pair<const char*, Facing> directions[] = {
        {"down", Facing::Down}, {"up", Facing::Up}, {"left", Facing::Left}, {"right", Facing::Right}};
    SheetBuilder sheet(figures::FrameWidth, figures::FrameHeight);
    for (const auto& [word, facing] : directions) {
        // Breathing is two frames, upright and one pixel lower, held far longer than the frames of
        // the moving states.
        figures::Pose breathe;
        breathe.bob = 1;
        sheet.addState(word, {figures::figure(look, facing, {}), figures::figure(look, facing, breathe)}, 600);
    }
    for (const auto& [word, facing] : directions) {
        sheet.addState(std::string(word) + "_walking", frames(look, facing, forFacing(figures::walkCycle(), facing)),
            80);
    }
    for (const auto& [word, facing] : directions) {
        const std::string w = word;
        sheet.addState(w + "_punch", frames(look, facing, figures::punchCycle()), 60);
        sheet.addState(w + "_arrow", frames(look, facing, figures::arrowCycle()), 90);
        sheet.addState(w + "_spellcast", frames(look, facing, figures::spellCycle()), 100);
        // Dancing swings the hands as walking does, so it needs forFacing() too; the three cycles
        // above go in as they are.
        sheet.addState(w + "_dance", frames(look, facing, forFacing(figures::danceCycle(), facing)), 120);
    }
    return sheet;
}

std::string playerFile()
{
    const auto sheet = playerSheet();
    nlohmann::ordered_json json{
        {"name", "Dabbo"},
        {"description", "That's you: red cap, green jacket, big plans."},
        {"size", sheet.size()},
        {"frame-count", 6},
        {"time-step", 90},
        {"default-state", "down"},
        {"hitbox", hitBoxJson(Feet)},
        {"states", sheet.states()},
    };
    return jsonText(json);
}

} // namespace

void addPlayer(AssetCatalog& catalog)
{
    catalog.addPicture("sprites", "textures/dabbo.png", [] { return playerSheet().sheet().toImage(1); });
    catalog.addText("sprites", "dabbo.json", playerFile);
}

} // namespace dz::content

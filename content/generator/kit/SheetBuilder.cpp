/*
 * Collects named animation states and produces both the picture and its JSON description from the
 * same list of rows. The order in which states are added fixes their row in the sheet and in the
 * "states" array, so the two agree as long as both are taken after the last state was added.
 */
#include "kit/SheetBuilder.hpp"

#include <algorithm>
#include <stdexcept>

namespace dz::content {

SheetBuilder::SheetBuilder(int frameWidth, int frameHeight)
    : w(frameWidth)
    , h(frameHeight)
{
    if (w <= 0 || h <= 0) {
        throw std::invalid_argument("sprite frames need a positive size");
    }
}

void SheetBuilder::addState(const std::string& id, const std::vector<Canvas>& frames, unsigned timeStep,
    std::optional<HitBox> hitbox)
{
    if (frames.empty()) {
        throw std::invalid_argument("state " + id + " has no frames");
    }
    rows.push_back({id, frames, timeStep, hitbox});
}

Canvas SheetBuilder::sheet() const
{
    // Starting at 1, like the row count below, keeps the canvas at least one frame large when no
    // state was added.
    std::size_t longest = 1;
    for (const auto& row : rows) {
        longest = std::max(longest, row.frames.size());
    }
    // Three states of 4, 2 and 1 frames at 16 x 24 give a canvas of 64 x 72; shorter rows leave
    // their right end unpainted.
    Canvas canvas(static_cast<int>(longest) * w, std::max(static_cast<int>(rows.size()), 1) * h);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < rows[r].frames.size(); ++f) {
            const auto& frame = rows[r].frames[f];
            const int x0 = static_cast<int>(f) * w;
            const int y0 = static_cast<int>(r) * h;
            for (int y = 0; y < std::min(frame.height(), h); ++y) {
                for (int x = 0; x < std::min(frame.width(), w); ++x) {
                    canvas.set(x0 + x, y0 + y, frame.at(x, y));
                }
            }
        }
    }
    return canvas;
}

nlohmann::ordered_json hitBoxJson(const HitBox& box)
{
    return {{"left", box.left}, {"top", box.top}, {"width", box.width}, {"height", box.height}};
}

nlohmann::ordered_json SheetBuilder::states() const
{
    auto list = nlohmann::ordered_json::array();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The source is counted in frames, not pixels: y is the row index that sheet() multiplies
        // by the frame height.
        nlohmann::ordered_json state{{"id", rows[r].id}, {"source", {{"x", 0}, {"y", r}}},
            {"frame-count", rows[r].frames.size()}, {"time-step", rows[r].timeStep}};
        if (rows[r].hitbox) {
            state["hitbox"] = hitBoxJson(*rows[r].hitbox);
        }
        list.push_back(state);
    }
    return list;
}

nlohmann::ordered_json SheetBuilder::size() const
{
    return {{"x", w}, {"y", h}};
}

std::string jsonText(const nlohmann::ordered_json& json)
{
    return json.dump(2) + "\n";
}

} // namespace dz::content

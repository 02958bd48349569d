#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/Canvas.hpp"

namespace dz::content {

// A hit box in sprite pixels, relative to a frame's top-left corner.
struct HitBox {
    int left;
    int top;
    int width;
    int height;
};

// Lays out an animated sprite the way the game reads it: one state per row,
// frames side by side from the left edge, every frame the same size. The same
// builder writes the states for the description file, so the picture and the
// file always agree.
class SheetBuilder {
public:
    SheetBuilder(int frameWidth, int frameHeight);

    // Frames larger than the frame size are clipped; smaller ones sit at the
    // top-left corner. A state without a hit box gets one from the game (the
    // opaque pixels of its first frame).
    void addState(const std::string& id, const std::vector<Canvas>& frames, unsigned timeStep,
        std::optional<HitBox> hitbox = std::nullopt);

    Canvas sheet() const;
    // The "states" array of the description.
    nlohmann::ordered_json states() const;
    // "size" of the description.
    nlohmann::ordered_json size() const;
    int frameWidth() const { return w; }
    int frameHeight() const { return h; }
    std::size_t stateCount() const { return rows.size(); }

private:
    struct Row {
        std::string id;
        std::vector<Canvas> frames;
        unsigned timeStep;
        std::optional<HitBox> hitbox;
    };

    int w;
    int h;
    std::vector<Row> rows;
};

nlohmann::ordered_json hitBoxJson(const HitBox& box);

// Canonical text of a description or map file: two-space indents and a
// final newline, so generated files diff well.
std::string jsonText(const nlohmann::ordered_json& json);

} // namespace dz::content

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/Canvas.hpp"

namespace dz::content::kit {

// Pieces the full-window pictures are assembled from. Pictures are painted at
// 320 x 180 and shown four times larger; everything stands on the ground with
// a slight view from above (roofs show their tops), has a dark outline and
// casts its shadow to the lower right.
constexpr int Width = 320;
constexpr int Height = 180;
constexpr int Scale = 4;

// Sky from the top down to `horizon` in dithered bands.
void sky(Canvas& canvas, int horizon, const std::vector<Ink>& inks, int seam = 4);
void sun(Canvas& canvas, int cx, int cy, int radius, Ink core, Ink rim);
void cloud(Canvas& canvas, int x, int y, int width, std::uint64_t seed, Ink light = Ink::White,
    Ink shadow = Ink::Ice);
// A ridge line along the horizon: y of its top at every x, filled down to `bottom`.
void ridge(Canvas& canvas, int bottom, int baseY, int amplitude, int wavelength, Ink ink, std::uint64_t seed);

// Lightens an elliptic area with a dithered edge: lamp light, sun spots.
void glow(Canvas& canvas, int cx, int cy, int rx, int ry);
// Darkens an elliptic area: shadows under things that have no sprite.
void dimEllipse(Canvas& canvas, int cx, int cy, int rx, int ry);

Canvas roundTree(int size, std::uint64_t seed, Ink leaf = Ink::Grass);
Canvas pineTree(int height, std::uint64_t seed);
Canvas bush(int width, std::uint64_t seed, Ink leaf = Ink::Grass);
Canvas streetLamp(bool lit);

enum class Pose { Stand, Walk };
// Dabbo, the hero: red cap, green jacket, blue jeans; facing right.
Canvas dabbo(Pose pose);
struct Outfit {
    Ink shirt = Ink::Sky;
    Ink trousers = Ink::Slate;
    Ink hair = Ink::Umber;
    Ink skin = Ink::Skin;
    Ink hat = Ink::Clear; // Clear: bare head
};
Canvas person(const Outfit& outfit, Pose pose);

// A car seen from the side and a little above, facing right unless flipped.
Canvas car(Ink body, bool headlights);

// A flat-roofed block: front wall from y = base - wall up, roof top above it.
struct Block {
    int x;
    int base;
    int width;
    int wall;
    int roof; // depth of the visible roof top
    Ink wallInk;
    Ink roofInk;
};
void block(Canvas& canvas, const Block& block);
// A window at (x, y): frame, glass with a glint, a sill.
void window(Canvas& canvas, int x, int y, int width, int height, Ink glass, Ink frame = Ink::Cream);
// A grid of windows across an area.
void windowRows(Canvas& canvas, int x, int y, int columns, int rows, int width, int height, int gapX, int gapY,
    Ink glass, Ink frame = Ink::Cream);
// A sign board with pixel-font lettering, centred on cx.
void sign(Canvas& canvas, int cx, int y, const std::string& text, Ink board, Ink letters, int padding = 2);
// A striped awning over a shop front.
void awning(Canvas& canvas, int x, int y, int width, Ink a, Ink b);

// A person-sized scale reference for placing things: feet at (x, y).
void place(Canvas& canvas, const Canvas& sprite, int footX, int footY);

// The mark of every door the player can use, in the city and in every area:
// a red mat two tiles wide with a gold edge, its top-left corner at (x, y),
// with `word` ("EXIT") in gold or, without one, a gold stripe.
void doormat(Canvas& canvas, int x, int y, const std::string& word = {});

} // namespace dz::content::kit

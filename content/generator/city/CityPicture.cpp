/*
 * Paints the whole city map as a single picture from the shared city plan. Flat things go straight
 * onto the canvas in layers: district ground, features, streets, doorsteps, building shadows.
 * Upright things are not drawn when they are met; they are queued as a foot row plus a drawing
 * function, then sorted by foot and drawn last, so that nearer things cover farther ones. Street
 * tiles come from a ground grid that is built once, and the random details take their seeds from
 * fixed numbers and tile positions, so they fall in the same places each time.
 */
#include "city/CityPicture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "city/CityBuildings.hpp"
#include "city/CityPlanting.hpp"
#include "city/CitySolids.hpp"
#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/Random.hpp"
#include "kit/SceneKit.hpp"
#include "kit/TilePainter.hpp"
#include "kit/Vehicles.hpp"

namespace dz::content::city {

namespace {

// Multiplying a tile coordinate by T gives the first pixel of that tile. Rect edges are inclusive,
// so the first pixel past a rect is (right + 1) * T, a form that recurs below.
constexpr int T = TilePixels;

// Something standing on the ground, drawn back to front by the row its foot
// is on, so things nearer the bottom of the picture cover those behind them.
struct Standing {
    // A pixel row, not a tile row. It only decides the drawing order and need not match the lowest
    // pixel that draw touches.
    int foot;
    // Runs after the method that queued it has returned, so it has to capture values, or
    // references to things that outlive the drawing loop in paint().
    std::function<void(Canvas&)> draw;
};

// Made to paint one picture: paint() adds to standing and never empties it, so a second call on
// the same object would queue everything twice.
class CityPainter {
public:
    CityPainter()
        : canvas(Columns * T, Rows * T, Ink::Grass)
        , tiles(0xC17E5EED)
        , ground(groundMap())
        , builtUp(builtUpGround())
    {
    }

    Canvas paint()
    {
        // The order of these calls is the layering. Streets come after the features and so win
        // where the two overlap; doorsteps come after the streets because the pavement tiles would
        // otherwise cover them.
        paintDistrictGround();
        for (const auto& feature : plan().features) {
            paintFeature(feature);
        }
        paintStreets();
        paintDoorsteps();
        // All the shadows are laid down before any building is drawn, so a shadow falls on the
        // ground and never on a neighbour's wall.
        for (const auto& building : plan().buildings) {
            paintBuildingShadow(canvas, building);
        }
        for (const auto& building : plan().buildings) {
            // The foot is the first pixel row below the building. The lambda keeps a reference to
            // the plan's building, so the plan has to stay in place until the drawing loop has
            // run.
            standing.push_back(
                {(building.rect.bottom + 1) * T, [&building](Canvas& c) { paintBuilding(c, building); }});
        }
        plant();
        placeStreetFurniture();
        placeSignposts();
        // The sort is stable, so things with an equal foot keep the order they were queued in:
        // feature pieces, buildings, plants, street furniture, signposts. Reordering the calls
        // above would change which of them ends up in front.
        std::stable_sort(standing.begin(), standing.end(),
            [](const Standing& a, const Standing& b) { return a.foot < b.foot; });
        for (const auto& thing : standing) {
            thing.draw(canvas);
        }
        return canvas;
    }

private:
    // Mostly combined with a tile position before use, so each feature has its own random sequence
    // and moving one leaves the others unchanged. A new value reshuffles flowers, parked cars,
    // lily pads, weeds and street furniture together.
    static constexpr std::uint64_t Seed = 0xC17E5EED;

    void fillTiles(const TileRect& rect, Tile tile)
    {
        tiles.fillArea(canvas, rect.left * T, rect.top * T, rect.width() * T, rect.height() * T, tile);
    }

    // --- ground ---------------------------------------------------------------

    void paintDistrictGround()
    {
        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                Tile tile = Tile::Grass;
                // Only two districts have paving of their own. The rest keep the grass chosen
                // above, so a new district turns out as grass until it gets a case here.
                switch (districtAt(x, y)) {
                case District::Chinatown:
                    tile = Tile::Cobbles;
                    break;
                case District::Downtown:
                    tile = Tile::Sidewalk;
                    break;
                default:
                    break;
                }
                tiles.paint(canvas, x, y, tile);
                // The shade goes on after the tile because it darkens what is already painted; the
                // other way round, the tile would hide it.
                if (districtAt(x, y) == District::Woods) {
                    canvas.shade(x * T, y * T, T, T); // the forest floor lies in shade
                }
            }
        }
    }

    // --- features ---------------------------------------------------------------

    void paintFeature(const Feature& f)
    {
        // Features are painted in plan order, so a later one covers an earlier one where they
        // overlap. Trees and Pines leave the ground as it is; the plants themselves are queued in
        // plant().
        switch (f.kind) {
        case FeatureKind::Lawn:
        case FeatureKind::Trees:
            if (f.kind == FeatureKind::Lawn) {
                fillTiles(f.rect, Tile::Grass);
            }
            break;
        case FeatureKind::Pines:
            break;
        case FeatureKind::Plaza:
            // The district of the upper left tile settles the paving for the whole plaza, even if
            // the rect reaches into another district.
            fillTiles(
                f.rect, districtAt(f.rect.left, f.rect.top) == District::Chinatown ? Tile::Bricks : Tile::Cobbles);
            break;
        case FeatureKind::Garden:
            garden(f.rect);
            break;
        case FeatureKind::Parking:
            parking(f.rect);
            break;
        case FeatureKind::Pond:
            pond(f.rect);
            break;
        case FeatureKind::Playground:
            playground(f.rect);
            break;
        case FeatureKind::Runway:
            runway(f.rect);
            break;
        case FeatureKind::Campground:
            campground(f.rect);
            break;
        case FeatureKind::Helipad:
            helipad(f.rect);
            break;
        case FeatureKind::Fountain:
            fountain(f.rect);
            break;
        case FeatureKind::Path:
            fillTiles(f.rect, Tile::Dirt);
            break;
        }
    }

    void garden(const TileRect& r)
    {
        fillTiles(r, Tile::Grass);
        // Seeding from the garden's corner ties the flowers to its position: moving the garden
        // gives it a new pattern, while other gardens keep theirs.
        Random random(hashCoordinates(Seed, r.left, r.top));
        // Flower beds where nothing else stands.
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                // The built-up test comes first, and a built-up tile uses up no random number.
                // Putting a building in a garden therefore also changes the flowers on the tiles
                // visited after it.
                if (builtUp.at(x, y) != 0 || !random.chance(0.08)) {
                    continue;
                }
                for (int i = 0; i < 6; ++i) {
                    const int px = x * T + random.range(2, 13);
                    const int py = y * T + random.range(2, 13);
                    static constexpr Ink Flowers[] = {Ink::Rose, Ink::Lemon, Ink::White, Ink::Peach, Ink::Sky};
                    // The range has to match the array: five colours, indexes 0 to 4. The green
                    // pixel set below each blossom is its stem.
                    canvas.set(px, py, Flowers[random.range(0, 4)]);
                    canvas.set(px, py + 1, Ink::Forest);
                }
            }
        }
    }

    void parking(const TileRect& r)
    {
        fillTiles(r, Tile::Asphalt);
        Random random(hashCoordinates(Seed, r.left, r.top));
        const int x0 = r.left * T;
        const int x1 = (r.right + 1) * T;
        // Bays nose-in from the top and the bottom edge, a lane between.
        const int rowsOfBays = r.height() >= 5 ? 2 : 1;
        // Lots of five or more tile rows get a second row of bays along the bottom edge; lower
        // ones have just the top row.
        for (int row = 0; row < rowsOfBays; ++row) {
            // A bay line is 36 pixels long, from y0 to y0 + 35. Starting 38 above the lower edge,
            // it ends at edge - 3, which leaves two free pixel rows, just as the top row leaves
            // two above it.
            const int y0 = row == 0 ? r.top * T + 2 : (r.bottom + 1) * T - 38;
            // Each bay is 20 pixels wide. With x0 = 0 and x1 = 160 the lines stand at 4, 24 and so
            // on up to 124, since 144 + 20 is no longer below 160. The closing line at x1 - 4 is
            // drawn after the loop.
            for (int x = x0 + 4; x + 20 < x1; x += 20) {
                canvas.vline(x, y0, y0 + 35, Ink::White);
                if (random.chance(0.6)) {
                    static constexpr Ink Colours[] = {Ink::Red, Ink::Sky, Ink::Gold, Ink::Silver, Ink::Grass,
                        Ink::Plum, Ink::White, Ink::Orange};
                    Canvas car = carSprite(Colours[random.range(0, 7)]);
                    if (row == 1) {
                        // Cars in the lower row face the other way, so the sprite is given a half
                        // turn by mirroring both axes: pixel (0, 0) lands in the opposite corner.
                        // A second canvas is needed because the source is still being read.
                        Canvas turned(car.width(), car.height());
                        for (int y = 0; y < car.height(); ++y) {
                            for (int x2 = 0; x2 < car.width(); ++x2) {
                                turned.set(car.width() - 1 - x2, car.height() - 1 - y, car.at(x2, y));
                            }
                        }
                        car = turned;
                    }
                    canvas.stamp(car, x + 2, y0 + 1, 2, 2);
                }
            }
            canvas.vline(x1 - 4, y0, y0 + 35, Ink::White);
        }
    }

    void pond(const TileRect& r)
    {
        // Adding 1 before halving gives the true middle of an inclusive rect. For columns 4 to 6
        // this is 11 * T / 2, the centre of column 5. Dividing before multiplying by T would lose
        // the half tile.
        const int cx = (r.left + r.right + 1) * T / 2;
        const int cy = (r.top + r.bottom + 1) * T / 2;
        const int rx = r.width() * T / 2 - 4;
        const int ry = r.height() * T / 2 - 4;
        // The water texture is painted as a rectangle on a spare canvas of the same size, then
        // copied pixel by pixel inside the ellipse. Equal sizes let both canvases share the same
        // coordinates.
        Canvas water(canvas.width(), canvas.height());
        tiles.fillArea(water, r.left * T, r.top * T, r.width() * T, r.height() * T, Tile::Water);
        // The bank is made by painting from large to small: tan, then sand, then water on top, so
        // just thin rims of the first two stay visible.
        canvas.ellipse(cx, cy, rx + 3, ry + 3, Ink::Tan);
        canvas.ellipse(cx, cy, rx + 1, ry + 1, Ink::Sand);
        for (int y = cy - ry; y <= cy + ry; ++y) {
            for (int x = cx - rx; x <= cx + rx; ++x) {
                // The extra half pixel keeps the outermost column inside the ellipse. With rx = 28
                // the edge gives 28 / 28.5, about 0.98, which still passes the test; dividing by
                // rx alone would leave it exactly on the limit.
                const double nx = (x - cx) / (rx + 0.5);
                const double ny = (y - cy) / (ry + 0.5);
                if (nx * nx + ny * ny <= 1.0) {
                    canvas.set(x, y, water.at(x, y));
                    if (nx * nx + ny * ny > 0.8 && ny < 0) {
                        canvas.set(x, y, Ink::Teal); // the bank's shadow on the water
                    }
                }
            }
        }
        // Lily pads and two ducks.
        Random random(hashCoordinates(Seed, r.left, r.top));
        for (int i = 0; i < 7; ++i) {
            // The limits keep the middle of each pad on the water. In the worst corner, two thirds
            // across and half down, the ellipse sum is 4/9 + 1/4, about 0.69, well below 1.
            const int x = cx + random.range(-rx * 2 / 3, rx * 2 / 3);
            const int y = cy + random.range(-ry / 2, ry / 2);
            canvas.disc(x, y, 2, Ink::Grass);
            canvas.set(x + 1, y - 1, Ink::Lime);
            // Pads 0, 3 and 6 carry a blossom.
            if (i % 3 == 0) {
                canvas.set(x, y, Ink::Rose);
            }
        }
        const Canvas duck = pixelArt({
            "..KK...",
            ".KWWK..",
            "KOWKWK.",
            ".KWWWWK",
            "..KWWWK",
            "...KKK.",
        });
        canvas.stamp(duck, cx - 20, cy + 4, 1, 1);
        canvas.stamp(duck.flippedX(), cx + 12, cy - 8, 1, 1);
        canvas.stamp(duck, cx + 2, cy + 14, 1, 1);
    }

    void playground(const TileRect& r)
    {
        fillTiles(r, Tile::Sand);
        const int x0 = r.left * T;
        const int y0 = r.top * T;
        const int x1 = (r.right + 1) * T - 1;
        const int y1 = (r.bottom + 1) * T - 1;
        // A low wooden fence with a gate on the path side.
        const auto gate = playgroundGate(r);
        // The gate comes from playgroundGate() in tiles, and the fence leaves that stretch of its
        // bottom edge open. The opening is two pixels wider than the gate on each side: posts are
        // left out up to there, and the rails stop at gateLeft - 3 and resume at gateRight + 3.
        const int gateLeft = gate.left * T;
        const int gateRight = (gate.right + 1) * T - 1;
        for (int x = x0; x <= x1; x += 4) {
            canvas.vline(x, y0 - 3, y0, Ink::Brown);
            if (x < gateLeft - 2 || x > gateRight + 2) {
                canvas.vline(x, y1 - 2, y1 + 1, Ink::Brown);
            }
        }
        canvas.hline(x0, x1, y0 - 2, Ink::Tan);
        canvas.hline(x0, gateLeft - 3, y1 - 1, Ink::Tan);
        canvas.hline(gateRight + 3, x1, y1 - 1, Ink::Tan);
        for (int y = y0; y <= y1; y += 4) {
            canvas.vline(x0, y, y + 1, Ink::Brown);
            canvas.vline(x1, y, y + 1, Ink::Brown);
        }
        // Equipment, standing things drawn with the rest.
        const int px = x0 + 16;
        const int py = y0 + 16;
        // px and py are copied into the lambdas because these locals are gone by the time the
        // equipment is drawn. The foot rows differ so that the pieces sort separately against
        // trees and buildings nearby.
        standing.push_back({py + 40, [px, py](Canvas& c) { swings(c, px, py); }});
        standing.push_back({py + 44, [px, py](Canvas& c) { slide(c, px + 96, py - 4); }});
        standing.push_back({py + 100, [px, py](Canvas& c) { seesaw(c, px + 8, py + 92); }});
        // The sandbox and the roundabout lie flat, so they are painted at once as part of the
        // ground, and anything standing can cover them.
        sandbox(px + 100, py + 72);
        roundabout(px + 66, py + 104);
    }

    // The drawing helpers for standing things are static and take the canvas as a parameter, since
    // they run from queued functions that hold no painter.
    static void swings(Canvas& c, int x, int y)
    {
        // An A-frame with two swings.
        const Ink post = Ink::Red;
        c.line(x, y + 36, x + 6, y, post);
        c.line(x + 12, y + 36, x + 6, y, post);
        c.line(x + 54, y + 36, x + 60, y, post);
        c.line(x + 66, y + 36, x + 60, y, post);
        c.rect(x + 5, y - 1, 57, 3, Ink::Ocean);
        c.hline(x + 5, x + 61, y - 1, Ink::Sky);
        // The seats reach from sx - 1 to sx + 9, so the two cover x + 19 to x + 29 and x + 41 to x
        // + 51. Both fit between the inner feet of the frame at x + 12 and x + 54.
        for (const int sx : {x + 20, x + 42}) {
            c.vline(sx, y + 2, y + 24, Ink::Stone);
            c.vline(sx + 8, y + 2, y + 24, Ink::Stone);
            c.rect(sx - 1, y + 24, 11, 3, Ink::Gold);
            c.hline(sx - 1, sx + 9, y + 27, Ink::Outline);
        }
        c.hline(x + 16, x + 54, y + 38, Ink::Tan);
    }

    static void slide(Canvas& c, int x, int y)
    {
        // A ladder on the left, a platform, the chute down to the right.
        c.rect(x, y + 8, 3, 36, Ink::Stone);
        c.rect(x + 9, y + 8, 3, 36, Ink::Stone);
        for (int ly = y + 12; ly < y + 44; ly += 5) {
            c.hline(x, x + 11, ly, Ink::Ash);
        }
        // Painted after the ladder so that the platform hides the upper ends of the rails.
        c.rect(x - 2, y + 4, 16, 6, Ink::Orange);
        c.frame(x - 3, y + 3, 18, 8, Ink::Outline);
        // The chute is filled first, then its long edges are outlined and a light streak is laid
        // between them. Filling last would wipe out the lines.
        c.polygon({{x + 13, y + 6}, {x + 22, y + 6}, {x + 48, y + 40}, {x + 38, y + 42}}, Ink::Gold);
        c.line(x + 13, y + 6, x + 38, y + 42, Ink::Outline);
        c.line(x + 22, y + 6, x + 48, y + 40, Ink::Outline);
        c.line(x + 17, y + 7, x + 42, y + 40, Ink::Lemon);
    }

    static void seesaw(Canvas& c, int x, int y)
    {
        c.rect(x + 20, y - 6, 6, 6, Ink::Stone);
        // Three lines, each one pixel higher than the last, make a tilted plank: a dark underside
        // and two rows of colour. The right end is 8 pixels higher than the left, so the right
        // seat is also drawn 8 pixels higher.
        c.line(x, y - 2, x + 46, y - 10, Ink::Outline);
        c.line(x, y - 3, x + 46, y - 11, Ink::Rose);
        c.line(x, y - 4, x + 46, y - 12, Ink::Rose);
        c.rect(x - 1, y - 7, 3, 4, Ink::Sky);
        c.rect(x + 45, y - 15, 3, 4, Ink::Sky);
    }

    void sandbox(int x, int y)
    {
        canvas.rect(x, y, 56, 32, Ink::Tan);
        // The inner rect is inset by 3 on each side, 56 - 6 = 50 wide and 32 - 6 = 26 high, which
        // leaves a 3 pixel rim.
        canvas.rect(x + 3, y + 3, 50, 26, Ink::Lemon);
        canvas.frame(x - 1, y - 1, 58, 34, Ink::Outline);
        canvas.disc(x + 14, y + 14, 4, Ink::Sand); // a sandcastle
        canvas.rect(x + 11, y + 9, 7, 5, Ink::Sand);
        canvas.set(x + 14, y + 6, Ink::Red);
        canvas.rect(x + 36, y + 18, 5, 4, Ink::Red); // a bucket
        canvas.set(x + 38, y + 17, Ink::Outline);
    }

    void roundabout(int cx, int cy)
    {
        canvas.disc(cx, cy, 15, Ink::Outline);
        canvas.disc(cx, cy, 14, Ink::Sky);
        for (int i = 0; i < 4; ++i) {
            // The nested choices give the four bars in turn: i = 0 right, 1 down, 2 left, 3 up,
            // each 13 pixels long and so just inside the disc of radius 14.
            canvas.line(cx, cy, cx + (i % 2 == 0 ? (i == 0 ? 13 : -13) : 0),
                cy + (i % 2 == 1 ? (i == 1 ? 13 : -13) : 0), Ink::Lemon);
        }
        canvas.disc(cx, cy, 3, Ink::Red);
    }

    void runway(const TileRect& r)
    {
        const int x0 = r.left * T;
        const int x1 = (r.right + 1) * T - 1;
        // The asphalt stops 8 pixels short of the rect at the top and at the bottom, so the ground
        // below shows as a verge. That also makes room for the edge lights, which sit just outside
        // the asphalt.
        const int y0 = r.top * T + 8;
        const int y1 = (r.bottom + 1) * T - 9;
        tiles.fillArea(canvas, x0, y0, x1 - x0 + 1, y1 - y0 + 1, Tile::Asphalt);
        canvas.hline(x0, x1, y0 + 3, Ink::White);
        canvas.hline(x0, x1, y1 - 3, Ink::White);
        const int mid = (y0 + y1) / 2;
        // A dash of 22 pixels in every 40 leaves gaps of 18. The loop's limits keep the dashes
        // away from both ends, but the last one can still come close to the runway number.
        for (int x = x0 + 40; x < x1 - 40; x += 40) {
            canvas.rect(x, mid - 1, 22, 3, Ink::White);
        }
        // Threshold stripes at the runway's end and its number.
        for (int y = y0 + 10; y < y1 - 10; y += 8) {
            canvas.rect(x1 - 36, y, 28, 4, Ink::White);
        }
        PixelFont::draw(canvas, "27", x1 - 70, mid - 5, Ink::White, 2);
        for (int x = x0; x < x1; x += 32) {
            canvas.rect(x, y0 - 3, 2, 2, Ink::Lemon); // edge lights
            canvas.rect(x, y1 + 2, 2, 2, Ink::Lemon);
        }
        // The foot lies 40 rows below the centre line, while the wing tip reaches about 56.
        // Something standing between the two is therefore drawn over the wing.
        standing.push_back({mid + 40, [x = x0 + 150, mid](Canvas& c) { airliner(c, x, mid); }});
    }

    static void airliner(Canvas& c, int x, int mid)
    {
        // Seen from above: a white fuselage pointing left, swept wings, a tail.
        Canvas plane(160, 120);
        // The axis of the plane within its own canvas. Parts above and below use the same x values
        // with y mirrored around it, so a change to one wing needs the same change on the other.
        const int y = 60;
        plane.rect(8, y - 7, 140, 14, Ink::White);
        plane.ellipse(10, y, 10, 7, Ink::White);
        plane.hline(10, 146, y + 5, Ink::Silver);
        plane.hline(10, 146, y + 6, Ink::Ash);
        // Each upper wing has a lighter colour than its lower twin. The engines come later because
        // they have to lie on top of the wings.
        plane.polygon({{60, y - 6}, {98, y - 6}, {112, y - 56}, {100, y - 56}}, Ink::Silver);
        plane.polygon({{60, y + 6}, {98, y + 6}, {112, y + 56}, {100, y + 56}}, Ink::Ash);
        plane.polygon({{128, y - 5}, {146, y - 5}, {156, y - 24}, {148, y - 24}}, Ink::Silver);
        plane.polygon({{128, y + 5}, {146, y + 5}, {156, y + 24}, {148, y + 24}}, Ink::Ash);
        plane.rect(140, y - 2, 18, 4, Ink::Ocean); // the tail fin from above
        for (int wx = 20; wx < 130; wx += 6) {
            plane.set(wx, y - 4, Ink::Sky);
        }
        plane.rect(6, y - 3, 6, 6, Ink::Sky); // cockpit
        for (const int ey : {y - 30, y + 30}) {
            plane.rect(84, ey - 3, 12, 6, Ink::Stone); // engines
            plane.hline(84, 95, ey - 3, Ink::Ash);
        }
        plane.rect(40, y - 2, 60, 3, Ink::Red);
        PixelFont::draw(plane, "ZAIR", 104, y - 3, Ink::Ocean);
        // The plane is composed on its own canvas so that the outline goes round the whole shape,
        // not round each part. Subtracting y brings its axis to the runway's centre line.
        c.stamp(plane.outlined(), x, mid - y - 1, 6, 6);
    }

    void campground(const TileRect& r)
    {
        fillTiles(r, Tile::Dirt);
        Random random(hashCoordinates(Seed, r.left, r.top));
        // Weeds taking the camp back.
        for (int i = 0; i < r.width() * r.height() / 2; ++i) {
            // One speck for every two tiles of the camp: 20 by 10 tiles would give 100. Several
            // specks may hit the same pixel, and the fire and seats painted afterwards cover those
            // beneath them.
            const int x = random.range(r.left * T, (r.right + 1) * T - 1);
            const int y = random.range(r.top * T, (r.bottom + 1) * T - 1);
            canvas.set(x, y, random.chance(0.5) ? Ink::Grass : Ink::Olive);
        }
        // A dead campfire in a ring of stones, log seats, a flagpole.
        const int cx = 38 * T;
        // The fire, the flagpole and the arch have fixed positions on the map and do not follow r.
        // If the camp moves in the plan, these numbers have to move with it.
        const int cy = 10 * T + 8;
        for (int a = 0; a < 12; ++a) {
            // Twelve stones, 30 degrees apart, on an ellipse of 10 by 6 that makes the ring look
            // seen at a slant. The casts cut off towards zero: for a = 1 the offsets 8.66 and just
            // under 3 become 8 and 2.
            const double angle = a * 3.14159 / 6.0;
            canvas.disc(cx + static_cast<int>(10 * std::cos(angle)), cy + static_cast<int>(6 * std::sin(angle)), 2,
                Ink::Ash);
        }
        canvas.ellipse(cx, cy, 7, 4, Ink::Slate);
        canvas.line(cx - 5, cy - 2, cx + 5, cy + 2, Ink::Umber);
        canvas.line(cx - 5, cy + 2, cx + 5, cy - 2, Ink::Umber);
        for (const int dx : {-30, 24}) {
            canvas.rect(cx + dx, cy - 3, 8, 5, Ink::Brown);
            canvas.frame(cx + dx - 1, cy - 4, 10, 7, Ink::Outline);
            canvas.hline(cx + dx, cx + dx + 7, cy - 3, Ink::Tan);
        }
        standing.push_back({3 * T, [](Canvas& c) {
                                const int fx = 22 * T + 4;
                                c.vline(fx, T - 14, 3 * T, Ink::Silver);
                                c.rect(fx + 1, T - 13, 14, 9, Ink::Forest);
                                c.rect(fx + 1, T - 13, 14, 3, Ink::Grass);
                                c.set(fx + 7, T - 9, Ink::Lemon);
                            }});
        // The camp's arch over the path: "CAMP EVERGREEN".
        standing.push_back({12 * T, [](Canvas& c) {
                                // The foot of 12 * T given with this entry decides what may cover
                                // the arch; the drawing itself is placed from ax and ay, so moving
                                // the arch means changing both.
                                const int ax = 19 * T + 4;
                                const int ay = 9 * T;
                                c.rect(ax, ay - 30, 4, 54, Ink::Brown);
                                c.rect(ax + 36, ay - 30, 4, 54, Ink::Brown);
                                c.rect(ax - 6, ay - 30, 52, 11, Ink::Tan);
                                c.frame(ax - 7, ay - 31, 54, 13, Ink::Outline);
                                PixelFont::drawCentred(c, "CAMP", ax + 20, ay - 28, Ink::Forest);
                                c.rect(ax - 6, ay - 20, 52, 9, Ink::Tan);
                                c.frame(ax - 7, ay - 21, 54, 11, Ink::Outline);
                                PixelFont::drawCentred(c, "EVERGREEN", ax + 20, ay - 18, Ink::Forest);
                                c.set(ax + 40, ay - 12, Ink::Lime);
                                c.set(ax + 41, ay - 11, Ink::Lime);
                            }});
    }

    void helipad(const TileRect& r)
    {
        fillTiles(r, Tile::Asphalt);
        const int cx = (r.left + r.right + 1) * T / 2;
        const int cy = (r.top + r.bottom + 1) * T / 2;
        // The shorter side sets the radius, so the circle fits even if the rect is not square,
        // with 8 pixels to spare.
        const int radius = std::min(r.width(), r.height()) * T / 2 - 8;
        canvas.disc(cx, cy, radius, Ink::White);
        // A second disc, 3 pixels smaller, turns the white one into a ring.
        canvas.disc(cx, cy, radius - 3, Ink::Slate);
        PixelFont::draw(canvas, "H", cx - 5, cy - 7, Ink::Lemon, 3);
    }

    void fountain(const TileRect& r)
    {
        const int cx = (r.left + r.right + 1) * T / 2;
        const int cy = (r.top + r.bottom + 1) * T / 2;
        const int rx = r.width() * T / 2 - 4;
        const int ry = r.height() * T / 2 - 8;
        // Painted from the largest to the smallest, with the shadow first and shifted by 3. Each
        // ellipse leaves a rim of the one before, so the order cannot be changed.
        canvas.ellipse(cx + 3, cy + 3, rx, ry, Ink::Slate);
        canvas.ellipse(cx, cy, rx, ry, Ink::Outline);
        canvas.ellipse(cx, cy, rx - 1, ry - 1, Ink::Silver);
        canvas.ellipse(cx, cy + 1, rx - 5, ry - 5, Ink::Ocean);
        canvas.ellipse(cx, cy, rx - 6, ry - 6, Ink::Sky);
        for (int i = 0; i < 9; ++i) {
            // Nine glints spread from -rx / 2 to +rx / 2, with their rows cycling through -1, 0
            // and 1. For rx = 40 they are 5 pixels apart, from -20 to 20.
            canvas.set(cx - rx / 2 + i * rx / 8, cy + (i % 3) - 1, Ink::Ice);
        }
        // The statue of the city's founder, arm raised to an invisible taxi.
        standing.push_back({cy + 8, [cx, cy](Canvas& c) {
                                // The plinth is drawn before the statue, whose feet overlap it.
                                // The whole group is queued, so people-high things in front of the
                                // fountain can cover it, while the basin stays part of the ground.
                                c.rect(cx - 7, cy - 4, 14, 10, Ink::Ash);
                                c.frame(cx - 8, cy - 5, 16, 12, Ink::Outline);
                                const Canvas statue = pixelArt({
                                    "......KK",
                                    ".KKK.KLK",
                                    "KLLLKKLK",
                                    "KLLLKLK.",
                                    ".KLLLLK.",
                                    ".KLLLK..",
                                    ".KLLLK..",
                                    ".KLLLK..",
                                    ".KLKLK..",
                                    ".KLKLK..",
                                    ".KK.KK..",
                                });
                                c.blit(statue, cx - 4, cy - 15);
                                for (const int dx : {-12, 12}) {
                                    c.set(cx + dx, cy - 2, Ink::Ice);
                                    c.set(cx + dx + (dx > 0 ? 1 : -1), cy - 4, Ink::White);
                                }
                            }});
    }

    // A paved doorstep with a mat in front of every door the player can use,
    // so the way in is easy to spot.
    void paintDoorsteps()
    {
        for (const auto& b : plan().buildings) {
            // doorZone() is asked for only once the building is known to have an entrance;
            // placeStreetFurniture() keeps to the same rule.
            if (!b.entrance) {
                continue;
            }
            const auto zone = b.doorZone();
            fillTiles(zone, Tile::Cobbles);
            kit::doormat(canvas, zone.left * T, zone.top * T + 2);
        }
    }

    // --- streets ---------------------------------------------------------------

    bool lane(int x, int y) const { return ground.contains(x, y) && ground.at(x, y) == Ground::Lane; }
    // Like lane(), this answers false for a tile outside the map. Callers can therefore look at
    // neighbours such as y - 1 in row 0 without checking the bounds themselves.
    bool sidewalk(int x, int y) const { return ground.contains(x, y) && ground.at(x, y) == Ground::Sidewalk; }

    void paintStreets()
    {
        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                if (lane(x, y)) {
                    tiles.paint(canvas, x, y, Tile::Asphalt);
                } else if (sidewalk(x, y)) {
                    tiles.paint(canvas, x, y, Tile::Sidewalk);
                }
            }
        }
        // Kerbs where the pavement meets the road.
        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                if (!sidewalk(x, y)) {
                    continue;
                }
                const int px = x * T;
                const int py = y * T;
                // The kerb is drawn inside the pavement tile, on the side facing the road, so the
                // road keeps its full width. A corner tile with road on two sides gets both kerbs,
                // the upright one over the level one.
                if (lane(x, y + 1)) {
                    canvas.hline(px, px + T - 1, py + T - 2, Ink::Silver);
                    canvas.hline(px, px + T - 1, py + T - 1, Ink::Stone);
                }
                if (lane(x, y - 1)) {
                    canvas.hline(px, px + T - 1, py, Ink::Slate);
                    canvas.hline(px, px + T - 1, py + 1, Ink::White);
                }
                if (lane(x + 1, y)) {
                    canvas.vline(px + T - 2, py, py + T - 1, Ink::Silver);
                    canvas.vline(px + T - 1, py, py + T - 1, Ink::Stone);
                }
                if (lane(x - 1, y)) {
                    canvas.vline(px, py, py + T - 1, Ink::Slate);
                    canvas.vline(px + 1, py, py + T - 1, Ink::Silver);
                }
            }
        }
        const auto crossings = intersections();
        // Collects every tile inside an intersection, so that markings() can leave the junctions
        // bare.
        std::set<std::pair<int, int>> boxTiles;
        for (const auto& crossing : crossings) {
            const auto box = crossing.box();
            for (int y = box.top; y <= box.bottom; ++y) {
                for (int x = box.left; x <= box.right; ++x) {
                    boxTiles.insert({x, y});
                }
            }
        }
        std::set<std::pair<int, int>> zebraTiles;
        for (const auto& crossing : crossings) {
            // All the zebras have to be done before the first road gets its lines: markings()
            // reads the finished set, and a crossing added later would have centre lines running
            // through it.
            zebras(crossing, zebraTiles);
        }
        for (const auto& road : plan().roads) {
            markings(road, boxTiles, zebraTiles);
        }
    }

    // Zebra crossings on every arm of an intersection, right outside the box.
    void zebras(const Intersection& crossing, std::set<std::pair<int, int>>& zebraTiles)
    {
        const auto box = crossing.box();
        const auto across = [&](int y, int x0, int x1) { // a crossing over a north-south arm
            // Testing both end tiles skips an arm that does not exist. At a T-junction the tiles
            // beyond the closed side are no lane, so nothing is painted or recorded there.
            if (!lane(x0, y) || !lane(x1, y)) {
                return;
            }
            for (int x = x0; x <= x1; ++x) {
                zebraTiles.insert({x, y});
            }
            // Stripes are 3 pixels wide with gaps of 3, and they stay 2 pixels clear of the tile's
            // upper and lower edge. The stepping runs on across tile borders, so the rhythm holds
            // over the full width of the road.
            for (int px = x0 * T + 2; px < (x1 + 1) * T - 1; px += 6) {
                canvas.rect(px, y * T + 2, 3, T - 4, Ink::White);
                canvas.vline(px + 2, y * T + 3, y * T + T - 3, Ink::Silver);
            }
        };
        const auto along = [&](int x, int y0, int y1) { // a crossing over an east-west arm
            if (!lane(x, y0) || !lane(x, y1)) {
                return;
            }
            for (int y = y0; y <= y1; ++y) {
                zebraTiles.insert({x, y});
            }
            for (int py = y0 * T + 2; py < (y1 + 1) * T - 1; py += 6) {
                canvas.rect(x * T + 2, py, T - 4, 3, Ink::White);
                canvas.hline(x * T + 3, x * T + T - 3, py + 2, Ink::Silver);
            }
        };
        // Only where a pavement leads to the crossing on both sides.
        if (sidewalk(box.left - 1, box.top - 1) || sidewalk(box.right + 1, box.top - 1)) {
            across(box.top - 1, box.left, box.right);
        }
        if (sidewalk(box.left - 1, box.bottom + 1) || sidewalk(box.right + 1, box.bottom + 1)) {
            across(box.bottom + 1, box.left, box.right);
        }
        if (sidewalk(box.left - 1, box.top - 1) || sidewalk(box.left - 1, box.bottom + 1)) {
            along(box.left - 1, box.top, box.bottom);
        }
        if (sidewalk(box.right + 1, box.top - 1) || sidewalk(box.right + 1, box.bottom + 1)) {
            along(box.right + 1, box.top, box.bottom);
        }
    }

    // Centre lines and lane lines, interrupted at crossings.
    void markings(const Road& road, const std::set<std::pair<int, int>>& boxes,
        const std::set<std::pair<int, int>>& zebra)
    {
        // Lines go only on plain road: a tile must be a lane and belong neither to a junction nor
        // to a zebra.
        const auto free = [&](int x, int y) { return lane(x, y) && !boxes.count({x, y}) && !zebra.count({x, y}); };
        const bool vertical = road.axis == Axis::Vertical;
        for (int along = road.from; along <= road.to; ++along) {
            const int first = road.at;
            // Turns an index across the road into a tile for either direction, so the rest need
            // not tell the two apart. The parameter hides the member function lane() inside this
            // lambda.
            const auto tileAt = [&](int lane) {
                return vertical ? std::pair{first + lane, along} : std::pair{along, first + lane};
            };
            const auto [fx, fy] = tileAt(0);
            const auto [lx, ly] = tileAt(road.width() - 1);
            // Only the two outer tiles are tested, and if either is taken the whole slice across
            // the road stays without lines.
            if (!free(fx, fy) || !free(lx, ly)) {
                continue;
            }
            const int base = along * T;
            const auto line = [&](int boundary, int offset, Ink ink, bool dashed) {
                // boundary: lane index the line sits left of (or above)
                const int pos = (first + boundary) * T + offset;
                for (int i = 0; i < T; ++i) {
                    // Dashes are 8 pixels on and 8 off, counted from the picture's edge and not
                    // from the tile, so they join up from tile to tile. Pixels 40 to 47 give 5,
                    // which is odd and skipped; 48 to 55 give 6 and are drawn.
                    if (dashed && ((base + i) / 8) % 2 == 1) {
                        continue;
                    }
                    if (vertical) {
                        canvas.set(pos, base + i, ink);
                    } else {
                        canvas.set(base + i, pos, ink);
                    }
                }
            };
            if (road.lanes == Lanes::Single) {
                line(1, -1, Ink::Lemon, true);
                line(1, 0, Ink::Lemon, true);
            } else {
                // Offsets -2 and 1 leave two pixels free between them, giving a solid double line
                // after the second lane. The dashed lines after lanes 1 and 3 divide each
                // direction, so this branch counts on a road four tiles wide.
                line(2, -2, Ink::Lemon, false);
                line(2, 1, Ink::Lemon, false);
                line(1, 0, Ink::Silver, true);
                line(3, 0, Ink::Silver, true);
            }
        }
    }

    // --- things standing about ---------------------------------------------------

    void plant()
    {
        for (const auto& p : plantings()) {
            // Copied out of p so that the queued functions hold their own values and do not depend
            // on the loop variable after it has gone.
            const int footX = p.footX;
            const int footY = p.footY;
            const auto hash = p.hash;
            switch (p.kind) {
            case PlantKind::Hedge:
                standing.push_back({footY, [footX, footY, hash](Canvas& c) {
                                        kit::place(c, kit::bush(17, hash, Ink::Forest), footX, footY);
                                    }});
                break;
            case PlantKind::Pine: {
                // Size and leaf colour come from the planting's own hash, so a plant keeps its
                // looks however many others are added. The remainder gives heights of 34 to 47.
                const int height = 34 + static_cast<int>((hash >> 32) % 14);
                standing.push_back({footY, [footX, footY, height, hash](Canvas& c) {
                                        kit::place(c, kit::pineTree(height, hash), footX, footY);
                                    }});
                break;
            }
            case PlantKind::Bush: {
                const int width = 12 + static_cast<int>((hash >> 32) % 8);
                standing.push_back({footY, [footX, footY, width, hash](Canvas& c) {
                                        kit::place(c, kit::bush(width, hash), footX, footY);
                                    }});
                break;
            }
            case PlantKind::RoundTree: {
                // Sizes run from 20 to 29. The leaf colour uses bits further up in the hash, and
                // roughly one tree in five comes out in the lighter green.
                const int size = 20 + static_cast<int>((hash >> 32) % 10);
                const Ink leaf = (hash >> 40) % 5 == 0 ? Ink::Lime : Ink::Grass;
                standing.push_back({footY, [footX, footY, size, hash, leaf](Canvas& c) {
                                        kit::place(c, kit::roundTree(size, hash, leaf), footX, footY);
                                    }});
                break;
            }
            }
        }
    }

    // Street lamps, benches, bins and hydrants along the pavements.
    // Green direction signs on the north-west corner of the main crossings,
    // one board for each far-off place the player looks for, its arrow
    // pointing the way to go first (along the longer stretch).
    void placeSignposts()
    {
        struct Place {
            std::string word;
            TileXY at;
        };
        // Tile positions written out by hand, separate from the plan. When one of these places
        // moves, its entry has to be changed here or the arrows will point the old way.
        const std::vector<Place> places{{"AIRPORT", {177, 89}}, {"HOSPITAL", {142, 40}}, {"CHINATOWN", {40, 30}},
            {"PARK", {143, 71}}, {"WOODS", {30, 6}}};
        const std::vector<std::pair<std::string, std::string>> corners{{"Maple Street", "Jade Street"},
            {"Central Avenue", "Zarvello Avenue"}, {"Central Avenue", "Mercy Street"}, {"Lotus Street", "Dragon Street"},
            {"Maple Street", "Court Street"}};
        for (const auto& crossing : intersections()) {
            const std::pair names{crossing.horizontal->name, crossing.vertical->name};
            // The pair is the horizontal road first, then the vertical one, and both names must
            // match exactly. A renamed street or a swapped pair raises no error; that corner
            // merely goes without its sign.
            if (std::find(corners.begin(), corners.end(), names) == corners.end()) {
                continue;
            }
            const auto box = crossing.box();
            const TileXY centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
            std::vector<std::pair<std::string, Heading>> boards;
            for (const auto& place : places) {
                const int dx = place.at.x - centre.x;
                const int dy = place.at.y - centre.y;
                // Nearly there: the place itself is in sight.
                if (std::abs(dx) + std::abs(dy) < 16) {
                    continue;
                }
                // The longer stretch decides, and a tie goes to east or west. From a centre at
                // (100, 50) the airport at (177, 89) is 77 across and 39 down, so its arrow points
                // east; y grows downwards, so a positive dy means south.
                const Heading heading = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? Heading::East : Heading::West)
                                                                     : (dy > 0 ? Heading::South : Heading::North);
                boards.push_back({place.word, heading});
            }
            // The post stands on the tile diagonally up and left from the junction, with its foot
            // on the last pixel row above the box. placeStreetFurniture() keeps clear of that tile
            // because it stays two tiles away from junctions.
            const int px = (box.left - 1) * T + 8;
            const int foot = box.top * T - 1;
            standing.push_back({foot, [px, foot, boards](Canvas& c) { paintSignpost(c, px, foot, boards); }});
        }
    }

    enum class Heading { North, East, South, West };

    static void paintSignpost(Canvas& c, int postX, int foot, const std::vector<std::pair<std::string, Heading>>& boards)
    {
        constexpr int BoardHeight = 9;
        constexpr int Arrow = 6;
        int textWidth = 0;
        for (const auto& board : boards) {
            // The longest word sets the width for all the boards, so they line up along both
            // edges.
            textWidth = std::max(textWidth, PixelFont::width(board.first));
        }
        const int width = textWidth + Arrow + 7;
        // Each board takes 10 rows including the gap, and 16 more are left for the bare post: five
        // boards make 66.
        const int height = static_cast<int>(boards.size()) * (BoardHeight + 1) + 16;
        // The post stands at the boards' right end, so they reach over the
        // corner's pavement and lot and never over the traffic.
        Canvas sign(width + 2, height + 1);
        const int post = width - 2;
        // The post goes in before the boards, which then cover it and leave only the gaps and the
        // lower end showing.
        sign.rect(post - 1, 0, 3, height, Ink::Slate);
        sign.vline(post + 1, 0, height - 1, Ink::Stone);
        int y = 0;
        for (const auto& [word, heading] : boards) {
            sign.rect(0, y, width, BoardHeight, Ink::Forest);
            sign.frame(0, y, width, BoardHeight, Ink::White);
            const bool arrowLeft = heading == Heading::West;
            // An arrow to the west sits at the left edge and pushes the text to x = 10. The other
            // three arrows sit at the right edge, with the text starting at 3.
            const int textX = arrowLeft ? Arrow + 4 : 3;
            PixelFont::draw(sign, word, textX, y + 2, Ink::White);
            const int ax = arrowLeft ? 2 : width - Arrow - 2;
            const int my = y + BoardHeight / 2;
            switch (heading) {
            case Heading::East: sign.polygon({{ax, my - 3}, {ax + Arrow - 1, my}, {ax, my + 3}}, Ink::Lemon); break;
            case Heading::West: sign.polygon({{ax + Arrow - 1, my - 3}, {ax, my}, {ax + Arrow - 1, my + 3}}, Ink::Lemon); break;
            case Heading::North: sign.polygon({{ax, my + 2}, {ax + 2, my - 3}, {ax + 5, my + 2}}, Ink::Lemon); break;
            case Heading::South: sign.polygon({{ax, my - 2}, {ax + 2, my + 3}, {ax + 5, my - 2}}, Ink::Lemon); break;
            }
            y += BoardHeight + 1;
        }
        // Subtracting post brings the post's column onto postX, so the boards extend to the left
        // however wide they are.
        c.stamp(sign, postX - post, foot - height, 2, 1);
    }

    void placeStreetFurniture()
    {
        const auto crossings = intersections();
        const auto nearCrossing = [&crossings](int x, int y) {
            for (const auto& crossing : crossings) {
                const auto box = crossing.box();
                // Two tiles around the box cover the zebras and the pavement corners, which keeps
                // crossings and signposts free of furniture.
                if (x >= box.left - 2 && x <= box.right + 2 && y >= box.top - 2 && y <= box.bottom + 2) {
                    return true;
                }
            }
            return false;
        };
        // Tiles that must stay free: the door zones with one tile around them, the plan's items,
        // and then each spot as it is filled. The last matters because two roads can reach the
        // same pavement tile.
        std::set<std::pair<int, int>> used;
        for (const auto& b : plan().buildings) {
            if (b.entrance) {
                const auto zone = b.doorZone();
                for (int y = zone.top - 1; y <= zone.bottom + 1; ++y) {
                    for (int x = zone.left - 1; x <= zone.right + 1; ++x) {
                        used.insert({x, y});
                    }
                }
            }
        }
        for (const auto& item : plan().items) {
            used.insert({item.x, item.y});
        }
        for (const auto& road : plan().roads) {
            const bool vertical = road.axis == Axis::Vertical;
            // A spot every 9 tiles, beginning 3 after the start of the road. A road from 10 to 40
            // gets 13, 22 and 31; the next, 40, is past the limit of 39. Spots that turn out
            // blocked are dropped, not shifted.
            for (int along = road.from + 3; along <= road.to - 1; along += 9) {
                // Gives the tiles just outside the road on either side: a road at 20 that is 4
                // wide gives 19 and 24.
                for (const int side : {-1, road.width()}) {
                    const int x = vertical ? road.at + side : along;
                    const int y = vertical ? along : road.at + side;
                    if (!sidewalk(x, y) || nearCrossing(x, y) || used.count({x, y})) {
                        continue;
                    }
                    used.insert({x, y});
                    // The choice depends on the tile alone, so adding a road elsewhere does not
                    // change what stands here. The 11 keeps these hashes apart from the ones that
                    // seed the features.
                    const auto hash = hashCoordinates(Seed + 11, x, y);
                    const int px = x * T + 8;
                    const int py = y * T + 14;
                    const int kind = static_cast<int>(hash % 5);
                    // A lamp is tall: south of a road it would stand in the traffic.
                    const bool lampFits = vertical || side < 0;
                    // Of the five kinds, 0 and 1 are lamps, 2 a bench, 3 a bin and 4 a hydrant.
                    // Where a lamp does not fit, below a horizontal road, a bin takes its place,
                    // so that side has more bins and no lamps.
                    if (kind <= 1 && lampFits) {
                        standing.push_back(
                            {py, [px, py](Canvas& c) { kit::place(c, kit::streetLamp(false), px, py); }});
                    } else if (kind <= 1) {
                        standing.push_back({py, [px, py](Canvas& c) { bin(c, px, py); }});
                    } else if (kind == 2) {
                        standing.push_back({py, [px, py](Canvas& c) { bench(c, px, py); }});
                    } else if (kind == 3) {
                        standing.push_back({py, [px, py](Canvas& c) { bin(c, px, py); }});
                    } else {
                        standing.push_back({py, [px, py](Canvas& c) { hydrant(c, px, py); }});
                    }
                }
            }
        }
    }

    // x is the middle and y the foot. The picture is 12 wide and 7 high, so x - 6 centres it and y
    // - 7 puts its last row just above y. The bin and the hydrant are anchored the same way.
    static void bench(Canvas& c, int x, int y)
    {
        c.stamp(pixelArt({
                    "KKKKKKKKKKKK",
                    "KttttttttttK",
                    "KbbbbbbbbbbK",
                    "KttttttttttK",
                    "KKKKKKKKKKKK",
                    ".KS......SK.",
                    ".KS......SK.",
                }),
            x - 6, y - 7, 1, 1);
    }

    static void bin(Canvas& c, int x, int y)
    {
        c.stamp(pixelArt({
                    "KKKKKKK",
                    "KfffffK",
                    "KgggggK",
                    ".KgfgK.",
                    ".KgfgK.",
                    ".KgfgK.",
                    ".KKKKK.",
                }),
            x - 3, y - 7, 1, 1);
    }

    static void hydrant(Canvas& c, int x, int y)
    {
        c.stamp(pixelArt({
                    ".KKK.",
                    "KRRRK",
                    "KRyRKK",
                    "KRRmRK",
                    "KRRmKK",
                    "KRRmK.",
                    "KKKKK.",
                }),
            x - 2, y - 7, 1, 1);
    }

    // Flat things are painted here directly; the queued functions receive it as a parameter when
    // paint() draws them.
    Canvas canvas;
    TilePainter tiles;
    // Read through lane() and sidewalk(), which add the bounds check; reading it directly would
    // lose that.
    TileGrid<Ground> ground;
    // Any value other than 0 marks a tile as taken. garden() is the one place that reads it.
    TileGrid<char> builtUp; // no flowers there
    // Filled by the features first, then by paint() and the plant, furniture and signpost steps.
    // Anything queued after the sort in paint() would be drawn out of order.
    std::vector<Standing> standing;
};

} // namespace

// Uses a new painter for each call, so the queue starts empty and no picture carries over into the
// next.
Canvas paintCity()
{
    return CityPainter().paint();
}

} // namespace dz::content::city

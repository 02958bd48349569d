/*
 * Paints the city's vehicles pixel by pixel and describes them for the map file. carBody or a
 * hand-painted canvas gives the body, withWheels adds outline and wheels, and kinds() pairs the
 * finished frames with speed, damage and horn. sheetOf then turns those frames four ways, and
 * placed adds the shadow after the turn, so it falls to the lower right whichever way the nose
 * points. Nothing is cached: the functions that go through the list of kinds call kinds() anew,
 * and textureOf gives them the same path for the same kind.
 */
#include "kit/Vehicles.hpp"

#include "kit/PixelFont.hpp"
#include "kit/SheetBuilder.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dz::content {

namespace {

// Vehicles are painted from straight above, nose up, one lane (16 pixels)
// wide, and turned for the other three directions. The city shows them at
// twice their size, like the map.
constexpr int LaneWidth = 16;

Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

Ink light(Ink ink)
{
    return Palette::lighter(ink);
}

// A pixel at (x, y) lands at (height - 1 - y, x), so width and height swap: in a 16 x 32 car the
// nose row y = 0 becomes the column x = 31.
Canvas turnedRight(const Canvas& c) // a quarter turn clockwise: nose right
{
    Canvas result(c.height(), c.width());
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            result.set(c.height() - 1 - y, x, c.at(x, y));
        }
    }
    return result;
}

Canvas turnedAround(const Canvas& c)
{
    Canvas result(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            result.set(c.width() - 1 - x, c.height() - 1 - y, c.at(x, y));
        }
    }
    return result;
}

// The white streak climbs one row for every two columns. On the windscreen of a 32-pixel car (x 1,
// y 7, 10 x 4) it has six pixels, from (2, 10) to (7, 8); the height + 2 limit ends it before it
// climbs out of the pane.
void glass(Canvas& c, int x, int y, int width, int height)
{
    c.rect(x, y, width, height, Ink::Ice);
    c.hline(x, x + width - 1, y, Ink::Sky);
    for (int i = 0; i < std::min(width, height + 2); ++i) {
        c.set(x + 1 + i, y + height - 1 - i / 2, Ink::White);
    }
}

// The body of a car, nose up, without outline: 12 pixels wide, so with its
// outline and wheels it fills the lane.
Canvas carBody(int length, Ink body, Ink roofInk, const std::function<void(Canvas&, int, int)>& roof)
{
    Canvas c(LaneWidth - 4, length - 2);
    const int w = c.width();
    const int h = c.height();
    c.rect(0, 0, w, h, body);
    for (const int x : {0, w - 1}) {
        // Cutting the corner pixels has to happen before withWheels outlines the body, so that the
        // outline follows the rounded shape.
        c.set(x, 0, Ink::Clear);
        c.set(x, h - 1, Ink::Clear);
    }
    // Light from the upper left: a lit flank and a glint on the bonnet.
    c.vline(0, 2, h - 3, light(body));
    c.vline(w - 1, 1, h - 2, dark(body));
    c.hline(2, 4, 2, light(body));
    c.hline(1, 2, 0, Ink::Lemon);
    c.hline(w - 3, w - 2, 0, Ink::Lemon);
    c.hline(1, 2, h - 1, Ink::Red);
    c.hline(w - 3, w - 2, h - 1, Ink::Red);
    // Windscreen, cabin roof between its pillars, rear window.
    const int screen = h * 7 / 30;
    // With length 32, h is 30, screen is 7 and rear is 30 - 7 - 2 = 21. The windscreen takes rows
    // 7 to 10, which leaves rows 11 to 20 for the cabin.
    const int rear = h - h / 4 - 2;
    glass(c, 1, screen, w - 2, 4);
    // This dark block is one pixel wider on each side than the roof painted over it; the strips
    // left showing are the pillars.
    c.rect(1, screen + 4, w - 2, rear - screen - 4, dark(body));
    c.rect(2, screen + 4, w - 4, rear - screen - 4, roofInk);
    c.vline(2, screen + 5, rear - 2, light(roofInk));
    glass(c, 2, rear, w - 4, 2);
    c.hline(1, w - 2, rear + 2, dark(body));
    // The callback runs last so its marks cover the finished body. It gets the first and last
    // cabin rows, 11 and 20 for a 32-pixel car.
    roof(c, screen + 4, rear - 1);
    return c;
}

// Wheels peep out at both sides of the outlined body.
Canvas withWheels(const Canvas& body, std::vector<int> axles)
{
    // Outlining comes first, so the wheels get no outline of their own. Axle values are therefore
    // rows of the outlined canvas and name a wheel's top row: 6 covers rows 6 to 9.
    const Canvas outlined = body.outlined();
    Canvas c(outlined.width() + 2, outlined.height());
    c.blit(outlined, 1, 0);
    for (const int axle : axles) {
        for (const int x : {0, c.width() - 1}) {
            c.vline(x, axle, axle + 3, Ink::Outline);
        }
        c.vline(1, axle + 1, axle + 2, Ink::Slate);
        c.vline(c.width() - 2, axle + 1, axle + 2, Ink::Slate);
    }
    return c;
}

// sheetOf measures only the first frame, so frames must not be empty and its canvases must share
// one size. The name also forms the texture path and has to be unique.
struct Kind {
    std::string name;
    std::string horn;
    float slowest;
    float fastest;
    int damage;
    std::vector<Canvas> frames; // nose up, outlined
    unsigned timeStep = 250;
};

Canvas car(Ink body)
{
    return withWheels(carBody(32, body, body, [](Canvas&, int, int) {}), {6, 22});
}

Canvas taxi()
{
    const auto roof = [](Canvas& c, int top, int bottom) {
        // The lit sign on the roof and a chequered band along each flank.
        const int y = (top + bottom) / 2 - 1;
        c.rect(3, y, 6, 3, Ink::Cream);
        c.hline(3, 8, y + 2, Ink::Sand);
        c.hline(5, 6, y + 1, Ink::Outline);
        // The two flanks are in opposite phase: on an even row the left pixel is dark and the
        // right one white, on an odd row the reverse.
        for (int row = top; row <= bottom; ++row) {
            c.set(0, row, (row % 2 == 0) ? Ink::Outline : Ink::White);
            c.set(c.width() - 1, row, (row % 2 == 1) ? Ink::Outline : Ink::White);
        }
    };
    return withWheels(carBody(32, Ink::Gold, Ink::Gold, roof), {6, 22});
}

// The flag chooses which half is lit, not where red sits: red is on the left in both frames. True
// brightens the red half and dims the blue one, false does the opposite.
Canvas policeCar(bool redLeft)
{
    const auto roof = [redLeft](Canvas& c, int top, int bottom) {
        // The light bar across the white roof; its halves take turns.
        const int y = (top + bottom) / 2 - 1;
        c.rect(1, y, c.width() - 2, 3, Ink::Slate);
        c.rect(2, y, 4, 2, redLeft ? Ink::Red : Ink::Maroon);
        c.rect(6, y, 4, 2, redLeft ? Ink::Indigo : Ink::Sky);
        c.set(3, y, redLeft ? Ink::Peach : Ink::Red);
        c.set(8, y, redLeft ? Ink::Ocean : Ink::Ice);
    };
    return withWheels(carBody(32, Ink::Night, Ink::White, roof), {6, 22});
}

Canvas bus()
{
    Canvas c(LaneWidth - 4, 54);
    const int w = c.width();
    const int h = c.height();
    c.rect(0, 0, w, h, Ink::Ocean);
    c.set(0, 0, Ink::Clear);
    c.set(w - 1, 0, Ink::Clear);
    // Windows all along both sides, the roof with its air-conditioning boxes.
    c.rect(0, 5, 1, h - 8, Ink::Ice);
    c.rect(w - 1, 5, 1, h - 8, Ink::Sky);
    // Single pixels in the body colour cut the window strips into panes, at rows 8, 14, 20 and so
    // on up to 44.
    for (int y = 8; y < h - 4; y += 6) {
        c.set(0, y, Ink::Ocean);
        c.set(w - 1, y, Ink::Ocean);
    }
    c.rect(2, 4, w - 4, h - 6, Ink::White);
    c.vline(w - 3, 4, h - 3, Ink::Silver);
    glass(c, 1, 1, w - 2, 3);
    for (const int y : {10, 26, 40}) {
        c.rect(3, y, w - 6, 6, Ink::Silver);
        c.frame(3, y, w - 6, 6, Ink::Ash);
        c.hline(4, w - 5, y + 2, Ink::Stone);
    }
    // The digit starts in the gap between the first roof box, which ends at row 15, and the
    // second, which begins at row 26.
    PixelFont::draw(c, "7", 4, 19, Ink::Ocean);
    c.hline(1, 2, h - 1, Ink::Red);
    c.hline(w - 3, w - 2, h - 1, Ink::Red);
    c.hline(1, 2, 0, Ink::Lemon);
    c.hline(w - 3, w - 2, 0, Ink::Lemon);
    return withWheels(c, {7, 38, 44});
}

Canvas deliveryTruck()
{
    Canvas c(LaneWidth - 4, 40);
    const int w = c.width();
    const int h = c.height();
    // Cab in front, a tall box behind with the pizza place's sign on its roof.
    c.rect(0, 0, w, 11, Ink::Orange);
    c.set(0, 0, Ink::Clear);
    c.set(w - 1, 0, Ink::Clear);
    c.vline(0, 1, 10, Ink::Gold);
    c.vline(w - 1, 1, 10, Ink::Clay);
    glass(c, 1, 3, w - 2, 4);
    c.hline(1, 2, 0, Ink::Lemon);
    c.hline(w - 3, w - 2, 0, Ink::Lemon);
    c.rect(0, 11, w, h - 11, Ink::Cream);
    c.frame(0, 11, w, h - 11, Ink::Sand);
    c.vline(w - 1, 11, h - 1, Ink::Tan);
    // Drawn after the frame because it replaces the frame's top edge, separating box from cab.
    c.hline(0, w - 1, 11, Ink::Outline);
    c.rect(1, 15, w - 2, 20, Ink::Red);
    c.rect(2, 16, w - 4, 18, Ink::Gold);
    c.disc(w / 2, 25, 4, Ink::Red);
    c.set(w / 2 - 1, 24, Ink::Lemon);
    c.set(w / 2 + 1, 27, Ink::Lemon);
    c.hline(1, 2, h - 1, Ink::Red);
    c.hline(w - 3, w - 2, h - 1, Ink::Red);
    return withWheels(c, {6, 28, 33});
}

// Every call paints all the vehicles again. The police car's two frames differ only in the light
// bar and use a time step of 200; the other kinds have one frame and keep the default.
std::vector<Kind> kinds()
{
    return {
        {"red-car", "carhorn1", 6.F, 9.F, 10, {car(Ink::Red)}},
        {"blue-car", "carhorn2", 5.F, 8.F, 10, {car(Ink::Sky)}},
        {"green-car", "carhorn1", 5.F, 9.F, 10, {car(Ink::Grass)}},
        {"silver-car", "carhorn2", 6.F, 8.F, 10, {car(Ink::Silver)}},
        {"plum-car", "carhorn1", 5.F, 8.F, 10, {car(Ink::Plum)}},
        {"taxi", "taxihorn", 7.F, 10.F, 12, {taxi()}},
        {"police-car", "siren", 8.F, 11.F, 8, {policeCar(true), policeCar(false)}, 200},
        {"bus", "bushorn", 4.F, 6.F, 20, {bus()}},
        {"pizza-truck", "carhorn2", 4.F, 7.F, 15, {deliveryTruck()}},
    };
}

// Each state's frame: the vehicle turned its way, in the top-left corner of
// a square frame, with its shadow to the lower right.
Canvas placed(const Canvas& vehicle, int frame)
{
    Canvas c(frame, frame);
    for (int y = 0; y < vehicle.height(); ++y) {
        for (int x = 0; x < vehicle.width(); ++x) {
            if (vehicle.at(x, y) != Ink::Clear) {
                // Each solid pixel casts to three neighbours, which may lie up to two pixels
                // beyond the vehicle's canvas. Only spots the vehicle leaves clear are dithered,
                // so the shadow shows around it and never on it.
                for (const auto& [dx, dy] : {std::pair{2, 2}, std::pair{1, 2}, std::pair{2, 1}}) {
                    if (vehicle.at(x + dx, y + dy) == Ink::Clear && Canvas::ditherPick(x + dx, y + dy, 10)) {
                        c.set(x + dx, y + dy, Ink::Outline);
                    }
                }
            }
        }
    }
    c.blit(vehicle, 0, 0);
    return c;
}

SheetBuilder sheetOf(const Kind& kind)
{
    const int length = kind.frames.front().height();
    // Two spare pixels make room for the shadow offset: a 32-pixel car gets a 34 x 34 frame, and
    // being square it fits all four directions.
    const int frame = length + 2;
    SheetBuilder sheet(frame, frame);
    const auto turned = [&kind](const std::function<Canvas(const Canvas&)>& turn) {
        std::vector<Canvas> frames;
        for (const auto& up : kind.frames) {
            frames.push_back(turn(up));
        }
        return frames;
    };
    const auto place = [frame](std::vector<Canvas> frames) {
        for (auto& f : frames) {
            f = placed(f, frame);
        }
        return frames;
    };
    // The boxes cover the vehicle without its shadow, and start at the corner where placed puts
    // it.
    const HitBox upright{0, 0, LaneWidth, length};
    const HitBox lying{0, 0, length, LaneWidth};
    sheet.addState("up", place(turned([](const Canvas& c) { return c; })), kind.timeStep, upright);
    sheet.addState("down", place(turned(turnedAround)), kind.timeStep, upright);
    // A clockwise quarter turn followed by a half turn points the nose left.
    sheet.addState("left", place(turned([](const Canvas& c) { return turnedAround(turnedRight(c)); })),
        kind.timeStep, lying);
    sheet.addState("right", place(turned(turnedRight)), kind.timeStep, lying);
    return sheet;
}

// vehicleSheet finds a kind by comparing against this string, so the path must be built here
// alone.
std::string textureOf(const Kind& kind)
{
    return "textures/vehicles/" + kind.name + ".png";
}

} // namespace

Canvas carSprite(Ink body)
{
    return car(body);
}

nlohmann::ordered_json vehicleAssets()
{
    auto list = nlohmann::ordered_json::array();
    for (const auto& kind : kinds()) {
        const auto sheet = sheetOf(kind);
        // A braced list of pairs that each start with a string becomes a JSON object, and
        // ordered_json keeps the keys in this order.
        list.push_back({
            {"name", kind.name},
            {"texture", textureOf(kind)},
            {"size", sheet.size()},
            {"scale", {{"x", 2}, {"y", 2}}},
            {"frame-count", kind.frames.size()},
            {"time-step", kind.timeStep},
            {"default-state", "right"},
            {"states", sheet.states()},
            {"speed", {{"x", kind.slowest}, {"y", kind.fastest}}},
            {"damage", kind.damage},
            {"horn", kind.horn},
        });
    }
    return list;
}

std::vector<std::string> vehicleTextures()
{
    std::vector<std::string> textures;
    for (const auto& kind : kinds()) {
        textures.push_back(textureOf(kind));
    }
    return textures;
}

// The match is on the exact path, and only the matching kind is built into a sheet.
Canvas vehicleSheet(const std::string& texture)
{
    for (const auto& kind : kinds()) {
        if (textureOf(kind) == texture) {
            return sheetOf(kind).sheet();
        }
    }
    throw std::invalid_argument("no vehicle kind is drawn on " + texture);
}

} // namespace dz::content

// The six rooms: Dabbo's flat, the hospital, the courthouse, the police
// station, the fire station and the Golden Dragon. Positions are in tiles
// (times T for pixels) and match the spots and items of Areas.cpp.

#include <cmath>

#include "areas/AreaKit.hpp"
#include "areas/Areas.hpp"
#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/SceneKit.hpp"

namespace dz::content::areas {

namespace {

// A sofa seen from behind (it faces the television): the back rest nearest
// to us, the seat cushions beyond it.
Canvas sofaFromBehind(int width, Ink cover)
{
    Canvas s(width, 20);
    s.rect(0, 0, width, 8, cover);
    for (int x = width / 3; x < width - 4; x += width / 3) {
        s.vline(x, 1, 7, dark(cover));
    }
    s.hline(0, width - 1, 0, light(cover));
    s.rect(0, 8, width, 12, dark(cover));
    s.hline(0, width - 1, 8, cover);
    s.rect(0, 0, 5, 18, dark(cover));
    s.rect(width - 5, 0, 5, 18, dark(cover));
    s.hline(0, 4, 0, cover);
    s.hline(width - 5, width - 1, 0, cover);
    return s;
}

Canvas television(int width, int height)
{
    Canvas tv(width, height + 4);
    tv.rect(0, 0, width, height, Ink::Slate);
    tv.rect(2, 2, width - 4, height - 4, Ink::Night);
    // A cartoon on the screen: sky, a hill, a sun.
    tv.rect(3, 3, width - 6, (height - 6) / 2, Ink::Sky);
    tv.ellipse(width / 2, height - 4, width / 2 - 4, height / 3, Ink::Grass);
    tv.disc(width - 10, 7, 3, Ink::Lemon);
    tv.set(4, 3, Ink::White);
    tv.rect(width / 2 - 3, height, 6, 4, Ink::Stone);
    return tv;
}

Canvas fridge()
{
    Canvas f(24, 40);
    f.rect(0, 0, 24, 40, Ink::White);
    f.vline(23, 0, 39, Ink::Silver);
    f.hline(0, 23, 14, Ink::Ash);
    f.rect(19, 4, 2, 7, Ink::Ash);
    f.rect(19, 18, 2, 10, Ink::Ash);
    // Magnets and a child's drawing.
    f.rect(4, 18, 8, 8, Ink::Cream);
    f.line(5, 24, 8, 20, Ink::Red);
    f.set(10, 20, Ink::Lemon);
    f.set(6, 5, Ink::Red);
    f.set(12, 8, Ink::Ocean);
    return f;
}

Canvas hospitalBed(Ink blanket)
{
    Canvas b = piece::bed(blanket);
    // Steel frame instead of wood.
    b.rect(0, 0, 28, 6, Ink::Silver);
    b.hline(0, 27, 0, Ink::White);
    b.rect(0, 40, 28, 2, Ink::Stone);
    return b;
}

Canvas monitor()
{
    Canvas m(16, 34);
    m.rect(0, 0, 16, 12, Ink::Slate);
    m.rect(1, 1, 14, 10, Ink::Night);
    const int trace[] = {6, 6, 6, 5, 2, 9, 6, 6, 6, 6, 5, 6};
    for (int x = 0; x < 12; ++x) {
        m.set(2 + x, 1 + trace[x], Ink::Lime);
    }
    m.vline(7, 12, 30, Ink::Ash);
    m.vline(8, 12, 30, Ink::Silver);
    m.hline(3, 12, 31, Ink::Stone);
    m.hline(2, 13, 33, Ink::Slate);
    return m;
}

Canvas curtain(int height)
{
    Canvas c(6, height);
    for (int x = 0; x < 6; ++x) {
        c.vline(x, 2, height - 1, x % 2 == 0 ? Ink::Lime : Ink::Grass);
    }
    c.hline(0, 5, 0, Ink::Ash);
    c.hline(0, 5, 1, Ink::Silver);
    return c;
}

} // namespace

Picture euclidHouse()
{
    Room room(Tile::Boards, Ink::Peach, 0xE0C1);
    auto& c = room.canvas();
    room.wallWindow(3);
    room.wallWindow(33);
    room.picture(12, Ink::Sky, Ink::Lemon);
    room.picture(24, Ink::Grass, Ink::Red);
    room.wallClock(29);
    // The bedroom corner: bed, bedside table with a lamp, bookshelf, a desk
    // with the computer and a pile of laundry that is almost a chair.
    room.rug(1, 7, 5, 3, Ink::Sky, Ink::Ocean);
    room.place(piece::bed(Ink::Ocean), 2 * T + 2, 3 * T - 6);
    room.place(piece::cabinet(12, 14, Ink::Tan), 4 * T + 4, 3 * T + 8);
    room.place(piece::lamp(Ink::Lemon), 4 * T + 4, 2 * T + 4);
    room.place(piece::bookshelf(36, 38, 11), 7 * T, 2 * T + 2);
    room.place(piece::desk(44, true), 1 * T + 8, 10 * T);
    room.place(piece::chair(Ink::Red), 2 * T + 12, 11 * T + 6);
    c.ellipse(7 * T + 4, 11 * T + 8, 9, 5, Ink::Outline);
    c.ellipse(7 * T + 4, 11 * T + 7, 8, 4, Ink::Rose);
    c.ellipse(6 * T + 2, 11 * T + 5, 4, 2, Ink::Sky);
    c.ellipse(8 * T + 2, 11 * T + 6, 3, 2, Ink::Lemon);
    // The living room: the television on its stand, a coffee table, the
    // sofa seen from behind, an armchair and a floor lamp.
    room.rug(12, 8, 14, 7, Ink::Rose, Ink::Maroon);
    room.place(piece::cabinet(88, 14, Ink::Brown), 16 * T + 4, 3 * T + 4);
    room.place(television(60, 30), 17 * T + 6, 2 * T - 4);
    room.place(piece::table(56, 14, Ink::Tan), 17 * T + 8, 8 * T + 12);
    c.rect(18 * T + 2, 9 * T, 8, 4, Ink::White); // a magazine
    c.rect(20 * T + 4, 9 * T - 1, 4, 5, Ink::Red); // a mug
    room.place(sofaFromBehind(9 * T, Ink::Teal), 15 * T + 8, 12 * T);
    room.place(piece::armchair(Ink::Teal), 13 * T, 8 * T + 8);
    room.place(piece::lamp(Ink::Cream), 25 * T, 9 * T);
    // The kitchen: a counter with sink and hob, the fridge, the table where
    // the wallet lies and its chairs.
    room.counter(28, 3, 9, Ink::Silver, Ink::Cream);
    c.rect(29 * T + 4, 3 * T + 1, 14, 4, Ink::Ash);
    c.rect(29 * T + 6, 3 * T + 2, 10, 2, Ink::Ice);
    c.disc(33 * T + 4, 3 * T + 3, 2, Ink::Stone);
    c.disc(34 * T + 8, 3 * T + 3, 2, Ink::Stone);
    c.rect(31 * T + 8, 3 * T - 6, 8, 6, Ink::Red); // a kettle
    room.place(fridge(), 37 * T, 2 * T + 6);
    room.place(piece::table(4 * T, 2 * T, Ink::Sand), 31 * T, 9 * T);
    for (const int x : {30, 35}) {
        room.place(piece::chair(Ink::Gold), x * T + 2, 9 * T + 10);
    }
    room.place(piece::chair(Ink::Gold), 32 * T + 10, 11 * T + 6);
    // The cat's bed (the cat is an item of its own and lies on it).
    c.ellipse(6 * T + 12, 15 * T + 4, 14, 8, Ink::Outline);
    c.ellipse(6 * T + 12, 15 * T + 4, 13, 7, Ink::Red);
    c.ellipse(6 * T + 12, 15 * T + 5, 9, 4, Ink::Cream);
    // Plants, a coat rack and shoes by the door.
    room.place(piece::pottedPlant(14, 3), 2 * T, 16 * T + 4);
    room.place(piece::pottedPlant(14, 4), 37 * T, 16 * T + 4);
    room.place(piece::pottedPlant(12, 5), 26 * T + 4, 3 * T);
    c.rect(23 * T, 18 * T, 14, 4, Ink::Outline);
    c.rect(23 * T + 1, 18 * T + 1, 5, 2, Ink::Red);
    c.rect(23 * T + 7, 18 * T + 1, 5, 2, Ink::Red);
    room.place(piece::lamp(Ink::Brown), 16 * T + 4, 17 * T + 4);
    return room.take();
}

Picture hospital()
{
    Room room(Tile::FloorTiles, Ink::Ice, 0x4051);
    auto& c = room.canvas();
    room.wallWindow(2);
    room.wallWindow(29);
    room.wallClock(24);
    // A red cross over the reception.
    c.rect(19 * T, 8, 2 * T, 2 * T - 8, Ink::White);
    c.frame(19 * T - 1, 7, 2 * T + 2, 2 * T - 6, Ink::Outline);
    c.rect(19 * T + 12, 12, 8, 2 * T - 16, Ink::Red);
    c.rect(19 * T + 4, 8 + (2 * T - 8) / 2 - 4, 2 * T - 8, 8, Ink::Red);
    room.poster(8 * T, 12, 20, 24, Ink::White, Ink::Sky);
    PixelFont::draw(c, "WASH", 8 * T + 1, 14, Ink::Ocean);
    // Coloured guide lines on the floor: blue to the ward, green to the seats.
    c.rect(19 * T + 4, 8 * T, 4, 12 * T, Ink::Sky);
    c.rect(6 * T, 8 * T, 13 * T + 8, 4, Ink::Sky);
    c.rect(20 * T + 8, 8 * T + 8, 4, 12 * T - 8, Ink::Grass);
    c.rect(20 * T + 8, 8 * T + 8, 8 * T, 4, Ink::Grass);
    // The reception with its computer, and the lollipop table in front.
    room.counter(14, 5, 12, Ink::White, Ink::Teal);
    room.sign(20, 5 * T + 10, "RECEPTION", Ink::Teal, Ink::White);
    c.rect(23 * T, 5 * T - 8, 12, 9, Ink::Slate);
    c.rect(23 * T + 1, 5 * T - 7, 10, 6, Ink::Sky);
    c.rect(16 * T, 5 * T + 1, 10, 3, Ink::White);
    room.place(piece::table(20, 8, Ink::Sand), 15 * T - 2, 7 * T + 12);
    // The ward: beds behind green curtains, a heart monitor, a drip stand.
    for (int i = 0; i < 3; ++i) {
        const int x = 2 + i * 4;
        room.place(curtain(44), x * T - 8, 9 * T - 4);
        room.place(hospitalBed(i == 1 ? Ink::Sky : Ink::Ice), x * T, 9 * T);
    }
    room.place(monitor(), 4 * T + 2, 8 * T + 6);
    room.place(monitor(), 12 * T + 2, 8 * T + 6);
    // The waiting area: rows of chairs, a table of very old magazines, a
    // water cooler (the vending machine is an item of the map, used with A).
    for (int i = 0; i < 5; ++i) {
        room.place(piece::chair(Ink::Sky), (28 + i * 2) * T + 2, 11 * T);
        room.place(piece::chair(Ink::Sky), (28 + i * 2) * T + 2, 14 * T);
    }
    room.place(piece::table(28, 10, Ink::Tan), 31 * T + 2, 12 * T + 12);
    c.rect(31 * T + 6, 12 * T + 14, 8, 5, Ink::Rose);
    c.rect(32 * T + 4, 12 * T + 13, 8, 5, Ink::Lemon);
    room.place(piece::waterCooler(), 27 * T, 8 * T + 8);
    room.place(piece::pottedPlant(14, 6), 2 * T, 16 * T + 4);
    room.place(piece::pottedPlant(14, 7), 37 * T, 16 * T + 4);
    room.place(piece::pottedPlant(12, 8), 26 * T, 3 * T);
    return room.take();
}

Picture courthouse()
{
    Room room(Tile::Boards, Ink::Cream, 0xC0C1);
    auto& c = room.canvas();
    // Flags either side, portraits of judges past, scales over the bench.
    for (const int x : {10, 29}) {
        c.vline(x * T, 6, 6 * T, Ink::Gold);
        c.rect(x * T + 1, 8, 20, 14, Ink::Ocean);
        c.rect(x * T + 1, 14, 20, 3, Ink::White);
        c.set(x * T + 4, 10, Ink::White);
        c.frame(x * T, 7, 22, 16, Ink::Outline);
    }
    room.picture(4, Ink::Stone, Ink::Skin);
    room.picture(34, Ink::Olive, Ink::Skin);
    c.vline(20 * T, 6, 28, Ink::Gold);
    c.hline(20 * T - 14, 20 * T + 14, 12, Ink::Gold);
    c.line(20 * T - 14, 12, 20 * T - 18, 22, Ink::Gold);
    c.line(20 * T - 14, 12, 20 * T - 10, 22, Ink::Gold);
    c.line(20 * T + 14, 12, 20 * T + 10, 20, Ink::Gold);
    c.line(20 * T + 14, 12, 20 * T + 18, 20, Ink::Gold);
    c.ellipse(20 * T - 14, 22, 5, 2, Ink::Gold);
    c.ellipse(20 * T + 14, 20, 5, 2, Ink::Gold);
    // The judge's bench, raised and panelled.
    Canvas bench(14 * T, 3 * T);
    bench.rect(0, 0, 14 * T, 10, Ink::Tan);
    bench.hline(0, 14 * T - 1, 0, Ink::Sand);
    bench.rect(0, 10, 14 * T, 3 * T - 10, Ink::Brown);
    for (int x = 6; x < 14 * T - 16; x += 24) {
        bench.rect(x, 16, 16, 3 * T - 22, Ink::Umber);
        bench.frame(x, 16, 16, 3 * T - 22, Ink::Tan);
    }
    PixelFont::drawCentred(bench, "ORDER", 7 * T, 3, Ink::Gold);
    room.place(bench, 13 * T, 2 * T + 10);
    // A red carpet up the middle, the public benches either side.
    // It stops short of the exit mat.
    c.rect(18 * T, 6 * T, 4 * T, 14 * T, Ink::Gold);
    c.rect(18 * T + 2, 6 * T, 4 * T - 4, 14 * T, Ink::Red);
    c.rect(18 * T + 2, 6 * T, 2, 14 * T, Ink::Maroon);
    for (const int y : {9, 12, 15}) {
        room.place(piece::bench(13 * T, Ink::Brown), 3 * T + 8, y * T + 2);
        room.place(piece::bench(13 * T, Ink::Brown), 23 * T + 8, y * T + 2);
    }
    // The clerk's desk: a typewriter and towers of forms.
    room.place(piece::desk(4 * T, false), 3 * T, 4 * T + 2);
    c.rect(4 * T + 2, 4 * T + 2, 14, 8, Ink::Slate);
    c.rect(4 * T + 4, 4 * T, 10, 3, Ink::White);
    for (int i = 0; i < 3; ++i) {
        c.rect(6 * T + i * 7, 4 * T + 4 - i * 4, 6, 8 + i * 4, Ink::White);
        c.hline(6 * T + i * 7, 6 * T + i * 7 + 5, 4 * T + 6, Ink::Ash);
    }
    room.place(piece::cabinet(14, 30, Ink::Stone), 8 * T + 8, 2 * T + 10);
    // The witness stand: a box with a rail and a chair inside.
    Canvas stand(4 * T, 2 * T + 4);
    stand.rect(0, 8, 4 * T, 2 * T - 4, Ink::Brown);
    stand.rect(0, 0, 4 * T, 8, Ink::Tan);
    stand.hline(0, 4 * T - 1, 0, Ink::Sand);
    stand.rect(24, 2, 16, 5, Ink::Maroon);
    for (int x = 4; x < 4 * T - 2; x += 8) {
        stand.vline(x, 10, 2 * T + 2, Ink::Umber);
    }
    room.place(stand, 30 * T, 4 * T);
    // The evidence table, where a gavel has been filed by mistake.
    room.place(piece::table(3 * T, 14, Ink::Tan), 33 * T, 10 * T + 6);
    room.sign(34, 11 * T + 8, "EVIDENCE", Ink::Cream, Ink::Maroon);
    room.place(piece::pottedPlant(14, 9), 2 * T, 16 * T + 4);
    room.place(piece::pottedPlant(14, 10), 37 * T, 16 * T + 4);
    return room.take();
}

Picture policeStation()
{
    Room room(Tile::FloorTiles, Ink::Sky, 0x9011);
    auto& c = room.canvas();
    room.wallSign(20, "ZARVELLO POLICE", Ink::Ocean, Ink::White);
    room.wallClock(25);
    room.wallWindow(12, 2, Ink::Ice);
    // The notice board with its wanted posters.
    c.rect(28 * T, 8, 6 * T, 2 * T - 6, Ink::Tan);
    c.frame(28 * T - 1, 7, 6 * T + 2, 2 * T - 4, Ink::Brown);
    PixelFont::draw(c, "WANTED", 28 * T + 4, 10, Ink::Maroon);
    for (int i = 0; i < 4; ++i) {
        const int x = 28 * T + 4 + i * 23;
        c.rect(x, 19, 16, 14, Ink::Cream);
        c.frame(x, 19, 16, 14, Ink::Outline);
        c.disc(x + 8, 24, 3, i % 2 == 0 ? Ink::Skin : Ink::Clay);
        c.rect(x + 4, 28, 8, 3, static_cast<Ink>(static_cast<int>(Ink::Red) + i));
        c.set(x + 14, 20, Ink::Red);
    }
    // The holding cells: a bench each, a sad little window, and the bars.
    c.shade(7, 3 * T + 4, 9 * T - 7, 7 * T);
    for (const int x : {1, 5}) {
        room.place(piece::bench(3 * T, Ink::Stone), x * T + 6, 4 * T);
    }
    for (int x = 7; x < 10 * T; x += 5) {
        c.vline(x, 3 * T, 10 * T, Ink::Slate);
        c.vline(x + 1, 3 * T, 10 * T, Ink::Ash);
    }
    c.rect(7, 10 * T, 10 * T - 7, 3, Ink::Slate);
    c.rect(5 * T, 3 * T, 3, 7 * T, Ink::Slate);
    c.shade(7, 10 * T + 3, 10 * T - 7, 2);
    // The front desk: a bell, a computer and a jar of pens.
    room.counter(14, 6, 12, Ink::Ash, Ink::Ocean);
    room.sign(20, 6 * T + 10, "FRONT DESK", Ink::Ocean, Ink::White);
    c.rect(16 * T, 6 * T - 8, 12, 9, Ink::Slate);
    c.rect(16 * T + 1, 6 * T - 7, 10, 6, Ink::Teal);
    c.disc(24 * T, 6 * T + 2, 2, Ink::Gold);
    // The office: four desks with computers, filing cabinets, a flag.
    for (const int y : {5, 9}) {
        for (const int x : {27, 32}) {
            room.place(piece::desk(3 * T, true), x * T + 4, y * T + 4);
            room.place(piece::chair(Ink::Slate), x * T + 22, y * T + 22);
        }
    }
    room.place(piece::cabinet(14, 30, Ink::Ash), 37 * T + 2, 4 * T + 4);
    room.place(piece::cabinet(14, 30, Ink::Ash), 37 * T + 2, 7 * T);
    // The break corner: the donut table, a coffee machine, a water cooler.
    room.place(piece::table(3 * T, 14, Ink::Tan), 30 * T, 14 * T + 6);
    room.place(piece::cabinet(16, 26, Ink::Slate), 36 * T + 8, 13 * T);
    c.rect(36 * T + 11, 13 * T + 4, 6, 4, Ink::Red);
    room.place(piece::waterCooler(), 28 * T, 14 * T);
    room.place(piece::pottedPlant(14, 12), 2 * T, 16 * T + 4);
    room.place(piece::pottedPlant(14, 13), 37 * T, 16 * T + 4);
    room.place(piece::bench(4 * T, Ink::Ocean), 7 * T, 15 * T);
    return room.take();
}

Picture fireStation()
{
    Room room(Tile::Sidewalk, Ink::Red, 0xF12E);
    auto& c = room.canvas();
    // The roller door of the engine bay and a sign counting days.
    Canvas shutter(8 * T, 2 * T + 8);
    for (int y = 0; y < shutter.height(); ++y) {
        shutter.hline(0, shutter.width() - 1, y, y % 3 == 0 ? Ink::Ash : Ink::Silver);
    }
    room.place(shutter, 2 * T, 6);
    room.wallSign(20, "FIRE STATION NO 1", Ink::Cream, Ink::Red, 10);
    room.poster(16 * T, 24, 64, 14, Ink::White, Ink::Red);
    PixelFont::draw(c, "DAYS SAFE 0", 16 * T + 4, 28, Ink::Red);
    // Yellow lines round the bay, and Engine 1.
    c.frame(1 * T + 8, 3 * T + 8, 10 * T, 14 * T, Ink::Gold);
    c.frame(1 * T + 9, 3 * T + 9, 10 * T - 2, 14 * T - 2, Ink::Gold);
    Canvas engine(64, 150);
    engine.rect(0, 0, 64, 150, Ink::Red);
    engine.rect(4, 6, 56, 20, Ink::Sky); // the windscreen
    engine.rect(6, 8, 20, 4, Ink::Ice);
    engine.hline(0, 63, 2, Ink::Orange);
    engine.rect(6, 0, 12, 4, Ink::Ocean); // lights
    engine.rect(46, 0, 12, 4, Ink::Red);
    engine.rect(24, 1, 16, 2, Ink::White);
    engine.rect(0, 30, 64, 4, Ink::Maroon);
    // The ladder along the roof.
    engine.rect(22, 38, 20, 104, Ink::Silver);
    for (int y = 40; y < 140; y += 6) {
        engine.hline(24, 39, y, Ink::Ash);
    }
    engine.vline(22, 38, 141, Ink::White);
    engine.vline(41, 38, 141, Ink::Stone);
    // Hose reels and lockers along the sides.
    for (const int y : {50, 90}) {
        engine.disc(10, y, 6, Ink::Gold);
        engine.disc(10, y, 3, Ink::Orange);
        engine.disc(53, y, 6, Ink::Gold);
        engine.disc(53, y, 3, Ink::Orange);
    }
    engine.rect(0, 146, 64, 4, Ink::Maroon);
    engine.rect(4, 120, 14, 18, Ink::Maroon);
    engine.rect(46, 120, 14, 18, Ink::Maroon);
    room.place(engine, 3 * T + 8, 4 * T);
    // A hose on its reel on the wall, extinguishers.
    c.disc(11 * T + 8, 2 * T, 10, Ink::Outline);
    c.disc(11 * T + 8, 2 * T, 9, Ink::Gold);
    c.disc(11 * T + 8, 2 * T, 4, Ink::Orange);
    for (const int x : {12, 24}) {
        Canvas extinguisher(6, 14);
        extinguisher.rect(0, 2, 6, 12, Ink::Red);
        extinguisher.rect(2, 0, 3, 2, Ink::Outline);
        extinguisher.vline(1, 3, 12, Ink::Orange);
        room.place(extinguisher, x * T + 4, 3 * T + 2);
    }
    // The fire pole and the hole it comes through.
    c.ellipse(22 * T + 8, 9 * T + 6, 14, 8, Ink::Outline);
    c.ellipse(22 * T + 8, 9 * T + 6, 13, 7, Ink::Gold);
    c.ellipse(22 * T + 8, 9 * T + 6, 10, 5, Ink::Orange);
    c.rect(22 * T + 6, 0, 4, 9 * T + 6, Ink::Silver);
    c.vline(22 * T + 6, 0, 9 * T + 5, Ink::White);
    c.vline(22 * T + 9, 0, 9 * T + 5, Ink::Ash);
    c.shade(22 * T + 10, 3 * T + 1, 2, 6 * T);
    // The lockers with helmets above them, and a bench in front.
    for (int i = 0; i < 6; ++i) {
        const int x = 26 + i * 2;
        room.place(piece::locker(i % 2 == 0 ? Ink::Ash : Ink::Silver), x * T + 2, 2 * T + 10);
        c.ellipse(x * T + 9, 2 * T + 2, 7, 4, Ink::Outline);
        c.ellipse(x * T + 9, 2 * T + 2, 6, 3, i % 3 == 0 ? Ink::Gold : Ink::Red);
    }
    room.place(piece::bench(6 * T, Ink::Tan), 31 * T, 10 * T + 8);
    // A kitchen table with the crew's coffee, Spot's bed and bowl.
    room.place(piece::table(4 * T, 2 * T, Ink::Sand), 13 * T + 8, 13 * T);
    for (const int x : {14, 16}) {
        c.rect(x * T + 2, 13 * T + 6, 4, 5, x == 14 ? Ink::Red : Ink::White);
    }
    c.ellipse(30 * T + 8, 15 * T + 8, 16, 9, Ink::Outline);
    c.ellipse(30 * T + 8, 15 * T + 8, 15, 8, Ink::Red);
    c.ellipse(30 * T + 8, 15 * T + 9, 11, 5, Ink::Cream);
    c.ellipse(27 * T + 4, 16 * T + 10, 5, 3, Ink::Outline);
    c.ellipse(27 * T + 4, 16 * T + 10, 4, 2, Ink::Ocean);
    PixelFont::draw(c, "SPOT", 26 * T + 14, 17 * T + 2, Ink::Outline);
    room.place(piece::pottedPlant(14, 14), 37 * T, 16 * T + 4);
    return room.take();
}

Picture chineseRestaurant()
{
    Room room(Tile::Boards, Ink::Maroon, 0xD1AA);
    auto& c = room.canvas();
    // A golden dragon painted along the back wall, lanterns below the trim.
    for (int x = 11 * T; x < 26 * T; ++x) {
        const int y = 20 + static_cast<int>(6.0 * std::sin(x / 18.0));
        c.rect(x, y, 1, 6, Ink::Gold);
        c.set(x, y + 6, Ink::Orange);
        if (x % 9 == 0) {
            c.set(x, y - 1, Ink::Lemon);
            c.set(x, y + 7, Ink::Orange);
        }
    }
    c.disc(26 * T + 4, 22, 7, Ink::Gold);
    c.disc(26 * T + 6, 20, 1, Ink::Red);
    c.line(26 * T + 10, 18, 26 * T + 16, 12, Ink::Gold);
    room.wallSign(18, "GOLDEN DRAGON", Ink::Red, Ink::Gold, 36);
    for (int x = 2 * T; x < 38 * T; x += 4 * T) {
        c.vline(x, 6, 12, Ink::Outline);
        c.ellipse(x, 18, 5, 6, Ink::Red);
        c.hline(x - 3, x + 3, 12, Ink::Gold);
        c.hline(x - 3, x + 3, 24, Ink::Gold);
        c.vline(x, 25, 28, Ink::Gold);
        c.set(x - 2, 16, Ink::Orange);
    }
    // A red and gold carpet through the dining room.
    room.rug(2, 7, 36, 11, Ink::Red, Ink::Gold);
    // The aquarium on its stand.
    Canvas tank(6 * T, 2 * T + 4);
    tank.rect(0, 0, 6 * T, 2 * T - 4, Ink::Sky);
    tank.rect(0, 0, 6 * T, 4, Ink::Ice);
    tank.rect(0, 2 * T - 8, 6 * T, 4, Ink::Sand);
    tank.rect(0, 2 * T - 4, 6 * T, 8, Ink::Umber);
    for (const int x : {10, 40, 70}) {
        tank.vline(x, 14, 2 * T - 8, Ink::Grass);
        tank.vline(x + 2, 18, 2 * T - 8, Ink::Lime);
    }
    tank.rect(20, 12, 6, 3, Ink::Orange);
    tank.set(26, 13, Ink::Gold);
    tank.rect(54, 18, 6, 3, Ink::Gold);
    tank.set(53, 19, Ink::Orange);
    tank.set(30, 6, Ink::White);
    tank.set(31, 9, Ink::White);
    room.place(tank, 3 * T, 3 * T + 2);
    // The counter with the till, the waving cat and the menu.
    room.counter(27, 4, 11, Ink::Gold, Ink::Maroon);
    c.rect(28 * T, 4 * T - 8, 14, 10, Ink::Slate);
    c.rect(28 * T + 2, 4 * T - 6, 10, 3, Ink::Lime);
    c.rect(35 * T, 4 * T - 10, 10, 12, Ink::White);
    c.rect(35 * T + 2, 4 * T - 6, 6, 2, Ink::Red);
    c.rect(37 * T - 6, 4 * T - 12, 4, 6, Ink::White);
    c.rect(29 * T, 8, 7 * T, 2 * T - 8, Ink::Outline);
    c.rect(29 * T + 2, 10, 7 * T - 4, 2 * T - 12, Ink::Night);
    PixelFont::draw(c, "DUMPLINGS 5", 29 * T + 6, 13, Ink::Lemon);
    PixelFont::draw(c, "FORTUNE COOKIE 1", 29 * T + 6, 21, Ink::Lemon);
    room.place(piece::table(2 * T, 10, Ink::Tan), 30 * T + 8, 7 * T + 10);
    // Round tables with white cloths and chairs.
    for (const int y : {10, 15}) {
        for (const int x : {6, 12, 28, 34}) {
            room.place(piece::chair(Ink::Red), x * T - 26, y * T - 4);
            room.place(piece::chair(Ink::Red), x * T + 14, y * T - 4);
            room.place(piece::roundTable(15, Ink::White, Ink::Gold), x * T - 15, y * T - 12);
            c.disc(x * T - 4, y * T - 4, 2, Ink::Cream);
            c.disc(x * T + 4, y * T - 2, 2, Ink::Cream);
        }
    }
    // A folding screen and plants beside the aisle.
    Canvas screen(3 * T, 28);
    for (int panel = 0; panel < 3; ++panel) {
        screen.rect(panel * T, 0, T - 1, 28, Ink::Red);
        screen.frame(panel * T, 0, T - 1, 28, Ink::Gold);
        screen.disc(panel * T + 7, 12, 3, Ink::Gold);
    }
    room.place(screen, 15 * T, 11 * T);
    room.place(screen, 23 * T, 11 * T);
    room.place(piece::pottedPlant(14, 15), 2 * T, 16 * T + 4);
    room.place(piece::pottedPlant(14, 16), 37 * T, 16 * T + 4);
    return room.take();
}

} // namespace dz::content::areas

/*
 * Draws the things and people met on the street and registers them as item types. Each frame
 * function takes no input and returns its finished canvases, painted from back to front so that
 * later shapes cover earlier ones. The table in streetItemTypes() ties such a function to a name,
 * frame size, time step and hit box, and addItemTypes() turns each row into a sheet and a
 * description. A frame function is called anew for both outputs, so it must give the same frames
 * every time, in the size its row states.
 */
#include "Families.hpp"
#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/SheetBuilder.hpp"
#include "sprites/Figures.hpp"
#include "sprites/ItemType.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace dz::content {

namespace {

using figures::Facing;
using figures::Look;
using figures::Pose;
using figures::standing;

Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

// --- money and the badge ------------------------------------------------------

std::vector<Canvas> coinFrames()
{
    // A golden coin spinning: full face, narrowing to its edge and back.
    std::vector<Canvas> frames;
    // Half the coin's width in each frame. The list stops at 5 because the loop then starts again
    // at 6; ending on 6 would hold the full face for two frames.
    for (const int half : {6, 5, 3, 1, 3, 5}) {
        Canvas c(16, 16);
        c.ellipse(8, 8, half + 1, 7, Ink::Outline);
        c.ellipse(8, 8, half, 6, Ink::Gold);
        // The innermost ellipse is half - 2 wide, which is 1 at half 3 but would be -1 at half 1,
        // so the edge-on frame skips the inner rings.
        if (half >= 3) {
            c.ellipse(8, 8, half - 1, 5, Ink::Lemon);
            c.ellipse(9, 9, half - 2, 4, Ink::Gold);
        }
        // The letter fits only on the two widest faces, 6 and 5.
        if (half >= 5) {
            PixelFont::draw(c, "Z", 7, 6, Ink::Orange);
        }
        // The highlight keeps one pixel inside the left rim as the coin narrows: x is 3 at half 6
        // and 8 at half 1.
        c.set(8 - half + 1, 5, Ink::White);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> dollarFrames()
{
    // A five-dollar bill lying on the pavement, one corner lifting in the wind.
    std::vector<Canvas> frames;
    // Only the right edge moves. At lift 2 it spans rows 3 to 10 instead of 5 to 12, while the
    // left edge stays put, so the bill tilts rather than floats.
    for (const int lift : {0, 1, 2, 1}) {
        Canvas c(16, 16);
        c.polygon({{1, 5}, {14, 5 - lift}, {14, 12 - lift}, {1, 12}}, Ink::Lime);
        c.polygon({{3, 7}, {12, 7 - lift}, {12, 10 - lift}, {3, 10}}, Ink::Grass);
        c.line(1, 5, 14, 5 - lift, Ink::Forest);
        c.line(1, 12, 14, 12 - lift, Ink::Forest);
        c.vline(1, 5, 12, Ink::Forest);
        c.vline(14, 5 - lift, 12 - lift, Ink::Forest);
        // The digit sits near the middle, so it rises by half the lift: row 6 for lifts 0 and 1,
        // row 5 for lift 2.
        PixelFont::draw(c, "5", 6, 6 - lift / 2, Ink::Pine);
        // Every second pixel from x 2 to 12 is darkened, and only where nothing has been painted,
        // so the shadow can't eat into the bill. It stays on row 13 while the corner moves.
        for (int x = 2; x < 14; ++x) {
            if (c.at(x, 13) == Ink::Clear && x % 2 == 0) {
                c.set(x, 13, Ink::Outline); // its shadow
            }
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> badgeFrames()
{
    std::vector<Canvas> frames;
    // The glint takes the first three frames and the last three show the plain badge, which gives
    // a pause between sweeps. The art is built anew each time, so white pixels don't pile up from
    // frame to frame.
    for (int glint = 0; glint < 6; ++glint) {
        Canvas c = pixelArt({
            ".......KK.......",
            "......KYYK......",
            "..KK.KYyyYK.KK..",
            "..KYKYyyyyYKYK..",
            "...KYYYYYYYYK...",
            "..KYYBBBBBBYYK..",
            ".KYYBkkkkkkBYYK.",
            ".KYYBkWBWBkBYYK.",
            "..KYBkkkkkkBYK..",
            "..KYYBBBBBBYYK..",
            "...KYYYYYYYYK...",
            "....KYYYYYYK....",
            ".....KYYYYK.....",
            "......KYYK......",
            ".......KK.......",
            "................",
        });
        // A glint sweeps across every few frames.
        if (glint < 3) {
            // The streak starts at x 4, 7 and 10 in turn and leans right towards the top: in the
            // first frame it is at x 7 on row 3 and at x 4 on row 12.
            const int x = 4 + glint * 3;
            for (int y = 3; y < 13; ++y) {
                const int gx = x + (12 - y) / 3;
                // Only Gold turns white, so the streak breaks off at the other inks and never
                // spills onto the empty background.
                if (c.at(gx, y) == Ink::Gold) {
                    c.set(gx, y, Ink::White);
                }
            }
        }
        frames.push_back(c);
    }
    return frames;
}

// --- people -------------------------------------------------------------------

Look vendorLook()
{
    // Fields not set here keep the defaults of Look, such as the white apron ink. With cap off and
    // a hat ink given, he wears a round hat.
    Look look;
    look.hat = Ink::White;
    look.cap = false;
    look.hair = Ink::Outline;
    look.skin = Ink::Clay;
    look.jacket = Ink::Red;
    look.shirt = Ink::White;
    look.trousers = Ink::Slate;
    look.shoes = Ink::Umber;
    look.apron = true;
    look.beard = true;
    return look;
}

std::vector<Canvas> hotDogVendorFrames()
{
    // The vendor behind his cart with its striped umbrella; steam rises.
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(48, 48);
        // The 32 pixel figure is centred in the 48 pixel frame by the offset 8, and moved up 2 so
        // that more of him shows above the cart. He bobs on odd frames and blinks in the last.
        c.blit(standing(vendorLook(), frame % 2, frame == 3), 8, -2);
        // Umbrella.
        for (int x = 0; x < 48; ++x) {
            // The canopy is highest in the middle and steps down one pixel for every 6 sideways:
            // top is 1 at x 24 and 5 at x 0. The stripes are 6 wide as well, so 8 of them fill the
            // frame.
            const int top = 1 + std::abs(x - 24) / 6;
            const Ink ink = (x / 6) % 2 == 0 ? Ink::Red : Ink::White;
            c.vline(x, top, top + 4, ink);
            c.set(x, top + 5, dark(ink));
        }
        // The canopy never reaches above row 1, so clearing row 0 removes whatever the raised
        // figure left sticking out over it.
        c.hline(0, 47, 0, Ink::Clear);
        // The pole stands at x 40, just right of the figure's last column 39, and ends at row 26,
        // directly above the cart's outline.
        c.vline(40, 6, 26, Ink::Stone);
        // Cart.
        c.rect(2, 28, 44, 14, Ink::Silver);
        c.rect(2, 28, 44, 3, Ink::White);
        c.rect(4, 33, 40, 7, Ink::Ash);
        PixelFont::draw(c, "HOT DOGS", 6, 34, Ink::Red);
        c.frame(1, 27, 46, 16, Ink::Outline);
        c.disc(10, 44, 3, Ink::Outline);
        c.disc(38, 44, 3, Ink::Outline);
        c.disc(10, 44, 1, Ink::Stone);
        c.disc(38, 44, 1, Ink::Stone);
        // A hot dog on the counter and the steam.
        c.rect(18, 25, 10, 3, Ink::Sand);
        c.rect(19, 25, 8, 2, Ink::Clay);
        c.hline(20, 25, 25, Ink::Gold);
        // Three puffs run the same cycle one step apart, so they don't rise in unison. The first
        // is at row 22, 21, 20 and then 22 again over the four frames.
        for (int i = 0; i < 3; ++i) {
            const int sx = 12 + i * 3 + (frame + i) % 2;
            c.set(sx, 22 - (frame + i) % 3, Ink::Silver);
            c.set(sx + 1, 20 - (frame + i) % 3, Ink::White);
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> musicianFrames()
{
    Look look;
    look.hat = Ink::Maroon;
    look.cap = false;
    look.hair = Ink::Gold;
    look.longHair = true;
    look.skin = Ink::Peach;
    look.jacket = Ink::Plum;
    look.shirt = Ink::Lemon;
    look.trousers = Ink::Night;
    look.shoes = Ink::Brown;
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // A standing figure already has this item's 32 x 48 frame size, so the props are painted
        // straight onto it.
        Canvas c = standing(look, frame % 2);
        // A guitar across the body, the strumming hand moving.
        const int y = 27 + frame % 2;
        c.ellipse(12, y + 4, 6, 5, Ink::Outline);
        c.ellipse(12, y + 4, 5, 4, Ink::Orange);
        c.ellipse(12, y + 4, 3, 2, Ink::Gold);
        c.disc(12, y + 4, 1, Ink::Umber);
        c.line(16, y + 1, 26, y - 8, Ink::Outline);
        c.line(16, y + 2, 26, y - 7, Ink::Brown);
        c.rect(25, y - 10, 3, 3, Ink::Umber);
        // The strumming hand is a patch in the skin ink of the look, shifting 2 pixels between
        // frames.
        c.rect(frame % 2 == 0 ? 10 : 12, y + 1, 3, 3, look.skin);
        // An open guitar case with a few coins in front.
        c.rect(2, 42, 12, 4, Ink::Umber);
        c.rect(3, 43, 10, 2, Ink::Maroon);
        c.set(5, 43, Ink::Gold);
        c.set(9, 44, Ink::Gold);
        // Notes float up.
        const int ny = 8 - frame * 2;
        c.vline(27, ny, ny + 3, Ink::Outline);
        c.rect(25, ny + 3, 2, 2, Ink::Outline);
        c.set(28, ny, Ink::Outline);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> touristFrames()
{
    Look look;
    look.hat = Ink::Sand;
    look.cap = false;
    look.hair = Ink::Lemon;
    look.skin = Ink::Peach;
    look.jacket = Ink::Sky;
    look.shirt = Ink::Rose;
    look.trousers = Ink::Tan;
    look.shoes = Ink::White;
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // She or he doesn't bob, so the map and camera can stay at fixed places. The blink in
        // frame 2 directly follows the flash in frame 1.
        Canvas c = standing(look, 0, frame == 2);
        // A big unfolded map and a camera with its flash.
        c.rect(2, 22, 12, 9, Ink::Cream);
        c.frame(1, 21, 14, 11, Ink::Outline);
        c.line(3, 24, 12, 28, Ink::Sky);
        c.vline(8, 22, 30, Ink::Sand);
        c.set(5, 26, Ink::Red);
        c.rect(20, 24, 6, 4, Ink::Outline);
        c.set(22, 25, Ink::Ice);
        if (frame == 1) {
            c.set(24, 22, Ink::White);
            c.set(25, 21, Ink::Lemon);
            c.set(27, 23, Ink::Lemon);
            c.set(23, 21, Ink::Lemon);
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> mimeFrames()
{
    Look look;
    look.hat = Ink::Outline;
    look.cap = false;
    look.hair = Ink::Outline;
    look.skin = Ink::White;
    look.jacket = Ink::White;
    look.shirt = Ink::White;
    look.trousers = Ink::Outline;
    look.shoes = Ink::Outline;
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Pose pose;
        // The arms take turns, and the lean goes 0, 1, 0, -1, so the loop closes without a jump.
        // This needs a full Pose, which standing() doesn't accept.
        pose.nearArmUp = frame % 2 == 0;
        pose.farArmUp = frame % 2 == 1;
        pose.sway = frame == 1 ? 1 : frame == 3 ? -1 : 0;
        Canvas c = figures::figure(look, Facing::Down, pose);
        // A striped shirt, white gloves, and the invisible box he is stuck in.
        for (int y = 20; y < 32; y += 3) {
            for (int x = 4; x < 28; ++x) {
                // The stripes are made by recolouring light pixels of the finished figure on rows
                // 20, 23, 26 and 29. Testing the ink makes them follow the body when it sways and
                // leaves the empty background alone.
                const Ink ink = c.at(x, y);
                if (ink == Ink::White || ink == Ink::Silver || ink == Ink::Cream) {
                    c.set(x, y, Ink::Outline);
                }
            }
        }
        // The walls are dotted lines at x 2 and 29, the same distance from either side. They don't
        // move with the sway, which makes him seem to lean inside them.
        for (int y = 4; y < 46; y += 3) {
            c.set(2, y, Ink::Ice);
            c.set(29, y, Ink::Ice);
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> pigeonFrames()
{
    const Canvas pigeon = pixelArt({
        "..KK....",
        ".KaaK...",
        "KOaKaK..",
        ".KTaaaK.",
        "..KaaaaK",
        "..KHaaHK",
        "...KKKK.",
        "...O.O..",
    });
    // Same 8 x 8 size as the upright bird, with the feet in the same columns of the last row, so
    // swapping the two moves the body but not the feet.
    const Canvas pecking = pixelArt({
        "........",
        "....KK..",
        "...KaaKK",
        "..KaaaaK",
        ".KaaHaaK",
        "KOKaaaHK",
        ".K.KKKK.",
        "...O.O..",
    });
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(32, 32);
        // At most one bird pecks at a time: the first in frame 0, the second in frame 2, the third
        // in frame 3, and none in frame 1. The second is mirrored to face the others' way back.
        c.stamp(frame == 0 ? pecking : pigeon, 3, 18, 1, 1);
        c.stamp((frame == 2 ? pecking : pigeon).flippedX(), 18, 14, 1, 1);
        c.stamp(frame == 3 ? pecking : pigeon, 12, 23, 1, 1);
        // Crumbs.
        c.set(9, 28, Ink::Sand);
        c.set(16, 24, Ink::Sand);
        c.set(22, 29, Ink::Sand);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> newsstandFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 2; ++frame) {
        Canvas c(48, 48);
        // A green kiosk with a roof, papers on the counter, the seller inside.
        Look seller;
        seller.hat = Ink::Stone;
        seller.cap = true;
        seller.hair = Ink::Ash;
        seller.jacket = Ink::Brown;
        seller.skin = Ink::Skin;
        // The two frames differ only in this blink; the long time step in the table keeps it rare.
        Canvas person = standing(seller, 0, frame == 1);
        // The seller goes in first. The roof then covers rows 5 to 12 and the counter starts at
        // row 25, which leaves rows 13 to 24 open to show him.
        c.blit(person, 8, 0);
        c.rect(2, 6, 44, 6, Ink::Forest);
        c.rect(2, 6, 44, 2, Ink::Grass);
        c.frame(1, 5, 46, 8, Ink::Outline);
        PixelFont::draw(c, "NEWS", 15, 7, Ink::Lemon);
        c.rect(4, 26, 40, 18, Ink::Forest);
        c.rect(4, 26, 40, 3, Ink::Grass);
        c.frame(3, 25, 42, 20, Ink::Outline);
        for (int i = 0; i < 4; ++i) {
            // Papers are 7 wide at a step of 9, so they start at 7, 16, 25 and 34 with 2 pixels
            // between them. Changing their number means refitting both figures to the counter.
            const int x = 7 + i * 9;
            c.rect(x, 31, 7, 9, Ink::Cream);
            c.hline(x + 1, x + 5, 33, Ink::Stone);
            c.hline(x + 1, x + 4, 35, Ink::Ash);
            c.hline(x + 1, x + 5, 37, Ink::Ash);
            c.set(x + 1, 32, i % 2 == 0 ? Ink::Red : Ink::Ocean);
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> luckyCatFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(32, 32);
        // The paw has two positions 3 pixels apart; its fill, outline and pink tip all add this
        // offset and must keep doing so to stay together.
        const int paw = frame % 2 == 0 ? 0 : 3;
        Canvas cat = pixelArt({
            ".KK......KK.",
            "KWWK....KWWK",
            "KWoWKKKKWoWK",
            "KWWWWWWWWWWK",
            "KWWKWWWWKWWK",
            "KWWWWooWWWWK",
            "KoWWWKKWWWoK",
            ".KWWWWWWWWK.",
            "KKRRRYYRRRKK",
            "KWWWWYYWWWWK",
            "KWWWWWWWWWWK",
            "KWWYYYYYYWWK",
            "KWWYRRRRYWWK",
            "KWWYYYYYYWWK",
            "KWWWWWWWWWWK",
            ".KKKKKKKKKK.",
        });
        c.rect(6, 25, 20, 6, Ink::Red); // a cushion
        c.frame(5, 24, 22, 8, Ink::Outline);
        c.hline(6, 25, 25, Ink::Rose);
        c.stamp(cat, 10, 9, 1, 1);
        // The raised paw, waving.
        c.rect(20, 5 + paw, 4, 5, Ink::White);
        c.frame(19, 4 + paw, 6, 7, Ink::Outline);
        c.hline(20, 23, 5 + paw, Ink::Rose);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> lemonadeFrames()
{
    Look kid;
    // Clear means bareheaded, so the hair shows.
    kid.hat = Ink::Clear;
    kid.hair = Ink::Orange;
    kid.longHair = true;
    kid.skin = Ink::Skin;
    kid.jacket = Ink::Lemon;
    kid.shirt = Ink::White;
    kid.trousers = Ink::Rose;
    kid.skirt = true;
    kid.shoes = Ink::Red;
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(48, 48);
        // The child is placed 2 pixels lower and right of the middle, starting at x 14, which
        // leaves the left end of the counter free for the jug.
        c.blit(standing(kid, frame % 2, frame == 3), 14, 2);
        // A little wooden stand with a hand-painted sign and a jug.
        c.rect(2, 28, 44, 16, Ink::Tan);
        for (int x = 4; x < 46; x += 6) {
            c.vline(x, 29, 43, Ink::Brown);
        }
        c.frame(1, 27, 46, 18, Ink::Outline);
        // The sign is painted after the planks so their lines don't run through the lettering. The
        // jug and glass come last because they overlap the counter's top edge.
        c.rect(4, 31, 40, 7, Ink::Cream);
        PixelFont::draw(c, "LEMONADE", 7, 32, Ink::Gold);
        c.rect(6, 22, 6, 7, Ink::Lemon);
        c.frame(5, 21, 8, 8, Ink::Outline);
        c.set(7, 23, Ink::White);
        c.rect(36, 24, 4, 4, Ink::Ice);
        c.set(37, 25, Ink::Lemon);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> newspaperFrames()
{
    // The Zarvello Times folded once: a masthead, a photo and columns of print.
    Canvas c(16, 16);
    // The sheet fills 2 to 13 of the 16 pixels each way, leaving a margin for the outline added at
    // the end.
    c.rect(2, 2, 12, 12, Ink::White);
    c.hline(3, 12, 3, Ink::Outline);
    c.hline(3, 12, 4, Ink::Outline);
    c.rect(3, 6, 5, 4, Ink::Stone);
    for (const int row : {6, 8, 10, 12}) {
        c.hline(9, 12, row, Ink::Silver);
    }
    c.hline(3, 7, 12, Ink::Silver);
    c.vline(8, 6, 12, Ink::Ash);
    // A single frame is enough for a still item; the time step in its row then has nothing to
    // animate.
    return {c.outlined()};
}

std::vector<ItemType> streetItemTypes()
{
    // Both boxes shared by several rows reach the bottom of their 48 pixel frames, as 6 + 42 and 4
    // + 44 show.
    const HitBox person{4, 6, 24, 42};
    const HitBox wide{0, 4, 48, 44};
    // Values are matched to the members of ItemType by position, so a new member has to go at the
    // end or be added to every row. Ids become file names and must be unique. Only the coin and
    // the bill give a respawn delay. Rows that aren't obtainable and are at least 32 tall become
    // solid, so the pigeons at 32 block the way and the coin at 16 doesn't.
    return {
        {"coin", "Coin", "A golden Zarvello dollar. Press A to pocket it.", false, 16, 16, 90, HitBox{0, 0, 16, 16},
            coinFrames, 45.F},
        {"dollar", "Five Dollar Bill", "Five whole dollars, just lying there. Press A.", false, 16, 16, 200,
            HitBox{0, 0, 16, 16}, dollarFrames, 120.F},
        {"police_badge", "Police Badge",
            "Badge #404, slightly muddy. Somebody at the Police Station must be missing it.", true, 16, 16, 120,
            HitBox{0, 0, 16, 16}, badgeFrames},
        {"hotdog_vendor", "Hot Dog Vendor", "Sal sells hot dogs. Press A to talk.", false, 48, 48, 300, wide,
            hotDogVendorFrames},
        {"street_musician", "Street Musician", "She knows three chords and all of them are loud. Press A to talk.",
            false, 32, 48, 180, person, musicianFrames},
        {"tourist", "Lost Tourist", "A tourist holding the map upside down. Press A to talk.", false, 32, 48, 400,
            person, touristFrames},
        {"mime", "Mime", "A mime, trapped in a box of his own making. Press A.", false, 32, 48, 350, person,
            mimeFrames},
        {"pigeons", "Pigeons", "The real rulers of City Plaza. Press A.", false, 32, 32, 220,
            HitBox{0, 8, 32, 24}, pigeonFrames},
        {"newsstand", "Newsstand", "Papers, gum and gossip. Press A to buy a paper.", false, 48, 48, 1200, wide,
            newsstandFrames},
        {"newspaper", "Zarvello Times", "Today's paper from the newsstand. Yesterday's prices.", true, 16, 16, 250,
            HitBox{0, 0, 16, 16}, newspaperFrames},
        {"lucky_cat", "Lucky Cat", "A waving golden-collared cat. Rub it for luck (press A).", false, 32, 32, 250,
            HitBox{4, 4, 24, 28}, luckyCatFrames},
        {"lemonade_stand", "Lemonade Stand", "Fresh lemonade, two dollars. Press A.", false, 48, 48, 400, wide,
            lemonadeFrames},
    };
}

} // namespace

void addStreetItems(AssetCatalog& catalog)
{
    // The list may be a temporary, since addItemTypes() gives each registered callback its own
    // copy of the type.
    addItemTypes(catalog, streetItemTypes());
}

} // namespace dz::content

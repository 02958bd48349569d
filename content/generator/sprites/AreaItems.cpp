// The people, animals and things of the ten areas: sprite sheets with one
// animated state "idle" and their description files. People are painted by
// the same figure code as Dabbo and the city's people, dressed for their job.

#include "Families.hpp"
#include "kit/PixelArt.hpp"
#include "kit/PixelFont.hpp"
#include "kit/SheetBuilder.hpp"
#include "sprites/Figures.hpp"
#include "sprites/ItemType.hpp"

#include <functional>
#include <string>
#include <vector>

namespace dz::content {

namespace {

using figures::Facing;
using figures::Look;
using figures::Pose;
using figures::standing;

// --- people -------------------------------------------------------------------

// Four frames of a person breathing and blinking, with `extra` drawn over
// each frame (what they hold, what they wear).
std::vector<Canvas> person(const Look& look, const std::function<void(Canvas&, int)>& extra = {})
{
    // The caller owns the four canvases returned here. Every look shares this loop, so a change to
    // the count or rhythm of frames reaches all the people at once, and the callbacks below rely
    // on frame being 0 to 3.
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // The second argument runs 0, 1, 0, 1 and the third is true on frame 3 alone, so one cycle
        // holds two breaths and one blink. Callbacks add the same frame % 2 to their rows to keep
        // a prop in step with the chest.
        Canvas c = standing(look, frame % 2, frame == 3);
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call, so a person without props needs this test.
        if (extra) {
            // The props go on after the finished figure, so they cover whatever body pixels lie
            // beneath them.
            extra(c, frame);
        }
        frames.push_back(c);
    }
    return frames;
}

// Builds a Look from positional colours. Seven of the eight parameters are Ink, so two swapped
// colours still compile; keep to the order hat, cap, hair, skin, jacket, shirt, trousers, shoes.
// Fields not listed here, such as longHair, beard, skirt and apron, keep the defaults of Look
// until the caller sets them afterwards.
Look dressed(Ink hat, bool cap, Ink hair, Ink skin, Ink jacket, Ink shirt, Ink trousers, Ink shoes)
{
    Look look;
    look.hat = hat;
    look.cap = cap;
    look.hair = hair;
    look.skin = skin;
    look.jacket = jacket;
    look.shirt = shirt;
    look.trousers = trousers;
    look.shoes = shoes;
    return look;
}

// A clipboard, a tray, a book: a small rectangle held in front.
void held(Canvas& c, int x, int y, int w, int h, Ink body, Ink detail)
{
    // The given box is the inside of the object; the outline lies one pixel outside it. For the
    // nurse's clipboard, x 20, y 27, w 6 and h 8 paint columns 20 to 25 and rows 27 to 34, while
    // the frame takes columns 19 to 26 and rows 26 to 35. Leave that extra pixel free on every
    // side.
    c.rect(x, y, w, h, body);
    c.frame(x - 1, y - 1, w + 2, h + 2, Ink::Outline);
    // The detail line stops one pixel short of the body on both sides: with x 20 and w 6 it runs
    // from column 21 to 24. It needs w of at least 3 to have any length, and h of at least 2 to
    // stay off the bottom outline.
    c.hline(x + 1, x + w - 2, y + 1, detail);
}

std::vector<Canvas> nurseFrames()
{
    // Read against dressed(): white hat, no cap, umber hair, clay skin, white jacket, sky shirt,
    // sky trousers, white shoes.
    Look look = dressed(Ink::White, false, Ink::Umber, Ink::Clay, Ink::White, Ink::Sky, Ink::Sky, Ink::White);
    look.longHair = true;
    look.skirt = true;
    // Props use the coordinates of the 32 by 48 person sprite listed in areaItemTypes. The lambda
    // captures nothing, so all that varies between calls is the canvas and the frame number.
    return person(look, [](Canvas& c, int frame) {
        // A red cross on the cap and a clipboard.
        c.set(15, 3, Ink::Red);
        c.set(16, 3, Ink::Red);
        // Only the clipboard takes the breathing offset; the mark on the cap stays on row 3 in all
        // four frames.
        held(c, 20, 27 + frame % 2, 6, 8, Ink::Cream, Ink::Stone);
    });
}

std::vector<Canvas> doctorFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::Ash, Ink::Peach, Ink::White, Ink::Teal, Ink::Slate, Ink::Outline);
    look.beard = true;
    return person(look, [](Canvas& c, int frame) {
        // A stethoscope round the neck.
        c.line(12, 22 + frame % 2, 15, 28 + frame % 2, Ink::Outline);
        // Mirrors the first tube about column 16: 12 to 15 on one side, 20 to 17 on the other.
        // Both end on row 28, just above the centre of the disc on row 29, which joins them.
        c.line(20, 22 + frame % 2, 17, 28 + frame % 2, Ink::Outline);
        c.disc(16, 29 + frame % 2, 1, Ink::Silver);
    });
}

std::vector<Canvas> judgeFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::White, Ink::Peach, Ink::Outline, Ink::White, Ink::Outline,
        Ink::Outline);
    look.longHair = true; // the wig
    return person(look, [](Canvas& c, int frame) {
        // A white jabot and a little gavel.
        c.rect(15, 22 + frame % 2, 3, 3, Ink::White);
        c.rect(22, 26 + frame % 2, 5, 3, Ink::Brown);
        c.frame(21, 25 + frame % 2, 7, 5, Ink::Outline);
        // The handle starts on row 29, which is also the bottom row of the frame round the head.
        // Drawn after the frame, it replaces one outline pixel there, so head and handle read as
        // one piece.
        c.vline(24, 29 + frame % 2, 32 + frame % 2, Ink::Umber);
    });
}

std::vector<Canvas> clerkFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::Brown, Ink::Skin, Ink::Olive, Ink::Cream, Ink::Stone, Ink::Brown);
    return person(look, [](Canvas& c, int frame) {
        // A stack of forms, and a yawn now and then.
        held(c, 4, 27, 9, 6, Ink::White, Ink::Silver);
        // The upper pile must come second. Its frame reaches down to row 27 and hides the top edge
        // of the lower pile, whose frame starts on row 26, while the lower detail line on row 28
        // stays visible. Neither pile takes the breathing offset, so the stack rests still while
        // the clerk breathes.
        held(c, 5, 24, 8, 3, Ink::Cream, Ink::Silver);
        // The open mouth falls on the frame just before the blink of frame 3, so the yawn runs
        // straight into closed eyes.
        if (frame == 2) {
            c.rect(15, 16, 3, 2, Ink::Outline);
        }
    });
}

std::vector<Canvas> officerFrames()
{
    Look look = dressed(Ink::Night, true, Ink::Outline, Ink::Clay, Ink::Indigo, Ink::Sky, Ink::Night, Ink::Outline);
    return person(look, [](Canvas& c, int frame) {
        // An empty patch on the chest where the badge should be.
        c.frame(18, 24 + frame % 2, 4, 4, Ink::Stone);
        // A single gold pixel on the cap, at a fixed row, while the patch on the chest moves with
        // the breath.
        c.set(16, 2, Ink::Gold);
    });
}

std::vector<Canvas> captainFrames()
{
    Look look = dressed(Ink::White, false, Ink::Umber, Ink::Peach, Ink::Red, Ink::Gold, Ink::Outline, Ink::Outline);
    look.beard = true;
    return person(look, [](Canvas& c, int frame) {
        c.hline(9, 22, 30 + frame % 2, Ink::Lemon); // reflective stripes
        c.hline(9, 22, 33 + frame % 2, Ink::Lemon);
    });
}

std::vector<Canvas> firefighterFrames()
{
    Look look = dressed(Ink::Gold, false, Ink::Orange, Ink::Skin, Ink::Olive, Ink::Lemon, Ink::Olive, Ink::Outline);
    look.longHair = true;
    return person(look, [](Canvas& c, int frame) {
        c.hline(9, 22, 30 + frame % 2, Ink::Lemon);
        // A coiled hose over the shoulder.
        c.ellipse(24, 30 + frame % 2, 4, 4, Ink::Outline);
        // The coil is made by painting from large to small: outline at radius 4, red at radius 3,
        // outline again at radius 1. Any other order would bury the smaller rings.
        c.ellipse(24, 30 + frame % 2, 3, 3, Ink::Red);
        c.ellipse(24, 30 + frame % 2, 1, 1, Ink::Outline);
    });
}

std::vector<Canvas> waiterFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::Outline, Ink::Skin, Ink::Red, Ink::White, Ink::Outline, Ink::Outline);
    look.apron = true;
    return person(look, [](Canvas& c, int frame) {
        // A bamboo steamer of dumplings on a tray, steam rising.
        c.rect(20, 26, 10, 2, Ink::Silver);
        c.frame(19, 25, 12, 4, Ink::Outline);
        c.rect(21, 21, 8, 4, Ink::Tan);
        // The bottom row of the steamer's frame is row 25, the same as the top row of the tray's
        // frame, so the two share one outline and the steamer sits on the tray without a gap.
        c.frame(20, 20, 10, 6, Ink::Outline);
        c.hline(21, 28, 22, Ink::Brown);
        // Over the four frames this puff goes through columns 23, 24, 25, 23 and rows 17, 16, 17,
        // 16, while the next one swaps between columns 26 and 25 on row 16. The different periods
        // keep them from moving as a pair, and they never land on the same pixel.
        c.set(23 + frame % 3, 17 - frame % 2, Ink::White);
        c.set(26 - frame % 2, 16, Ink::White);
    });
}

std::vector<Canvas> dinerFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::Gold, Ink::Peach, Ink::Teal, Ink::Cream, Ink::Brown, Ink::Brown);
    look.longHair = true;
    return person(look, [](Canvas& c, int frame) {
        // Chopsticks and a bowl of noodles.
        c.ellipse(16, 32, 5, 3, Ink::Outline);
        c.ellipse(16, 32, 4, 2, Ink::White);
        c.hline(13, 19, 31, Ink::Lemon);
        // Only the upper end moves, from row 24 to 23 on odd frames. The lower ends stay at row
        // 29, so the sticks tilt in the bowl instead of sliding out of it.
        c.line(19, 24 - frame % 2, 22, 29, Ink::Umber);
        c.line(20, 24 - frame % 2, 23, 29, Ink::Umber);
    });
}

std::vector<Canvas> rangerFrames()
{
    Look look = dressed(Ink::Tan, false, Ink::Brown, Ink::Clay, Ink::Olive, Ink::Sand, Ink::Brown, Ink::Umber);
    look.beard = true;
    return person(look, [](Canvas& c, int frame) {
        // A wide ranger hat brim and a torch.
        c.hline(7, 24, 8, Ink::Outline);
        // The brim colour is one row above the outline and one pixel shorter at both ends, 8 to 23
        // against 7 to 24, which leaves a dark edge showing below and at the tips.
        c.hline(8, 23, 7, Ink::Tan);
        c.rect(23, 28 + frame % 2, 3, 6, Ink::Slate);
        c.frame(22, 27 + frame % 2, 5, 8, Ink::Outline);
        // The lit pixel sits on the row above the torch's frame, and all three torch parts share
        // the same offset, so the light stays attached to the tip.
        c.set(24, 26 + frame % 2, Ink::Lemon);
    });
}

std::vector<Canvas> ticketAgentFrames()
{
    Look look = dressed(Ink::Ocean, false, Ink::Outline, Ink::Clay, Ink::Ocean, Ink::White, Ink::Ocean, Ink::Outline);
    look.longHair = true;
    look.skirt = true;
    return person(look, [](Canvas& c, int frame) {
        // A silk scarf and a ticket held up.
        c.rect(14, 22, 4, 2, Ink::Gold);
        // The offset is subtracted here, so the ticket goes up on the frames where the other
        // breathing props go down, and looks waved instead of merely carried.
        held(c, 22, 24 - frame % 2, 6, 4, Ink::White, Ink::Red);
    });
}

std::vector<Canvas> travellerFrames()
{
    Look look = dressed(Ink::Clear, false, Ink::Lemon, Ink::Peach, Ink::Rose, Ink::White, Ink::Ocean, Ink::White);
    return person(look, [](Canvas& c, int frame) {
        // A neck pillow and a suitcase on wheels.
        c.ellipse(16, 21, 6, 2, Ink::Sky);
        c.rect(23, 30, 7, 11, Ink::Plum);
        c.frame(22, 29, 9, 13, Ink::Outline);
        // The handle ends on row 29, the top row of the case's frame, and the wheels lie on row
        // 42, directly below its last row, 41. No part of the suitcase takes the breathing offset,
        // because it stands on the ground.
        c.vline(26, 24, 29, Ink::Outline);
        c.set(23, 42, Ink::Outline);
        c.set(29, 42, Ink::Outline);
        // The yawn is on frame 1, away from the blink on frame 3, so the two are seen as separate
        // events.
        if (frame == 1) {
            c.set(16, 17, Ink::Outline); // a yawn
        }
    });
}

std::vector<Canvas> traderFrames()
{
    Look look = dressed(Ink::Sand, false, Ink::Ash, Ink::Clay, Ink::Teal, Ink::Cream, Ink::Tan, Ink::Brown);
    look.beard = true;
    return person(look, [](Canvas& c, int frame) {
        // A cowboy hat's brim and a basket of cactus fruit.
        c.hline(6, 25, 8, Ink::Outline);
        c.hline(7, 24, 7, Ink::Sand);
        c.ellipse(8, 36, 6, 4, Ink::Outline);
        c.ellipse(8, 36, 5, 3, Ink::Tan);
        // The fruit is painted after the basket so that it overlaps the rim. Only this one moves
        // with the frame; the other stays on row 33, which makes the pile look loose.
        c.disc(6, 33 + frame % 2, 2, Ink::Rose);
        c.disc(10, 33, 2, Ink::Maroon);
    });
}

std::vector<Canvas> guideFrames()
{
    Look look = dressed(Ink::Sand, false, Ink::Outline, Ink::Umber, Ink::Tan, Ink::Cream, Ink::Olive, Ink::Brown);
    return person(look, [](Canvas& c, int frame) {
        // Binoculars, raised now and then.
        const int y = frame == 2 ? 15 : 26;
        // The row y is 26, at the chest, except on frame 2, where it is 15 and the glasses cover
        // the face. Both barrels and both lens pixels are placed from y, so they rise together.
        c.rect(12, y, 3, 4, Ink::Outline);
        c.rect(17, y, 3, 4, Ink::Outline);
        c.set(13, y + 1, Ink::Sky);
        c.set(18, y + 1, Ink::Sky);
    });
}

// --- animals ------------------------------------------------------------------

std::vector<Canvas> catFrames()
{
    // A ginger cat sitting, its tail swishing.
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // Each string is one row of pixels and each character one pixel. The art is 16 by 16 to
        // match the size given for "cat" in areaItemTypes; an edit has to keep every row the same
        // length.
        Canvas c = pixelArt({
            "................",
            "................",
            "...K.....K......",
            "..KOK...KOK.....",
            "..KOOKKKOOK.....",
            "..KOOOOOOOK.....",
            "..KOKOOKOOK.....",
            "..KOOOoOOOK.....",
            "...KOOOOOK......",
            "...KOcccOOK.....",
            "..KOOcccOOOK....",
            "..KOOcccOOOK....",
            "..KOOOOOOOOK....",
            "..KOcOOOcOOK....",
            "...KKKKKKKK.....",
            "................",
        });
        // Columns 4 and 7 of row 6 are where the art has the eyes, and painting them in the fur
        // colour closes them. If the face moves in the strings, these coordinates must move with
        // it.
        if (frame == 3) {
            c.set(4, 6, Ink::Orange); // a blink
            c.set(7, 6, Ink::Orange);
        }
        // Gives 0, 1, 1, 0 over the four frames, so the tip of the tail is on rows 10, 8, 8, 10.
        // The last frame matches the first, and the loop restarts without a jump.
        const int tip = frame < 2 ? frame : 3 - frame;
        c.line(11, 12, 13, 10 - tip * 2, Ink::Outline);
        // The coloured line lies one column to the right of the dark one, so the tail has an
        // outline on its left side only. Drawn the other way round, the dark line could cover
        // parts of the colour.
        c.line(12, 12, 14, 10 - tip * 2, Ink::Orange);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> dalmatianFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // The dog is assembled on a small canvas of its own and outlined once when complete. That
        // gives one contour round the whole animal; outlining part by part would draw lines
        // between legs, body and head.
        Canvas body(24, 16);
        body.ellipse(11, 10, 8, 4, Ink::White); // body
        body.disc(19, 6, 4, Ink::White); // head
        body.rect(21, 8, 3, 2, Ink::White); // muzzle
        body.set(23, 8, Ink::Outline);
        body.rect(17, 3, 2, 5, Ink::Outline); // ear
        body.set(20, 5, Ink::Outline); // eye
        for (const int x : {5, 9, 15}) {
            body.rect(x, 13, 2, 3, Ink::White); // legs
        }
        // The fourth leg, beside those at columns 5, 9 and 15.
        body.rect(12, 13, 2, 3, Ink::White);
        // The pair type is spelt out because nested braces alone give the loop no type to deduce.
        // The temporary vector lives until the loop ends. The spots come after the body, which
        // would otherwise paint over them.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{6, 9}, {10, 8}, {13, 11}, {8, 12}, {15, 9}}) {
            body.set(x, y, Ink::Outline);
        }
        // Tail wagging, tongue out.
        body.line(3, 9, 0, 6 + (frame % 2) * 3, Ink::White);
        // The tongue shows on even frames, when the tail's end is up on row 6; on odd frames the
        // tail drops to row 9 and the tongue is gone. Frames 2 and 3 therefore repeat frames 0 and
        // 1.
        if (frame % 2 == 0) {
            body.set(22, 10, Ink::Rose);
        }
        body.rect(16, 9, 4, 1, Ink::Red); // collar
        Canvas c(32, 32);
        // Places the outlined 24 by 16 drawing on the 32 by 32 sprite that areaItemTypes lists for
        // the dog. Its hit box there is written in sprite coordinates, so moving the stamp means
        // moving the box as well.
        c.stamp(body.outlined(), 4, 12, 1, 1);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> owlFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c = pixelArt({
            "................",
            "..KK.......KK...",
            "..KbK.....KbK...",
            "..KbbKKKKKbbK...",
            "..KbWWbbbWWbK...",
            "..KWYKWbWYKWK...",
            "..KbWWbObWWbK...",
            "...KbbbObbbK....",
            "...KbcbcbcbK....",
            "...KbcccccbK....",
            "...KbcbcbcbK....",
            "....KbcccbK.....",
            "....KKbbbKK.....",
            "....KOK.KOK.....",
            "bbbbbbbbbbbbbbbb",
            "uuuuuuuuuuuuuuuu",
        });
        // Columns 4 and 5 of row 5 belong to the left eye. The right eye, at columns 9 and 10, is
        // left as drawn, and that makes it a wink instead of a blink.
        if (frame == 2) {
            // One slow wink.
            c.set(4, 5, Ink::Outline);
            c.set(5, 5, Ink::Outline);
        }
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> tortoiseFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas body(20, 12);
        body.ellipse(9, 6, 7, 5, Ink::Olive);
        // The inner ellipse is smaller and one row higher than the outer one. The shell covers
        // rows 1 to 11 and the dark part rows 2 to 8, leaving a rim of one row above and three
        // below, like shading under a dome.
        body.ellipse(9, 5, 5, 3, Ink::Forest);
        body.set(7, 4, Ink::Olive);
        body.set(11, 6, Ink::Olive);
        // The head is out for frames 0 and 1 and one pixel further in for frames 2 and 3, so it
        // moves at half the pace of a frame % 2 motion. Fully out, the disc reaches column 19, the
        // last one of this canvas, so it has no room to go further.
        const int head = frame < 2 ? 0 : 1;
        body.disc(17 - head, 6, 2, Ink::Lime);
        // The eye uses the same head offset as the disc; without it the eye would slide across the
        // face.
        body.set(18 - head, 5, Ink::Outline);
        body.rect(4, 10, 2, 2, Ink::Lime);
        body.rect(12, 10, 2, 2, Ink::Lime);
        Canvas c(32, 32);
        c.stamp(body.outlined(), 6, 16, 1, 1);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> giraffeFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas g(40, 62);
        const int chew = frame % 2;
        // Legs, body, a long neck and the head with its ossicones.
        for (const int x : {8, 12, 24, 28}) {
            g.rect(x, 40, 3, 21, Ink::Gold);
        }
        // The body is painted over the legs, which start on row 40 inside the ellipse of rows 31
        // to 45, so no gap appears at the hips. The neck polygon starts inside the body and ends
        // inside the head for the same reason.
        g.ellipse(18, 38, 13, 7, Ink::Gold);
        g.polygon({{22, 36}, {28, 36}, {34, 8}, {30, 6}}, Ink::Gold);
        g.ellipse(34, 7, 5, 4, Ink::Gold);
        g.rect(36, 8, 4, 3, Ink::Sand);
        // On odd frames the mouth pixel goes from column 38 to 39, the last column of the canvas,
        // while the tail's end drops by a row. Both use chew, so one value drives all the motion
        // of the animal.
        g.set(38 + chew, 10, Ink::Outline);
        g.vline(31, 0, 3, Ink::Umber);
        g.vline(35, 0, 3, Ink::Umber);
        g.set(33, 6, Ink::Outline);
        g.line(6, 37, 3, 46 + chew, Ink::Gold); // tail
        // Patches.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {10, 35}, {16, 33}, {22, 36}, {14, 40}, {20, 41}, {26, 30}, {28, 22}, {30, 14}, {8, 41}}) {
            // Each pair is the top left corner of a 3 by 3 patch, not its centre. Nothing clips
            // the patches to the animal, so a corner too near the edge would add orange pixels
            // outside the body and the outline would follow them.
            g.rect(x, y, 3, 3, Ink::Orange);
        }
        Canvas c(48, 64);
        c.stamp(g.outlined(), 3, 1, 1, 1);
        frames.push_back(c);
    }
    return frames;
}

std::vector<Canvas> elephantFrames()
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas e(44, 36);
        // Gives 0, 1, 1, 0, so the trunk rises and falls within one loop and ends where it began.
        const int trunk = frame < 2 ? frame : 3 - frame;
        for (const int x : {6, 13, 24, 31}) {
            e.rect(x, 24, 6, 11, Ink::Stone);
        }
        e.ellipse(20, 18, 17, 11, Ink::Stone);
        e.disc(35, 12, 7, Ink::Stone);
        e.ellipse(30, 13, 5, 7, Ink::Ash); // ear
        // Only the two lower corners depend on trunk: their rows are 30 and 31 at rest and 27 and
        // 28 when raised. The upper corners stay on row 14, so the trunk shortens from the tip and
        // never parts from the head.
        e.polygon({{38, 14}, {42, 14}, {43, 30 - trunk * 3}, {40, 31 - trunk * 3}}, Ink::Stone);
        e.set(37, 10, Ink::Outline);
        // The tusk follows the trunk polygon in drawing order because the two overlap; the other
        // way round, the trunk would hide it.
        e.line(39, 18, 42, 20, Ink::White); // tusk
        e.line(3, 14, 1, 20, Ink::Outline); // tail
        Canvas c(48, 48);
        c.stamp(e.outlined(), 1, 10, 1, 1);
        frames.push_back(c);
    }
    return frames;
}

// --- things -------------------------------------------------------------------

// A still thing with a glint that crosses it, so it catches the eye.
std::vector<Canvas> glinting(const Canvas& base)
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        // Every frame starts from a fresh copy of the base, so the streak of one frame leaves no
        // trace in the next.
        Canvas c = base;
        // Only frames 0 and 1 carry the streak. Frames 2 and 3 are the plain picture, which puts a
        // pause between two glints.
        if (frame < 2) {
            for (int y = 0; y < c.height(); ++y) {
                // The streak slants one column to the right every three rows. On a 16-row picture
                // it goes from column 3 to 8 in frame 0, and from column 8 to 13 in frame 1, so
                // the second frame takes over where the first ended.
                const int x = 3 + frame * 5 + y / 3;
                // The width test comes first so that at() is not asked for a column beyond the
                // canvas, which a narrow or tall picture could cause. Skipping clear and outline
                // pixels keeps the silhouette and its dark edge unchanged.
                if (x < c.width() && c.at(x, y) != Ink::Clear && c.at(x, y) != Ink::Outline) {
                    c.set(x, y, Ink::White);
                }
            }
        }
        frames.push_back(c);
    }
    return frames;
}

Canvas thing(const std::vector<std::string>& rows)
{
    // The braces at each call become the vector of strings, one per pixel row. This art has its
    // outline drawn into the strings, which is why the callers pass it to glinting() without
    // calling outlined().
    return pixelArt(rows);
}

std::vector<Canvas> walletFrames()
{
    // One drawing is enough for the whole animation, since glinting() turns it into four frames.
    // The other item functions built on thing() work the same way.
    return glinting(thing({
        "................",
        "................",
        "................",
        "..KKKKKKKKKKKK..",
        ".KbbbbbbbbbbbbK.",
        ".KbuuuuuuuuuubK.",
        ".KbullllllluubK.",
        ".KbuggggggguubK.",
        ".KbbbbbbbbbbYbK.",
        ".KbbbbbbbbbbbbK.",
        ".KbuuuuuuuuuubK.",
        ".KbbbbbbbbbbbbK.",
        "..KKKKKKKKKKKK..",
        "................",
        "................",
        "................",
    }));
}

// The hospital's vending machine: a red cabinet with a window of snacks and a
// coin slot whose light blinks, outlined like every standing thing.
std::vector<Canvas> vendingMachineFrames()
{
    std::vector<Canvas> frames;
    // Two frames are enough, because the small light is the one part that differs between them.
    for (int frame = 0; frame < 2; ++frame) {
        Canvas v(24, 36);
        v.rect(1, 1, 22, 34, Ink::Red);
        // The outline is drawn by hand on the edge of the canvas, so the machine fills its full 24
        // by 36 pixels and the sprite size equals the cabinet size.
        v.frame(0, 0, 24, 36, Ink::Outline);
        v.hline(1, 22, 1, Ink::Rose);
        v.rect(3, 4, 13, 22, Ink::Ice);
        v.frame(2, 3, 15, 24, Ink::Outline);
        // Makes shelves at rows 6, 11, 16 and 21, with packets at columns 4, 7, 10 and 13. The
        // last packet ends at column 14 and row 23, inside the window, which covers columns 3 to
        // 15 and rows 4 to 25.
        for (int y = 6; y < 25; y += 5) {
            for (int x = 4; x < 15; x += 3) {
                // Because x advances by 3, the remainder of x + y depends on the shelf alone, so
                // each shelf holds one colour. Row 6 gives 10 % 3 = 1, grass; row 11 gives 0,
                // gold; row 16 gives 2, orange; row 21 is grass again. A different column step
                // would mix the colours within a shelf.
                v.rect(x, y, 2, 3, (x + y) % 3 == 0 ? Ink::Gold : (x + y) % 3 == 1 ? Ink::Grass : Ink::Orange);
            }
        }
        v.rect(18, 6, 3, 7, Ink::Slate);
        v.rect(19, 15, 2, 2, frame == 0 ? Ink::Lime : Ink::Forest);
        v.rect(4, 29, 12, 3, Ink::Outline);
        // Moving is fine here because v is not used again and each pass builds a new canvas.
        frames.push_back(std::move(v));
    }
    return frames;
}

std::vector<Canvas> lollipopFrames()
{
    return glinting(thing({
        "................",
        ".....KKKK.......",
        "....KRRRRK......",
        "...KRoRWRRK.....",
        "...KRWRoRoK.....",
        "...KRoRWRRK.....",
        "....KRRRRK......",
        ".....KWWK.......",
        "......KWK.......",
        "......KWK.......",
        "......KWK.......",
        "......KWK.......",
        "......KWK.......",
        ".......K........",
        "................",
        "................",
    }));
}

std::vector<Canvas> gavelFrames()
{
    return glinting(thing({
        "................",
        "................",
        "...KKKKKKK......",
        "..KbbbbbbbK.....",
        "..KuubbbuuK.....",
        "..KbbbbbbbK.....",
        "...KKKbKKK......",
        ".....KbK........",
        ".....KbK........",
        ".....KbK........",
        ".....KbK........",
        ".....KbK........",
        "..KKKKKKKKK.....",
        ".KuuuuuuuuuK....",
        "..KKKKKKKKK.....",
        "................",
    }));
}

std::vector<Canvas> donutFrames()
{
    return glinting(thing({
        "................",
        "................",
        "....KKKKKKK.....",
        "...KoooooooK....",
        "..KoYoooWoooK...",
        "..KooookoooRK...",
        "..KoWoKKKooooK..",
        "..KooKttKoYooK..",
        "..KooKttKooooK..",
        "..KoooKKKoWoK...",
        "..KtoRoooooottK.",
        "...KttoooottK...",
        "....KKttttKK....",
        "......KKKK......",
        "................",
        "................",
    }));
}

std::vector<Canvas> helmetFrames()
{
    return glinting(thing({
        "................",
        "................",
        ".....KKKKKK.....",
        "....KRRRRRRK....",
        "...KRRYYYYRRK...",
        "..KRRRYRRYRRRK..",
        "..KRRRYYYYRRRK..",
        "..KRRRRRRRRRRK..",
        "..KRmRmRRmRmRK..",
        ".KRRRRRRRRRRRRK.",
        "KmmmmmmmmmmmmmmK",
        ".KKKKKKKKKKKKKK.",
        "................",
        "................",
        "................",
        "................",
    }));
}

std::vector<Canvas> chopsticksFrames()
{
    // The sticks lean against the slant of the glint, so it crosses them in few places: one
    // coloured pixel lights up at column 7, row 12 in frame 0, and one at column 9, row 5 in frame
    // 1.
    return glinting(thing({
        "................",
        "................",
        "...........KK...",
        "..........KRK...",
        ".........KRK..KK",
        "........KRK..KRK",
        ".......KRK..KRK.",
        "......KYK..KRK..",
        ".....KYK..KYK...",
        "....KYK..KYK....",
        "...KYK..KYK.....",
        "..KYK..KYK......",
        "..KK..KYK.......",
        "......KK........",
        "................",
        "................",
    }));
}

std::vector<Canvas> logbookFrames()
{
    return glinting(thing({
        "................",
        "................",
        "..KKKKKKKKKKK...",
        "..KfgggggggfK...",
        "..KfgcccccgfK...",
        "..KfgcHHHcgfK...",
        "..KfgcccccgfK...",
        "..KfggggggggK...",
        "..KfggYgYgggK...",
        "..KfggggggggK...",
        "..KfggggggggK...",
        "..KfWWWWWWWWK...",
        "..KKKKKKKKKKK...",
        "................",
        "................",
        "................",
    }));
}

std::vector<Canvas> noteFrames()
{
    // A note pinned to a post, fluttering.
    std::vector<Canvas> frames;
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(16, 16);
        // The post goes down first and the paper over it, so the post shows only below row 10. Its
        // frame is drawn by hand and closes on row 15, the last row of the canvas.
        c.rect(7, 8, 2, 8, Ink::Brown);
        c.frame(6, 7, 4, 9, Ink::Outline);
        const int lift = frame % 2;
        // Only the upper right corner uses lift, moving between rows 1 and 2. The other three
        // corners stay put, so the sheet seems to flap at one corner while the pin and the writing
        // keep still.
        c.polygon({{2, 1}, {13, 1 + lift}, {13, 10}, {2, 10}}, Ink::Cream);
        c.hline(4, 11, 4, Ink::Stone);
        c.hline(4, 10, 6, Ink::Stone);
        c.hline(4, 8, 8, Ink::Stone);
        c.set(7, 2, Ink::Red);
        // The shape of the paper differs between frames, so the outline is worked out for each
        // one. This animation does not go through glinting().
        frames.push_back(c.outlined());
    }
    return frames;
}

// A boarding pass with a coloured stripe for its destination.
std::vector<Canvas> ticketFrames(Ink stripe)
{
    Canvas c(16, 16);
    // The card keeps to columns 1 to 14 and rows 4 to 11, which leaves clear pixels on all sides
    // of it for the outline.
    c.rect(1, 4, 14, 8, Ink::White);
    // Painted over the top two rows of the card; this stripe is all that tells one destination's
    // ticket from the other.
    c.rect(1, 4, 14, 2, stripe);
    c.vline(10, 6, 11, Ink::Silver);
    c.hline(3, 8, 8, Ink::Stone);
    c.hline(3, 6, 10, Ink::Stone);
    c.rect(12, 8, 2, 2, Ink::Outline);
    // The outline has to be there before the glint, which recognises outline pixels by their ink
    // and steps round them.
    return glinting(c.outlined());
}

std::vector<Canvas> sunglassesFrames()
{
    // On rows 6 to 8 the streak is at column 5 in frame 0 and column 10 in frame 1, so the light
    // jumps from the left lens to the right one. Moving the lenses in the art would lose this.
    return glinting(thing({
        "................",
        "................",
        "................",
        "................",
        "................",
        "KKKKKKKKKKKKKKKK",
        "KnnnnnnKKnnnnnnK",
        "KniinnnKKniinnnK",
        "KninnnK..KninnnK",
        ".KnnnK....KnnnK.",
        "..KKK......KKK..",
        "................",
        "................",
        "................",
        "................",
        "................",
    }));
}

std::vector<Canvas> cactusFruitFrames()
{
    return glinting(thing({
        "................",
        "................",
        "......KgK.......",
        ".....KgggK......",
        "....KmmmmmK.....",
        "...KmoommmmK....",
        "...KmoWmmmmK....",
        "...KmmmmmYmK....",
        "...KmmYmmmmK....",
        "...KmmmmmmmK....",
        "....KmmmYmK.....",
        ".....KmmmK......",
        "......KKK.......",
        "................",
        "................",
        "................",
    }));
}

std::vector<Canvas> souvenirFrames()
{
    // A carved wooden giraffe.
    return glinting(thing({
        "..........KK....",
        ".........KbbK...",
        ".........KbtK...",
        "........KbbK....",
        "........KbK.....",
        ".......KbuK.....",
        ".......KbbK.....",
        "..KKKKKbbbK.....",
        ".KbbubbbbbK.....",
        ".KbbbbbubbK.....",
        "..KbKKKKbK......",
        "..KbK..KbK......",
        "..KbK..KbK......",
        ".KKKKKKKKKK.....",
        ".KuuuuuuuuK.....",
        "..KKKKKKKK......",
    }));
}

// The festival permit: a signed sheet with the police station's red seal
// pressed over its corner.
std::vector<Canvas> festivalPermitFrames()
{
    return glinting(thing({
        "................",
        ".KKKKKKKKKKK....",
        ".KcccccccccK....",
        ".KcHHHHHHHcK....",
        ".KcccccccccK....",
        ".KcHHHHHHccK....",
        ".KcccccccccK....",
        ".KcHHHHHHHcK....",
        ".KcccccccKKKK...",
        ".KcHHHccKRRRRK..",
        ".KcccccKRooRRRK.",
        ".KcinicKRoRRRRK.",
        ".KcccccKRRRRRmK.",
        ".KKKKKKKKRmmmK..",
        ".........KKKK...",
        "................",
    }));
}

// Three tiers of sponge under pink icing, one candle on top, on a silver plate.
std::vector<Canvas> foundersCakeFrames()
{
    // The cake takes the full height, from the flame on row 0 to the plate's outline on row 15.
    // Another tier would need a larger canvas and matching size and hit box in areaItemTypes.
    return glinting(thing({
        "......KyK.......",
        "......KYK.......",
        "......KoK.......",
        "......KWK.......",
        "....KKKKKKK.....",
        "....KoooooK.....",
        "....KcoccoK.....",
        "..KKKcccccKKK...",
        "..KoooooooooK...",
        "..KcoccoccocK...",
        ".KKcccccccccKKK.",
        ".KooooooooooooK.",
        ".KcoccocccoccoK.",
        ".KccccccccccccK.",
        "KvvvvvvvvvvvvvvK",
        ".KKKKKKKKKKKKKK.",
    }));
}

// A spiral notepad of lined pages, its corner folded down to keep the place.
std::vector<Canvas> speechNotesFrames()
{
    return glinting(thing({
        "................",
        "...v.v.v.v.v....",
        "..KvKvKvKvKvK...",
        "..KWWWWWWWWWK...",
        "..KWHHHHHHHWK...",
        "..KWWWWWWWWWK...",
        "..KWHHHHHWWWK...",
        "..KWWWWWWWWWK...",
        "..KWHHHHHHHWK...",
        "..KWWWWWWWWWK...",
        "..KWHHHHWKKKK...",
        "..KWWWWWWKvK....",
        "..KWHHHHHKK.....",
        "..KWWWWWWK......",
        "..KKKKKKKK......",
        "................",
    }));
}

std::vector<ItemType> areaItemTypes()
{
    // Hit boxes hold x, y, width and height in sprite pixels. This one spans columns 4 to 27 and
    // rows 6 to 47 of a 32 by 48 person, down to the feet but short of both sides.
    const HitBox person{4, 6, 24, 42};
    const HitBox tile{0, 0, 16, 16};
    // The two sizes in an entry must match the canvas its function paints, as 48, 64 does for
    // giraffeFrames, and the hit box must fit inside them: the giraffe's ends at column 39 and row
    // 61 and leaves out most of the neck. The last field is the painting function itself, not its
    // result. ticketFrames needs a colour, so both tickets wrap it in a small lambda that supplies
    // one.
    return {
        // Euclid House
        {"cat", "Mr. Whiskers", "Your cat. He has opinions. Press A to listen to them.", false, 16, 16, 300, tile,
            catFrames},
        {"wallet", "Wallet", "Your wallet, left on the kitchen table. There might be money in it.", false, 16, 16, 200,
            tile, walletFrames},
        // Hospital
        {"nurse", "Nurse Patel", "The head nurse. She heals people for a fee. Press A to talk.", false, 32, 48, 400,
            person, nurseFrames},
        {"doctor", "Dr. Okafor", "The doctor on duty. Full of health tips. Press A to talk.", false, 32, 48, 450,
            person, doctorFrames},
        {"vending_machine", "Vending Machine", "Crisps and regret, $2 a bag. Press A to buy.", false, 24, 36, 700,
            HitBox{0, 18, 24, 18}, vendingMachineFrames},
        {"lollipop", "Lollipop", "A free lollipop for brave patients. Sugar-free, flavour-free.", true, 16, 16, 250,
            tile, lollipopFrames},
        // Courthouse
        {"judge", "Judge Marbleton", "The Honourable Judge Marbleton. Press A to address the court.", false, 32, 48,
            500, person, judgeFrames},
        {"clerk", "Court Clerk", "The court clerk, bored since 1994. Press A for a joke.", false, 32, 48, 450, person,
            clerkFrames},
        {"gavel", "Spare Gavel", "A spare gavel. Order! Order! (Not legally binding.)", true, 16, 16, 250, tile,
            gavelFrames},
        // Police Station
        {"police_officer", "Officer Brody", "On desk duty, coffee in hand. Press A to talk.", false, 32, 48, 400, person,
            officerFrames},
        {"donut", "Donut", "A glazed donut with sprinkles. Evidence, probably.", true, 16, 16, 250, tile, donutFrames},
        // Fire Station
        {"fire_captain", "Captain Blaze", "In charge of Engine 1. Press A to talk.", false, 32, 48, 400, person,
            captainFrames},
        {"firefighter", "Firefighter Rosa", "Rolling hoses, as ever. Press A to talk.", false, 32, 48, 420,
            person, firefighterFrames},
        {"dalmatian", "Spot", "The station dalmatian. Good dog. Press A.", false, 32, 32, 220,
            HitBox{4, 10, 26, 20}, dalmatianFrames},
        {"fire_helmet", "Fire Helmet", "A real firefighter's helmet. Try it on!", true, 16, 16, 250, tile,
            helmetFrames},
        // Golden Dragon
        {"waiter", "Mr. Wong", "The waiter. Dumplings and fortunes. Press A.", false, 32, 48, 350, person,
            waiterFrames},
        {"diner", "Diner", "A diner enjoying the noodles very loudly. Press A.", false, 32, 48, 300, person,
            dinerFrames},
        {"chopsticks", "Chopsticks", "A pair of lucky chopsticks. Nobody knows what makes them lucky.", true, 16, 16,
            250, tile, chopsticksFrames},
        // Camp Evergreen
        {"ranger", "Ranger Dot", "Looks after the empty camp. Press A to talk.", false, 32, 48, 450,
            person, rangerFrames},
        {"owl", "Owl", "An owl who has seen things. Mostly mice. Press A.", false, 16, 16, 500, tile, owlFrames},
        {"logbook", "Ranger's Logbook", "Ranger Dot's lost logbook, slightly damp. She will want it back.", true, 16,
            16, 250, tile, logbookFrames},
        {"camp_note", "Old Note", "A note pinned to a post. Press A to read it.", false, 16, 16, 300, tile,
            noteFrames},
        // Airport
        {"ticket_agent", "Ticket Agent", "The ticket agent of Zarvello Air. Press A to buy a ticket.", false, 32, 48,
            400, person, ticketAgentFrames},
        {"traveller", "Weary Traveller", "A traveller whose flight left without them. Press A.", false, 32, 48, 500,
            person, travellerFrames},
        {"ticket_arizona", "Ticket to Arizona", "A boarding pass for the flight to Arizona, gate A. Window seat.",
            true, 16, 16, 250, tile, [] { return ticketFrames(Ink::Orange); }},
        {"ticket_africa", "Ticket to Africa", "A boarding pass for the flight to Africa, gate B. Aisle seat.", true, 16,
            16, 250, tile, [] { return ticketFrames(Ink::Grass); }},
        {"sunglasses", "Sunglasses", "Somebody's sunglasses. You look cooler already.", true, 16, 16, 250, tile,
            sunglassesFrames},
        // Arizona Desert
        {"trader", "Dusty", "Dusty runs the roadside stall. Press A to trade.", false, 32, 48, 450, person,
            traderFrames},
        {"tortoise", "Tortoise", "A desert tortoise in no hurry at all. Press A.", false, 32, 32, 600,
            HitBox{6, 14, 22, 16}, tortoiseFrames},
        {"cactus_fruit", "Cactus Fruit", "A ripe prickly pear, the spines carefully removed. Good for you.", true, 16,
            16, 250, tile, cactusFruitFrames},
        // Africa
        {"safari_guide", "Amara", "The safari guide. Press A to talk.", false, 32, 48, 400, person,
            guideFrames},
        {"giraffe", "Giraffe", "A giraffe, chewing thoughtfully. Press A.", false, 48, 64, 450,
            HitBox{4, 36, 36, 26}, giraffeFrames},
        {"elephant", "Elephant", "An elephant. She never forgets a face. Press A.", false, 48, 48, 500,
            HitBox{2, 16, 44, 30}, elephantFrames},
        {"souvenir", "Wooden Giraffe", "A carved wooden giraffe from the safari camp. A proper souvenir.", true, 16,
            16, 250, tile, souvenirFrames},
        // Founders' Day: things the main quest hands out
        {"festival_permit", "Festival Permit",
            "The permit for Zarvello's Founders' Day, signed and stamped by Officer Brody.", true, 16, 16, 250, tile,
            festivalPermitFrames},
        {"founders_cake", "Founders' Cake", "Mr. Wong's three-tier Founders' Day cake. Keep it well away from cars.",
            true, 16, 16, 250, tile, foundersCakeFrames},
        {"speech_notes", "Speech Notes",
            "The founders' names, copied out of Ranger Dot's logbook for the festival speech.", true, 16, 16, 250,
            tile, speechNotesFrames},
    };
}

} // namespace

void addAreaItems(AssetCatalog& catalog)
{
    // The table is built anew on each call and handed over whole, so a new item needs just a
    // painting function and an entry in areaItemTypes.
    addItemTypes(catalog, areaItemTypes());
}

} // namespace dz::content

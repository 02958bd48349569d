/*
 * Paints small character sprites pixel by pixel and supplies the lists of poses that animate them.
 * figure() takes a Look, a facing and a Pose, paints the body from back to front on an inner
 * canvas, outlines it, mirrors it for Left, and then adds the shadow and the effects. The front
 * and back views share their helpers through a flag, while the side view is painted facing right.
 * The cycle functions just fill in Pose numbers; front(), side() and effects() each interpret
 * stages such as punch 3 or bow 2, so a change to a stage has to be made in step across them.
 */
#include "sprites/Figures.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace dz::content::figures {

namespace {

// The figure is painted into a canvas two pixels smaller than the frame, then
// outlined, which brings it to the frame size.
constexpr int InnerWidth = FrameWidth - 2;
constexpr int InnerHeight = FrameHeight - 2;
constexpr int Hip = 31; // top row of the legs; legs do not bob
constexpr int Sole = 43; // bottom row of the shoes

Ink dark(Ink ink)
{
    return Palette::darker(ink);
}

Ink light(Ink ink)
{
    return Palette::lighter(ink);
}

// A line `width` pixels thick, thickened to the right.
void thick(Canvas& c, int x0, int y0, int x1, int y1, int width, Ink ink)
{
    // Each copy moves one column, so the thickness is measured along a row. That suits steep
    // limbs; a level line would merely grow longer, and the level punching arm is painted with
    // rect instead.
    for (int i = 0; i < width; ++i) {
        c.line(x0 + i, y0, x1 + i, y1, ink);
    }
}

// Rays may run past the edge: the punch star at x 1 with size 2 reaches column -1, so set has to
// ignore points off the canvas.
void star(Canvas& c, int x, int y, int size, Ink core, Ink rays)
{
    c.set(x, y, core);
    for (int i = 1; i <= size; ++i) {
        c.set(x - i, y, rays);
        c.set(x + i, y, rays);
        c.set(x, y - i, rays);
        c.set(x, y + i, rays);
    }
}

// Only over transparent pixels: effects that must not cover the figure.
void behind(Canvas& c, int x, int y, Ink ink)
{
    if (c.at(x, y) == Ink::Clear) {
        c.set(x, y, ink);
    }
}

// --- seen from the front or the back ----------------------------------------

void frontLegs(Canvas& c, const Look& k, const Pose& p)
{
    const Ink jeans = k.trousers;
    // Paints one leg and its shoe from the left column x0. Trousers and skirt differ above the
    // shoe, but both end at the same bottom row, so the shoe code fits either.
    const auto leg = [&](int x0, int lift) {
        // The shoe takes the three rows below the leg. With no lift the leg ends at row 40 and the
        // shoe fills 41 to 43; a lift of 2 shortens the leg to row 38 and carries the shoe up with
        // it.
        const int bottom = Sole - 3 - lift;
        if (k.skirt) {
            // Bare legs start at row 36, one row above the skirt's hem at 37, so no gap shows. The
            // height is 5 rows with no lift, and a lift of 5 would leave nothing to draw.
            c.rect(x0 + 1, Hip + 5, 3, bottom - Hip - 4, k.skin);
            c.vline(x0 + 3, Hip + 5, bottom, dark(k.skin));
        } else {
            c.rect(x0, Hip, 5, bottom - Hip + 1, jeans);
            c.vline(x0 + 4, Hip + 1, bottom, dark(jeans));
            c.set(x0 + 1, Hip + 3, light(jeans));
        }
        // A sneaker: toe cap, a stripe and a darker sole.
        c.rect(x0 - 1, bottom + 1, 6, 2, k.shoes);
        c.hline(x0 - 1, x0 + 4, bottom + 3, dark(k.shoes));
        c.set(x0 + 1, bottom + 1, light(k.shoes));
    };
    // In the front and back views the far limbs are on the left of the picture and the near ones
    // on the right. Foot offsets are not read here; a step shows through the lifts alone.
    leg(10, p.farLift);
    leg(16, p.nearLift);
    if (!k.skirt) {
        // The legs cover columns 10 to 14 and 16 to 20. This joins them across column 15 at the
        // hips.
        c.rect(10, Hip, 11, 2, jeans);
    } else {
        // Painted after the legs so that the skirt covers their upper ends.
        c.polygon({{9, Hip - 1}, {21, Hip - 1}, {22, Hip + 6}, {8, Hip + 6}}, k.trousers);
        c.hline(8, 22, Hip + 6, dark(k.trousers));
    }
}

// A raised arm has one fixed shape, and raise is ignored for it. A hanging arm keeps its length
// and slides up or down as a whole.
void frontArm(Canvas& c, const Look& k, int x0, int top, int raise, bool up, bool shadeSide)
{
    const Ink sleeve = shadeSide ? dark(k.jacket) : k.jacket;
    if (up) {
        c.rect(x0, top + 5, 3, 13, sleeve);
        c.rect(x0, top + 2, 3, 3, k.skin);
        c.set(x0 + 1, top + 2, light(k.skin));
        return;
    }
    // Rows grow downwards, so a positive raise lifts the arm: a raise of 3 starts the sleeve at
    // top + 15. The side view uses the same hand value as a sideways swing instead.
    const int shoulder = top + 18 - raise;
    c.rect(x0, shoulder, 3, 9, sleeve);
    c.rect(x0, shoulder + 9, 3, 2, k.skin);
    c.hline(x0, x0 + 2, shoulder + 8, dark(k.jacket));
}

// The head is an even 12 columns wide, from cx - 6 to cx + 5, so its middle lies between cx - 1
// and cx. Features are mirrored about that gap, which puts the ears at cx - 7 and cx + 6. Hair and
// hat come after the face because they overlap it.
void frontHead(Canvas& c, const Look& k, int top, int sx, bool back, bool blink)
{
    const int cx = 15 + sx;
    // Hair and face.
    if (back) {
        c.rect(cx - 6, top + 6, 12, 10, k.hair);
        c.rect(cx - 5, top + 15, 10, 1, k.hair);
        c.set(cx - 7, top + 10, k.skin);
        c.set(cx - 7, top + 11, k.skin);
        c.set(cx + 6, top + 10, dark(k.skin));
        c.set(cx + 6, top + 11, dark(k.skin));
        // Strands catching the light.
        for (const int x : {cx - 4, cx - 1, cx + 2}) {
            c.vline(x, top + 8, top + 10, light(k.hair));
        }
        c.hline(cx - 5, cx + 4, top + 14, dark(k.hair));
    } else {
        c.rect(cx - 6, top + 6, 12, 9, k.skin);
        c.hline(cx - 5, cx + 4, top + 15, k.skin);
        c.vline(cx + 5, top + 8, top + 14, dark(k.skin));
        c.set(cx - 7, top + 10, k.skin);
        c.set(cx - 7, top + 11, k.skin);
        c.set(cx + 6, top + 10, dark(k.skin));
        c.set(cx + 6, top + 11, dark(k.skin));
        c.rect(cx - 6, top + 6, 2, 3, k.hair);
        c.rect(cx + 4, top + 6, 2, 3, k.hair);
        if (blink) {
            // A closed eye keeps the lower row of the open one, so the eyes do not jump during a
            // blink.
            c.hline(cx - 4, cx - 3, top + 11, Ink::Outline);
            c.hline(cx + 2, cx + 3, top + 11, Ink::Outline);
        } else {
            c.rect(cx - 4, top + 10, 2, 2, Ink::Outline);
            c.rect(cx + 2, top + 10, 2, 2, Ink::Outline);
            c.set(cx - 4, top + 10, Ink::White);
            c.set(cx + 2, top + 10, Ink::White);
        }
        c.set(cx - 5, top + 13, Ink::Peach);
        c.set(cx + 4, top + 13, Ink::Peach);
        c.hline(cx - 1, cx, top + 13, Ink::Maroon);
        if (k.beard) {
            c.rect(cx - 5, top + 13, 10, 3, k.hair);
            // The beard has just covered the mouth, so the mouth is painted again.
            c.hline(cx - 1, cx, top + 13, Ink::Maroon);
        }
    }
    if (k.longHair) {
        // The side strands are two columns wide and take in the ear columns, so long hair hides
        // the ears from the front and from the back.
        c.rect(cx - 7, top + 6, 2, 12, k.hair);
        c.rect(cx + 5, top + 6, 2, 12, k.hair);
        if (back) {
            c.rect(cx - 6, top + 6, 12, 13, k.hair);
        }
    }
    // Headwear.
    if (k.hat == Ink::Clear) {
        c.rect(cx - 6, top + 2, 12, 5, k.hair);
        c.hline(cx - 4, cx + 3, top + 1, k.hair);
        c.set(cx - 3, top + 2, light(k.hair));
        c.set(cx - 2, top + 2, light(k.hair));
        // A clear hat colour means a bare head. Returning here also makes the cap flag irrelevant
        // without a hat.
        return;
    }
    c.hline(cx - 4, cx + 3, top, k.hat);
    c.hline(cx - 5, cx + 4, top + 1, k.hat);
    c.rect(cx - 6, top + 2, 12, 4, k.hat);
    c.vline(cx + 5, top + 2, top + 5, dark(k.hat));
    c.set(cx - 3, top + 1, light(k.hat));
    c.set(cx - 4, top + 2, light(k.hat));
    if (k.cap) {
        if (back) {
            // The strap and its little adjuster at the back.
            c.hline(cx - 2, cx + 1, top + 5, Ink::Cream);
            c.hline(cx - 6, cx + 5, top + 6, dark(k.hat));
        } else {
            c.hline(cx - 7, cx + 6, top + 6, k.hat);
            c.hline(cx - 6, cx + 5, top + 7, dark(k.hat));
            c.hline(cx - 1, cx, top + 3, Ink::White); // the badge on the front
            c.set(cx - 1, top + 4, Ink::White);
        }
    } else {
        c.hline(cx - 8, cx + 7, top + 6, dark(k.hat)); // a round brim
    }
}

void frontTorso(Canvas& c, const Look& k, int top, int sx, bool back)
{
    // With no sway the torso fills columns 9 to 20. The arms in front() take 6 to 8 and 21 to 23,
    // so they touch it on both sides; change the width here and the arm columns must follow.
    const int x0 = 9 + sx;
    c.hline(x0 + 1, x0 + 10, top + 17, k.jacket);
    c.rect(x0, top + 18, 12, 10, k.jacket);
    c.vline(x0 + 10, top + 18, top + 27, dark(k.jacket));
    c.vline(x0 + 11, top + 18, top + 27, dark(k.jacket));
    c.vline(x0, top + 18, top + 26, light(k.jacket));
    c.hline(x0, x0 + 11, top + 27, dark(k.jacket));
    c.rect(x0 + 4, top + 16, 4, 1, dark(k.skin)); // neck
    if (back) {
        c.vline(x0 + 5, top + 19, top + 26, dark(k.jacket));
    } else {
        // Open jacket over a shirt, a zip and two pockets.
        c.rect(x0 + 4, top + 17, 4, 3, k.shirt);
        c.vline(x0 + 5, top + 20, top + 26, k.shirt);
        c.vline(x0 + 6, top + 20, top + 26, dark(k.jacket));
        c.hline(x0 + 1, x0 + 3, top + 23, dark(k.jacket));
        c.hline(x0 + 8, x0 + 10, top + 23, dark(k.jacket));
        if (k.apron) {
            c.rect(x0 + 2, top + 19, 8, 10, k.apronInk);
            c.vline(x0 + 9, top + 19, top + 28, dark(k.apronInk));
            c.hline(x0 + 3, x0 + 8, top + 24, dark(k.apronInk));
        }
    }
    if (!k.skirt) {
        // With bob 0 the belt lies on row 30, just above the legs. With bob 1 it moves to row 31
        // and covers their first row, which works because the torso is painted after the legs.
        c.hline(x0, x0 + 11, top + 28, Ink::Umber); // belt
        if (!back && !k.apron) {
            c.hline(x0 + 5, x0 + 6, top + 28, Ink::Gold);
        }
    }
}

// Sway shifts the torso, arms and head but not the legs, so the figure leans over planted feet. A
// punch replaces the near arm and is painted after the head, so that the fist can pass in front of
// it.
void front(Canvas& c, const Look& k, const Pose& p, bool back)
{
    const int top = 2 + p.bob;
    frontLegs(c, k, p);
    frontTorso(c, k, top, p.sway, back);
    // Seen from the front the figure's right arm is on our left.
    const int leftX = 6 + p.sway;
    const int rightX = 21 + p.sway;
    const bool punching = p.punch > 0;
    frontArm(c, k, leftX, top, p.farHand, p.farArmUp, false);
    if (!punching) {
        frontArm(c, k, rightX, top, p.nearHand, p.nearArmUp, true);
    }
    frontHead(c, k, top, p.sway, back, p.blink);
    if (punching) {
        if (back) {
            // Punching upwards, away from us.
            const int reach = p.punch >= 2 ? 0 : 4;
            // The sleeve ends at top + 17 at both stages while the fist climbs: at stage 1 it
            // covers 10 rows from top + 8, and from stage 2 on 14 rows from top + 4.
            c.rect(rightX, top + reach + 4, 3, 14 - reach, dark(k.jacket));
            c.rect(rightX - 1, top + reach, 5, 4, k.skin);
            c.hline(rightX - 1, rightX + 3, top + reach + 1, dark(k.skin));
        } else if (p.punch == 1) {
            c.rect(rightX, top + 18, 3, 5, dark(k.jacket));
            c.rect(rightX - 1, top + 15, 4, 4, k.skin);
            c.hline(rightX - 1, rightX + 2, top + 16, dark(k.skin));
        } else {
            // Straight at us: a big fist in front of the body.
            c.rect(rightX - 2, top + 18, 4, 4, dark(k.jacket));
            c.rect(12 + p.sway, top + 20, 7, 6, k.skin);
            c.hline(12 + p.sway, 18 + p.sway, top + 22, dark(k.skin));
            c.vline(14 + p.sway, top + 20, top + 22, dark(k.skin));
            c.vline(16 + p.sway, top + 20, top + 22, dark(k.skin));
            c.set(13 + p.sway, top + 20, light(k.skin));
        }
    }
    if (p.bow > 0) {
        if (back) {
            // Aiming up: the bow is held high in front of the face.
            c.line(7, top + 1, 11, top - 1, Ink::Brown);
            c.line(11, top - 1, 19, top - 1, Ink::Brown);
            c.line(19, top - 1, 23, top + 1, Ink::Brown);
            c.rect(6, top + 1, 3, 2, k.skin);
            c.rect(22, top + 1, 3, 2, k.skin);
        } else {
            // Aiming at us: the bow upright in front of the body.
            c.line(14, top + 17, 18, top + 20, Ink::Brown);
            c.vline(18, top + 20, top + 27, Ink::Brown);
            c.line(18, top + 27, 14, top + 30, Ink::Brown);
            c.vline(14, top + 18, top + 29, Ink::Cream);
            if (p.bow < 3) {
                // The arrowhead shows until stage 3. From then on effects() draws the arrow in
                // flight.
                c.rect(15, top + 22, 3, 3, Ink::Silver);
                c.set(16, top + 23, Ink::Outline);
            }
            c.rect(19, top + 23, 2, 2, k.skin);
        }
    }
}

// --- seen from the side, facing right ---------------------------------------

void sideLeg(Canvas& c, const Look& k, int foot, int lift, Ink jeans)
{
    const int hipX = 14;
    const int bottom = Sole - 3 - lift;
    if (k.skirt) {
        // The foot value moves the lower end of the leg sideways while the hip stays put, so a
        // positive foot is a step forward, to the right.
        thick(c, hipX + 1, Hip + 5, hipX + 1 + foot, bottom, 2, k.skin);
    } else {
        thick(c, hipX - 1, Hip, hipX - 1 + foot, bottom, 5, jeans);
        c.line(hipX + 3, Hip + 1, hipX + 3 + foot, bottom, dark(jeans));
    }
    const int fx = hipX + foot;
    c.rect(fx - 1, bottom + 1, 6, 2, k.shoes);
    c.set(fx + 5, bottom + 2, k.shoes);
    c.hline(fx - 1, fx + 5, bottom + 3, dark(k.shoes));
}

// Columns are fixed because the side view ignores sway; the head follows top alone. As in the
// front view, a clear hat colour leaves early with bare hair.
void sideHead(Canvas& c, const Look& k, int top, bool blink)
{
    // Face to the right, hair at the back.
    c.rect(11, top + 6, 9, 9, k.skin);
    c.hline(13, 18, top + 15, k.skin);
    c.rect(20, top + 9, 1, 2, k.skin); // nose
    c.rect(9, top + 5, 4, 9, k.hair);
    c.rect(13, top + 6, 1, 2, k.hair);
    c.rect(13, top + 9, 1, 2, dark(k.skin)); // ear
    c.set(14, top + 10, dark(k.skin));
    if (blink) {
        c.hline(17, 18, top + 10, Ink::Outline);
    } else {
        c.rect(17, top + 9, 2, 2, Ink::Outline);
        c.set(18, top + 9, Ink::White);
    }
    c.hline(18, 19, top + 13, Ink::Maroon);
    c.set(17, top + 12, Ink::Peach);
    if (k.beard) {
        c.rect(14, top + 12, 6, 4, k.hair);
        c.set(19, top + 13, Ink::Maroon);
    }
    if (k.longHair) {
        c.rect(8, top + 5, 5, 13, k.hair);
    }
    if (k.hat == Ink::Clear) {
        c.rect(10, top + 1, 10, 5, k.hair);
        c.hline(12, 17, top, k.hair);
        c.set(14, top + 1, light(k.hair));
        return;
    }
    c.hline(12, 17, top, k.hat);
    c.hline(11, 18, top + 1, k.hat);
    c.rect(10, top + 2, 10, 4, k.hat);
    c.set(13, top + 1, light(k.hat));
    c.set(12, top + 2, light(k.hat));
    c.hline(10, 19, top + 5, dark(k.hat));
    if (k.cap) {
        // The peak points the way Dabbo looks.
        c.hline(18, 24, top + 5, k.hat);
        c.hline(19, 23, top + 6, dark(k.hat));
        c.set(21, top + 5, light(k.hat));
    } else {
        c.hline(8, 21, top + 6, dark(k.hat));
    }
}

// Paints the far arm, both legs, the body, the head and last the near arm, so nearer parts cover
// farther ones. The near arm takes one role, chosen in the order punch, bow, raised, hanging. A
// raised far arm is left out, and the near one stands for both.
void side(Canvas& c, const Look& k, const Pose& p)
{
    const int top = 2 + p.bob;
    // Far limbs first, in shade; the body covers most of them.
    if (!p.farArmUp) {
        // Two steps darker than the jacket, so the far arm stays distinct from the body and from
        // the near sleeve's seam.
        thick(c, 14, top + 18, 14 + p.farHand, top + 26, 3, dark(dark(k.jacket)));
        c.rect(14 + p.farHand, top + 27, 3, 2, dark(k.skin));
    }
    sideLeg(c, k, p.farFoot, p.farLift, dark(k.trousers));
    sideLeg(c, k, p.nearFoot, p.nearLift, k.trousers);
    if (k.skirt) {
        c.polygon({{11, Hip - 1}, {19, Hip - 1}, {21, Hip + 6}, {9, Hip + 6}}, k.trousers);
        c.hline(9, 21, Hip + 6, dark(k.trousers));
    }
    // Body.
    c.rect(10, top + 17, 10, 11, k.jacket);
    c.vline(10, top + 18, top + 27, light(k.jacket));
    c.vline(19, top + 18, top + 27, dark(k.jacket));
    c.rect(18, top + 17, 2, 4, k.shirt);
    c.rect(13, top + 16, 3, 1, dark(k.skin));
    if (k.apron) {
        c.rect(17, top + 19, 3, 10, k.apronInk);
    }
    if (!k.skirt) {
        c.hline(10, 19, top + 28, Ink::Umber);
    }
    sideHead(c, k, top, p.blink);

    // The near arm, the punch, the bow.
    if (p.punch == 1) {
        // Stage 1 pulls the elbow back, away from the direction of the blow. Stages 2 and 3 share
        // the stretched arm below, and stage 3 gains its star in effects().
        thick(c, 14, top + 18, 10, top + 22, 3, k.jacket);
        c.rect(9, top + 22, 3, 3, k.skin);
    } else if (p.punch >= 2) {
        c.rect(14, top + 18, 9, 3, k.jacket);
        c.hline(14, 22, top + 20, dark(k.jacket));
        c.rect(23, top + 17, 4, 4, k.skin);
        c.vline(25, top + 17, top + 20, dark(k.skin));
    } else if (p.bow > 0) {
        c.rect(14, top + 18, 9, 3, k.jacket);
        c.rect(23, top + 18, 2, 3, k.skin);
        // The bow: an arc in front of the hand.
        c.line(22, top + 8, 25, top + 12, Ink::Brown);
        c.vline(25, top + 12, top + 25, Ink::Brown);
        c.line(25, top + 25, 22, top + 29, Ink::Brown);
        // The column where the string is held. The bow's tips are at column 22, so 22 gives a
        // straight string at stage 1, and 15 bends it back to the cheek at stage 2. The arrow's
        // tail starts at the same column and moves with it.
        const int pull = p.bow == 2 ? 15 : 22;
        if (p.bow <= 2) {
            c.line(22, top + 8, pull, top + 19, Ink::Cream);
            c.line(pull, top + 19, 22, top + 29, Ink::Cream);
            c.hline(pull, 27, top + 19, Ink::Brown);
            c.set(28, top + 19, Ink::Silver);
            c.set(pull, top + 18, Ink::Red);
            c.set(pull, top + 20, Ink::Red);
            if (p.bow == 2) {
                c.rect(pull - 1, top + 18, 2, 3, k.skin); // the drawing hand at the cheek
            }
        } else {
            c.vline(22, top + 9, top + 28, Ink::Cream);
        }
    } else if (p.nearArmUp) {
        // Raised forward, clear of the face.
        thick(c, 14, top + 19, 22, top + 12, 4, dark(k.jacket));
        thick(c, 15, top + 19, 23, top + 12, 2, k.jacket);
        c.rect(24, top + 9, 3, 4, k.skin);
    } else {
        // A sleeve with a dark seam on both sides stands out against the body.
        thick(c, 12, top + 18, 12 + p.nearHand, top + 26, 5, dark(k.jacket));
        // Three columns inside the five dark ones leave a seam on each side. Ending one row
        // earlier also leaves a dark cuff above the hand.
        thick(c, 13, top + 18, 13 + p.nearHand, top + 25, 3, k.jacket);
        c.set(13, top + 18, light(k.jacket));
        c.rect(13 + p.nearHand, top + 27, 3, 2, k.skin);
    }
}

// Effects drawn over the finished, outlined figure (frame coordinates).
void effects(Canvas& c, Facing facing, const Pose& p)
{
    // One more than in front() and side(), because the outline shifts the figure by one pixel. Row
    // top + 19 here is therefore the row of the arrow drawn at top + 19 in side().
    const int top = 3 + p.bob;
    if (p.punch == 3) {
        switch (facing) {
        case Facing::Right:
            star(c, 30, top + 19, 2, Ink::White, Ink::Lemon);
            c.set(29, top + 16, Ink::Gold);
            c.set(29, top + 22, Ink::Gold);
            break;
        case Facing::Left:
            // The picture is already mirrored when effects are drawn, so Left needs its own
            // columns. They follow x to 31 - x: 30 becomes 1 and 29 becomes 2. Keep the two cases
            // in step.
            star(c, 1, top + 19, 2, Ink::White, Ink::Lemon);
            c.set(2, top + 16, Ink::Gold);
            c.set(2, top + 22, Ink::Gold);
            break;
        case Facing::Down:
            star(c, 25, top + 28, 2, Ink::White, Ink::Lemon);
            c.set(27, top + 25, Ink::Gold);
            break;
        case Facing::Up:
            star(c, 25, 2, 2, Ink::White, Ink::Lemon);
            break;
        }
    }
    if (p.bow >= 3) {
        // The arrow on its way.
        const int travel = p.bow == 3 ? 0 : 2;
        switch (facing) {
        case Facing::Right:
            // Seen from the side, the arrow is visible for stage 3 alone; by stage 4 it has left
            // the frame.
            if (p.bow == 3) {
                c.hline(25, 30, top + 19, Ink::Brown);
                c.set(31, top + 19, Ink::Silver);
                c.set(25, top + 18, Ink::Red);
            }
            break;
        case Facing::Left:
            if (p.bow == 3) {
                c.hline(1, 6, top + 19, Ink::Brown);
                c.set(0, top + 19, Ink::Silver);
                c.set(6, top + 18, Ink::Red);
            }
            break;
        case Facing::Down:
            // The arrow coming towards us sinks and shrinks: rows 44 and 45 at stage 3, then row
            // 46 alone at stage 4.
            c.rect(15, 44 + travel, 2, 2 - travel / 2, Ink::Silver);
            break;
        case Facing::Up:
            // Flying upwards, the shaft shortens from rows 0 to 3 at stage 3 to rows 0 and 1 at
            // stage 4, as if sliding out of the top edge.
            c.vline(16, 0, 3 - travel, Ink::Brown);
            c.set(16, 0, Ink::Silver);
            break;
        }
    }
    // Zero is a valid first frame, so a negative value is what turns the sparkles off.
    if (p.sparkle >= 0) {
        // Sparkles drift up around the raised hands, a new set each frame.
        static constexpr std::array<std::array<int, 2>, 8> Spots{
            {{4, 12}, {26, 8}, {8, 4}, {22, 2}, {2, 24}, {28, 20}, {15, 1}, {12, 8}}};
        static constexpr std::array<Ink, 4> Inks{Ink::Lemon, Ink::White, Ink::Ice, Ink::Rose};
        for (std::size_t i = 0; i < Spots.size(); ++i) {
            // Each spot runs through four phases, offset by its index so that they do not flash
            // together. The first spot, at {4, 12}, is a small star on row 16 in frame 0, a dot on
            // row 15 in frame 1, a large star on row 14 in frame 2, and absent in frame 3.
            const int phase = (p.sparkle + static_cast<int>(i)) % 4;
            const int x = Spots[i][0];
            const int y = Spots[i][1] + 4 - phase;
            const Ink ink = Inks[(i + static_cast<std::size_t>(p.sparkle)) % Inks.size()];
            if (phase == 0) {
                star(c, x, y, 1, Ink::White, ink);
            } else if (phase == 1) {
                c.set(x, y, ink);
            } else if (phase == 2) {
                star(c, x, y, 2, Ink::White, ink);
            }
        }
    }
}

void shadow(Canvas& c)
{
    // A dithered patch under the feet reads as a soft shadow on any ground.
    for (int y = 43; y < FrameHeight; ++y) {
        for (int x = 6; x < 26; ++x) {
            // An ellipse centred on (15.5, 45). Columns 6 and 25 give exactly -1 and 1, so it
            // touches both ends of the loop on row 45. It ignores the pose, so the shadow stays on
            // the ground when the figure jumps.
            const double nx = (x - 15.5) / 9.5;
            const double ny = (y - 45.0) / 2.6;
            if (nx * nx + ny * ny <= 1.0 && Canvas::ditherPick(x, y, 8)) {
                behind(c, x, y, Ink::Outline);
            }
        }
    }
}

} // namespace

// The order of steps matters: the body must be complete before it is outlined, and the shadow must
// come after that, or its dots would be outlined too. Effects go on last, over everything and
// without an outline.
Canvas figure(const Look& look, Facing facing, const Pose& pose)
{
    Canvas inner(InnerWidth, InnerHeight);
    switch (facing) {
    case Facing::Down:
        front(inner, look, pose, false);
        break;
    case Facing::Up:
        front(inner, look, pose, true);
        break;
    case Facing::Right:
    case Facing::Left:
        side(inner, look, pose);
        break;
    }
    Canvas frame = inner.outlined();
    if (facing == Facing::Left) {
        // Mirroring comes before the shadow and the effects, whose coordinates are meant for the
        // finished frame.
        frame = frame.flippedX();
    }
    shadow(frame);
    effects(frame, facing, pose);
    return frame;
}

// Always faces the viewer; anything in the pose besides bob and blink keeps its default.
Canvas standing(const Look& look, int bob, bool blink)
{
    Pose pose;
    pose.bob = bob;
    pose.blink = blink;
    return figure(look, Facing::Down, pose);
}

Look dabbo()
{
    // Dabbo is the default Look, so changing a default there changes him as well.
    return Look{};
}

// A six-frame loop whose second half repeats the first with the feet exchanged: Near goes 4, 2, -1
// and then -4, -2, 1. A foot is lifted while it swings forward, as the near one is in the last two
// frames on its way from -4 back to 4. The four tables must keep equal lengths, since Near's size
// drives the loop.
std::vector<Pose> walkCycle()
{
    static constexpr std::array<int, 6> Near{4, 2, -1, -4, -2, 1};
    static constexpr std::array<int, 6> NearLift{0, 0, 0, 0, 2, 1};
    static constexpr std::array<int, 6> FarLift{0, 2, 1, 0, 0, 0};
    static constexpr std::array<int, 6> Bob{0, 1, 0, 0, 1, 0};
    std::vector<Pose> poses;
    for (std::size_t i = 0; i < Near.size(); ++i) {
        Pose pose;
        pose.bob = Bob[i];
        pose.nearFoot = Near[i];
        pose.farFoot = -Near[i];
        pose.nearLift = NearLift[i];
        pose.farLift = FarLift[i];
        // Each hand swings against the foot on its own side, at three quarters of the stride.
        // Integer division drops the fraction towards zero, so 4 gives -3 and 3, 2 gives -1 and 1,
        // and a foot at 1 or -1 leaves both hands at 0.
        pose.nearHand = -Near[i] * 3 / 4;
        pose.farHand = Near[i] * 3 / 4;
        poses.push_back(pose);
    }
    return poses;
}

// Holds the wind-up for two frames, stretches, hits on stage 3, where the star appears, and draws
// back through the same stages.
std::vector<Pose> punchCycle()
{
    std::vector<Pose> poses;
    for (const int punch : {1, 1, 2, 3, 2, 1}) {
        Pose pose;
        pose.punch = punch;
        pose.nearFoot = 2;
        pose.farFoot = -2;
        poses.push_back(pose);
    }
    return poses;
}

// Raises the bow, holds it drawn for two frames, releases at stage 3, lets the arrow fly on at
// stage 4 and returns to the start. The wide, fixed stance shows from the side.
std::vector<Pose> arrowCycle()
{
    std::vector<Pose> poses;
    for (const int bow : {1, 2, 2, 3, 4, 1}) {
        Pose pose;
        pose.bow = bow;
        pose.nearFoot = 3;
        pose.farFoot = -3;
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> spellCycle()
{
    std::vector<Pose> poses;
    for (int frame = 0; frame < 6; ++frame) {
        Pose pose;
        pose.nearArmUp = true;
        pose.farArmUp = true;
        pose.sparkle = frame;
        // Dips one pixel in frames 1 and 4, so the body sways twice during the six sparkle frames.
        pose.bob = frame % 3 == 1 ? 1 : 0;
        poses.push_back(pose);
    }
    return poses;
}

std::vector<Pose> danceCycle()
{
    // Starts from six default poses and sets just what differs. Sway shows in the front and back
    // views, while foot offsets show from the side, so the dance reads differently by facing.
    std::vector<Pose> poses(6);
    poses[0].nearArmUp = true;
    poses[0].sway = -1;
    poses[0].farLift = 2;
    poses[0].nearFoot = 3;
    poses[0].nearHand = 4;
    // A jump. It brings top to row 0, where a hat begins, so a smaller bob would push the hat off
    // the canvas.
    poses[1].bob = -2;
    poses[1].nearArmUp = true;
    poses[1].farArmUp = true;
    poses[2].farArmUp = true;
    poses[2].sway = 1;
    poses[2].nearLift = 2;
    poses[2].farFoot = 3;
    poses[2].nearHand = -4;
    poses[3].nearArmUp = true;
    poses[3].bob = 1;
    poses[3].nearFoot = -2;
    poses[4].bob = -2;
    poses[4].nearArmUp = true;
    poses[4].farArmUp = true;
    poses[5].farArmUp = true;
    poses[5].sway = -1;
    poses[5].nearFoot = 2;
    poses[5].farFoot = -2;
    return poses;
}

} // namespace dz::content::figures

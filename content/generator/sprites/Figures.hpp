#pragma once

#include <vector>

#include "kit/Canvas.hpp"

namespace dz::content::figures {

// Characters of the game world as 32 x 48 sprite frames seen slightly from
// above: a big head, a short body, feet at the bottom of the frame. Dabbo and
// every other person on the maps are painted by the same code, dressed in
// their own inks.
constexpr int FrameWidth = 32;
constexpr int FrameHeight = 48;

enum class Facing { Down, Up, Left, Right };

struct Look {
    Ink hat = Ink::Red; // Clear: bare head
    bool cap = true; // a peaked cap; otherwise a round hat or none
    Ink hair = Ink::Umber;
    Ink skin = Ink::Skin;
    Ink jacket = Ink::Grass;
    Ink shirt = Ink::White; // under the open jacket
    Ink trousers = Ink::Ocean;
    Ink shoes = Ink::White;
    bool longHair = false;
    bool skirt = false;
    bool apron = false;
    Ink apronInk = Ink::White;
    bool beard = false;
};

// Where the limbs are in one frame.
struct Pose {
    int bob = 0; // the body sinks this many pixels (walking contact)
    int nearFoot = 0; // side view: foot offset forward
    int farFoot = 0;
    int nearLift = 0; // front view: how high each foot is lifted
    int farLift = 0;
    int nearHand = 0; // side view: hand offset forward; front view: hand raised this much (0 or 1)
    int farHand = 0;
    bool nearArmUp = false; // raised above the head
    bool farArmUp = false;
    int punch = 0; // 0 none, 1 wound up, 2 extended, 3 extended with a burst
    int bow = 0; // 0 none, 1 held, 2 drawn, 3 loosed (arrow leaving), 4 arrow far away
    int sparkle = -1; // frame of the spell sparkles; -1 none
    int sway = 0; // the whole upper body leans this many pixels sideways
    bool blink = false;
};

Canvas figure(const Look& look, Facing facing, const Pose& pose);

// Standing still, facing the viewer, sunk by `bob` pixels: the idle frames of
// the people the items show.
Canvas standing(const Look& look, int bob = 0, bool blink = false);

Look dabbo();

// The frames of the game's animations.
std::vector<Pose> walkCycle();
std::vector<Pose> punchCycle();
std::vector<Pose> arrowCycle();
std::vector<Pose> spellCycle();
std::vector<Pose> danceCycle();

} // namespace dz::content::figures

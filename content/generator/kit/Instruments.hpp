#pragma once

#include "kit/Synth.hpp"

namespace dz::content {

// The game's band: voices shared by every tune and sound effect, so the
// music of all scenes sounds like one game. Tunes may copy and adjust them.
namespace instruments {

Instrument kick();
Instrument snare();
Instrument hat();
Instrument bass();
Instrument chordStab();
Instrument lead();
Instrument bell();
Instrument brass();
Instrument blip();

} // namespace instruments

} // namespace dz::content

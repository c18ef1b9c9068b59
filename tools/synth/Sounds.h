// The game's sounds beyond the theme, the city and the shot, each made from the building blocks in Dsp.h.
#pragma once
#include "tools/synth/Dsp.h"

namespace synth {

// The rifle (Rifle.cpp).
Buffer Bolt();        ///< Working the bolt after a shot: lift, back, forward, down.
Buffer Reload();      ///< A new magazine: the old one out, the new one in and slapped home, then the bolt.
Buffer SlowMotion();  ///< The kill shot's flight, a loop: a deep drone, a slow heartbeat and the air going by.

// The street (Street.cpp).
Buffer ImpactBody();    ///< A bullet striking a person: a dull, heavy thud.
Buffer ImpactGround();  ///< Striking paving: a sharp crack, a thump and grit falling back.
Buffer ImpactWall();    ///< Striking a wall: a crack, chips of stone and a ricochet's falling whine.
Buffer Panic();         ///< A crowd in panic, a loop: frightened voices, screams and running feet.

// The screens (Interface.cpp).
Buffer Tap();      ///< A button pressed: a soft, short tick.
Buffer Success();  ///< The mission won: a bright rising arpeggio that rings out.
Buffer Failure();  ///< The mission lost: a falling line over a dark chord.

}  // namespace synth

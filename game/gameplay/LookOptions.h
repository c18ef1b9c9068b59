// What the player's options and the desktop devices add to the touch look: the speed multiplier, the
// inverted pitch, the side of the zoom strip, and the mouse and gamepad turns.
#pragma once
#include <glm/glm.hpp>

namespace game::look {

/// The look speed option (1 as designed), applied before the zoom divides the speed.
float Gain();
/// -1 with the inverted vertical look, else 1; multiplies every pitch change.
float PitchSign();
/// Whether a touch that begins at screen x belongs to the zoom strip: the left fifth, or the right fifth in
/// the left-handed layout.
bool InZoomStrip(float x, float screenWidth);

/// The mouse looks while its right button is held, or always while the pointer is captured.
bool MouseLooks();
/// This frame's mouse motion in pixels when the mouse looks, else 0; it turns the view as a finger drag does.
glm::vec2 MouseDragPixels();
/// The gamepad's right stick, -1..1 with +Y up (0 without a pad); it turns the view as the arrow keys do.
glm::vec2 StickAxes();

}  // namespace game::look

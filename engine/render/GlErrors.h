// GL errors made visible: what the GL reports after a piece of drawing, logged with the piece's name.
#pragma once

namespace engine::render {

/// Reads every pending GL error and logs each as an error naming `after` ("GL error 0x0502 after the scene pass").
/// Returns true when there was none.
bool ReportGlErrors(const char* after);

}  // namespace engine::render

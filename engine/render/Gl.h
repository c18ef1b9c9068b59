// The one place the GL headers come in: OpenGL ES 3.0, the same API a phone offers.
#pragma once
#include <GLES3/gl3.h>

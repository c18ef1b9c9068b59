// Compiling and linking GLES 3.0 shader programs; failures are logged with the driver's message.
#pragma once
#include <string>

namespace engine::render {

/// 0 (logged) when either stage fails to compile or the program fails to link.
unsigned LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::render

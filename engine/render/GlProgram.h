#pragma once
// Small helpers over GL objects (a context must be current).
#include <string>

#include <epoxy/gl.h>

namespace engine::render {

// Compiles and links; throws std::runtime_error with the driver's log on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::render

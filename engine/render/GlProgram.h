#pragma once
// Small helpers over GL objects (a context must be current).
#include <string>

#include <epoxy/gl.h>

namespace engine::render {

// What goes before every shader source in the current context: "#version 330 core" on
// desktop GL, "#version 300 es" on OpenGL ES, then the precision. Phones need highp floats
// in the fragment stage: the interface measures rounded corners in pixels, which bands at
// mediump's 10-bit mantissa. Textures hold 8-bit values, so their samplers stay mediump.
std::string ShaderHeader();

// Compiles (with ShaderHeader() in front) and links; throws std::runtime_error with the
// driver's log on failure. A source that still starts with its own #version line has that
// line replaced.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::render

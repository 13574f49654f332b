/*
 * Turns a vertex and a fragment shader body into one linked GL program. BuildProgram sends both
 * bodies through Compile, which puts ShaderHeader() in front, then links the two results and
 * returns a program that the caller owns. A compile or link error leaves as an exception that
 * carries the driver's log.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::render {

std::string ShaderHeader() {
  const char* version = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
  return std::string(version) +
         "precision highp float;\n"
         "precision highp int;\n"
         "precision mediump sampler2D;\n";
}

namespace {
GLuint Compile(const char* name, GLenum type, const char* body) {
  std::string text = body;
  // GLSL accepts #version only ahead of all other code and the header brings one, so the body's
  // own line has to go first.
  if (text.rfind("#version", 0) == 0) text.erase(0, text.find('\n') + 1);
  text.insert(0, ShaderHeader());
  const char* src = text.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // One byte more than reported, zero-filled: the log is a terminated string even when the
    // driver gives a length of 0.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             ": " + log.data());
  }
  return s;
}
}  // namespace

GLuint BuildProgram(const char* name, const char* vs, const char* fs) {
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    glDeleteProgram(p);
    throw std::runtime_error(std::string("program ") + name + ": " + log.data());
  }
  return p;
}

}  // namespace engine::render

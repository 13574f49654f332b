#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "engine/io/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Effects.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/Sky.h"
#include "engine/render/WorldUI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

struct Instance {
  float m[16];
  float color[4];
  float emission[4];
  float params[4];  // flash, unlit
};

struct FxVertex {
  float x, y, z;
  float u, v, shape;
  float r, g, b, a;
};

struct WorldVertex {
  float x, y, z, u, v, lx, ly, r, g, b, a, hw, hh, radius, mode;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
};

constexpr int kBaseMeshes = static_cast<int>(PrimitiveType::Count);
constexpr int kCapsuleSteps = 51;  // capsule heights 1.0 .. 6.0 diameters in tenths
// Meshes of one level of detail; a mesh's index is its shape's plus its level times this.
constexpr int kShapes = kBaseMeshes + kCapsuleSteps;

constexpr GLuint kNormalAttrib = 8;  // after the instance's seven

enum Shape { kDot = 0, kRibbon = 1, kShadow = 2, kFlashRing = 3 };

void SetInstanceAttribs(GLuint instanceVbo, size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  for (int i = 0; i < 7; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset + sizeof(float) * 4 * i));
    glVertexAttribDivisor(1 + i, 1);
  }
}

// Draws vertices [first, first + count) of an interface list, each run of plain colour
// triangles with the program that reads no texture and the rest with the textured one, in
// their order. Returns the draws made.
template <class V>
int DrawUiRuns(const std::vector<V>& v, size_t first, size_t count, GLuint textured, GLuint solid) {
  int draws = 0;
  const size_t end = std::min(first + count, v.size());
  for (size_t i = first; i < end;) {
    const bool plain = v[i].mode > 1.5f;
    size_t j = i + 3;
    while (j < end && (v[j].mode > 1.5f) == plain) j += 3;
    j = std::min(j, end);
    glUseProgram(plain ? solid : textured);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i), static_cast<GLsizei>(j - i));
    ++draws;
    i = j;
  }
  return draws;
}

// Each world pass's GL state, set in one place: the frame's passes and the warming steps that
// compile the driver's variants for them before they are needed must set the same state.
void BlendOver() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }
void BlendAdd() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); }

void OpaquePass() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Closed solids show only their outside. The view turns +Z forward (a mirror), so a face wound
// counter-clockwise from outside reaches the screen clockwise; a mirrored instance turns it back.
void CullBackFaces(bool mirrored) {
  glEnable(GL_CULL_FACE);
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Transparent meshes, shadows and effects: depth-tested, not depth-written, blended over.
void BlendedPass() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  BlendOver();
}

void DepthRange(float nearZ, float farZ) {
  if (epoxy_is_desktop_gl()) glDepthRange(nearZ, farZ);
  else glDepthRangef(nearZ, farZ);
}

// The sky lies at the far end of the depth range, behind everything an opaque mesh drew.
void BeginSkyPass() {
  OpaquePass();
  glDepthMask(GL_FALSE);
  DepthRange(1.f, 1.f);
}

void EndSkyPass() {
  DepthRange(0.f, 1.f);
  glDepthMask(GL_TRUE);
}

template <class V>
void Upload(GLuint vbo, const std::vector<V>& v, size_t& capacity) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  size_t bytes = v.size() * sizeof(V);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
}

}  // namespace

struct Renderer::Gl {
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  // With multisampling the frame is drawn into fbo and resolved into a single-sample one,
  // which is what the window and pictures read: this target, or the window's framebuffer
  // itself (direct) when the driver resolves into it; then there is no target to hold and
  // no copy to make.
  GLuint resolveFbo = 0, resolveRb = 0;
  int samples = 0;
  bool resolved = false;
  bool windowResolve = false;  // a window's renderer on desktop GL may resolve into the window
  // (a frame resolved there cannot be read once shown: the back buffer is undefined after a swap)
  bool direct = false;
  bool windowFits = true;  // the window's size was the frame's at the last copy
  bool presented = false;  // the frame was shown (direct: it is in the window's front buffer)
  GLuint SingleSample() const { return direct ? 0 : resolveFbo; }
  GLuint ReadTarget() {
    if (!samples) return fbo;
    if (!resolved) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SingleSample());
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      resolved = true;
    }
    return SingleSample();
  }
  // Where the widgets and the 2D layers draw, after the depth-tested world: they smooth their
  // own edges (distance fields), so they go on the resolved frame and skip the per-sample
  // blending of every pixel they cover.
  void BindOverlayTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, ReadTarget());
  }
  int w = 0, h = 0;
  GLuint meshProg = 0, skyProg = 0, fxProg = 0, uiProg = 0, uiSolidProg = 0;
  GLuint emptyVao = 0;
  std::array<GpuMesh, kShapes * kRoundLevels> meshes{};
  GLuint instanceVbo = 0;
  size_t instanceCap = 0;
  GLuint fxVao = 0, fxVbo = 0;
  size_t fxCap = 0;
  GLuint uiVao2 = 0, uiVbo2 = 0, uiVao3 = 0, uiVbo3 = 0;
  size_t uiCap2 = 0, uiCap3 = 0;

  // Uniform locations.
  GLint mViewProj, mLightDir, mLightColor, mAmbSky, mAmbGround, mEye;
  GLint sTop, sHorizon, sBottom, sHorizonAt;
  GLint fViewProj;
  GLint uMatrix, uTex, uSolidMatrix, uVScale;
  float vScale = 0.f;  // uVScale as last set (0: not yet)

  // Per-frame lists, cleared and refilled (capacity kept).
  std::vector<std::vector<Instance>> opaque;
  struct Transparent {
    float depth;
    int mesh;
    Instance inst;
  };
  std::vector<Transparent> transparent;
  std::vector<Instance> scratch;
  std::vector<FxVertex> shadows, fxAlpha, fxAdd, fxAll;
  struct WidgetRef {
    float depth;
    int order;
    Component* c;
    bool text;
  };
  std::vector<WidgetRef> widgets;
  std::vector<Draw2D::Vertex> capture;
  std::vector<WorldVertex> world;
  std::vector<int> batchOrder;

  GpuMesh& Mesh(int index);
  void BindTexture(const Texture& t);
  // BindTexture for the interface program: also sets its v scale for the texture's GL rows.
  void BindUiTexture(const Texture& t) {
    BindTexture(t);
    const float scale = static_cast<float>(t.height()) / static_cast<float>(t.glRows);
    if (scale == vScale) return;
    glUseProgram(uiProg);
    glUniform1f(uVScale, scale);
    vScale = scale;
  }

  // A window's renderer makes these after its first frame (see Renderer.h).
  bool worldPrograms = false;
  bool targetStale = true;  // the frame target does not match the size and samples asked for
  void BuildWorldPrograms();
  void MakeTarget(int samplesWanted);
  bool ResolvesIntoWindow();
  void EnsureTarget(int& samplesWanted);
  // Warming: one pass's state per frame, drawn once into the frame target before its clear.
  static constexpr int kWarmSteps = 9;
  int warmStep = kWarmSteps;
  std::unique_ptr<Texture> warmImage[2];  // an image like the interface's, filtered and not
  void Warm(int step);
};

namespace {

// GL rows for a texture: all of them, unless it stores fewer rows than its (power-of-two)
// height: then the stored rows and at least one zero row after them, rounded up to a power of
// two. The glyph atlas reaches a few hundred of its 2048 rows; the driver need not hold the
// rest. Scaling v by a power of two is exact, so every sample reads the texel it read before.
int GlRowsFor(const Texture& t) {
  const int h = t.height(), stored = t.storedRows();
  if (stored >= h || (h & (h - 1)) != 0) return h;
  int rows = 64;
  while (rows <= stored && rows < h) rows *= 2;
  return std::min(rows, h);
}

}  // namespace

void Renderer::Gl::BuildWorldPrograms() {
  if (worldPrograms) return;
  meshProg = BuildProgram("mesh", shaders::kMeshVS, shaders::kMeshFS);
  skyProg = BuildProgram("sky", shaders::kSkyVS, shaders::kSkyFS);
  fxProg = BuildProgram("fx", shaders::kFxVS, shaders::kFxFS);
  uiSolidProg = BuildProgram("ui-solid", shaders::kUiVS, shaders::kUiSolidFS);
  mViewProj = glGetUniformLocation(meshProg, "uViewProj");
  mLightDir = glGetUniformLocation(meshProg, "uLightDir");
  mLightColor = glGetUniformLocation(meshProg, "uLightColor");
  mAmbSky = glGetUniformLocation(meshProg, "uAmbientSky");
  mAmbGround = glGetUniformLocation(meshProg, "uAmbientGround");
  mEye = glGetUniformLocation(meshProg, "uEye");
  sTop = glGetUniformLocation(skyProg, "uTop");
  sHorizon = glGetUniformLocation(skyProg, "uHorizon");
  sBottom = glGetUniformLocation(skyProg, "uBottom");
  sHorizonAt = glGetUniformLocation(skyProg, "uHorizonAt");
  fViewProj = glGetUniformLocation(fxProg, "uViewProj");
  uSolidMatrix = glGetUniformLocation(uiSolidProg, "uMatrix");
  worldPrograms = true;
}

void Renderer::Gl::EnsureTarget(int& samplesWanted) {
  if (!targetStale) return;
  try {
    MakeTarget(samplesWanted);
  } catch (const std::exception& e) {
    log::Warnf("multisampling off: {}", e.what());
    samplesWanted = 0;
    MakeTarget(0);
  }
}

// Step 0 is the first frame and step 1 makes the programs and the target (Render does both);
// step 2 clears and resolves the target, step 3 copies it into the window (whose picture is
// drawn over it); each later step sets a pass's state as the frame does and draws once into
// the target: shapes with every corner at the origin, or, for the sky, a picture the next
// clear wipes.
void Renderer::Gl::Warm(int step) {
  if (step < 2) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  switch (step) {
    case 2:
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      resolved = false;
      ReadTarget();
      break;
    case 3:
      if (direct) break;  // the resolve of step 2 went into the window
      glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadTarget());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      break;
    case 4:  // opaque meshes, then transparent ones
    case 5: {
      if (step == 5) {
        BlendedPass();
      } else {
        OpaquePass();
        CullBackFaces(false);
      }
      scratch.assign(1, Instance{});
      Upload(instanceVbo, scratch, instanceCap);
      glUseProgram(meshProg);
      GpuMesh& mesh = Mesh(static_cast<int>(PrimitiveType::Box));
      glBindVertexArray(mesh.vao);
      SetInstanceAttribs(instanceVbo, 0);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
      glFrontFace(GL_CCW);
      break;
    }
    case 6:  // sky, where nothing drew
      BeginSkyPass();
      glUseProgram(skyProg);
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      EndSkyPass();
      break;
    case 7:  // shadows and effects, blended and added
      BlendedPass();
      fxAll.assign(3, FxVertex{});
      Upload(fxVbo, fxAll, fxCap);
      glUseProgram(fxProg);
      glBindVertexArray(fxVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      BlendAdd();
      glDrawArrays(GL_TRIANGLES, 0, 3);
      BlendOver();
      break;
    case 8: {  // world widgets and interface images, on the resolved frame
      BindOverlayTarget();
      glDisable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
      BlendOver();
      glActiveTexture(GL_TEXTURE0);
      BindTexture(Font::Atlas());
      world.assign(3, WorldVertex{});
      Upload(uiVbo3, world, uiCap3);
      glBindVertexArray(uiVao3);
      for (GLuint prog : {uiProg, uiSolidProg}) {
        glUseProgram(prog);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
      capture.assign(3, Draw2D::Vertex{});
      Upload(uiVbo2, capture, uiCap2);
      glBindVertexArray(uiVao2);
      glUseProgram(uiProg);
      for (int smooth = 0; smooth < 2; ++smooth) {
        if (!warmImage[smooth]) {
          warmImage[smooth] = std::make_unique<Texture>(1, 1, 4, std::vector<uint8_t>(4, 0));
          warmImage[smooth]->smooth = smooth == 1;
        }
        BindTexture(*warmImage[smooth]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      }
      break;
    }
    default: break;
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  resolved = false;
}

GpuMesh& Renderer::Gl::Mesh(int index) {
  GpuMesh& g = meshes[static_cast<size_t>(index)];
  if (g.vao) return g;
  const int shape = index % kShapes, level = index / kShapes;
  MeshData d = shape < kBaseMeshes ? BuildPrimitive(static_cast<PrimitiveType>(shape), 1.f, level)
                                   : BuildPrimitive(PrimitiveType::Capsule, 1.f + 0.1f * (shape - kBaseMeshes), level);
  MakeFaceted(d);
  // Position and face normal side by side.
  std::vector<glm::vec3> vertices;
  vertices.reserve(d.positions.size() * 2);
  for (size_t i = 0; i < d.positions.size(); ++i) vertices.insert(vertices.end(), {d.positions[i], d.normals[i]});
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(kNormalAttrib);
  glVertexAttribPointer(kNormalAttrib, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                        reinterpret_cast<void*>(sizeof(glm::vec3)));
  glGenBuffers(1, &g.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint16_t)), d.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(d.indices.size());
  SetInstanceAttribs(instanceVbo, 0);
  glBindVertexArray(0);
  return g;
}

void Renderer::Gl::BindTexture(const Texture& t) {
  auto& tex = const_cast<Texture&>(t);
  if (tex.glContext != Texture::currentContext) tex.glName = 0;
  if (!tex.glName) {
    tex.glContext = Texture::currentContext;
    glGenTextures(1, &tex.glName);
    glBindTexture(GL_TEXTURE_2D, tex.glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tex.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (tex.channels() == 1) {
      // One channel reads as (v, v, v, v): the atlas's white patch is white, its glyphs alpha.
      // Channel by channel: OpenGL ES has no GL_TEXTURE_SWIZZLE_RGBA.
      for (GLenum c : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, c, GL_RED);
    }
    tex.glVersion = 0;
    tex.glRows = 0;
  } else {
    glBindTexture(GL_TEXTURE_2D, tex.glName);
  }
  const int glRows = std::max(tex.glRows, GlRowsFor(tex));  // grows with the stored rows, never shrinks
  if (tex.glVersion != tex.version() || glRows != tex.glRows) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum fmt = tex.channels() == 1 ? GL_RED : GL_RGBA;
    GLenum internal = tex.channels() == 1 ? GL_R8 : GL_RGBA8;
    const int rows = std::min(tex.storedRows(), glRows);
    if (glRows != tex.glRows && rows == glRows) {
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), tex.width(), glRows, 0, fmt, GL_UNSIGNED_BYTE,
                   tex.pixels().data());
    } else {
      if (glRows != tex.glRows) {
        // New storage (first use, or the stored rows outgrew it): the rows the texture does
        // not store are zero, cleared a band at a time.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), tex.width(), glRows, 0, fmt, GL_UNSIGNED_BYTE,
                     nullptr);
        const int band = 64;
        std::vector<uint8_t> zeros(static_cast<size_t>(tex.width()) * band * tex.channels(), 0);
        for (int y = rows; y < glRows; y += band)
          glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tex.width(), std::min(band, glRows - y), fmt, GL_UNSIGNED_BYTE,
                          zeros.data());
      }
      if (rows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width(), rows, fmt, GL_UNSIGNED_BYTE, tex.pixels().data());
    }
    tex.glRows = glRows;
    tex.glVersion = tex.version();
  }
}

Renderer::Renderer(bool gl, bool forWindow) {
  if (!gl) return;
  ++liveGl_;
  static uint32_t contexts = 0;
  Texture::currentContext = ++contexts;
  auto g = std::make_unique<Gl>();
  // The first picture needs the interface's textured program only.
  g->uiProg = BuildProgram("ui", shaders::kUiVS, shaders::kUiFS);
  g->uMatrix = glGetUniformLocation(g->uiProg, "uMatrix");
  g->uTex = glGetUniformLocation(g->uiProg, "uTex");
  g->uVScale = glGetUniformLocation(g->uiProg, "uVScale");
  if (!forWindow) g->BuildWorldPrograms();
  glGenVertexArrays(1, &g->emptyVao);
  glGenBuffers(1, &g->instanceVbo);

  glGenVertexArrays(1, &g->fxVao);
  glBindVertexArray(g->fxVao);
  glGenBuffers(1, &g->fxVbo);
  glBindBuffer(GL_ARRAY_BUFFER, g->fxVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(24));

  auto uiVao = [](GLuint& vao, GLuint& vbo, int posComponents, GLsizei stride) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    size_t o = 0;
    auto attr = [&](GLuint loc, int n) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(o));
      o += sizeof(float) * static_cast<size_t>(n);
    };
    attr(0, posComponents);
    attr(1, 2);
    attr(2, 2);
    attr(3, 4);
    attr(4, 4);
  };
  uiVao(g->uiVao2, g->uiVbo2, 2, sizeof(Draw2D::Vertex));
  uiVao(g->uiVao3, g->uiVbo3, 3, sizeof(WorldVertex));
  glBindVertexArray(0);
  // Each mesh twice: as modelled, then mirrored (a negative scale turns its faces inside out).
  g->opaque.resize(g->meshes.size() * 2);
  if (forWindow) g->warmStep = 0;
  // OpenGL ES resolves only between identical formats, and its window cannot be read after
  // the swap (pictures are read then): there the frame keeps its own resolve target.
  g->windowResolve = forWindow && epoxy_is_desktop_gl();
  gl_ = std::move(g);
  forWindow_ = forWindow;
  Resize(width_, height_);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) log::Warnf("GL error 0x{:x} while setting up the renderer", err);
}

Renderer::~Renderer() {
  if (!gl_) return;
  --liveGl_;
  Gl& g = *gl_;
  for (auto& m : g.meshes) {
    if (!m.vao) continue;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  GLuint buffers[] = {g.instanceVbo, g.fxVbo, g.uiVbo2, g.uiVbo3};
  glDeleteBuffers(4, buffers);
  GLuint vaos[] = {g.emptyVao, g.fxVao, g.uiVao2, g.uiVao3};
  glDeleteVertexArrays(4, vaos);
  for (GLuint p : {g.meshProg, g.skyProg, g.fxProg, g.uiProg, g.uiSolidProg}) glDeleteProgram(p);
  glDeleteFramebuffers(1, &g.fbo);
  glDeleteRenderbuffers(1, &g.colorRb);
  glDeleteRenderbuffers(1, &g.depthRb);
  glDeleteFramebuffers(1, &g.resolveFbo);
  glDeleteRenderbuffers(1, &g.resolveRb);
  // Textures outlive the renderer as CPU images; their GL names die with the context.
  for (auto& t : g.warmImage) t.reset();
  Texture::PendingDeletes().clear();
  Texture::currentContext = 0;
}

void Renderer::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (!gl_) return;
  gl_->w = width_, gl_->h = height_;
  gl_->targetStale = true;
  // A window's renderer makes it when a frame needs it (the first frames may not).
  if (!forWindow_) gl_->MakeTarget(samples_);
}

int Renderer::coldSteps() const { return gl_ ? Gl::kWarmSteps - gl_->warmStep : 0; }

void Renderer::Gl::MakeTarget(int samplesWanted) {
  Gl& g = *this;
  const int width_ = w, height_ = h;
  if (!g.fbo) {
    glGenFramebuffers(1, &g.fbo);
    glGenRenderbuffers(1, &g.colorRb);
    glGenRenderbuffers(1, &g.depthRb);
    glGenFramebuffers(1, &g.resolveFbo);
    glGenRenderbuffers(1, &g.resolveRb);
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  g.samples = std::min(samplesWanted, static_cast<int>(maxSamples));
  if (g.samples < 2) g.samples = 0;
  glBindRenderbuffer(GL_RENDERBUFFER, g.colorRb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depthRb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, g.samples, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colorRb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("frame target incomplete");
  g.direct = g.samples && g.ResolvesIntoWindow();
  if (g.samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, g.resolveRb);
    // Direct, the target's storage is freed (it may hold an earlier size's frame).
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, g.direct ? 0 : width_, g.direct ? 0 : height_);
    glBindFramebuffer(GL_FRAMEBUFFER, g.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.resolveRb);
    if (!g.direct && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("resolve target incomplete");
  }
  g.resolved = false;
  g.targetStale = false;
}

// Whether a resolve of the multisampled target into the window's framebuffer works: tried
// once per target (the driver may refuse the window's format), with the errors of earlier
// frames reported first so that they are not taken for its own.
bool Renderer::Gl::ResolvesIntoWindow() {
  if (!windowResolve || !windowFits) return false;
  for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
    log::Warnf("GL error 0x{:x} in the frames before the frame target was made", err);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) log::Infof("the frame is resolved into its own target: the window's refuses it (0x{:x})", err);
  return err == GL_NO_ERROR;
}

void Renderer::KeepFrames() {
  if (!gl_ || !gl_->windowResolve) return;
  gl_->windowResolve = false;
  gl_->targetStale = true;
}

void Renderer::SetSamples(int samples) {
  samples_ = std::max(0, samples);
  Resize(width_, height_);
}

void Renderer::Render() {
  stats_ = {};
  if (!gl_) return;
  Gl& g = *gl_;
  g.presented = false;
  if (!Texture::PendingDeletes().empty()) {
    glDeleteTextures(static_cast<GLsizei>(Texture::PendingDeletes().size()), Texture::PendingDeletes().data());
    Texture::PendingDeletes().clear();
  }
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color{0.08f, 0.09f, 0.12f, 1.f};
  toWindow_ = forWindow_ && !cam && g.warmStep < Gl::kWarmSteps;
  // The programs and the target are made at the first frame after the first one, or at the
  // first that draws the world (then what is still cold compiles as it is used).
  if (g.warmStep > 0 || !toWindow_) {
    g.BuildWorldPrograms();
    g.EnsureTarget(samples_);
  }
  if (g.warmStep < Gl::kWarmSteps) g.Warm(g.warmStep++);
  if (toWindow_) {
    // Nothing of the world while warming: the interface draws straight into the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // Nothing of the world (the splash): only the interface draws, on the single-sample frame,
  // so that is what is cleared. The resolve of a cleared multisampled frame is the same
  // colour; clearing and resolving the four samples cost a splash frame a third of its time.
  const bool multisampled = !cam && g.samples;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? g.SingleSample() : g.fbo);
  g.resolved = multisampled;
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1.f);
  if (!cam) {
    glClear(multisampled ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  const glm::mat4 viewProj = cam->ViewProjection();
  Transform* camT = cam->transform();
  const glm::vec3 camPos = camT->position(), camFwd = camT->forward();
  const glm::vec3 camRight = camT->right(), camUp = camT->up();
  const glm::quat camRot = camT->rotation();

  // ---- gather meshes (those wholly outside the view are left out) ----
  for (auto& v : g.opaque) v.clear();
  g.transparent.clear();
  const Frustum frustum(viewProj);
  // When one opaque box or plane (the ground) fills the view, every pixel gets drawn: the
  // colour needs no clearing, and the sky, drawn only where no mesh did, would depth-test a
  // whole screen of pixels and pass none.
  const bool skyWanted = cam->useSky && RenderSettings::skybox;
  bool viewFilled = false;
  const ViewCorners corners(viewProj);
  // Pixels a unit length at clip w = 1 spans on screen (the projection's vertical scale: the
  // length of the clip y row, as the view turns without scaling), to pick a level of detail.
  const float pxPerUnit =
      0.5f * static_cast<float>(height_) * glm::length(glm::vec3(viewProj[0][1], viewProj[1][1], viewProj[2][1]));
  for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
    if (!r->ShouldDraw()) continue;
    glm::mat4 m = r->ShapeMatrix();
    // Every shape fits its unit box: the ball through the box's corners holds it.
    const float reach = 0.5f * std::sqrt(glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) +
                                         glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) +
                                         glm::dot(glm::vec3(m[2]), glm::vec3(m[2])));
    if (frustum.Outside(glm::vec3(m[3]), reach)) {
      ++stats_.culled;
      continue;
    }
    const Material& mat = *r->sharedMaterial();
    Instance in;
    std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, in.m);
    Color c = mat.color(), e = mat.emission();
    in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a * r->fade;
    in.emission[0] = e.r, in.emission[1] = e.g, in.emission[2] = e.b, in.emission[3] = 0.f;
    in.params[0] = r->flash, in.params[1] = mat.unlit ? 1.f : 0.f, in.params[2] = in.params[3] = 0.f;
    int mesh = static_cast<int>(r->mesh);
    if (r->mesh == PrimitiveType::Capsule) {
      float dia = std::max({std::abs(r->size.x), std::abs(r->size.z), 1e-4f});
      float steps = std::round((std::abs(r->size.y) / dia - 1.f) * 10.f);
      mesh = kBaseMeshes + static_cast<int>(std::clamp(steps, 0.f, float(kCapsuleSteps - 1)));
    }
    if (r->mesh == PrimitiveType::Sphere || r->mesh == PrimitiveType::Capsule || r->mesh == PrimitiveType::Cylinder ||
        r->mesh == PrimitiveType::Cone) {
      // Radius of the round outline: across the axis of turn (any axis for a sphere).
      const float across = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])));
      const float radius = 0.5f * (r->mesh == PrimitiveType::Sphere ? std::max(across, glm::length(glm::vec3(m[1]))) : across);
      const float w = viewProj[0][3] * m[3].x + viewProj[1][3] * m[3].y + viewProj[2][3] * m[3].z + viewProj[3][3];
      // Reaching the eye's plane, or behind it: the finest.
      if (w > radius) mesh += kShapes * RoundLevelFor(radius * pxPerUnit / w);
    }
    if (mat.IsTransparent() || r->fade < 0.999f)
      g.transparent.push_back({glm::dot(glm::vec3(m[3]) - camPos, camFwd), mesh, in});
    else {
      g.opaque[static_cast<size_t>(mesh) + (glm::determinant(glm::mat3(m)) < 0.f ? g.meshes.size() : 0)].push_back(in);
      if (!viewFilled) {
        if (r->mesh == PrimitiveType::Box) {
          viewFilled = corners.CoveredBy(m, glm::vec3(0.5f), true);
        } else if (r->mesh == PrimitiveType::Plane) {
          // The plane is y = 0 of its shape: any unit height gives the same plane, and keeps
          // the matrix invertible when the height is zero.
          glm::mat4 flat = m;
          flat[1] = glm::vec4(glm::normalize(glm::cross(glm::vec3(m[2]), glm::vec3(m[0]))), 0.f);
          viewFilled = corners.CoveredBy(flat, glm::vec3(0.5f, 0.f, 0.5f), false);
        }
      }
    }
    ++stats_.meshes;
  }

  glClear(viewFilled ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // ---- opaque meshes: one instanced draw per primitive ----
  OpaquePass();
  glDisable(GL_CULL_FACE);
  glUseProgram(g.meshProg);
  glUniformMatrix4fv(g.mViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(g.mLightDir, 1, glm::value_ptr(RenderSettings::lightDirection));
  glUniform3fv(g.mLightColor, 1, &RenderSettings::lightColor.r);
  glUniform3fv(g.mAmbSky, 1, &RenderSettings::ambientSky.r);
  glUniform3fv(g.mAmbGround, 1, &RenderSettings::ambientGround.r);
  glm::vec4 eye = cam->orthographic ? glm::vec4(-camFwd, 0.f) : glm::vec4(camPos, 1.f);
  glUniform4fv(g.mEye, 1, glm::value_ptr(eye));
  // Near to far within each primitive, so the depth test rejects what hides behind.
  auto depth = [&](const Instance& in) {
    return (in.m[12] - camPos.x) * camFwd.x + (in.m[13] - camPos.y) * camFwd.y + (in.m[14] - camPos.z) * camFwd.z;
  };
  for (auto& v : g.opaque)
    std::stable_sort(v.begin(), v.end(), [&](const Instance& a, const Instance& b) { return depth(a) < depth(b); });
  g.scratch.clear();
  for (auto& v : g.opaque) g.scratch.insert(g.scratch.end(), v.begin(), v.end());
  // Transparent instances follow the opaque ones in the same buffer, far to near.
  std::sort(g.transparent.begin(), g.transparent.end(),
            [](const Gl::Transparent& a, const Gl::Transparent& b) { return a.depth > b.depth; });
  size_t transparentBase = g.scratch.size();
  for (auto& t : g.transparent) g.scratch.push_back(t.inst);
  Upload(g.instanceVbo, g.scratch, g.instanceCap);
  size_t at = 0;
  const size_t meshCount = g.meshes.size();
  for (size_t k = 0; k < g.opaque.size(); ++k) {
    if (g.opaque[k].empty()) continue;
    const int index = static_cast<int>(k % meshCount), shape = index % kShapes;
    // Back faces of closed solids are skipped (half the fragments of a crowd). Flat shapes
    // (grounds, zones, quads) may be seen from either side.
    const bool closed = shape < static_cast<int>(PrimitiveType::Plane) || shape >= kBaseMeshes;
    if (closed) {
      CullBackFaces(k >= meshCount);
    } else {
      glDisable(GL_CULL_FACE);
    }
    GpuMesh& mesh = g.Mesh(index);
    glBindVertexArray(mesh.vao);
    SetInstanceAttribs(g.instanceVbo, at * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(g.opaque[k].size()));
    stats_.triangles += mesh.indexCount / 3 * static_cast<int>(g.opaque[k].size());
    at += g.opaque[k].size();
    ++stats_.drawCalls;
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  // Hand the opaque meshes to the driver now: a software rasteriser draws them on its threads
  // while this one goes on with the effects, widgets and interface, rather than after them.
  glFlush();

  // ---- sky: after the opaque meshes, only where none of them drew ----
  // At the far end of the depth range, so the depth test leaves out every pixel a mesh
  // covered: the gradient costs the visible sky, not a whole screen drawn over again.
  if (skyWanted && !viewFilled) {
    stats_.sky = true;
    SkyColors sky = SkyColorsOf(*RenderSettings::skybox);
    BeginSkyPass();
    glUseProgram(g.skyProg);
    glUniform3fv(g.sTop, 1, &sky.top.r);
    glUniform3fv(g.sHorizon, 1, &sky.horizon.r);
    glUniform3fv(g.sBottom, 1, &sky.bottom.r);
    glUniform1f(g.sHorizonAt, RenderSettings::skybox->GetFloat("_HorizonAt", 0.45f));
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    EndSkyPass();
  }

  // ---- effects geometry (CPU-built camera-facing quads) ----
  g.shadows.clear();
  g.fxAlpha.clear();
  g.fxAdd.clear();
  auto quad = [](std::vector<FxVertex>& out, glm::vec3 c, glm::vec3 ax, glm::vec3 ay, Color col, float shape) {
    auto v = [&](glm::vec3 p, float u, float w) { return FxVertex{p.x, p.y, p.z, u, w, shape, col.r, col.g, col.b, col.a}; };
    FxVertex a = v(c - ax - ay, 0, 0), b = v(c + ax - ay, 1, 0), d = v(c + ax + ay, 1, 1), e = v(c - ax + ay, 0, 1);
    out.insert(out.end(), {a, b, d, a, d, e});
  };
  // Large round shapes (shadows, flashes) on the octagon around their disc instead of its
  // square: a sixth fewer pixels that the shader would only throw away. Small dots keep the
  // square, whose two triangles cost less to set up than the pixels saved.
  auto octagon = [](std::vector<FxVertex>& out, glm::vec3 c, glm::vec3 ax, glm::vec3 ay, Color col, float shape) {
    constexpr float kOut = 1.0823922f;  // 1 / cos(22.5 degrees): the octagon's corners
    constexpr float kCos = 0.9238795f * kOut, kSin = 0.3826834f * kOut;
    const float x[8] = {kCos, kSin, -kSin, -kCos, -kCos, -kSin, kSin, kCos};
    const float y[8] = {kSin, kCos, kCos, kSin, -kSin, -kCos, -kCos, -kSin};
    auto v = [&](int i) {
      glm::vec3 p = c + ax * x[i] + ay * y[i];
      return FxVertex{p.x, p.y, p.z, 0.5f + 0.5f * x[i], 0.5f + 0.5f * y[i], shape, col.r, col.g, col.b, col.a};
    };
    const FxVertex first = v(0);
    for (int i = 1; i < 7; ++i) out.insert(out.end(), {first, v(i), v(i + 1)});
  };
  for (BlobShadow* s : RenderList<BlobShadow>::All()) {
    if (!s->isActiveAndEnabled()) continue;
    Transform* t = s->transform();
    glm::vec3 p = t->position();
    float r = s->radius * std::abs(t->lossyScale().x);
    octagon(g.shadows, {p.x, s->height, p.z}, {r, 0, 0}, {0, 0, r}, {0.f, 0.f, 0.f, s->opacity}, kShadow);
  }
  for (ParticleBurst* b : RenderList<ParticleBurst>::All()) {
    if (!b->isActiveAndEnabled() || !b->isPlaying()) continue;
    auto& out = b->additive ? g.fxAdd : g.fxAlpha;
    for (auto& p : b->particles()) {
      if (p.age >= p.life) continue;
      float t = p.age / p.life;
      float sz = glm::mix(b->size, b->sizeEnd, t);
      quad(out, p.pos, camRight * sz, camUp * sz, glm::mix(b->color, b->colorEnd, t), kDot);
      ++stats_.particles;
    }
  }
  for (Flash* f : RenderList<Flash>::All()) {
    if (!f->isActiveAndEnabled() || !f->isPlaying()) continue;
    float t = std::clamp(f->progress(), 0.f, 1.f);
    float r = glm::mix(f->size.x, f->size.y, 1.f - (1.f - t) * (1.f - t)) * 0.5f;
    Color c = f->color;
    c.a *= 1.f - t;
    octagon(f->additive ? g.fxAdd : g.fxAlpha, f->transform()->position(), camRight * r, camUp * r, c, kFlashRing);
  }
  for (LineRenderer* l : RenderList<LineRenderer>::All()) {
    if (!l->isActiveAndEnabled()) continue;
    const auto& pts = l->DrawPoints();
    if (pts.size() < 2) continue;
    auto& out = l->additive ? g.fxAdd : g.fxAlpha;
    float half = l->width * 0.5f;
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
      glm::vec3 a = pts[i], b = pts[i + 1];
      glm::vec3 toEye = cam->orthographic ? -camFwd : glm::normalize(camPos - (a + b) * 0.5f);
      glm::vec3 side = glm::cross(b - a, toEye);
      float len = glm::length(side);
      if (len < 1e-6f) continue;
      side *= half / len;
      Color ca = glm::mix(l->color, l->colorEnd, float(i) / (n - 1));
      Color cb = glm::mix(l->color, l->colorEnd, float(i + 1) / (n - 1));
      auto v = [&](glm::vec3 p, float w, Color c) {
        return FxVertex{p.x, p.y, p.z, 0.5f, w, float(kRibbon), c.r, c.g, c.b, c.a};
      };
      FxVertex a0 = v(a - side, 0, ca), a1 = v(a + side, 1, ca), b0 = v(b - side, 0, cb), b1 = v(b + side, 1, cb);
      out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
      // A round joint so bends of a bolt do not show gaps.
      quad(out, b, camRight * half, camUp * half, cb, kDot);
    }
  }
  g.fxAll.clear();
  g.fxAll.insert(g.fxAll.end(), g.shadows.begin(), g.shadows.end());
  g.fxAll.insert(g.fxAll.end(), g.fxAlpha.begin(), g.fxAlpha.end());
  g.fxAll.insert(g.fxAll.end(), g.fxAdd.begin(), g.fxAdd.end());

  BlendedPass();
  if (!g.fxAll.empty()) {
    Upload(g.fxVbo, g.fxAll, g.fxCap);
  }
  // Shadows lie on the ground, under everything transparent.
  if (!g.shadows.empty()) {
    glUseProgram(g.fxProg);
    glUniformMatrix4fv(g.fViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(g.fxVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.shadows.size()));
    ++stats_.drawCalls;
  }

  // ---- transparent meshes, far to near, runs of one primitive per draw ----
  if (!g.transparent.empty()) {
    glUseProgram(g.meshProg);
    size_t i = 0;
    while (i < g.transparent.size()) {
      size_t j = i;
      while (j < g.transparent.size() && g.transparent[j].mesh == g.transparent[i].mesh) ++j;
      GpuMesh& mesh = g.Mesh(g.transparent[i].mesh);
      glBindVertexArray(mesh.vao);
      SetInstanceAttribs(g.instanceVbo, (transparentBase + i) * sizeof(Instance));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(j - i));
      stats_.triangles += mesh.indexCount / 3 * static_cast<int>(j - i);
      ++stats_.drawCalls;
      i = j;
    }
  }

  // ---- effects ----
  if (g.fxAlpha.size() + g.fxAdd.size()) {
    glUseProgram(g.fxProg);
    glUniformMatrix4fv(g.fViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(g.fxVao);
    GLint first = static_cast<GLint>(g.shadows.size());
    if (!g.fxAlpha.empty()) {
      glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(g.fxAlpha.size()));
      ++stats_.drawCalls;
    }
    if (!g.fxAdd.empty()) {
      BlendAdd();
      glDrawArrays(GL_TRIANGLES, first + static_cast<GLint>(g.fxAlpha.size()), static_cast<GLsizei>(g.fxAdd.size()));
      BlendOver();
      ++stats_.drawCalls;
    }
  }

  // ---- world-space widgets: over the models, far first, then by order ----
  g.widgets.clear();
  // Pieces of one widget (the bars of a hit-point bar) share their parent's depth, so they
  // stay together in `order`; each band of ten orders draws over the lower bands.
  auto depthOf = [&](Component* c) {
    Transform* t = c->transform();
    Transform* p = t->parent() ? t->parent() : t;
    return glm::dot(p->position() - camPos, camFwd);
  };
  // Widgets wholly outside the view are not laid out: a ball around each (a quad's half
  // diagonal; a text's em height times its length, which bounds its line whatever the
  // alignment), times the object's largest scale.
  auto seen = [&](Component* c, float extent) {
    Transform* t = c->transform();
    const glm::vec3 s = glm::abs(t->lossyScale());
    return !frustum.Outside(t->position(), extent * std::max({s.x, s.y, s.z}));
  };
  for (WorldQuad* q : RenderList<WorldQuad>::All())
    if (q->visible && q->isActiveAndEnabled() && q->color.a > 0.f && seen(q, 0.5f * glm::length(q->size)))
      g.widgets.push_back({depthOf(q), q->order, q, false});
  for (WorldText* t : RenderList<WorldText>::All())
    if (t->visible && t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0.f &&
        seen(t, t->size * static_cast<float>(t->text.size() + 1) + std::abs(t->outline)))
      g.widgets.push_back({depthOf(t), t->order, t, true});
  std::sort(g.widgets.begin(), g.widgets.end(), [](const Gl::WidgetRef& a, const Gl::WidgetRef& b) {
    int ba = a.order / 10 - (a.order < 0 && a.order % 10 ? 1 : 0), bb = b.order / 10 - (b.order < 0 && b.order % 10 ? 1 : 0);
    if (ba != bb) return ba < bb;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  g.world.clear();
  constexpr float kPx = 100.f;  // layout units per world unit
  for (auto& w : g.widgets) {
    Transform* t = w.c->transform();
    glm::mat4 m;
    bool billboard = w.text ? static_cast<WorldText*>(w.c)->billboard : static_cast<WorldQuad*>(w.c)->billboard;
    if (billboard)
      m = glm::translate(glm::mat4(1.f), t->position()) * glm::mat4_cast(camRot) * glm::scale(glm::mat4(1.f), t->lossyScale());
    else
      m = t->localToWorldMatrix();
    // Layout space: x right, y up, facing the viewer; the object's -Z faces the camera.
    m = glm::scale(m, glm::vec3(1.f / kPx));
    g.capture.clear();
    Draw2D::BeginCapture(&g.capture);
    if (w.text) {
      auto* wt = static_cast<WorldText*>(w.c);
      TextStyle st;
      st.face = wt->face;
      st.size = wt->size * kPx;
      st.color = wt->color;
      st.align = wt->align;
      st.valign = VAlign::Middle;
      st.outline = wt->outline * kPx;
      st.outlineColor = wt->outlineColor;
      float bw = wt->align == HAlign::Center ? 0.f : 0.f;
      Draw2D::Text(wt->text, {-bw * 0.5f, 0.f, bw, 0.f}, st);
    } else {
      auto* wq = static_cast<WorldQuad*>(w.c);
      Draw2D::FillRect({-wq->size.x * 0.5f * kPx, -wq->size.y * 0.5f * kPx, wq->size.x * kPx, wq->size.y * kPx}, wq->color,
                       wq->radius * kPx, wq->fill);
    }
    Draw2D::EndCapture();
    for (auto& v : g.capture) {
      glm::vec4 p = m * glm::vec4(v.x, v.y, 0.f, 1.f);
      g.world.push_back({p.x, p.y, p.z, v.u, v.v, v.lx, v.ly, v.r, v.g, v.b, v.a, v.halfW, v.halfH, v.radius, v.mode});
    }
    ++stats_.worldWidgets;
  }
  if (!g.world.empty()) {
    g.BindOverlayTarget();
    glDisable(GL_DEPTH_TEST);
    glUseProgram(g.uiSolidProg);
    glUniformMatrix4fv(g.uSolidMatrix, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUseProgram(g.uiProg);
    glUniformMatrix4fv(g.uMatrix, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    g.BindUiTexture(Font::Atlas());
    Upload(g.uiVbo3, g.world, g.uiCap3);
    glBindVertexArray(g.uiVao3);
    stats_.drawCalls += DrawUiRuns(g.world, 0, g.world.size(), g.uiProg, g.uiSolidProg);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void Renderer::RenderOverlay() {
  if (!gl_) {
    Draw2D::Clear();
    return;
  }
  Gl& g = *gl_;
  const auto& verts = Draw2D::vertices();
  const auto& batches = Draw2D::batches();
  const auto& layers = Draw2D::layers();
  stats_.vertices2D = static_cast<int>(verts.size());
  // The frame is finished here: the window shows (and pictures read) the resolved target, or
  // the first frame draws into the window itself, with the textured program for every shape
  // (plain ones read the atlas's white patch: the same colours as the plain program).
  if (toWindow_) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  else g.BindOverlayTarget();
  const GLuint solid = toWindow_ ? g.uiProg : g.uiSolidProg;
  if (!batches.empty()) {
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendOver();
    glm::mat4 px = glm::ortho(0.f, float(width_), 0.f, float(height_), -1.f, 1.f);
    if (solid != g.uiProg) {
      glUseProgram(g.uiSolidProg);
      glUniformMatrix4fv(g.uSolidMatrix, 1, GL_FALSE, glm::value_ptr(px));
    }
    glUseProgram(g.uiProg);
    glUniformMatrix4fv(g.uMatrix, 1, GL_FALSE, glm::value_ptr(px));
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    Upload(g.uiVbo2, verts, g.uiCap2);
    glBindVertexArray(g.uiVao2);
    g.batchOrder.resize(batches.size());
    for (size_t i = 0; i < batches.size(); ++i) g.batchOrder[i] = static_cast<int>(i);
    // Layer order, then recording order (std::stable_sort would allocate each frame).
    std::sort(g.batchOrder.begin(), g.batchOrder.end(), [&](int a, int b) {
      int oa = layers[static_cast<size_t>(batches[static_cast<size_t>(a)].layer)].sortingOrder;
      int ob = layers[static_cast<size_t>(batches[static_cast<size_t>(b)].layer)].sortingOrder;
      return oa != ob ? oa < ob : a < b;
    });
    const Texture* bound = reinterpret_cast<const Texture*>(1);
    bool scissor = false;
    for (int bi : g.batchOrder) {
      const auto& b = batches[static_cast<size_t>(bi)];
      const Texture* tex = b.texture ? b.texture : &Font::Atlas();
      if (tex != bound) {
        g.BindUiTexture(*tex);
        bound = tex;
      }
      if (b.clipped) {
        if (!scissor) glEnable(GL_SCISSOR_TEST);
        scissor = true;
        glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                  static_cast<GLsizei>(std::ceil(b.clip.w)), static_cast<GLsizei>(std::ceil(b.clip.h)));
      } else if (scissor) {
        glDisable(GL_SCISSOR_TEST);
        scissor = false;
      }
      stats_.drawCalls += DrawUiRuns(verts, b.first, b.count, g.uiProg, solid);
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }
  Draw2D::Clear();
}

void Renderer::BlitToWindow(int ww, int wh) {
  if (!gl_ || toWindow_) return;
  Gl& g = *gl_;
  // Resolving into the window needs it the frame's size: a window of another size (its new
  // size not yet passed to Resize) takes the copy until they match again.
  const bool fits = ww == width_ && wh == height_;
  if (g.windowResolve && g.samples && g.direct != fits) g.targetStale = true;
  g.windowFits = fits;
  if (g.direct) {
    g.ReadTarget();
    g.presented = true;
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.ReadTarget());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, gl_->fbo);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) {
  if (!gl_) return false;
  if (toWindow_ || gl_->targetStale) {
    log::Errorf("no picture: while it warms, a window's frame without a camera is drawn into the window only");
    return false;
  }
  if (gl_->direct && gl_->presented) {
    log::Errorf("no picture: this window's frames are resolved into it, and shown frames are not kept (KeepFrames)");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, gl_->ReadTarget());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  size_t row = static_cast<size_t>(width_) * 4;
  rgba.resize(row * static_cast<size_t>(height_));
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's first row is the bottom one.
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
    uint8_t* b = rgba.data() + row * static_cast<size_t>(height_ - 1 - y);
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a picture of the screen is opaque
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    log::Errorf("screenshot '{}': no picture to write", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::Errorf("screenshot '{}' could not be written", path);
    return false;
  }
  return true;
}

}  // namespace engine::render

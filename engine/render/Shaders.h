#pragma once
// Sources of the renderer's programs, one for desktop GL 3.3 core and OpenGL ES 3.0 alike:
// BuildProgram puts the version line and the precision in front (ShaderHeader). Keep them in
// the common subset: no implicit int-to-float conversions, no desktop-only built-ins.
namespace engine::render::shaders {

// Primitives, instanced, faceted (the low-poly look): the light of a face is worked out once,
// in the vertex stage, from the normal its last vertex carries (MakeFaceted), and reaches every
// pixel of the face as a flat colour: hemisphere ambient, diffuse, a soft rim, an emission term
// and a hit flash towards white. The fragment stage only writes it.
inline const char* kMeshVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 iM0;
layout(location = 2) in vec4 iM1;
layout(location = 3) in vec4 iM2;
layout(location = 4) in vec4 iM3;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;
layout(location = 7) in vec4 iParams;
layout(location = 8) in vec3 aNormal;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uEye;  // xyz: direction towards the eye (w = 0) or eye position (w = 1)
flat out vec4 vColor;
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  gl_Position = uViewProj * w;
  vec3 c = iColor.rgb;
  if (iParams.y < 0.5) {
    // The cofactors of the instance's 3x3 carry a normal through any scale (the inverse
    // transpose up to a factor); the face is lit on the side the eye sees.
    vec3 n = cross(iM1.xyz, iM2.xyz) * aNormal.x + cross(iM2.xyz, iM0.xyz) * aNormal.y +
             cross(iM0.xyz, iM1.xyz) * aNormal.z;
    float len = length(n);
    n = len > 1e-20 ? n / len : vec3(0.0, 1.0, 0.0);
    vec3 toEye = uEye.w > 0.5 ? uEye.xyz - w.xyz : uEye.xyz;
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // A soft rim keeps silhouettes readable against the ground.
    float f = 1.0 - max(dot(n, normalize(toEye)), 0.0);
    c = c * (ambient + uLightColor * diffuse * 0.5) + vec3(f * f * f * 0.25);
  }
  c += iEmission.rgb;
  c = mix(c, vec3(1.0), iParams.x);
  vColor = vec4(c, iColor.a);
}
)";

inline const char* kMeshFS = R"(flat in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

// Full-screen gradient behind everything.
inline const char* kSkyVS = R"(out float vY;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline const char* kSkyFS = R"(in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uHorizonAt;
out vec4 oColor;
void main() {
  vec3 c = vY > uHorizonAt ? mix(uHorizon, uTop, smoothstep(uHorizonAt, 1.0, vY))
                           : mix(uBottom, uHorizon, smoothstep(0.0, uHorizonAt, vY));
  oColor = vec4(c, 1.0);
}
)";

// Soft shapes of effects: discs (particles, flashes), ribbons (lines, lightning), shadows.
// Every shape is one profile of a distance x (from the centre, or across a ribbon): alpha
// smoothstep(1, fade.x, x) times 1 - fade.w (1 - smoothstep(fade.y, fade.z, x)), and a white
// core mix(c, 1, smoothstep(core.x, 0, x) core.y). The vertex stage picks the shape's numbers
// (flat), so the fragment stage runs one profile: a software rasteriser runs every side of a
// branch for every pixel.
inline const char* kFxVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUv;  // u, v, shape
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vFade;
flat out vec3 vCore;  // white core's edge, its strength; 1 for a ribbon (x across it)
void main() {
  vUv = aUv.xy * 2.0 - 1.0;
  vColor = aColor;
  float shape = aUv.z;
  if (shape < 0.5) {          // soft glowing dot with a hot core
    vFade = vec4(0.0, 0.2, 0.9, 0.0);
    vCore = vec3(0.55, 0.6, 0.0);
  } else if (shape < 1.5) {   // ribbon: bright white core, coloured glow at the sides
    vFade = vec4(0.25, 0.2, 0.9, 0.0);
    vCore = vec3(0.45, 1.0, 1.0);
  } else if (shape < 2.5) {   // blob shadow: dark centre, soft edge
    vFade = vec4(0.35, 0.2, 0.9, 0.0);
    vCore = vec3(0.5, 0.0, 0.0);
  } else {                    // flash ring: a bright disc that thins to its rim
    vFade = vec4(0.7, 0.2, 0.9, 0.65);
    vCore = vec3(0.5, 0.0, 0.0);
  }
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline const char* kFxFS = R"(in vec2 vUv;
in vec4 vColor;
flat in vec4 vFade;
flat in vec3 vCore;
out vec4 oColor;
void main() {
  float x = vCore.z > 0.5 ? abs(vUv.y) : length(vUv);
  if (x > 1.0) discard;
  vec4 c = vColor;
  c.rgb = mix(c.rgb, vec3(1.0), smoothstep(vCore.x, 0.0, x) * vCore.y);
  c.a *= smoothstep(1.0, vFade.x, x) * (1.0 - vFade.w * (1.0 - smoothstep(vFade.y, vFade.z, x)));
  oColor = c;
}
)";

// The interface: rounded rects (distance to the rounded box, antialiased over one pixel
// whatever the scale) and distance-field text. Used for the 2D layers and, with a 3D
// position, for world-space widgets.
inline const char* kUiVS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;  // half width, half height, radius or text threshold, mode
uniform mat4 uMatrix;
uniform float uVScale;  // the texture's height over its GL rows (a power of two, see Texture::glRows)
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = vec2(aUv.x, aUv.y * uVScale);
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Images and text: the texture read is most of a pixel's cost on a software rasteriser, so
// plain colour shapes (mode 2) draw with kUiSolidFS instead.
inline const char* kUiFS = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (vShape.w < 0.5 || vShape.w > 1.5) {
    vec4 c = vColor * t;
    vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float aa = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    oColor = c;
  } else {
    float d = t.a;
    float edge = 0.502 - vShape.z;
    float w = max(fwidth(d) * 0.75, 1e-4);
    oColor = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
  }
  if (oColor.a <= 0.002) discard;
}
)";

inline const char* kUiSolidFS = R"(in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
out vec4 oColor;
void main() {
  vec2 q = abs(vLocal) - (vShape.xy - vec2(vShape.z));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float aa = max(fwidth(d), 1e-4);
  oColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / aa, 0.0, 1.0));
  if (oColor.a <= 0.002) discard;
}
)";

}  // namespace engine::render::shaders

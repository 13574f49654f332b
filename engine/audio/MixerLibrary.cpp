// SDL_mixer is loaded when it is first needed (the sound device opening), not with the
// program: with it come fifteen libraries nothing else of the game needs (FluidSynth, GLib,
// JACK, libinstpatch, Berkeley DB, readline...), which the loader would otherwise map and
// relocate before main (some 5 ms), and the first picture needs none of them. Each mixer function the game calls is defined here
// and forwards to the library's. Without the library every one answers as a mixer with no
// device would (nothing plays, nothing loads, SDL's error says why): the game is silent,
// never broken.
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace engine::mixer {
namespace {

#if defined(_WIN32)
constexpr const char* kLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kLibrary = "libSDL2_mixer.so";
#else
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// Every function the game calls: its return type, name, parameters, the call's arguments, and
// the answer without the library.
#define TS_MIXER_FUNCTIONS(X)                                                                                     \
  X(int, Mix_Init, (int flags), (flags), 0)                                                                       \
  X(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),                              \
    (frequency, format, channels, chunksize), -1)                                                                 \
  X(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels), 0)       \
  X(int, Mix_AllocateChannels, (int n), (n), 0)                                                                   \
  X(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)                                                 \
  X(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), (freesrc && src ? SDL_RWclose(src) : 0, nullptr)) \
  X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)                                \
  X(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)                \
  X(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks), (channel, chunk, loops, ticks), -1) \
  X(int, Mix_HaltChannel, (int channel), (channel), 0)                                                            \
  X(int, Mix_Playing, (int channel), (channel), 0)                                                                \
  X(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)                                             \
  X(int, Mix_SetPanning, (int channel, Uint8 left, Uint8 right), (channel, left, right), 0)                       \
  X(int, Mix_MasterVolume, (int volume), (volume), 0)                                                             \
  X(int, Mix_RegisterEffect, (int channel, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg), (channel, f, d, arg), 0) \
  X(int, Mix_UnregisterAllEffects, (int channel), (channel), 0)

#define TS_MIXER_VOID_FUNCTIONS(X)                                                                        \
  X(Mix_CloseAudio, (void), ())                                                                           \
  X(Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))                                                          \
  X(Mix_SetPostMix, (void(SDLCALL * mixFunc)(void* udata, Uint8* stream, int len), void* arg), (mixFunc, arg))

struct Functions {
#define TS_POINTER(ret, name, params, args, fallback) ret(SDLCALL* name) params = nullptr;
#define TS_VOID_POINTER(name, params, args) void(SDLCALL* name) params = nullptr;
  TS_MIXER_FUNCTIONS(TS_POINTER)
  TS_MIXER_VOID_FUNCTIONS(TS_VOID_POINTER)
#undef TS_POINTER
#undef TS_VOID_POINTER
};

struct State {
  std::once_flag once;
  bool loaded = false;
  std::string error;
  Functions fn;
};

State& TheState() {
  static State* s = new State;  // never destroyed: sounds may stop after main returns
  return *s;
}

void LoadOnce(State& s) {
  void* lib = SDL_LoadObject(kLibrary);
  if (!lib) {
    s.error = SDL_GetError();  // names the file and why
    return;
  }
  Functions fn;
  const char* missing = nullptr;
#define TS_RESOLVE(name)                                                               \
  fn.name = reinterpret_cast<decltype(fn.name)>(SDL_LoadFunction(lib, #name));         \
  if (!fn.name && !missing) missing = #name;
#define TS_RESOLVE_RET(ret, name, params, args, fallback) TS_RESOLVE(name)
#define TS_RESOLVE_VOID(name, params, args) TS_RESOLVE(name)
  TS_MIXER_FUNCTIONS(TS_RESOLVE_RET)
  TS_MIXER_VOID_FUNCTIONS(TS_RESOLVE_VOID)
#undef TS_RESOLVE_RET
#undef TS_RESOLVE_VOID
#undef TS_RESOLVE
  if (missing) {
    s.error.assign(kLibrary).append(" has no ").append(missing).append(" (too old a version)");
    SDL_UnloadObject(lib);
    return;
  }
  s.fn = fn;
  s.loaded = true;  // kept loaded to the end: the device's thread runs its code
}

// The library's functions once loaded (the first call loads it), null when it cannot be.
const Functions* Loaded() {
  State& s = TheState();
  std::call_once(s.once, [&s] { LoadOnce(s); });
  return s.loaded ? &s.fn : nullptr;
}

void NoLibrary() { SDL_SetError("no sound mixer (%s)", TheState().error.c_str()); }

}  // namespace

bool Load(std::string& error) {
  if (Loaded()) return true;
  error = TheState().error;
  return false;
}

}  // namespace engine::mixer

extern "C" {
#define TS_FORWARD(ret, name, params, args, fallback)      \
  ret SDLCALL name params {                                \
    if (const auto* fn = engine::mixer::Loaded()) return fn->name args; \
    engine::mixer::NoLibrary();                            \
    return fallback;                                       \
  }
#define TS_FORWARD_VOID(name, params, args)                \
  void SDLCALL name params {                               \
    if (const auto* fn = engine::mixer::Loaded()) fn->name args; \
  }
TS_MIXER_FUNCTIONS(TS_FORWARD)
TS_MIXER_VOID_FUNCTIONS(TS_FORWARD_VOID)
#undef TS_FORWARD
#undef TS_FORWARD_VOID
}

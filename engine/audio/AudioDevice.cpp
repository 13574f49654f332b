#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/io/Log.h"
#include "engine/scene/Application.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 16;

struct DeviceState {
  bool open = false;
  bool mixInit = false;
  bool mixerMissing = false;  // told once
  int generation = 0;
  int frequency = 0;
  int outputChannels = 0;
  std::string driver;
  std::vector<const AudioPlayer*> owners;  // per mixer channel
  std::function<double()> clock;
};

// Never destroyed: players owned by objects that outlive main() still release their channel.
DeviceState& State() {
  static DeviceState* s = new DeviceState;
  return *s;
}

bool TryOpen(const std::string& driver) {
  if (driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warnf("audio: cannot start SDL audio{}: {}", driver.empty() ? "" : " (" + driver + ")", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warnf("audio: cannot open the sound device{}: {}", driver.empty() ? "" : " (" + driver + ")", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

bool AudioDevice::Open(const std::string& driver) {
  DeviceState& s = State();
  if (s.open) return true;
  std::string missing;
  if (!engine::mixer::Load(missing)) {
    if (!s.mixerMissing) log::Errorf("audio: no sound mixer ({}); the game runs without sound", missing);
    s.mixerMissing = true;
    return false;
  }
  if (!s.mixInit) {
    // OGG support; a missing decoder only costs OGG clips, so it is a warning.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log::Warnf("audio: no OGG decoder: {}", Mix_GetError());
    s.mixInit = true;
  }
  // A headless run makes no sound: the dummy driver, without trying the real device first.
  std::string wanted = driver.empty() && Application::headless ? "dummy" : driver;
  bool ok = TryOpen(wanted);
  if (!ok && wanted != "dummy") {
    log::Warn("audio: falling back to the silent dummy driver");
    ok = TryOpen("dummy");
  }
  if (!ok) {
    log::Error("audio: no audio device at all; the game runs without sound");
    return false;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&s.frequency, &format, &s.outputChannels);
  const char* name = SDL_GetCurrentAudioDriver();
  s.driver = name ? name : "";
  Mix_AllocateChannels(kInitialChannels);
  MasterBus::Install(s.frequency, s.outputChannels, format == AUDIO_S16SYS);
  s.owners.assign(kInitialChannels, nullptr);
  s.open = true;
  ++s.generation;
  log::Infof("audio: {} Hz, {} channels on the {} driver", s.frequency, s.outputChannels, s.driver);
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.owners.clear();
  s.open = false;
  s.driver.clear();
}

bool AudioDevice::IsOpen() { return State().open; }
std::string AudioDevice::DriverName() { return State().driver; }
int AudioDevice::Frequency() { return State().frequency; }
int AudioDevice::OutputChannels() { return State().outputChannels; }
int AudioDevice::Generation() { return State().generation; }
int AudioDevice::MixChannels() { return static_cast<int>(State().owners.size()); }

void AudioDevice::SetClock(std::function<double()> clock) { State().clock = std::move(clock); }
bool AudioDevice::HasClock() { return static_cast<bool>(State().clock); }
double AudioDevice::Now() { return State().clock ? State().clock() : 0.0; }

int AudioDevice::StartOnFreeChannel(const AudioPlayer* owner) {
  DeviceState& s = State();
  if (!s.open) return -1;
  int n = static_cast<int>(s.owners.size());
  for (int c = 0; c < n; ++c) {
    const AudioPlayer* current = s.owners[static_cast<std::size_t>(c)];
    // Free when nobody holds it and it is silent, or its holder's sound is over (by the
    // clock, the mixer may still be finishing it: it is cut for the new sound).
    bool isFree = current ? !current->IsPlaying() : !Mix_Playing(c);
    if (isFree) {
      if (Mix_Playing(c)) Mix_HaltChannel(c);
      s.owners[static_cast<std::size_t>(c)] = owner;
      return c;
    }
  }
  // Every channel sounds: double them rather than cut a sound off.
  Mix_AllocateChannels(n * 2);
  s.owners.resize(static_cast<std::size_t>(n) * 2, nullptr);
  s.owners[static_cast<std::size_t>(n)] = owner;
  return n;
}

bool AudioDevice::Owns(int channel, const AudioPlayer* owner) {
  DeviceState& s = State();
  return s.open && channel >= 0 && channel < static_cast<int>(s.owners.size()) &&
         s.owners[static_cast<std::size_t>(channel)] == owner;
}

void AudioDevice::Release(int channel, const AudioPlayer* owner) {
  if (!Owns(channel, owner)) return;
  Mix_HaltChannel(channel);
  State().owners[static_cast<std::size_t>(channel)] = nullptr;
}

}  // namespace engine

#pragma once
// The one mixer device of the process. Opens the real sound device, and SDL's dummy driver
// when that fails (no sound card, CI, headless), so every audio path runs everywhere.
#include <functional>
#include <string>

namespace engine {

class AudioPlayer;

class AudioDevice {
 public:
  // Opens on first call; later calls return whether it is open. `driver` forces an SDL audio
  // driver ("dummy", "disk"); empty lets SDL choose (SDL_AUDIODRIVER is honoured), except in
  // a headless run (Application::headless), which always gets "dummy".
  static bool Open(const std::string& driver = {});
  // Halts everything. Clips loaded before keep their old format and are refused afterwards.
  static void Close();
  static bool IsOpen();

  static std::string DriverName();
  static int Frequency();
  static int OutputChannels();
  // Bumped at every open: clips remember the device they were converted for.
  static int Generation();
  // Mixer channels currently allocated (grows as more players sound at once).
  static int MixChannels();

  // What decides that a clip has ended. By default the mixer (real time). A game sets its
  // own clock so sounds end by game frames; a headless fixed-step run then repeats exactly,
  // however fast it runs. An empty function goes back to the mixer.
  static void SetClock(std::function<double()> clock);
  static bool HasClock();
  static double Now();  // the clock's seconds; 0 without one

  // Channels belong to the player that last started on them; internal to engine/audio.
  static int StartOnFreeChannel(const AudioPlayer* owner);
  static bool Owns(int channel, const AudioPlayer* owner);
  static void Release(int channel, const AudioPlayer* owner);
};

}  // namespace engine

#pragma once
// The command line of turnstrike.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  long frames = -1;  // stop after this many frames; -1 runs until the window closes
  float fixedDt = 1.f / 60.f;
  std::optional<int> seed;
  std::string dataDir;
  std::string saveDir;
  std::string logLevel = "info";
  bool developer = false;
  bool keepPlayingUnfocused = false;  // --keep-playing-unfocused
  std::map<std::string, std::string> settings;  // --set KEY=VALUE
  bool validateData = false;
  std::optional<int> printStage;
  bool window = false;  // --autoplay in the game window
  std::string screenshot;
  bool autoplay = false;
  int stageFrom = 1, stageTo = 1;  // --stages A-B
  std::string report;
  double comeBackHours = 0.0;  // --come-back-hours: the clock moves on this much after each battle
  int traceBits = 0;  // --trace-bits: the world's exact bits every N frames of an --autoplay run
  int dumpBits = -1;  // --dump-bits: every object's bits at this frame
  std::string shots;
  std::string shotsUntil;  // --shots-until NAME: the visit stops after that picture
  std::string gl = "core";  // core (desktop OpenGL 3.3) or es3 (OpenGL ES 3.0)
  bool fullscreen = false;                // --fullscreen
  std::optional<std::string> windowSize;  // --window-size WxH
  std::string record;  // --record FILE: the battles of this run go there
  std::string replay;  // --replay FILE
};

// Parses argv; on a bad command line prints the reason and returns the exit code (2), on
// --help returns 0 after printing; otherwise nullopt.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

#pragma once
// Runs the real program (TURNSTRIKE_BIN, defined by the test program's CMakeLists) with the
// given arguments and collects its exit status and everything it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct GameRun {
  int code;
  std::string out;  // stdout and stderr
};

inline GameRun Turnstrike(const std::string& args) {
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TURNSTRIKE_BIN + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  GameRun r{-1, ""};
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

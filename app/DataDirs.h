#pragma once
// Where the game's data is: for a program run from its build tree, the source data/ with the
// generated sounds of the build; else installed beside the executable
// (<prefix>/share/turnstrike for <prefix>/bin/turnstrike), then under the install prefix the
// build was configured for.
// The generated sounds go with the data wherever it is; a data folder without them (the
// source data/ given with --data-dir) takes them from the first place that has them.
#include <string>
#include <vector>

struct DataLocation {
  std::vector<std::string> roots;     // resource roots, in lookup order; empty: none found
  std::string soundDir;               // a Sounds folder outside the roots, or empty
  std::vector<std::string> searched;  // every data folder looked at, in order
  bool soundsFound = false;           // some root or soundDir has the sounds
  // The folders searched and the way out (--data-dir), for a "not found" message.
  std::string NotFoundMessage() const;
  // The roots, and where the sounds come from when that is elsewhere.
  std::string Describe() const;
};

// The running program's path (/proc/self/exe, else argv0 made absolute).
std::string ExecutablePath(const char* argv0);
// dataDir: the --data-dir option, or empty to search the usual places from exePath.
DataLocation FindDataDirs(const std::string& exePath, const std::string& dataDir);
// The candidate folders searched for the data when no --data-dir is given, in order.
std::vector<std::string> DataDirCandidates(const std::string& exePath);

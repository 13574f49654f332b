#pragma once
// Remembers that the game data passed its check, so a start with the very same data and the
// very same program skips parsing all of it again (about a tenth of a start on a slow
// machine). The fingerprint covers the program file and, under every data folder, each
// file's path, size and time, and the bytes of every JSON file: any edit of the designer
// data, any other build, is checked again. Kept in the cache folder; an empty folder keeps
// nothing.
#include <string>
#include <vector>

class ValidatedData {
 public:
  ValidatedData(std::string cacheDir, const std::vector<std::string>& dataDirs);
  // True when this fingerprint passed the check before.
  bool PassedBefore() const;
  // Records that it passed (a failing check records nothing).
  void RememberPassed() const;
  const std::string& fingerprint() const { return fingerprint_; }

 private:
  std::string file_;
  std::string fingerprint_;
};

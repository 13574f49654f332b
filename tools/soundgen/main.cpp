// soundgen: writes every game sound as a 16-bit WAV into a folder.
//   soundgen <out-dir>          all sounds, then <out-dir>/soundgen.stamp
//   soundgen <out-dir> <name>   one sound
//   soundgen --list             the names, one a line
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/soundgen/catalog.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  using namespace soundgen;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const SoundRecipe& r : Catalog()) std::printf("%s\n", r.name.c_str());
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: soundgen <out-dir> [name] | --list\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::string only = argc == 3 ? argv[2] : "";
  if (!only.empty() && !FindRecipe(only)) {
    std::fprintf(stderr, "soundgen: no sound named \"%s\" (see --list)\n", only.c_str());
    return 2;
  }
  for (const SoundRecipe& r : Catalog()) {
    if (!only.empty() && r.name != only) continue;
    Buffer b = RenderSound(r);
    std::filesystem::path file = dir / (r.name + ".wav");
    if (!WriteWav(file.string(), b)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  if (only.empty()) std::ofstream(dir / "soundgen.stamp") << Catalog().size() << " sounds\n";
  return 0;
}

#include "engine/render/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace engine::render {

namespace {
// A configuration of our own, released at exit: fontconfig's global one (FcInit) is never
// freed, which the leak checker of the sanitizer runs reports.
struct Config {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~Config() {
    if (config) FcConfigDestroy(config);
  }
};
}  // namespace

std::string FindFontFile(const std::string& family, const std::string& style) {
  static Config fc;
  if (!fc.config || family.empty()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(fc.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fc.config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match && result == FcResultMatch) {
    // fontconfig always answers with something; keep it only if it is the family asked for.
    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) sameFamily = true;
    FcChar8* path = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  return file;
}

}  // namespace engine::render

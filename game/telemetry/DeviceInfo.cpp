#include "game/telemetry/DeviceInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Vantor {

std::string DeviceInfo::TimeZoneName() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string s = tz[0] == ':' ? tz + 1 : tz;
    // "TZ=:/usr/share/zoneinfo/Europe/Paris" names the zone by its file.
    if (auto pos = s.find("zoneinfo/"); pos != std::string::npos) s = s.substr(pos + 9);
    if (!s.empty()) return s;
  }
  std::error_code ec;
  auto target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    std::string s = target.string();
    if (auto pos = s.find("zoneinfo/"); pos != std::string::npos) return s.substr(pos + 9);
  }
  std::ifstream f("/etc/timezone");
  std::string line;
  if (f && std::getline(f, line) && !line.empty()) return line;
  return "UTC";
}

}  // namespace Vantor

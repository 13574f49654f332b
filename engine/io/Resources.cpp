/*
 * Turns resource paths into files under a list of root folders and reads them as text or parsed
 * JSON. Path checks come first, then the roots are tried in order, and a single-file lookup falls
 * back to the mounted folders last. Roots and mounts are process-wide state without a lock, so set
 * them up before loading starts.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {
namespace {
std::vector<std::string>& RootList() {
  static std::vector<std::string> roots{"data"};
  return roots;
}
std::map<std::string, std::string>& Mounts() {  // folder -> dir
  static std::map<std::string, std::string> mounts;
  return mounts;
}
// The folder mounted over the start of a resource path, with the rest of the path.
std::optional<std::pair<std::string, std::string>> Mounted(const std::string& path) {
  // A mount matches whole path components. With "Sounds" mounted, "Sounds/hit" gives its dir and
  // "hit", while "SoundsOld/hit" fails on the character after the prefix and "Sounds" alone fails
  // the size test.
  for (const auto& [folder, dir] : Mounts()) {
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
      return std::make_pair(dir, path.substr(folder.size() + 1));
  }
  return std::nullopt;
}
}  // namespace

// Mounts are dropped here, so MountFolder has to be called after SetRoots.
void Resources::SetRoots(std::vector<std::string> roots) {
  RootList() = std::move(roots);
  Mounts().clear();
}

void Resources::MountFolder(const std::string& folder, const std::string& dir) {
  if (IsSafePath(folder)) Mounts()[folder] = dir;
}
const std::vector<std::string>& Resources::Roots() { return RootList(); }

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // Compares whole components, so "a..b" passes and "a/../b" is refused.
  for (const auto& part : fs::path(path)) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& exts) {
  if (!IsSafePath(path)) return std::nullopt;
  for (const auto& root : RootList()) {
    // Extensions are the inner loop: an earlier root wins with its last extension over a later
    // root with its first.
    for (const auto& ext : exts) {
      fs::path p = fs::path(root) / (path + ext);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  }
  if (auto m = Mounted(path)) {
    for (const auto& ext : exts) {
      fs::path p = fs::path(m->first) / (m->second + ext);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto file = FindFile(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
  auto file = FindFile(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  try {
    return Json::parse(ss.str());
  } catch (const std::exception& e) {
    // The parser's message lacks the file name, so it is added here.
    throw ResourceError(*file + ": " + e.what());
  }
}

Json Resources::RequireJson(const std::string& path) {
  auto j = LoadJson(path);
  if (!j) throw ResourceError("missing resource \"" + path + "\"");
  return *j;
}

std::vector<Resources::Asset> Resources::LoadAll(const std::string& folder) {
  std::map<std::string, std::string> files;  // name -> first root's file
  if (!IsSafePath(folder)) return {};
  for (const auto& root : RootList()) {
    fs::path dir = fs::path(root) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // emplace keeps the entry already there, so for a name found in two roots the earlier root's
      // file is used.
      files.emplace(entry.path().stem().string(), entry.path().string());
    }
  }
  std::vector<Asset> out;
  // The map sorts by name, which makes the result independent of the unspecified directory
  // iteration order.
  for (const auto& [name, file] : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
      out.push_back({name, file, Json::parse(ss.str())});
    } catch (const std::exception& e) {
      throw ResourceError(file + ": " + e.what());
    }
  }
  return out;
}

}  // namespace engine

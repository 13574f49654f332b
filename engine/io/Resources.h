#pragma once
// Designer assets by resource path ("Monsters/Monster5", "ScritpableObject/Units/Heroes").
// Paths are looked up in each root in order (the source data folder, then generated data),
// and may never leave their root.
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace engine {

class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Resources {
 public:
  // Replaces the roots and drops every mounted folder.
  static void SetRoots(std::vector<std::string> roots);
  static const std::vector<std::string>& Roots();
  // FindFile also looks for resource paths under `folder` ("Sounds") in `dir` (which stands
  // for that folder), after the roots: generated assets kept apart from the designer data can be
  // added without adding a whole root whose catalogues would merge with the data's own.
  static void MountFolder(const std::string& folder, const std::string& dir);

  // File behind a resource path, trying the given extensions ("" means as written).
  static std::optional<std::string> FindFile(const std::string& path,
                                             const std::vector<std::string>& extensions = {".json", ""});
  static std::optional<std::string> LoadText(const std::string& path);
  // A JSON asset; nullopt when it does not exist, ResourceError when it does not parse.
  static std::optional<Json> LoadJson(const std::string& path);
  // Like LoadJson but a missing asset is a ResourceError too.
  static Json RequireJson(const std::string& path);

  struct Asset {
    std::string name;  // file name without extension
    std::string file;
    Json json;
  };
  // Every JSON asset directly under a folder, in file-name order (merged over all roots).
  static std::vector<Asset> LoadAll(const std::string& folder);

  // True for a relative path with no ".." component, the only form accepted.
  static bool IsSafePath(const std::string& path);
};

}  // namespace engine

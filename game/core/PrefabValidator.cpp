// Every prefab under the resource roots, checked for the parts its components need.
#include <filesystem>
#include <set>

#include "engine/io/Resources.h"
#include "engine/scene/PrefabParts.h"
#include "game/core/DataValidator.h"

namespace DataValidator {

std::vector<DataProblem> ValidatePrefabParts() {
  namespace fs = std::filesystem;
  std::set<std::string> paths;  // a path found in several roots is the first root's file
  for (const std::string& root : engine::Resources::Roots()) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      std::string rel = fs::relative(it->path(), root).replace_extension().generic_string();
      // Catalogue records are not object trees.
      if (rel.rfind("ScritpableObject/", 0) == 0) continue;
      paths.insert(rel);
    }
  }
  std::vector<DataProblem> problems;
  for (const std::string& path : paths) {
    std::optional<engine::Json> j;
    try {
      j = engine::Resources::LoadJson(path);
    } catch (const std::exception&) {
      continue;  // unreadable JSON is reported by the checks that own the file
    }
    if (!j || !j->is_object() || (!j->contains("components") && !j->contains("children"))) continue;
    for (const engine::MissingPart& m : engine::PrefabParts::Check(path)) {
      if (m.component.empty())
        problems.push_back({path, "", m.why});
      else
        problems.push_back({path, m.object + " (" + m.component + ")." + m.part, m.why});
    }
  }
  return problems;
}

}  // namespace DataValidator

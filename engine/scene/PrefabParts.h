#pragma once
// Parts a component needs on its own object's tree. Some components take their pieces from
// children of known names unless a field points elsewhere (a hit-point bar's bar, trail and
// background); a prefab whose tree lacks one would load and then quietly do nothing. The
// component type declares its parts once, and the data check reads every prefab's tree for
// them without creating anything.
#include <string>
#include <vector>

namespace engine {

struct RequiredPart {
  std::string name;                // child name searched below the component's object, and the field naming it
  std::vector<std::string> types;  // the part must carry one of these components (any, when empty)
};

struct MissingPart {
  std::string object;  // path of the object holding the component, from the prefab's root
  std::string component;
  std::string part;
  std::string why;
};

class PrefabParts {
 public:
  static void Require(const std::string& componentType, std::vector<RequiredPart> parts);
  // Every declared part the prefab at `path` lacks (nested prefabs included); a prefab that
  // cannot be read reports that as one problem.
  static std::vector<MissingPart> Check(const std::string& path);
};

}  // namespace engine

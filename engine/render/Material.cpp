/*
 * Builds materials from JSON and shares them by path. Load asks its cache first, then gets the
 * JSON from Resources and passes it to FromJson, which stores the underscore keys as floats or,
 * through ParseColor, as colours. Bad values travel up as exceptions; Load logs them and returns
 * null, while direct callers of FromJson or ParseColor must catch them.
 */
#include "engine/render/Material.h"

#include <map>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"

namespace engine::render {

Color ParseColor(const Json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error("colour '" + s + "' is not #rrggbb or #rrggbbaa");
    if (s[0] != '#') throw std::runtime_error("colour '" + s + "' does not start with #");
    Color c{0, 0, 0, 1};
    // Digit pairs start at 1 + 2 * k: "#ffcc88" runs k = 0..2 and leaves alpha at 1, nine
    // characters add k = 3. "cc" is 12 * 16 + 12 = 204, so 0.8.
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
      auto hex = [&](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        throw std::runtime_error("colour '" + s + "' has a bad hex digit");
      };
      c[static_cast<int>(k)] = (hex(s[1 + 2 * k]) * 16 + hex(s[2 + 2 * k])) / 255.f;
    }
    return c;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    Color c{0, 0, 0, 1};
    for (size_t k = 0; k < j.size(); ++k) {
      if (!j[k].is_number()) throw std::runtime_error("colour component is not a number");
      // Numbers are not clamped, so an array can hold components above 1, which the hex form
      // cannot.
      c[static_cast<int>(k)] = j[k].get<float>();
    }
    return c;
  }
  throw std::runtime_error("colour must be \"#rrggbb[aa]\" or [r,g,b(,a)]");
}

void Material::SetColor(const std::string& property, Color c) {
  if (property == "_Color")
    color_ = c;
  else if (property == "_Emission")
    emission_ = c;
  else
    colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color_;
  if (property == "_Emission") return emission_;
  auto it = colors_.find(property);
  // An unset colour reads as black; HasColor tells it from a black that was set.
  return it == colors_.end() ? colors::black : it->second;
}

bool Material::HasColor(const std::string& property) const {
  return property == "_Color" || property == "_Emission" || colors_.count(property) != 0;
}

float Material::GetFloat(const std::string& property, float def) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? def : it->second;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, const std::string& fallbackName) {
  if (!j.is_object()) throw std::runtime_error("material is not a JSON object");
  auto m = std::make_shared<Material>(j.value("name", fallbackName));
  m->unlit = j.value("unlit", false);
  m->transparent = j.value("transparent", false);
  for (auto& [key, value] : j.items()) {
    // Other keys are plain settings or unknown ones, which are ignored without an error.
    if (key.empty() || key[0] != '_') continue;
    // The value's type picks the store: a number becomes a float, anything else must parse as a
    // colour or the whole material is rejected.
    if (value.is_number())
      m->SetFloat(key, value.get<float>());
    else
      m->SetColor(key, ParseColor(value));
  }
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  // Callers with the same path get the same object, so a change made by one shows for all of them.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Material> m;
  try {
    // Without a "name" the last part of the path is used: "Materials/Skin1" gives "Skin1", and a
    // path with no slash is kept whole.
    auto j = Resources::LoadJson(path);
    if (!j)
      log::Errorf("material '{}' not found", path);
    else
      m = FromJson(*j, path.substr(path.rfind('/') + 1));
  } catch (const std::exception& e) {
    log::Errorf("material '{}': {}", path, e.what());
  }
  // Failures are stored as null too, so a bad path is read and logged once, not on every request.
  cache[path] = m;
  return m;
}

}  // namespace engine::render

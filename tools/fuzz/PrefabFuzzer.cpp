// libFuzzer target: a prefab or scene entry as the engine builds it (objects, children,
// component types, fields, references to named children). Components are the engine's own
// and a probe that reads every kind of field. PrefabError is the expected outcome of bad
// data; nothing may be left in the world after it, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace {
struct Probe : engine::Component {
  void ReadFields(const engine::Fields& f) override {
    (void)f.Float("f");
    (void)f.Int("i");
    (void)f.Bool("b");
    (void)f.String("s");
    (void)f.Vec2("v2");
    (void)f.Vec3("v3");
    (void)f.Color("c");
    (void)f.Floats("fs");
    (void)f.Ints("is");
    (void)f.Strings("ss");
    (void)f.Object("o");
    (void)f.Objects("os");
    (void)f.Points("ps");
    (void)f.Colors("cs");
    (void)f.Texts("ts");
    (void)f.Enum<Kind>("e", Kind::One, KindByName, KindByNumber);
    if (f.IsText("two") || f.IsFlag("two")) (void)f.String("two");
    (void)f.Nested("n").Float("f");
  }
  enum class Kind { One = 1, Two };
  static std::optional<Kind> KindByName(const std::string& s) {
    return s == "One" ? std::optional(Kind::One) : s == "Two" ? std::optional(Kind::Two) : std::nullopt;
  }
  static std::optional<Kind> KindByNumber(long long v) {
    return v == 1 || v == 2 ? std::optional(static_cast<Kind>(v)) : std::nullopt;
  }
};
bool registered = [] {
  engine::ComponentRegistry::Register<Probe>("Probe");
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Json j;
  try {
    j = engine::Json::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const engine::Json::exception&) {
    return 0;
  }
  auto& eng = engine::Engine::Instance();
  eng.Reset();
  // A scene lists root entries under "objects"; a prefab is one entry.
  const engine::Json* entries = j.is_object() && j.contains("objects") ? &j["objects"] : nullptr;
  auto build = [&](const engine::Json& e) {
    size_t before = eng.objects().size();
    try {
      engine::Prefab::InstantiateJson(e, nullptr, "fuzz");
    } catch (const engine::PrefabError&) {
      // A failed build leaves nothing behind once its frame ends (destroys are deferred).
      eng.Tick(1.f / 60.f);
      if (eng.objects().size() > before) std::abort();
    }
  };
  if (entries && entries->is_array()) {
    for (const auto& e : *entries) build(e);
  } else {
    build(j);
  }
  eng.Tick(1.f / 60.f);
  eng.Reset();
  return 0;
}

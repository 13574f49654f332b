#pragma once
// Short keyframed animations of interface objects (a toast's appear-and-fade, a damage
// number's rise, the end screen's lucky bar), with events at set times that call named
// operations on the object's components, as animation clips do.
//
//   {"type": "UIClip", "playOnEnable": "appear", "unscaled": true, "clips": {
//     "appear": {"length": 2, "loop": false,
//                "tracks": [{"prop": "alpha", "keys": [[0, 0], [0.2, 1], [1.7, 1], [2, 0]]}],
//                "events": [[2, "OnAnimationDone"]]}}}
//
// Properties: "alpha" (the object's alpha group, added when missing), "scale" (uniform),
// "x" and "y" (offsets from the position the object had when the clip started), "rotation"
// (degrees about the view axis).
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>

#include "engine/io/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup;

struct UIClipData {
  struct Track {
    std::string prop;
    std::vector<glm::vec2> keys;  // (time, value), sorted by time

    template <class Self, class V>
    static void Fields(Self& t, V& v) {
      v("prop", t.prop, Required{});
      v("keys", t.keys, Required{});
    }
  };
  float length = 1.f;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<std::pair<float, std::string>> events;  // (time, operation name), sorted

  template <class Self, class V>
  static void Fields(Self& d, V& v) {
    v("length", d.length);
    v("loop", d.loop);
    v("tracks", d.tracks);
    v("events", d.events);
  }
  float Sample(const Track& t, float time) const;
};

class UIClip : public Component {
 public:
  std::map<std::string, UIClipData> clips;
  std::string playOnEnable;
  bool unscaled = true;
  float speed = 1.f;

  void ReadFields(const Fields& f) override;
  void OnEnable() override;
  void Update() override;

  // Starts the clip from its beginning (the "trigger" of an animation controller).
  void Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  const std::string& current() const { return current_; }
  float time() const { return time_; }
  // Advances the playing clip by dt seconds (Update does this with the frame time).
  void Advance(float dt);

 private:
  void Apply();
  bool playing_ = false;
  std::string current_;
  float time_ = 0.f;
  glm::vec3 basePos_{0.f};
  bool hasBase_ = false;
  CanvasGroup* group_ = nullptr;
};

}  // namespace engine::ui

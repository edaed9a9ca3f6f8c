#pragma once
// Named clips of key frames on scale, opacity and position, and named
// triggers that start a clip.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

enum class AnimatedProperty { Scale, Opacity, Position };

struct KeyFrame {
  float time = 0;  // seconds from the clip's start
  Vec2 value;      // opacity uses value.x
};

struct AnimationTrack {
  AnimatedProperty property = AnimatedProperty::Scale;
  std::vector<KeyFrame> keys;  // sorted by time
  // Value at time t: linear between keys with a smooth ease, held before the
  // first and after the last key.
  Vec2 sample(float t) const;
};

struct AnimationClip {
  std::string name;
  std::vector<AnimationTrack> tracks;
  bool loop = false;
  bool deactivateAtEnd = false;  // hides the widget when the clip ends
  float duration() const;
};

struct AnimatorPart {
  std::map<std::string, AnimationClip, std::less<>> clips;
  std::map<std::string, std::string, std::less<>> triggers;  // trigger name -> clip name
  std::string playOnEnable;                                  // clip started each time the widget becomes visible

  // Playback state.
  const AnimationClip* current = nullptr;
  float time = 0;
  bool playing() const { return current != nullptr; }
};

}  // namespace platform

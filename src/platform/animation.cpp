#include "platform/animation.h"

#include <algorithm>

namespace platform {

Vec2 AnimationTrack::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const KeyFrame& key) { return time < key.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float u = span > 0 ? (t - prev->time) / span : 1.0f;
  u = u * u * (3.0f - 2.0f * u);  // smoothstep: eases in and out like hand-set curves
  return prev->value + (next->value - prev->value) * u;
}

float AnimationClip::duration() const {
  float d = 0;
  for (const auto& track : tracks)
    if (!track.keys.empty()) d = std::max(d, track.keys.back().time);
  return d;
}

}  // namespace platform

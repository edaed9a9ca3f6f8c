#pragma once
// Small scripts that screens carry in their layouts: the fade-out before a
// change of screen, the way back to the title, the slow colour cycle of a
// panel and the pulse of an image. Their arithmetic is here too, without
// widgets, so it can be checked value by value.

#include <cstdint>
#include <memory>
#include <string>

#include "base/color.h"
#include "platform/engine.h"
#include "platform/script.h"
#include "platform/widget.h"

namespace effects {

// The title screen's tutorial entry: alpha 245 + trunc(8 sin(8 t)) after t
// seconds, from 237 to 253 out of 255.
std::uint8_t flickerAlpha(float flickering);

// The colour cycle at `angle`: each channel sin(max(0, sin(angle + phase)))
// with the phases 0, 2.1 and 4.2, so between 0 and sin(1).
struct CycleColour {
  float r = 0, g = 0, b = 0;
};
CycleColour cycleColour(float angle);
inline constexpr float kCycleStep = 0.05f;

// The pulse: the angle moves by 0.14 a frame and wraps only once past 2 pi;
// the alpha is 0.3 sin(angle) + 0.69, from 0.39 to 0.99.
inline constexpr float kPulseStep = 0.14f;
inline constexpr float kTwoPi = 6.2831855f;
float nextPulseAngle(float angle);
float pulseAlpha(float angle);

}  // namespace effects

// Plays the fade-out, its trigger "end" on `transitionAnim`, then changes to
// the screen asked for 0.6 s later. The layout names the animated widget with
// the field "transition" (a child path or name); without it the script's own
// widget plays the fade.
class SceneTransition1 : public platform::Script {
 public:
  static constexpr float kFadeSeconds = 0.6f;
  platform::Widget* transitionAnim = nullptr;

  const platform::OperationTable& operations() const override;
  void configure(const nlohmann::json& fields) override;
  void start() override;
  void ChangeScene(const std::string& newScene);

 private:
  std::string transitionName_;
  bool changing_ = false;
};

// A way back to the title screen; the device may sleep on its screen.
class Didact : public platform::Script {
 public:
  const platform::OperationTable& operations() const override;
  void start() override;
  void ButtonBackPressed();
};

// Cycles the colour of the panel "PanelHypnotise" through red, green and
// blue; its alpha stays as the layout gives it.
class EffetFond : public platform::Script {
 public:
  platform::Widget* PanelHypnotise = nullptr;
  float angle = 0;

  void start() override;
  void update() override;
};

// Pulses the opacity of the image "RawImageButtonClean" while it is shown.
class BoutonClignotte : public platform::Script {
 public:
  platform::Widget* RawImageButtonClean = nullptr;
  bool io = true;
  base::Color normalColor, fadedColor;
  float angle = 0;

  void start() override;
  void update() override;

 private:
  void find();
};

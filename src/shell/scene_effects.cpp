#include "shell/scene_effects.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include "platform/device.h"

#include "platform/log.h"

namespace effects {

std::uint8_t flickerAlpha(float flickering) {
  const int a = static_cast<int>(8.0f * std::sin(8.0f * flickering));
  return static_cast<std::uint8_t>(245 + a);
}

CycleColour cycleColour(float angle) {
  auto channel = [angle](float phase) { return std::sin(std::max(0.0f, std::sin(angle + phase))); };
  return {channel(0.0f), channel(2.1f), channel(4.2f)};
}

float nextPulseAngle(float angle) {
  angle += kPulseStep;
  if (angle > kTwoPi) angle -= kTwoPi;
  return angle;
}

float pulseAlpha(float angle) { return 0.3f * std::sin(angle) + 0.69f; }

}  // namespace effects

namespace {
std::uint8_t toByte(float unit) { return static_cast<std::uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

const platform::OperationTable& SceneTransition1::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<SceneTransition1>().add("ChangeScene", &SceneTransition1::ChangeScene).done();
  return table;
}

void SceneTransition1::configure(const nlohmann::json& fields) {
  if (fields.is_object() && fields.contains("transition") && fields["transition"].is_string())
    transitionName_ = fields["transition"].get<std::string>();
}

void SceneTransition1::start() {
  transitionAnim = transitionName_.empty() ? &widget() : widget().findDescendant(transitionName_);
  if (!transitionAnim) platform::Log::warning("scene transition: no \"" + transitionName_ + "\" to fade");
}

void SceneTransition1::ChangeScene(const std::string& newScene) {
  // A second press while the fade runs changes nothing.
  if (changing_) return;
  changing_ = true;
  if (transitionAnim) {
    // The fade covers the screen and takes the touches meant for what it hides.
    transitionAnim->setActive(true);
    transitionAnim->setTrigger("end");
  }
  invoke(kFadeSeconds, [this, newScene] {
    if (!engine().loadScreen(newScene)) {
      platform::Log::error("scene transition: the screen \"" + newScene + "\" could not be loaded");
      changing_ = false;
      if (transitionAnim) transitionAnim->setActive(false);
    }
  });
}

const platform::OperationTable& Didact::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<Didact>().add("ButtonBackPressed", &Didact::ButtonBackPressed).done();
  return table;
}

void Didact::start() { engine().device().setScreenSleep(platform::ScreenSleep::SystemSetting); }

void Didact::ButtonBackPressed() { engine().loadScreen("IntroScene"); }

void EffetFond::start() {
  PanelHypnotise = widget().findDescendant("PanelHypnotise");
  if (!PanelHypnotise) platform::Log::warning("colour cycle: no \"PanelHypnotise\"");
  angle = 0;
}

void EffetFond::update() {
  angle += effects::kCycleStep;
  if (!PanelHypnotise) return;
  const effects::CycleColour c = effects::cycleColour(angle);
  platform::Color colour = PanelHypnotise->color();
  colour.r = toByte(c.r);
  colour.g = toByte(c.g);
  colour.b = toByte(c.b);
  PanelHypnotise->setColor(colour);
}

void BoutonClignotte::find() {
  RawImageButtonClean = widget().findDescendant("RawImageButtonClean");
  if (!RawImageButtonClean) return;
  normalColor = RawImageButtonClean->color();
  fadedColor = normalColor;
  fadedColor.a = 0;
}

void BoutonClignotte::start() {
  io = true;
  find();
}

void BoutonClignotte::update() {
  if (!RawImageButtonClean) find();
  if (!RawImageButtonClean || !RawImageButtonClean->activeInHierarchy()) return;
  angle = effects::nextPulseAngle(angle);
  RawImageButtonClean->setColor(normalColor.withAlpha(effects::pulseAlpha(angle)));
}

#include "play/play_scripts.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "play/help_panel.h"
#include "play/main_scene.h"

void ScriptCase::onPointerDown(const platform::PointerEvent&) {
  timePressed = 0;
  pressed = true;
  sendUpwards(kCaseCliquee, platform::CellPosition{positionX, positionY});
}

void ScriptCase::onPointerUp(const platform::PointerEvent&) { pressed = false; }

void ScriptCase::update() {
  if (!pressed) return;
  timePressed += engine().deltaTime();
  if (timePressed > kHoldSeconds) {
    sendUpwards(kCaseMaintenue, platform::CellPosition{positionX, positionY});
    pressed = false;
    timePressed = 0;
  }
}

void FakeCase::awake() { FondNoir = widget().findChild("FondCaseNoire"); }

void FakeCase::Init(bool blink) {
  if (FondNoir) FondNoir->setActive(true);
  positionX = positionY = blink ? 1 : 0;
  angle = engine().device().randomRange(0.0f, 6.28f);
  inc = engine().device().randomRange(0.3f, 0.5f);
}

void FakeCase::update() {
  angle += inc;
  if ((positionX || positionY) && FondNoir) {
    // Below 0 the square is simply clear for that half of the period.
    platform::Color c = FondNoir->color();
    c.a = static_cast<std::uint8_t>(std::clamp(std::sin(angle), 0.0f, 1.0f) * 255.0f + 0.5f);
    FondNoir->setColor(c);
  }
}

const platform::OperationTable& CommandPanel::operations() const {
  static const platform::OperationTable table = [] {
    auto b = platform::OperationTable::of<CommandPanel>();
    // ButtonValue1 … ButtonValue9 and ButtonSupp1 … ButtonSupp9 carry their digit.
    platform::OperationTable t = std::move(b)
                                     .add("ButtonEraser", &CommandPanel::ButtonEraser)
                                     .add("ButtonUndo", &CommandPanel::ButtonUndo)
                                     .add("QuitGrid", &CommandPanel::QuitGrid)
                                     .add("BoutonReset", &CommandPanel::BoutonReset)
                                     .add("BoutonHelp", &CommandPanel::BoutonHelp)
                                     .add("BoutonClean", &CommandPanel::BoutonClean)
                                     .add("ButtonFillMarks", &CommandPanel::ButtonFillMarks)
                                     .add("ToucheMaintenue", &CommandPanel::ToucheMaintenue)
                                     .done();
    platform::OperationTable digits;
    for (int d = 1; d <= 9; ++d) {
      digits.addEntry("ButtonValue" + std::to_string(d), "none",
                      [d](platform::Script& s, const platform::Arg&) { static_cast<CommandPanel&>(s).ButtonValue(d); });
      digits.addEntry("ButtonSupp" + std::to_string(d), "none",
                      [d](platform::Script& s, const platform::Arg&) { static_cast<CommandPanel&>(s).ButtonSupp(d); });
    }
    t.inherit(digits);
    return t;
  }();
  return table;
}

void CommandPanel::ButtonValue(std::int32_t digit) { sendUpwards(kClavierValeurClique, digit); }
void CommandPanel::ButtonSupp(std::int32_t digit) { sendUpwards(kClavierSuppositionClique, digit); }
void CommandPanel::ButtonEraser() { sendUpwards(kAppuisBoutonGomme, 0); }
void CommandPanel::ButtonUndo() { sendUpwards(kAppuisBoutonUndo, 0); }
void CommandPanel::QuitGrid() { sendUpwards(kAppuisBoutonQuit, 0); }
void CommandPanel::BoutonReset() { sendUpwards(kAppuisBoutonReset, 0); }
void CommandPanel::BoutonHelp() { sendUpwards(kAppuisBoutonHelp, 0); }
void CommandPanel::BoutonClean() { sendUpwards(kAppuisBoutonClean, 0); }
void CommandPanel::ButtonFillMarks() { sendUpwards(kAppuisBoutonFillMarks, 0); }

namespace {

// The digit 1 to 9 that follows `prefix` to the end of a key's operation
// ("ButtonValue5"), or 0.
std::int32_t keyDigit(std::string_view operation, std::string_view prefix) {
  if (operation.size() != prefix.size() + 1 || operation.substr(0, prefix.size()) != prefix) return 0;
  const char d = operation.back();
  return d >= '1' && d <= '9' ? d - '0' : 0;
}

}  // namespace

void CommandPanel::ToucheMaintenue(const std::string& operation) {
  if (std::int32_t d = keyDigit(operation, "ButtonValue")) {
    sendUpwards(kClavierValeurMaintenue, d);
  } else if (std::int32_t m = keyDigit(operation, "ButtonSupp")) {
    sendUpwards(kClavierSuppositionMaintenue, m);
  } else {
    platform::Log::info("keypad: a long press on a key bound to \"" + operation + "\" means nothing");
  }
}

void Subtitles::configure(const nlohmann::json& fields) {
  if (fields.is_object() && fields.contains("nomDuBouton") && fields["nomDuBouton"].is_string())
    nomDuBouton = fields["nomDuBouton"].get<std::string>();
}

void Subtitles::onEnable() {
  if (widget().label) color = widget().label->color;
  AfficheLesSousTitres(nomDuBouton);
}

void Subtitles::AfficheLesSousTitres(const std::string& s) {
  if (s != "ALL" && s != nomDuBouton) return;
  alpha = kShownAlpha;
  counter = 0;
  apply();
}

void Subtitles::update() {
  counter += engine().deltaTime();
  if (counter > kShowSeconds && alpha > 0) {
    alpha = std::max(0.0f, alpha - kFadePerFrame);
    apply();
  }
}

void Subtitles::apply() {
  color = color.withAlpha(alpha);
  if (widget().label) widget().label->color = color;
}

const platform::OperationTable& BoutonValueAppuye::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<BoutonValueAppuye>()
                                                    .add("ButtonValuePressed", &BoutonValueAppuye::ButtonValuePressed)
                                                    .done();
  return table;
}

void BoutonValueAppuye::awake() { lebouton = widget().findChild("Text"); }

void BoutonValueAppuye::ButtonValuePressed() {
  if (lebouton && !lebouton->setTrigger("Pressed")) lebouton->play("Pressed");
}

void BoutonValueAppuye::onPointerDown(const platform::PointerEvent&) {
  held_ = true;
  heldFor_ = 0;
}

void BoutonValueAppuye::onPointerUp(const platform::PointerEvent&) { held_ = false; }

void BoutonValueAppuye::update() {
  if (!held_) return;
  heldFor_ += engine().deltaTime();
  if (heldFor_ < kHoldSeconds) return;
  held_ = false;
  const platform::ButtonPart* button = widget().button ? &*widget().button : nullptr;
  if (button && !button->bindings.empty()) sendUpwards(kToucheMaintenue, button->bindings.front().operation);
}

void registerPlayScripts(platform::ScriptRegistry& registry) {
  registry.add<MainScene>("MainScene");
  registry.add<HelpPanel>("HelpPanel");
  registry.add<ScriptCase>("ScriptCase");
  registry.add<FakeCase>("FakeCase");
  registry.add<CommandPanel>("CommandPanel");
  registry.add<Subtitles>("Subtitles");
  registry.add<BoutonValueAppuye>("BoutonValueAppuye");
}

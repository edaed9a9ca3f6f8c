#pragma once
// The small scripts of the play screen's widgets: the cell's touch tracking,
// the cover cell's blink, the keypad and its buttons' captions and press
// animation.

#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/script.h"

namespace platform {
class ScriptRegistry;
class Widget;
}  // namespace platform

// On every cell widget: a press selects the cell at once; a hold of more
// than 2 s is reported once per press.
class ScriptCase : public platform::Script {
 public:
  static constexpr std::string_view kCaseCliquee = "CaseCliquee";
  static constexpr std::string_view kCaseMaintenue = "CaseMaintenue";
  static constexpr std::string_view kSentUpwards[] = {kCaseCliquee, kCaseMaintenue};
  static constexpr float kHoldSeconds = 2.0f;
  std::int32_t positionX = 0;
  std::int32_t positionY = 0;
  bool pressed = false;
  float timePressed = 0;

  bool handlesPointer() const override { return true; }
  void onPointerDown(const platform::PointerEvent&) override;
  void onPointerUp(const platform::PointerEvent&) override;
  void update() override;
};

// A square of the cover board that hides the board while it is built.
class FakeCase : public platform::Script {
 public:
  platform::Widget* FondNoir = nullptr;
  std::int32_t positionX = 0, positionY = 0;  // both 1 on the cells that blink
  float angle = 0;
  float inc = 0;

  void awake() override;
  void update() override;
  // Shows the black square, sets the blink flags and draws a random phase.
  void Init(bool blink);
};

// The keypad: each button's operation tells the controller by upward
// notification.
class CommandPanel : public platform::Script {
 public:
  static constexpr std::string_view kClavierValeurClique = "ClavierValeurClique";
  static constexpr std::string_view kClavierSuppositionClique = "ClavierSuppositionClique";
  static constexpr std::string_view kAppuisBoutonGomme = "AppuisBoutonGomme";
  static constexpr std::string_view kAppuisBoutonUndo = "AppuisBoutonUndo";
  static constexpr std::string_view kAppuisBoutonQuit = "AppuisBoutonQuit";
  static constexpr std::string_view kAppuisBoutonReset = "AppuisBoutonReset";
  static constexpr std::string_view kAppuisBoutonHelp = "AppuisBoutonHelp";
  static constexpr std::string_view kAppuisBoutonClean = "AppuisBoutonClean";
  static constexpr std::string_view kAppuisBoutonFillMarks = "AppuisBoutonFillMarks";
  static constexpr std::string_view kClavierValeurMaintenue = "ClavierValeurMaintenue";
  static constexpr std::string_view kClavierSuppositionMaintenue = "ClavierSuppositionMaintenue";
  static constexpr std::string_view kSentUpwards[] = {
      kClavierValeurClique,   kClavierSuppositionClique, kAppuisBoutonGomme,          kAppuisBoutonUndo,
      kAppuisBoutonQuit,      kAppuisBoutonReset,        kAppuisBoutonHelp,           kAppuisBoutonClean,
      kAppuisBoutonFillMarks, kClavierValeurMaintenue,   kClavierSuppositionMaintenue};
  const platform::OperationTable& operations() const override;
  void ButtonValue(std::int32_t digit);
  void ButtonSupp(std::int32_t digit);
  // A key held down (BoutonValueAppuye): the digit of the key bound to
  // `operation` ("ButtonValue5", "ButtonSupp5") goes up as a long press.
  void ToucheMaintenue(const std::string& operation);
  void ButtonFillMarks();
  void ButtonEraser();
  void ButtonUndo();
  void QuitGrid();
  void BoutonReset();
  void BoutonHelp();
  void BoutonClean();
};

// A caption under a keypad button: shown at 0.9 opacity, it fades after 2.5 s.
// Every enabled caption on the screen listens to the screen's caption event.
class Subtitles : public platform::Script {
 public:
  static constexpr float kShownAlpha = 0.9f;
  static constexpr float kShowSeconds = 2.5f;
  static constexpr float kFadePerFrame = 0.015f;

  std::string nomDuBouton;
  platform::Color color;
  float alpha = 0;  // the colour's alpha, kept as a fraction so the per-frame fade is exact
  float counter = 0;

  void configure(const nlohmann::json& fields) override;
  void onEnable() override;
  void update() override;
  void AfficheLesSousTitres(const std::string& s);

 private:
  void apply();
};

// Plays the press animation on the button's "Text" child, and reports a
// press held down past kHoldSeconds once, while it is still held, with the
// operation of the key's first binding. Whether the release that ends it is
// still a press of the key is the screen's to say.
class BoutonValueAppuye : public platform::Script {
 public:
  static constexpr std::string_view kToucheMaintenue = "ToucheMaintenue";
  static constexpr std::string_view kSentUpwards[] = {kToucheMaintenue};
  static constexpr float kHoldSeconds = 0.5f;
  platform::Widget* lebouton = nullptr;
  const platform::OperationTable& operations() const override;
  void awake() override;
  void ButtonValuePressed();

  bool handlesPointer() const override { return true; }
  void onPointerDown(const platform::PointerEvent&) override;
  void onPointerUp(const platform::PointerEvent&) override;
  void update() override;

 private:
  bool held_ = false;
  float heldFor_ = 0;
};

void registerPlayScripts(platform::ScriptRegistry& registry);

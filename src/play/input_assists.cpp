// The assists that change how digits go in, each an option of the player's:
// AutoMarks (the fill button, and placed digits clearing the marks of the
// cells they block) and DigitFirst (a long press locks a key of the keypad,
// then every touched cell takes it). The play model does the work
// (playmodel/auto_marks.h, playmodel/digit_lock.h); here the screen shows the
// controls and hands the presses on.
//
// While a key is locked, a press on a digit or pencil key only chooses: on
// the locked key it lets the lock go, on another key the lock moves there;
// nothing is written into the selected cell. The keyboard's digits and marks
// still go into the selected cell, as without the lock.

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "playmodel/auto_marks.h"
#include "progress/play_options.h"

using platform::Log;

namespace {

// The locked key: the accent of the keypad's digits as its plate, its
// writing white.
constexpr platform::Color kLockedPlate{0x3B, 0x6F, 0xE0, 0xFF};
constexpr platform::Color kLockedText{0xFF, 0xFF, 0xFF, 0xFF};

std::string keyName(KeyRow row, std::int32_t digit) {
  return (row == KeyRow::Digits ? "digit " : "pencil mark ") + std::to_string(digit);
}

platform::Color labelColour(const platform::Widget* w) { return w && w->label ? w->label->color : platform::Color{}; }

void setLabelColour(platform::Widget* w, platform::Color c) {
  if (w && w->label) w->label->color = c;
}

}  // namespace

platform::OperationTable MainScene::inputAssistOperations() {
  return platform::OperationTable::of<MainScene>()
      .add("AppuisBoutonFillMarks", &MainScene::AppuisBoutonFillMarks)
      .add("ClavierValeurMaintenue", &MainScene::ClavierValeurMaintenue)
      .add("ClavierSuppositionMaintenue", &MainScene::ClavierSuppositionMaintenue)
      .done();
}

bool MainScene::autoMarksOn() const { return autoMarks_ && !tutorialInProgress(); }

bool MainScene::digitFirstOn() const { return digitFirst_ && !tutorialInProgress(); }

void MainScene::readInputAssists() {
  const PlayOptions options = readPlayOptions(engine().prefs());
  autoMarks_ = options.autoMarks;
  digitFirst_ = options.digitFirst;
  // The fill button is made the first time it is wanted; its slot in the
  // command row takes room only while it shows.
  if (autoMarksOn() && ui_.FillMarksSlot && !ui_.ButtonFillMarks)
    ui_.ButtonFillMarks = engine().instantiate(kFillMarksButton, *ui_.FillMarksSlot);
  showFillMarks();
  if (!digitFirstOn() && screen.lockedKey.locked) {
    Log::info("digit first is off: " + keyName(screen.lockedKey.row, screen.lockedKey.digit) + " is let go");
    setLockedKey({});
  }
}

// ---- AutoMarks -------------------------------------------------------------

void MainScene::showFillMarks() {
  if (!ui_.FillMarksSlot) return;
  // A landscape window has no seventh place in the command column: the fill
  // button takes the clean button's, and gives it up while the clean button
  // shows (MainScene.json, FillMarksSlot).
  const bool cleanHasThePlace = engine().shape() == platform::ScreenShape::Landscape && ui_.ButtonClean &&
                                ui_.ButtonClean->activeSelf();
  ui_.FillMarksSlot->setActive(autoMarksOn() && ui_.ButtonFillMarks && !cleanHasThePlace);
}

void MainScene::AppuisBoutonFillMarks(std::int32_t) {
  if (!ready() || !commandBarShown() || !autoMarksOn()) return;
  PlayEffects effects = fillCandidateMarks(model);
  if (effects.redraw.empty()) Log::info("fill marks: every empty cell has its candidates already");
  apply(effects);
}

// ---- DigitFirst ------------------------------------------------------------

void MainScene::ClavierValeurMaintenue(std::int32_t v) { keyHeld(KeyRow::Digits, v); }

void MainScene::ClavierSuppositionMaintenue(std::int32_t v) { keyHeld(KeyRow::PencilMarks, v); }

void MainScene::keyHeld(KeyRow row, std::int32_t digit) {
  // Without the option the release is the key's ordinary press.
  if (!digitFirstOn() || !ready() || !commandBarShown()) return;
  const KeyPressOutcome outcome = pressKey(screen.lockedKey, row, digit, true);
  if (!outcome.taken) {
    Log::info("digit first: no key " + keyName(row, digit));
    return;
  }
  // The release that ends this press is no press of the key.
  screen.heldKey = LockedKey{true, row, digit};
  setLockedKey(outcome.lock);
}

bool MainScene::keyTakenByLock(KeyRow row, std::int32_t digit) {
  if (screen.heldKey.is(row, digit)) {
    screen.heldKey = {};
    return true;
  }
  // With no key locked, as always without the option, the press is the
  // keypad's own.
  const KeyPressOutcome outcome = pressKey(screen.lockedKey, row, digit, false);
  if (outcome.taken) setLockedKey(outcome.lock);
  return outcome.taken;
}

void MainScene::setLockedKey(const LockedKey& lock) {
  const LockedKey before = screen.lockedKey;
  if (before == lock) return;
  if (before.locked) drawKey(before.row, before.digit, false);
  screen.lockedKey = lock;
  if (lock.locked) drawKey(lock.row, lock.digit, true);
  Log::info(lock.locked ? "digit first: " + keyName(lock.row, lock.digit) + " locked"
                        : "digit first: " + keyName(before.row, before.digit) + " let go");
}

void MainScene::entreLaToucheBloquee() {
  const LockedKey lock = screen.lockedKey;
  if (!lock.locked) return;
  // The keypad's own rules: its keys must be there to press, and a given
  // refuses as it refuses them.
  if (lock.row == KeyRow::Digits)
    EntreLeChiffre(lock.digit);
  else
    EntreLaSupposition(lock.digit);
}

platform::Widget* MainScene::keypadKey(KeyRow row, std::int32_t digit) {
  if (!ui_.PanelCommandBas) return nullptr;
  return ui_.PanelCommandBas->findDescendant((row == KeyRow::Digits ? "Chiffre" : "Supposition") +
                                             std::to_string(digit));
}

void MainScene::drawKey(KeyRow row, std::int32_t digit, bool locked) {
  platform::Widget* key = keypadKey(row, digit);
  if (!key) return;
  platform::Widget* text = key->findChild("Text");
  platform::Widget* pencil = key->findChild("Crayon");
  if (locked) {
    unlockedLook_ = {key->color(), labelColour(text), labelColour(pencil)};
    key->setColor(kLockedPlate);
    setLabelColour(text, kLockedText);
    setLabelColour(pencil, kLockedText);
  } else {
    key->setColor(unlockedLook_.plate);
    setLabelColour(text, unlockedLook_.text);
    setLabelColour(pencil, unlockedLook_.pencil);
  }
}

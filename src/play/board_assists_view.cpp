// The assists that change what the board shows, on the play screen: read
// from the options when the screen is built and again when they change. The
// play model decides which cells are tinted or marked and how many of each
// digit are left (playmodel/board_assists.h); this applies its answers.

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/widget.h"
#include "play/main_scene.h"
#include "progress/play_options.h"

namespace {
// A digit key's opacity once its digit is placed nine times.
constexpr float kDimmedKey = 0.4f;
// How far a key's digit moves left, in units, to leave its count's corner
// free on the lowest keys.
constexpr float kDigitAside = 14.0f;
}  // namespace

void MainScene::readAssistOptions() {
  const PlayOptions options = readPlayOptions(engine().prefs());
  assists_ = {options.highlightArea, options.sameDigit, options.steadyErrors};
  digitsLeftShown_ = options.digitsLeft;
}

void MainScene::onOptionsChanged() {
  readInputAssists();
  const BoardAssists before = assists_;
  readAssistOptions();
  refreshDigitKeys();
  if (assists_ == before || !boardCreated()) return;
  // The look follows at the next frame; a digit hidden by the blink shows
  // again at once when the errors turn steady, and blinks again from the
  // blink's next turn when they no longer are.
  model.GridModified = true;
  if (assists_.steadyErrors && !before.steadyErrors) clignotteErreur();
}

void MainScene::findDigitKeys() {
  digitKeys_.clear();
  auto visit = [this](auto& self, platform::Widget& w) -> void {
    const std::string& name = w.name();
    if (name.size() == 8 && name.compare(0, 7, "Chiffre") == 0 && name[7] >= '1' && name[7] <= '9') {
      if (platform::Widget* label = w.findChild("Text"))
        digitKeys_.push_back({&w, nullptr, label, label->anchoredPosition(), name[7] - '0'});
      else
        platform::Log::warning("play screen: the digit key \"" + name + "\" has no \"Text\"");
    }
    for (const auto& child : w.children()) self(self, *child);
  };
  visit(visit, widget());
}

void MainScene::refreshDigitKeys() {
  // Keys that never showed a count stay exactly as the layout made them.
  if (!digitsLeftShown_ && !keysShowCounts_) return;
  const std::array<std::int32_t, 9> left = digitsLeft(model);
  for (DigitKey& k : digitKeys_) {
    if (!digitsLeftShown_) {
      if (k.count) k.count->setActive(false);
      k.key->setOpacity(1.0f);
      k.digitLabel->setAnchoredPosition(k.digitPosition);
      continue;
    }
    // The badge is made the first time the key shows its count: the command
    // bar's keys take the badge of white keys, the tutorial's their own.
    if (!k.count) {
      const bool commandBar = k.key->parent() && k.key->parent()->name() == "LigneChiffres";
      k.count = engine().instantiate(commandBar ? "Prefabs/ResteChiffre" : "Prefabs/ResteChiffreDidact", *k.key);
      if (!k.count) continue;
    }
    const DigitKeyLook look = digitKeyLook(left[static_cast<std::size_t>(k.digit - 1)]);
    k.count->setActive(true);
    k.digitLabel->setAnchoredPosition({k.digitPosition.x - kDigitAside, k.digitPosition.y});
    if (k.count->text() != look.count) k.count->setText(look.count);
    k.key->setOpacity(look.dimmed ? kDimmedKey : 1.0f);
  }
  keysShowCounts_ = digitsLeftShown_;
}

std::int32_t MainScene::focusDigit() const {
  return assists_.sameDigit ? digitInFocus(model, screen.Selected, screen.lastDigitKey) : 0;
}

void MainScene::noteDigitKey(std::int32_t digit) {
  screen.lastDigitKey = digit;
  if (assists_.sameDigit) model.GridModified = true;
}

void MainScene::refreshBoardLook() {
  const bool plain = assists_ == BoardAssists{};
  if (plain && lookPlain_) return;
  BoardLook next = plain ? BoardLook(model.Board.extentX(), model.Board.extentY())
                         : boardLook(model, screen.Selected, focusDigit(), assists_, gridFinishing());
  for (std::int32_t x = 0; x < model.Board.extentX(); ++x)
    for (std::int32_t y = 0; y < model.Board.extentY(); ++y)
      if (!(next.at(x, y) == look_.at(x, y))) model.Board.at(x, y).modified = true;
  look_ = std::move(next);
  lookPlain_ = plain;
}

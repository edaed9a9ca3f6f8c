// The play screen's keys: each command of the key table (play_keys.h) is the
// operation its on-screen control calls, so every rule of that control holds
// for the key too (a handler refuses while its control is not shown). The
// commands the play screen has no control for are left to the others.

#include <variant>

#include "play/main_scene.h"

bool MainScene::onCommand(const platform::Command& command) {
  if (const auto* digit = std::get_if<platform::Digit>(&command))
    ClavierValeurClique(digit->n);
  else if (const auto* mark = std::get_if<platform::Mark>(&command))
    ClavierSuppositionClique(mark->n);
  else if (std::holds_alternative<platform::Erase>(command))
    AppuisBoutonGomme(0);
  else if (std::holds_alternative<platform::Undo>(command))
    AppuisBoutonUndo(0);
  else if (const auto* move = std::get_if<platform::Move>(&command))
    DeplaceLaSelection(platform::IntPair{move->dx, move->dy});
  else
    return false;
  return true;
}

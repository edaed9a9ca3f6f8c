// The play screen's keys: each command of the key table (play_keys.h) is the
// operation its on-screen control calls, so every rule of that control holds
// for the key too. A key stands for a press: it acts only while a finger
// could press its control, and, for what it does to the selected cell, touch
// that cell; a panel that covers either (the help menu, a box's blocker)
// keeps the key from it as it keeps a touch. The commands the play screen
// has no control for are left to the others.

#include <string>
#include <variant>

#include "platform/engine.h"
#include "play/main_scene.h"

bool MainScene::selectedCellTouchable() {
  const CellView* view = boardView.cell(screen.Selected.x, screen.Selected.y);
  return view && view->ObjectCase && engine().touchReaches(*view->ObjectCase);
}

bool MainScene::onCommand(const platform::Command& command) {
  platform::Engine& e = engine();
  if (const auto* digit = std::get_if<platform::Digit>(&command)) {
    if (selectedCellTouchable() && e.touchReachesButtonFor("ButtonValue" + std::to_string(digit->n)))
      EntreLeChiffre(digit->n);
  } else if (const auto* mark = std::get_if<platform::Mark>(&command)) {
    if (selectedCellTouchable() && e.touchReachesButtonFor("ButtonSupp" + std::to_string(mark->n)))
      EntreLaSupposition(mark->n);
  } else if (std::holds_alternative<platform::Erase>(command)) {
    if (selectedCellTouchable() && e.touchReachesButtonFor("ButtonEraser")) AppuisBoutonGomme(0);
  } else if (std::holds_alternative<platform::Undo>(command)) {
    if (e.touchReachesButtonFor("ButtonUndo")) AppuisBoutonUndo(0);
  } else if (const auto* move = std::get_if<platform::Move>(&command)) {
    if (selectedCellTouchable()) DeplaceLaSelection(platform::IntPair{move->dx, move->dy});
  } else {
    return false;
  }
  // Taken even when refused: a key meant for the board goes to nothing else.
  return true;
}

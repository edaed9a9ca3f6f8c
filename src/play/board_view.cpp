// The board drawn as widgets: margin cells and cell widgets built over
// several frames behind a blinking cover board, which then dissolves.

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "play/play_scripts.h"

using platform::Wait;
using platform::Widget;

namespace {

// Cell widgets made per frame. A count, not a time, so that a script gives
// the same frames on any machine; the whole board (about 2.5 ms in a debug
// build) fits in one frame's share, as it did on an idle machine.
constexpr int kCellsPerFrame = 81;
constexpr int kCoverCellsPerFrame = 5;

}  // namespace

void MainScene::CreeLaGrille() {
  if (gridOpenFailed_ || Board.empty()) return;
  CalculeParametreDAffichageDeLaGrille();
  buildPhase_ = 0;
  startRoutine([this] { return buildStep(); });
}

Wait MainScene::buildStep() {
  if (!BoardContainer || !CoverContainer) {
    platform::Log::error("the play screen has no board or cover container");
    return Wait::done();
  }
  // The cover goes up the frame after the old board is gone, the margins the
  // frame after that, then the cell widgets, a share per frame.
  switch (buildPhase_) {
    case 0:
      for (const auto& c : BoardContainer->children()) engine().destroy(*c);
      buildPhase_ = 1;
      return Wait::nextFrame();
    case 1:
      buildCoverBoard();
      buildPhase_ = 2;
      return Wait::nextFrame();
    case 2:
      buildMarginCells();
      buildX_ = 0;
      buildY_ = 0;
      buildPhase_ = 3;
      return Wait::nextFrame();
    default:
      if (!buildCellWidgets(kCellsPerFrame)) return Wait::nextFrame();
      boardCreated = true;
      return Wait::done();
  }
}

void MainScene::placeBuiltWidget(Widget* w, float x, float y) const {
  if (!w) return;
  w->setLocalPosition({x, y});
  w->setLocalScale({scale, scaleY});
}

void MainScene::buildCoverBoard() {
  for (const auto& c : CoverContainer->children()) engine().destroy(*c);
  coverCells_.clear();
  coverListed_ = false;
  marginColumns_ = static_cast<int>((nombreDeCasesX - static_cast<float>(sizeTotalX - 1)) * 0.5f + 1.0f);
  marginRows_ = static_cast<int>((nombreDeCasesY - static_cast<float>(sizeTotalY - 1)) * 0.5f + 1.0f);
  const float W = PanelGrilleWidth, cw = newCaseWidth, ch = newCaseHeight;
  // Rows 0 to 10, columns 9 down to -1; the squares over the grid blink.
  for (int i = 0; i <= sizeTotalY; ++i)
    for (int c = sizeTotalX - 1; c >= -1; --c) {
      Widget* cover = engine().instantiate(kCoverCell, *CoverContainer);
      placeBuiltWidget(cover, offsetAffichageX - W + cw * static_cast<float>(c), -ch * static_cast<float>(i));
      if (cover)
        if (auto* fake = cover->script<FakeCase>())
          fake->Init(c >= 0 && c <= 8 && i >= marginRows_ - 1 && i <= marginRows_ + 7);
    }
}

void MainScene::buildMarginCells() {
  const float W = PanelGrilleWidth, cw = newCaseWidth, ch = newCaseHeight;
  const float offX = offsetAffichageX, offY = offsetAffichageY;
  auto black = [&](float x, float y) { placeBuiltWidget(engine().instantiate(kBlackCell, *BoardContainer), x, y); };
  // Columns of black cells left and right of the grid, rows above and below.
  for (int i = -1; i <= sizeTotalY - 1; ++i)
    for (int j = 0; j < marginColumns_; ++j) {
      black(offX - W + cw * static_cast<float>(sizeTotalX - 1 + j), -ch * static_cast<float>(i));
      black(offX - W - cw * static_cast<float>(j + 1), -ch * static_cast<float>(i));
    }
  for (int c = sizeTotalX - 1; c >= -1; --c)
    for (int n = 0; n < marginRows_; ++n) {
      black(offX - W + cw * static_cast<float>(c), ch * static_cast<float>(n + 1) - offY);
      black(offX - W + cw * static_cast<float>(c), -offY - ch * static_cast<float>(n + 9));
    }
}

bool MainScene::buildCellWidgets(int count) {
  for (int made = 0; made < count && buildX_ < sizeTotalX - 1; ++made) {
    buildCellWidget(buildX_, buildY_);
    if (++buildY_ >= sizeTotalY - 1) {
      buildY_ = 0;
      ++buildX_;
    }
  }
  return buildX_ >= sizeTotalX - 1;
}

void MainScene::buildCellWidget(std::int32_t x, std::int32_t y) {
  CaseClass& cell = Board.at(x, y);
  const char* templ = cell.type == etatCase::valeur ? kWhiteCell : cell.type == etatCase::nonjouable ? kBlackCell : kClueCell;
  cell.modified = true;
  Widget* w = engine().instantiate(templ, *BoardContainer);
  if (!w) return;
  // A name of its own, so tools and the driver can point at one cell.
  w->setName("Case_" + std::to_string(x) + "_" + std::to_string(y));
  if (auto* touch = w->script<ScriptCase>()) {
    touch->positionX = x;
    touch->positionY = y;
  }
  placeBuiltWidget(w, offsetAffichageX - PanelGrilleWidth + newCaseWidth * static_cast<float>(x),
                   -offsetAffichageY - newCaseHeight * static_cast<float>(y));
  cell.ObjectCase = w;
  cell.FondVide = w->findChild("0FondCase/0FondCaseVide");
  cell.FondCurseur = w->findChild("0FondCase/3FondCaseCurseur");
  cell.FondCaseColor = w->findChild("0FondCase/1FondCaseColor");
  cell.FondErreur = w->findChild("0FondCase/4FondErreur");
  cell.FondIndication = w->findChild("0FondCase/1FondCaseIndication");
  cell.FondCaseNoire = w->findChild("0FondCase/2FondCaseNoire");
  cell.FondLigneTop = w->findChild("0FondCase/LigneTop");
  cell.FondLigneBottom = w->findChild("0FondCase/LigneBottom");
  cell.FondLigneRight = w->findChild("0FondCase/LigneRight");
  cell.FondLigneLeft = w->findChild("0FondCase/LigneLeft");
  cell.CaseIndication = cell.ValeurIndice = w->findChild("4CaseIndication");
  cell.CaseIndication_H = w->findChild("4CaseIndication/H");
  cell.CaseIndication_V = w->findChild("4CaseIndication/V");
  cell.CaseNoire = w->findChild("2CaseNoire");
  cell.CaseVide = cell.Valeur = w->findChild("5CaseVide");
  cell.CaseVide_Value = w->findChild("5CaseVide/Value");
  cell.ValeurPossibles = w->findChild("3CaseValeursPossibles");
}

void MainScene::DisplayGraphicBoard() {
  startRoutine([this] { return revealStep(); });
}

Wait MainScene::revealStep() {
  if (!coverListed_) {
    coverListed_ = true;
    coverCells_.clear();
    if (CoverContainer)
      for (const auto& c : CoverContainer->children())
        if (!c->destroyPending()) coverCells_.push_back(c.get());
  }
  for (int k = 0; k < kCoverCellsPerFrame; ++k) {
    if (coverCells_.empty()) {
      timerInPause = false;
      return Wait::done();
    }
    auto index = static_cast<std::size_t>(engine().device().randomInt(0, static_cast<std::int32_t>(coverCells_.size())));
    engine().destroy(*coverCells_[index]);
    coverCells_.erase(coverCells_.begin() + static_cast<long>(index));
  }
  return Wait::nextFrame();
}

void MainScene::RedrawCell(std::int32_t x, std::int32_t y) {
  CaseClass& cell = Board.at(x, y);
  cell.modified = false;
  auto show = [](Widget* w, bool on) {
    if (w) w->setActive(on);
  };
  show(cell.FondLigneTop, y % 3 == 0);
  show(cell.FondLigneLeft, x % 3 == 0);
  show(cell.FondLigneBottom, y % 3 == 2);
  show(cell.FondLigneRight, x % 3 == 2);
  if (cell.type != etatCase::valeur) return;
  show(cell.FondVide, false);
  show(cell.FondCurseur, false);
  show(cell.ValeurPossibles, false);
  show(cell.Valeur, false);
  bool selected = Selected.x == x && Selected.y == y;
  show(selected ? cell.FondCurseur : cell.FondVide, true);
  if (cell.affichage == 0) {
    if (cell.value != 0) {
      show(cell.Valeur, true);
      if (cell.CaseVide_Value) {
        cell.CaseVide_Value->setText(std::to_string(cell.value));
        if (cell.CaseVide_Value->label) cell.CaseVide_Value->label->color = cell.couleur;
      }
    }
  } else if (cell.affichage == 1) {
    show(cell.ValeurPossibles, true);
    if (!cell.ValeurPossibles) return;
    for (int d = 1; d <= 9; ++d) {
      Widget* label = cell.ValeurPossibles->findChild("Value" + std::to_string(d));
      if (!label) continue;
      std::uint32_t bit = 1u << (d - 1);
      if (!(cell.suppositions & bit))
        label->setText("");
      else if (cell.suppositionsRED & bit)
        label->setText("<color=red>" + std::to_string(d) + "</Color>");
      else
        label->setText(std::to_string(d));
    }
  }
}

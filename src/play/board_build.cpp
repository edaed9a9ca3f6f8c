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
  if (phase_ == PlayPhase::Failed || model.Board.empty()) return;
  CalculeParametreDAffichageDeLaGrille();
  boardView.reset(model.sizeTotalX, model.sizeTotalY);
  buildStep_ = 0;
  startRoutine([this] { return buildStep(); });
}

Wait MainScene::buildStep() {
  platform::Widget* board = ui_.BoardContainer;
  if (!board || !ui_.CoverContainer) {
    platform::Log::error("the play screen has no board or cover container");
    return Wait::done();
  }
  // The cover goes up the frame after the old board is gone, the margins the
  // frame after that, then the cell widgets, a share per frame.
  switch (buildStep_) {
    case 0:
      for (const auto& c : board->children()) engine().destroy(*c);
      buildStep_ = 1;
      return Wait::nextFrame();
    case 1:
      buildCoverBoard();
      buildStep_ = 2;
      return Wait::nextFrame();
    case 2:
      buildMarginCells();
      buildX_ = 0;
      buildY_ = 0;
      buildStep_ = 3;
      return Wait::nextFrame();
    default:
      if (!buildCellWidgets(kCellsPerFrame)) return Wait::nextFrame();
      boardView.markBuilt();
      return Wait::done();
  }
}

void MainScene::placeBuiltWidget(Widget* w, BoardPoint at) const {
  if (!w) return;
  w->setLocalPosition({at.x, at.y});
  w->setLocalScale({layout.scale, layout.scaleY});
}

void MainScene::buildCoverBoard() {
  for (const auto& c : ui_.CoverContainer->children()) engine().destroy(*c);
  coverCells_.clear();
  coverListed_ = false;
  for (int row = 0; row < kCoverRows; ++row)
    for (int column = kCoverFirstColumn; column >= kCoverLastColumn; --column) {
      Widget* cover = engine().instantiate(kCoverCell, *ui_.CoverContainer);
      placeBuiltWidget(cover, coverCellPosition(layout, column, row));
      if (cover)
        if (auto* fake = cover->script<FakeCase>()) fake->Init(coverCellBlinks(layout, column, row));
    }
}

void MainScene::buildMarginCells() {
  for (BoardPoint at : marginCellPositions(layout))
    placeBuiltWidget(engine().instantiate(kBlackCell, *ui_.BoardContainer), at);
}

bool MainScene::buildCellWidgets(int count) {
  for (int made = 0; made < count && buildX_ < model.sizeTotalX - 1; ++made) {
    buildCellWidget(buildX_, buildY_);
    if (++buildY_ >= model.sizeTotalY - 1) {
      buildY_ = 0;
      ++buildX_;
    }
  }
  return buildX_ >= model.sizeTotalX - 1;
}

void MainScene::buildCellWidget(std::int32_t x, std::int32_t y) {
  CaseClass& cell = model.Board.at(x, y);
  const char* templ = cell.type == etatCase::valeur       ? kWhiteCell
                      : cell.type == etatCase::nonjouable ? kBlackCell
                                                          : kClueCell;
  cell.modified = true;
  Widget* w = engine().instantiate(templ, *ui_.BoardContainer);
  if (!w) return;
  // A name of its own, so tools and the driver can point at one cell.
  w->setName("Case_" + std::to_string(x) + "_" + std::to_string(y));
  if (auto* touch = w->script<ScriptCase>()) {
    touch->positionX = x;
    touch->positionY = y;
  }
  placeBuiltWidget(w, cellPosition(layout, x, y));
  boardView.attach(x, y, *w);
}

void MainScene::DisplayGraphicBoard() {
  startRoutine([this] { return revealStep(); });
}

Wait MainScene::revealStep() {
  if (!coverListed_) {
    coverListed_ = true;
    coverCells_.clear();
    if (ui_.CoverContainer)
      for (const auto& c : ui_.CoverContainer->children())
        if (!c->destroyPending()) coverCells_.push_back(c.get());
  }
  for (int k = 0; k < kCoverCellsPerFrame; ++k) {
    if (coverCells_.empty()) {
      // The clock starts with play; a board found complete while the cover
      // went keeps its clock stopped under its congratulation, and the
      // settings, opened meanwhile, keep it stopped until they close.
      advance(PhaseEvent::CoverGone);
      if (phase_ == PlayPhase::Playing && !settingsOpen()) timerInPause = false;
      return Wait::done();
    }
    auto index = static_cast<std::size_t>(engine().device().randomInt(0,
                                                                      static_cast<std::int32_t>(coverCells_.size())));
    engine().destroy(*coverCells_[index]);
    coverCells_.erase(coverCells_.begin() + static_cast<long>(index));
  }
  return Wait::nextFrame();
}

void MainScene::RedrawCell(std::int32_t x, std::int32_t y) {
  CaseClass& cell = model.Board.at(x, y);
  cell.modified = false;
  if (CellView* view = boardView.cell(x, y))
    view->draw(cell, x, y, screen.Selected == CoupleCase{x, y}, look_.at(x, y));
}

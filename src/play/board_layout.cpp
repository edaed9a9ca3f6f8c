// Proportions of the play zone and the cell scale that fits nine cells in
// the grid panel; the panel's scroll support and its blur overlays.

#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "play/main_scene.h"

void MainScene::AspectSetup() {
  PlayZoneAspect aspect = playZoneAspect(static_cast<float>(engine().screenWidth()),
                                         static_cast<float>(engine().screenHeight()));
  ScrollRectActif = aspect.scrollable;
  if (ZoneJeu) {
    if (!ZoneJeu->aspect) ZoneJeu->aspect.emplace();
    ZoneJeu->aspect->aspectRatio = aspect.ratio;
  }
}

void MainScene::CalculeParametreDAffichageDeLaGrille() {
  // The board is of one size, whatever the grid file said.
  sizeTotalX = 10;
  sizeTotalY = 10;
  engine().layout();
  platform::Vec2 panel = PanelGrille ? PanelGrille->size() : platform::Vec2{900, 900};
  // The white cell template's own rectangle, read from its description
  // without making a widget of it.
  platform::Vec2 cell{100, 100};
  if (auto desc = engine().layouts().desc(kWhiteCell))
    cell = desc->root.size;
  else
    platform::Log::warning("no cell template: cells of 100 x 100 are assumed");
  static_cast<BoardLayout&>(*this) = layoutBoard(panel.x, panel.y, cell.x, cell.y);
}

void MainScene::initScrollRect() {
  if (BlurHaut) BlurHaut->setActive(false);
  if (BlurBas) BlurBas->setActive(false);
  if (PanelGrille && PanelGrille->scroll) {
    PanelGrille->scroll->enabled = true;
    platform::Vec2 p = PanelGrille->normalizedScrollPosition();
    PanelGrille->setNormalizedScrollPosition({p.x, 0.5f});
    if (!ScrollRectActif) PanelGrille->scroll->enabled = false;
  }
  if (!ScrollRectActif) {
    if (BlurHaut) BlurHaut->setActive(false);
    if (BlurBas) BlurBas->setActive(false);
  }
  AdjustScrollBlur(PanelGrille ? PanelGrille->normalizedScrollPosition() : platform::Vec2{0, 1});
}

void MainScene::disableScrollRect() {
  if (PanelGrille && PanelGrille->scroll) {
    PanelGrille->scroll->enabled = true;
    platform::Vec2 p = PanelGrille->normalizedScrollPosition();
    PanelGrille->setNormalizedScrollPosition({p.x, 1.0f});
    PanelGrille->scroll->enabled = false;
  }
  if (BlurHaut) BlurHaut->setActive(false);
  if (BlurBas) BlurBas->setActive(false);
}

void MainScene::AdjustScrollBlur(platform::Vec2 position) {
  if (BlurHaut) BlurHaut->setActive(position.y <= 0.95f);
  if (BlurBas) BlurBas->setActive(position.y >= 0.05f);
  if (!ScrollRectActif) {
    if (BlurHaut) BlurHaut->setActive(false);
    if (BlurBas) BlurBas->setActive(false);
  }
}

void MainScene::ScrollRectCallBack(platform::Vec2 position) { AdjustScrollBlur(position); }

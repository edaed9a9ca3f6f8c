// Proportions of the play zone and the cell scale that fits nine cells in
// the grid panel; the panel's scroll support and its blur overlays.

#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "play/main_scene.h"

void MainScene::AspectSetup() {
  // Other shapes of the window have the play zone placed by the layout.
  if (engine().shape() != platform::ScreenShape::Phone) {
    screen.ScrollRectActif = false;
    return;
  }
  PlayZoneAspect aspect = playZoneAspect(static_cast<float>(engine().screenWidth()),
                                         static_cast<float>(engine().screenHeight()));
  screen.ScrollRectActif = aspect.scrollable;
  if (platform::Widget* zone = ui_.ZoneJeu) {
    if (!zone->aspect) zone->aspect.emplace();
    zone->aspect->aspectRatio = aspect.ratio;
  }
}

void MainScene::CalculeParametreDAffichageDeLaGrille() {
  // The board is of one size, whatever the grid file said.
  model.sizeTotalX = 10;
  model.sizeTotalY = 10;
  engine().layout();
  platform::Vec2 panel = ui_.PanelGrille ? ui_.PanelGrille->size() : platform::Vec2{900, 900};
  // The white cell template's own rectangle, read from its description
  // without making a widget of it.
  platform::Vec2 cell{100, 100};
  if (auto desc = engine().layouts().desc(kWhiteCell))
    cell = desc->root.size;
  else
    platform::Log::warning("no cell template: cells of 100 x 100 are assumed");
  layout = layoutBoard(panel.x, panel.y, cell.x, cell.y);
}

void MainScene::onScreenResized() {
  AspectSetup();
  if (model.Board.empty() || layout.largeurPanelGrille <= 0) return;
  BoardLayout before = layout;
  CalculeParametreDAffichageDeLaGrille();
  if (layout.largeurPanelGrille <= 0) return;
  // The panel stays square, so every cell's place grows with its side.
  float k = layout.largeurPanelGrille / before.largeurPanelGrille;
  for (platform::Widget* container : {ui_.BoardContainer, ui_.CoverContainer}) {
    if (!container) continue;
    for (const auto& cell : container->children()) {
      cell->setLocalPosition(cell->localPosition() * k);
      cell->setLocalScale({layout.scale, layout.scaleY});
    }
  }
  if (boardCreated()) initScrollRect();
}

void MainScene::initScrollRect() {
  if (ui_.BlurHaut) ui_.BlurHaut->setActive(false);
  if (ui_.BlurBas) ui_.BlurBas->setActive(false);
  if (ui_.PanelGrille && ui_.PanelGrille->scroll) {
    ui_.PanelGrille->scroll->enabled = true;
    platform::Vec2 p = ui_.PanelGrille->normalizedScrollPosition();
    ui_.PanelGrille->setNormalizedScrollPosition({p.x, 0.5f});
    if (!screen.ScrollRectActif) ui_.PanelGrille->scroll->enabled = false;
  }
  if (!screen.ScrollRectActif) {
    if (ui_.BlurHaut) ui_.BlurHaut->setActive(false);
    if (ui_.BlurBas) ui_.BlurBas->setActive(false);
  }
  AdjustScrollBlur(ui_.PanelGrille ? ui_.PanelGrille->normalizedScrollPosition() : platform::Vec2{0, 1});
}

void MainScene::disableScrollRect() {
  if (ui_.PanelGrille && ui_.PanelGrille->scroll) {
    ui_.PanelGrille->scroll->enabled = true;
    platform::Vec2 p = ui_.PanelGrille->normalizedScrollPosition();
    ui_.PanelGrille->setNormalizedScrollPosition({p.x, 1.0f});
    ui_.PanelGrille->scroll->enabled = false;
  }
  if (ui_.BlurHaut) ui_.BlurHaut->setActive(false);
  if (ui_.BlurBas) ui_.BlurBas->setActive(false);
}

void MainScene::AdjustScrollBlur(platform::Vec2 position) {
  if (ui_.BlurHaut) ui_.BlurHaut->setActive(position.y <= 0.95f);
  if (ui_.BlurBas) ui_.BlurBas->setActive(position.y >= 0.05f);
  if (!screen.ScrollRectActif) {
    if (ui_.BlurHaut) ui_.BlurHaut->setActive(false);
    if (ui_.BlurBas) ui_.BlurBas->setActive(false);
  }
}

void MainScene::ScrollRectCallBack(platform::Vec2 position) { AdjustScrollBlur(position); }

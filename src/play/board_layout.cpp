// Proportions of the play zone and the cell scale that fits nine cells in
// the grid panel; the panel's scroll support and its blur overlays.

#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "play/main_scene.h"

void MainScene::AspectSetup() {
  float ratio = static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
  ScrollRectActif = true;
  if (ratio <= 0.5634f) {
    ratio = 0.5625f;
    ScrollRectActif = false;
  }
  if (ZoneJeu) {
    if (!ZoneJeu->aspect) ZoneJeu->aspect.emplace();
    ZoneJeu->aspect->aspectRatio = ratio;
  }
}

void MainScene::CalculeParametreDAffichageDeLaGrille() {
  sizeTotalX = 10;
  sizeTotalY = 10;
  engine().layout();
  platform::Vec2 panel = PanelGrille ? PanelGrille->size() : platform::Vec2{900, 900};
  largeurPanelGrille = panel.x;
  hauteurPanelGrille = panel.y;
  float panelRatio = hauteurPanelGrille > 0 ? largeurPanelGrille / hauteurPanelGrille : 1.0f;
  // The white cell template's own rectangle, read from its description without making
  // a widget of it.
  float tw = 100, th = 100;
  if (auto desc = engine().layouts().desc(kWhiteCell)) {
    tw = desc->root.size.x;
    th = desc->root.size.y;
  } else {
    platform::Log::warning("no cell template: cells of 100 x 100 are assumed");
  }
  largeurCase = largeurPanelGrille / static_cast<float>(sizeTotalX - 1);
  scale = largeurCase / tw;
  hauteurCase = hauteurPanelGrille / static_cast<float>(sizeTotalY - 1);
  scaleY = hauteurCase / th;
  if (panelRatio < 1)
    scaleY = scale;
  else
    scale = scaleY;
  largeurCase2 = scale * tw;
  hauteurCase2 = scale * th;
  nombreDeCasesX = largeurPanelGrille / largeurCase2;
  nombreDeCasesY = hauteurPanelGrille / hauteurCase2;
  offsetAffichageX = (nombreDeCasesX - 9) * 0.5f * tw * scale;
  offsetAffichageY = (nombreDeCasesY - 9) * 0.5f * th * scale;
  PanelGrilleWidth = largeurPanelGrille * 0.5f;
  PanelGrilleHeight = hauteurPanelGrille * 0.5f;
  newCaseWidth = tw * scale;
  newCaseHeight = th * scaleY;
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

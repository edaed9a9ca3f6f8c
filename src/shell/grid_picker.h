#pragma once
// The grid picker screen: a page of fifteen grid buttons of the current season
// and level, the level's finished and in-progress counts, the next and previous
// pages, and a press that opens the grid on the play screen. The counts come
// a few saved grids a frame, so that no frame waits on a long history.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/script.h"
#include "platform/widget.h"
#include "shell/grid_picker_logic.h"

class StartScript;

class GridPicker : public platform::Script {
 public:
  platform::Widget* leBoutonUp = nullptr;
  platform::Widget* leBoutonDown = nullptr;
  std::int32_t grilleNombreDeNiveauxParLigne = 3;
  std::int32_t grilleNombreDeNiveauxParColonne = 5;
  std::int32_t NiveauEnCours = 0;
  std::int32_t grillesCommencees = 0;
  std::int32_t grillesFinies = 0;
  std::array<platform::Widget*, 5> Panels{};
  std::vector<platform::Widget*> gameobjectList;
  std::int32_t NumeroDeGrilleSelectionnee = -1;

  // How long each of a button's two time texts stays on its label.
  static constexpr float kTextAlternation = 1.5f;

  const platform::OperationTable& operations() const override;
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  // The page's buttons take the arrangement of the window's new shape.
  void onScreenResized() override;

  void BoutonLevelClique(std::int32_t level, float zoomBouton = 1);
  void BoutonUp();
  void BoutonDown();
  void LeBoutonGrilleAEteClique(std::int32_t grid);
  void BoutonGridCliqueNormallement(std::int32_t grille);
  void BackToLevelPicker();

 private:
  StartScript* app() const;
  void createBoutonsGrille(std::vector<platform::Widget*>& list);
  void showPage(const GridPage& page);
  // The level's counts, a few saved grids a frame, and their two labels.
  void startCounting(int season);
  bool countSome();
  void showCounts();
  void placeRows();
  void placeButton(platform::Widget& button, int column);
  std::string levelTitle() const;

  GridPageLayout layout_;
  std::optional<SavedGridCounter> counter_;
  int subscription_ = 0;
  float alternationClock_ = 0;
  bool secondText_ = false;
  std::shared_ptr<const platform::ScreenLoad> playLoad_;
};

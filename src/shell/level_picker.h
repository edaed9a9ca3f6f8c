#pragma once
// The level picker screen: one season at a time with its title and the steps
// to the previous and next seasons, one button per level of the season (two a
// row on a phone, more in a wider window), the level chosen last blinking, and
// a press that opens the grid picker on that level. The level buttons' counts
// come after the first frame, a level at a time and a few saved grids a frame,
// so the screen shows at once and no frame waits however many grids are saved.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/script.h"
#include "platform/widget.h"
#include "shell/level_picker_logic.h"
#include "shell/season_catalogue.h"

class LevelButton;
class StartScript;

class LevelPicker : public platform::Script {
 public:
  std::vector<structSaison> ListeSaisonsTemp;
  std::int32_t nombreDeSaisons = 0;
  std::int32_t saison = 0;
  std::int32_t NiveauEnCours = 0;
  platform::Widget* PanelQuiScrolle = nullptr;
  platform::Widget* ButtonSaisonUp = nullptr;
  platform::Widget* ButtonSaisonDown = nullptr;
  platform::Widget* TextSaison = nullptr;
  platform::Widget* ZoneChoixBoutons = nullptr;

  const platform::OperationTable& operations() const override;
  void start() override;
  void update() override;
  // The level buttons take the arrangement the zone's new size allows.
  void onScreenResized() override;

  void BoutonSaisonUpPressed();
  void BoutonSaisonDownPressed();
  void BoutonLevelClique(std::int32_t level);
  void BackToIntroScene();
  void MessageSendToUpdateSeasonList();

  // The level buttons on the panel, in level order.
  const std::vector<LevelButton*>& levelButtons() const { return buttons_; }

 private:
  StartScript* app() const;
  void rebuildSeasonList();
  void showSeasonPanel();
  void showLevelPanel();
  void changeSeason(int to);
  void startCounting();
  void placeButton(platform::Widget& button, int column, int inRow);
  LevelGrid arrangement() const;
  const structSaison* shownSeason() const;

  LevelGrid grid_;
  std::vector<LevelButton*> buttons_;
  // Counts already made on this screen, by season and level: a season shown
  // again needs no second count.
  std::map<std::pair<int, int>, SavedGridCounts> counted_;
  platform::RoutineId counting_ = 0;
  std::shared_ptr<const platform::ScreenLoad> load_;
};

// On the level panel's scroll zone: the sweep that brings the levels in from
// below when the screen opens and at every season change.
class LevelPickerScrollRect : public platform::Script {
 public:
  float position = LevelPanelSweep::kStart;
  bool ready = false;

  const platform::OperationTable& operations() const override;
  void awake() override;
  void update() override;
  void initScrollRect();

 private:
  void apply();
  LevelPanelSweep sweep_;
};

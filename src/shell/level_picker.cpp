#include "shell/level_picker.h"

#include <algorithm>
#include <string>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "shell/level_button.h"
#include "shell/start_script.h"

namespace {
constexpr const char* kRowTemplate = "Prefabs/PrefabPanelLevelButtonsLine";
constexpr const char* kButtonTemplate = "Prefabs/PrefabPetitButtonChoixNiveau";
// How far below the zone the panel reaches, as a fraction of the zone.
constexpr float kSweepRoom = 0.2f;
}  // namespace

const platform::OperationTable& LevelPicker::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<LevelPicker>()
          .add("BoutonSaisonUpPressed", &LevelPicker::BoutonSaisonUpPressed)
          .add("BoutonSaisonDownPressed", &LevelPicker::BoutonSaisonDownPressed)
          .add("BoutonLevelClique", &LevelPicker::BoutonLevelClique)
          .add("BackToIntroScene", &LevelPicker::BackToIntroScene)
          .add("MessageSendToUpdateSeasonList", &LevelPicker::MessageSendToUpdateSeasonList)
          .done();
  return table;
}

StartScript* LevelPicker::app() const { return engine().findKept<StartScript>(); }

void LevelPicker::start() {
  StartScript* run = app();
  if (!run) {
    // Without the application object there is no catalogue to show.
    platform::Log::error("level picker: no application object; back to the title");
    engine().loadScreen("IntroScene");
    return;
  }
  rebuildSeasonList();
  // Only the play screen keeps the screen awake.
  engine().device().setScreenSleep(platform::ScreenSleep::SystemSetting);
  auto find = [this](const char* name) {
    platform::Widget* w = widget().findDescendant(name);
    if (!w) platform::Log::warning(std::string("level picker: no \"") + name + "\"");
    return w;
  };
  PanelQuiScrolle = find("PanelQuiScrolle");
  ButtonSaisonUp = find("ButtonSaisonUp");
  ButtonSaisonDown = find("ButtonSaisonDown");
  TextSaison = find("TextSaison");
  ZoneChoixBoutons = find("ZoneChoixBoutons");
  saison = seasonShownAtStart(ListeSaisonsTemp, run->DerniereSaisonJouee);
  showSeasonPanel();
  showLevelPanel();
}

void LevelPicker::rebuildSeasonList() {
  StartScript* run = app();
  ListeSaisonsTemp = run ? run->ListeSaisons : std::vector<structSaison>{};
  nombreDeSaisons = static_cast<std::int32_t>(ListeSaisonsTemp.size());
}

const structSaison* LevelPicker::shownSeason() const {
  if (saison < 0 || saison >= nombreDeSaisons) return nullptr;
  return &ListeSaisonsTemp[static_cast<std::size_t>(saison)];
}

void LevelPicker::showSeasonPanel() {
  const structSaison* shown = shownSeason();
  if (TextSaison) TextSaison->setText(shown ? engine().text().text(shown->titreDeLaSaison) : "");
  const SeasonStepButtons steps = seasonStepButtons(saison, nombreDeSaisons);
  if (ButtonSaisonDown) ButtonSaisonDown->setActive(steps.downVisible);
  if (ButtonSaisonUp) ButtonSaisonUp->setActive(steps.upVisible);
}

void LevelPicker::showLevelPanel() {
  if (ZoneChoixBoutons) ZoneChoixBoutons->setActive(true);
  if (counting_) engine().scheduler().stop(counting_);
  counting_ = 0;
  buttons_.clear();
  NiveauEnCours = 0;
  if (!PanelQuiScrolle) return;
  std::vector<platform::Widget*> old;
  for (const auto& child : PanelQuiScrolle->children()) old.push_back(child.get());
  for (platform::Widget* child : old) engine().destroy(*child);

  const structSaison* shown = shownSeason();
  StartScript* run = app();
  if (!shown || !run) return;
  const std::int32_t blinking = blinkingLevel(run->ListeSaisons, *shown);
  grid_ = arrangement();
  const auto rows = levelRows(shown->masqueDesNiveauxPresents, grid_.columns);
  // Every row is a share of the zone that the arrangement gives (a sixth on a
  // phone, so the largest season fits it whole); more rows than that scroll.
  // The panel reaches a little below the zone, which leaves the levels room to
  // sweep in. Fractions keep it right at any screen size.
  const float rowsInView = grid_.rowsInView;
  const float rowsTall = std::max(static_cast<float>(rows.size()), rowsInView);
  const float panelTall = rowsTall / rowsInView + kSweepRoom;
  PanelQuiScrolle->setAnchors({0, 1 - panelTall}, {1, 1});
  PanelQuiScrolle->setOffsets({0, 0}, {0, 0});
  const float rowShare = 1 / (rowsInView * panelTall);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& levels = rows[r];
    platform::Widget* row = engine().instantiate(kRowTemplate, *PanelQuiScrolle);
    if (!row) {
      platform::Log::error(std::string("level picker: no row made from \"") + kRowTemplate + "\"");
      break;
    }
    row->setLocalScale({1, 1});
    const float top = 1 - static_cast<float>(r) * rowShare;
    row->setAnchors({0, top - rowShare}, {1, top});
    row->setOffsets({0, 0}, {0, 0});
    for (std::size_t k = 0; k < levels.size(); ++k) {
      platform::Widget* button = engine().instantiate(kButtonTemplate, *row);
      auto* script = button ? button->script<LevelButton>() : nullptr;
      if (!script) {
        platform::Log::error(std::string("level picker: no level button made from \"") + kButtonTemplate + "\"");
        continue;
      }
      const int level = levels[k];
      button->setName("BoutonNiveau" + std::to_string(level));
      placeButton(*button, static_cast<int>(k), static_cast<int>(levels.size()));
      script->initLevelButton(level, shown->saison, level == blinking);
      script->gridCount = shown->nombreDeGrillesEffectives;
      auto known = counted_.find({shown->saison, level});
      if (known != counted_.end()) script->AfficheLesComptes(known->second);
      buttons_.push_back(script);
    }
  }
  startCounting();
}

void LevelPicker::placeButton(platform::Widget& button, int column, int inRow) {
  // An equal share of the row each; a row short of buttons has them in its middle.
  const float width = 1.0f / static_cast<float>(grid_.columns);
  const float left = (1 - static_cast<float>(inRow) * width) / 2 + static_cast<float>(column) * width;
  button.setAnchors({left, 0}, {left + width, 1});
  button.setOffsets({grid_.gap / 2, 0}, {-grid_.gap / 2, 0});
}

LevelGrid LevelPicker::arrangement() const {
  int mostLevels = 0;
  for (const structSaison& season : ListeSaisonsTemp)
    mostLevels = std::max(mostLevels, static_cast<int>(season.levels().size()));
  const platform::Vec2 zone = ZoneChoixBoutons ? ZoneChoixBoutons->size() : platform::Vec2{};
  return levelGridFor(zone.x, zone.y, mostLevels);
}

void LevelPicker::onScreenResized() {
  // The counts already made come back at once; the sweep is not played again.
  if (PanelQuiScrolle && arrangement() != grid_) showLevelPanel();
}

void LevelPicker::startCounting() {
  // The first step runs inside this call, on the frame the panel is built:
  // it only waits, so the counting starts on the next frame. Then a level at
  // a time, a few of its saved grids a frame, the next level on the frame
  // after one is done.
  std::size_t next = 0;
  bool waited = false;
  counting_ = startRoutine([this, next, waited]() mutable {
    if (!waited) {
      waited = true;
      return platform::Wait::nextFrame();
    }
    while (next < buttons_.size() && !buttons_[next]->computing) ++next;
    if (next == buttons_.size()) {
      counting_ = 0;
      return platform::Wait::done();
    }
    LevelButton* button = buttons_[next];
    if (button->CompteLesGrilles(kSavedGridsReadPerFrame)) {
      counted_[{button->saison, button->level}] = button->counts;
      ++next;
    }
    return platform::Wait::nextFrame();
  });
}

void LevelPicker::changeSeason(int to) {
  if (to == saison) return;
  saison = to;
  if (ZoneChoixBoutons)
    if (auto* sweep = ZoneChoixBoutons->script<LevelPickerScrollRect>()) sweep->initScrollRect();
  rebuildSeasonList();
  showSeasonPanel();
  showLevelPanel();
}

void LevelPicker::BoutonSaisonUpPressed() { changeSeason(nextSeason(saison, nombreDeSaisons)); }

void LevelPicker::BoutonSaisonDownPressed() { changeSeason(previousSeason(saison)); }

void LevelPicker::MessageSendToUpdateSeasonList() {
  rebuildSeasonList();
  if (saison >= nombreDeSaisons) saison = nombreDeSaisons > 0 ? nombreDeSaisons - 1 : 0;
  showSeasonPanel();
  showLevelPanel();
}

void LevelPicker::BoutonLevelClique(std::int32_t level) {
  StartScript* run = app();
  const structSaison* shown = shownSeason();
  if (!run || !shown || load_) return;
  NiveauEnCours = level;
  chooseLevelOnRun(*run, *shown, level);
  load_ = engine().loadScreenAsync("GridPicker");
}

void LevelPicker::BackToIntroScene() {
  if (load_) return;
  load_ = engine().loadScreenAsync("IntroScene");
}

void LevelPicker::update() {
  if (load_) {
    // The picker stays until the next screen replaces it.
    if (load_->failed) {
      platform::Log::error("level picker: the screen \"" + load_->name + "\" could not be loaded");
      load_.reset();
    }
    return;
  }
  if (engine().keyPressed(platform::Key::Back) && engine().loadedScreenCount() == 1) BackToIntroScene();
}

const platform::OperationTable& LevelPickerScrollRect::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<LevelPickerScrollRect>()
                                                    .add("initScrollRect", &LevelPickerScrollRect::initScrollRect)
                                                    .done();
  return table;
}

void LevelPickerScrollRect::awake() { initScrollRect(); }

void LevelPickerScrollRect::initScrollRect() {
  sweep_.restart();
  position = sweep_.position;
  ready = sweep_.ready;
  if (widget().scroll) widget().scroll->movement = platform::ScrollMovement::Unrestricted;
}

void LevelPickerScrollRect::update() {
  if (ready) return;
  sweep_.advance();
  position = sweep_.position;
  ready = sweep_.ready;
  if (ready && widget().scroll) widget().scroll->movement = platform::ScrollMovement::Elastic;
  apply();
}

void LevelPickerScrollRect::apply() {
  const platform::Vec2 now = widget().normalizedScrollPosition();
  widget().setNormalizedScrollPosition({now.x, position});
}

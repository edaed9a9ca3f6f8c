#include "shell/grid_picker.h"

#include <memory>
#include <string>

#include "board/grid_names.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/text_table.h"
#include "shell/grid_button.h"
#include "shell/season_catalogue.h"
#include "shell/start_script.h"

namespace {
constexpr const char* kGridButtonTemplate = "Prefabs/BoutonGrille";
// Room between two buttons of a row, in canvas units.
constexpr float kButtonGap = 14;
}  // namespace

const platform::OperationTable& GridPicker::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<GridPicker>()
                                                    .add("BoutonUp", &GridPicker::BoutonUp)
                                                    .add("BoutonDown", &GridPicker::BoutonDown)
                                                    .add("BackToLevelPicker", &GridPicker::BackToLevelPicker)
                                                    .done();
  return table;
}

StartScript* GridPicker::app() const { return engine().findKept<StartScript>(); }

std::string GridPicker::levelTitle() const { return engine().text().text(levelTitleKey(NiveauEnCours)); }

void GridPicker::onEnable() {
  subscription_ = GridButton::BoutonGrilleClique.subscribe([this](std::int32_t grid) {
    LeBoutonGrilleAEteClique(grid);
  });
}

void GridPicker::onDisable() {
  GridButton::BoutonGrilleClique.unsubscribe(subscription_);
  subscription_ = 0;
}

void GridPicker::start() {
  auto& texts = engine().text();
  for (std::size_t row = 0; row < Panels.size(); ++row) {
    const std::string name = "Panel" + std::to_string(row + 1);
    Panels[row] = widget().findDescendant(name);
    if (!Panels[row]) platform::Log::warning("grid picker: no \"" + name + "\"");
  }
  leBoutonUp = widget().findDescendant("ButtonUp");
  leBoutonDown = widget().findDescendant("ButtonDown");

  StartScript* run = app();
  if (!run) {
    // Without the application object there is no season nor level to show.
    platform::Log::error("grid picker: no application object; back to the title");
    engine().loadScreen("IntroScene");
    return;
  }
  NiveauEnCours = run->DernierNiveauJoue < 0 ? 0 : run->DernierNiveauJoue;
  startCounting(run->DerniereSaisonJouee);
  if (auto* w = widget().findDescendant("TextCoins"))
    w->setText(texts.text("^HELP_ZONE_CREDITS") + std::to_string(engine().prefs().getInt("Coins", 0)));
  if (auto* w = widget().findDescendant("TextSaison")) {
    const auto season = static_cast<std::size_t>(run->DerniereSaisonJouee);
    w->setText(season < run->ListeSaisons.size() ? texts.text(run->ListeSaisons[season].titreDeLaSaison) : "");
  }

  createBoutonsGrille(gameobjectList);
  BoutonLevelClique(NiveauEnCours);
  if (auto* w = widget().findDescendant("TextAffichageNiveau")) w->setText(levelTitle());
}

void GridPicker::startCounting(int season) {
  // The routine's first step runs at once, before the first frame, so that a
  // level played little shows its counts at once; the rest come a few saved
  // grids a frame, the counts growing on the screen as they come.
  counter_.emplace(season, NiveauEnCours);
  startRoutine([this]() { return countSome() ? platform::Wait::done() : platform::Wait::nextFrame(); });
}

bool GridPicker::countSome() {
  const bool done = counter_->step(engine().files(), kSavedGridsReadPerFrame);
  grillesCommencees = counter_->counts().grillesCommencees;
  grillesFinies = counter_->counts().grillesFinies;
  showCounts();
  return done;
}

void GridPicker::showCounts() {
  auto& texts = engine().text();
  StartScript* run = app();
  const int gridCount = run ? levelGridCount(*run) : 0;
  if (auto* w = widget().findDescendant("TextGrillesFinies"))
    w->setText(texts.text("^AFFICHAGE_NOMBRE_DE_GRILLES_FINIES") + " " + std::to_string(grillesFinies) + " / " +
               std::to_string(gridCount));
  if (auto* w = widget().findDescendant("TextGrillesCommencees"))
    w->setText(texts.text("^AFFICHAGE_NOMBRE_DE_GRILLES_COMMENCEES") + " " + std::to_string(grillesCommencees));
}

void GridPicker::createBoutonsGrille(std::vector<platform::Widget*>& list) {
  layout_ = gridPageLayout(engine().shape());
  placeRows();
  for (int k = 0; k < kGridsPerPage; ++k) {
    platform::Widget* row = Panels[static_cast<std::size_t>(gridRowOf(layout_, k))];
    platform::Widget* button = row ? engine().instantiate(kGridButtonTemplate, *row) : nullptr;
    if (!button) {
      platform::Log::error("grid picker: no grid button made from \"" + std::string(kGridButtonTemplate) + "\"");
      return;
    }
    // Named by their place on the page, so that each can be told apart.
    button->setName("BoutonGrille" + std::to_string(k + 1));
    placeButton(*button, gridColumnOf(layout_, k));
    button->setActive(false);
    list.push_back(button);
  }
}

void GridPicker::placeRows() {
  // The rows share the grid's height; those the page does not need are hidden.
  const int rows = layout_.rows;
  for (int r = 0; r < static_cast<int>(Panels.size()); ++r) {
    platform::Widget* row = Panels[static_cast<std::size_t>(r)];
    if (!row) continue;
    row->setActive(r < rows);
    if (r >= rows) continue;
    row->setAnchors({0, static_cast<float>(rows - 1 - r) / static_cast<float>(rows)},
                    {1, static_cast<float>(rows - r) / static_cast<float>(rows)});
    row->setOffsets({0, 0}, {0, 0});
  }
}

void GridPicker::placeButton(platform::Widget& button, int column) {
  // An equal share of the row each, with a gap between neighbours.
  const float left = static_cast<float>(column) / static_cast<float>(layout_.columns);
  const float right = static_cast<float>(column + 1) / static_cast<float>(layout_.columns);
  button.setAnchors({left, 0}, {right, 1});
  button.setOffsets({kButtonGap / 2, 0}, {-kButtonGap / 2, 0});
}

void GridPicker::onScreenResized() {
  const GridPageLayout wanted = gridPageLayout(engine().shape());
  if (wanted == layout_ || gameobjectList.empty()) return;
  for (int r = 0; r < wanted.rows; ++r)
    if (r >= static_cast<int>(Panels.size()) || !Panels[static_cast<std::size_t>(r)]) {
      platform::Log::warning("grid picker: no row " + std::to_string(r + 1) + " for the new arrangement; it stays");
      return;
    }
  // The buttons move to the rows of the new arrangement, in their order.
  layout_ = wanted;
  placeRows();
  std::vector<std::unique_ptr<platform::Widget>> moving;
  for (platform::Widget* button : gameobjectList) moving.push_back(button->detach());
  for (std::size_t k = 0; k < moving.size(); ++k) {
    platform::Widget* row = Panels[static_cast<std::size_t>(gridRowOf(layout_, static_cast<int>(k)))];
    if (!moving[k] || !row) continue;
    platform::Widget& button = row->addChild(std::move(moving[k]));
    placeButton(button, gridColumnOf(layout_, static_cast<int>(k)));
  }
}

void GridPicker::BoutonLevelClique(std::int32_t level, float /*zoomBouton*/) {
  StartScript* run = app();
  if (!run) return;
  NiveauEnCours = level;
  run->DernierNiveauJoue = level;
  showPage(currentGridPage(*run));
}

void GridPicker::showPage(const GridPage& page) {
  StartScript* run = app();
  for (std::size_t i = 0; i < gameobjectList.size(); ++i) {
    platform::Widget* button = gameobjectList[i];
    const int grid = page.firstGrid + static_cast<int>(i);
    if (static_cast<int>(i) >= page.shown) {
      button->setActive(false);
      continue;
    }
    button->setActive(true);
    if (auto* script = button->script<GridButton>())
      script->initGridButton(grid, gridFileName(run->DerniereSaisonJouee, NiveauEnCours, grid));
  }
  if (leBoutonUp) leBoutonUp->setActive(page.upVisible);
  if (leBoutonDown) leBoutonDown->setActive(page.downVisible);
  // Every page starts on the first text.
  alternationClock_ = 0;
  secondText_ = false;
}

void GridPicker::BoutonUp() {
  if (StartScript* run = app()) showPage(nextGridPage(*run));
}

void GridPicker::BoutonDown() {
  if (StartScript* run = app()) showPage(previousGridPage(*run));
}

void GridPicker::update() {
  if (playLoad_) {
    // The picker stays until the play screen replaces it.
    if (playLoad_->failed) {
      platform::Log::error("grid picker: the play screen could not be loaded");
      playLoad_.reset();
    }
    return;
  }
  if (engine().keyPressed(platform::Key::Back)) {
    BackToLevelPicker();
    return;
  }
  // The time labels of finished grids played again alternate between the
  // best time and the in-progress text.
  alternationClock_ += engine().deltaTime();
  if (alternationClock_ >= kTextAlternation) {
    alternationClock_ = 0;
    secondText_ = !secondText_;
    for (platform::Widget* button : gameobjectList) {
      if (!button->activeSelf()) continue;
      auto* script = button->script<GridButton>();
      auto* display = script && script->GridTime ? script->GridTime->script<GridTimeDisplay>() : nullptr;
      if (display) display->_TimeScintille(secondText_ ? "2" : "1");
    }
  }
}

void GridPicker::LeBoutonGrilleAEteClique(std::int32_t grid) {
  NumeroDeGrilleSelectionnee = grid;
  BoutonGridCliqueNormallement(grid);
}

void GridPicker::BoutonGridCliqueNormallement(std::int32_t grille) {
  StartScript* run = app();
  if (!run || playLoad_) return;
  openGridOnRun(*run, grille, levelTitle());
  playLoad_ = engine().loadScreenAsync("MainScene");
}

void GridPicker::BackToLevelPicker() { engine().loadScreen("LevelPicker"); }

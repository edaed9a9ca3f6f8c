#include "playmodel/tutorial.h"

#include <array>

#include "rules/board_facts.h"

namespace {

constexpr std::array<TutorialStep, kTutorialStepCount> kSteps = {{
    // The board fills itself while the rules are introduced.
    {"PanelEtape010", "^PanelEtape010", false, std::nullopt, -1, "tuto010", true, false},
    {"PanelEtape020", "^PanelEtape020", true, std::nullopt, -1, "tuto020", false, false},
    {"PanelEtape030", "^PanelEtape030", true, std::nullopt, -1, "tuto030", false, true},
    {"PanelEtape040", "^PanelEtape040", true, CoupleCase{7, 6}, -1, "tuto040", false, false},
    // From here the digits the player types stay on the board.
    {"PanelEtape050", "^PanelEtape050", true, CoupleCase{7, 6}, 1, "tuto050", false, false},
    {"PanelEtape060", "^PanelEtape060", false, CoupleCase{6, 6}, 3, "tuto060", false, false},
    {"PanelEtape070", "^PanelEtape070", false, CoupleCase{7, 5}, 2, "tuto070", false, false},
    {"PanelEtape080", "^PanelEtape080", false, CoupleCase{5, 5}, 1, "tuto080", false, false},
    {"PanelEtape090", "^PanelEtape090", false, CoupleCase{6, 5}, 4, "tuto090", false, false},
    {"PanelEtape100", "^PanelEtape100", false, CoupleCase{5, 4}, -1, "tuto100", false, false},
    {"", "", false, std::nullopt, -1, "", false, false},
}};

}  // namespace

const TutorialStep* tutorialStep(std::int32_t step) {
  if (step < 0 || step >= kTutorialStepCount) return nullptr;
  return &kSteps[static_cast<std::size_t>(step)];
}

std::vector<std::string_view> tutorialPanels() {
  std::vector<std::string_view> panels;
  for (const TutorialStep& s : kSteps)
    if (!s.panel.empty()) panels.push_back(s.panel);
  return panels;
}

PlayEffects prepareRevealList(PlayModel& model, std::vector<CoupleCase>& list) {
  PlayEffects effects;
  for (std::int32_t x = 0; x < boardExtentX(model); ++x)
    for (std::int32_t y = 0; y < boardExtentY(model); ++y) {
      CaseClass& cell = model.Board.at(x, y);
      if (!isPlayable(cell)) continue;
      list.push_back({x, y});
      cell.value = 0;
      cell.affichage = 1;
      cell.modified = true;
      effects.redraw.push_back({x, y});
    }
  return effects;
}

PlayEffects revealListedCell(PlayModel& model, std::vector<CoupleCase>& list, std::size_t index) {
  if (index >= list.size()) return {};
  CoupleCase at = list[index];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  if (!model.Board.contains(at.x, at.y)) return {};
  CaseClass& cell = model.Board[at];
  cell.value = cell.solution;
  cell.affichage = 0;
  cell.modified = true;
  return {{at}, false, false};
}

PlayEffects placeTutorialMistakes(PlayModel& model) {
  PlayEffects effects;
  for (const TutorialDigit& d : kTutorialMistakes) {
    if (!model.Board.contains(d.at.x, d.at.y)) continue;
    CaseClass& cell = model.Board[d.at];
    cell.value = d.digit;
    cell.affichage = 0;
    cell.erreur = true;
    cell.modified = true;
    effects.redraw.push_back(d.at);
  }
  return effects;
}

TutorialAnswer judgeTutorialDigit(std::int32_t typed, std::int32_t expected) {
  if (typed < 1) return TutorialAnswer::None;
  return typed == expected ? TutorialAnswer::Right : TutorialAnswer::Wrong;
}

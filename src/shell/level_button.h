#pragma once
// One level button of the level picker, made from
// "Prefabs/PrefabPetitButtonChoixNiveau": the level's name on "LevelText",
// that level's finished and in-progress counts on "Message" with the share
// solved on the bar "BarreRemplie", the blink of the
// level chosen last, and a press that raises BoutonLevelClique with the level.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/script.h"
#include "platform/widget.h"
#include "shell/grid_picker_logic.h"
#include "shell/level_picker_logic.h"

class LevelButton : public platform::Script {
 public:
  static constexpr std::string_view kBoutonLevelClique = "BoutonLevelClique";
  static constexpr std::string_view kSentUpwards[] = {kBoutonLevelClique};

  std::int32_t level = 0;
  std::int32_t saison = 0;
  bool clignotte = false;
  std::int32_t counter = 0;
  platform::Widget* TexteDuBouton = nullptr;
  platform::Widget* message = nullptr;
  std::array<float, 16> sinus = kLevelBlink;
  // True until the level's saved grids are counted; "Message" says so until
  // the count starts, then shows the counts as they grow.
  bool computing = true;
  SavedGridCounts counts;
  // Grids in the level, for the share of them solved on the bar; 0 shows none.
  std::int32_t gridCount = 0;

  const platform::OperationTable& operations() const override;
  void update() override;

  // Shows level `niveau` of season `saison`, blinking when `_clignotte`.
  void initLevelButton(std::int32_t niveau, std::int32_t saisonIn, bool _clignotte);
  // Counts up to `maxFiles` more of the level's saved grids in the data folder
  // and shows the counts so far; true once the level is counted.
  bool CompteLesGrilles(int maxFiles);
  // Shows counts already known.
  void AfficheLesComptes(const SavedGridCounts& known);
  void BoutonLevelAppuye();

 private:
  platform::Widget* part(std::string_view name) const;
  void show(const SavedGridCounts& known);
  std::string messageText_;
  std::optional<SavedGridCounter> counting_;
};

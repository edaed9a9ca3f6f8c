#pragma once
// The tutorial's steps as data, and what they do to the board: the table of
// the eleven steps (the panel each shows, the board it prepares, the cell it
// selects, the digit it waits for, the name its report carries), the
// self-filling board of the first step and the blinking mistakes of the
// third. The play screen shows the panels and applies the effects.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "playmodel/play_model.h"

struct TutorialStep {
  // The step's panel and its text key; empty for the step that ends the
  // tutorial, which shows none.
  std::string_view panel;
  std::string_view textKey;
  // The board is emptied first (givens too).
  bool clears = false;
  // The cell selected whatever the cursor lock.
  std::optional<CoupleCase> select;
  // The digit the player has to type to go on; -1 where the continue button
  // is the way on.
  std::int32_t expectedDigit = -1;
  // The name the step reports when the tutorial is stopped there; empty on
  // the last step, which keeps the one before.
  std::string_view tutoStep;
  // The board fills itself cell by cell while the step is shown.
  bool selfFilling = false;
  // Two pairs of equal digits in one row and one column, shown as mistakes.
  bool showsMistakes = false;
};

inline constexpr std::int32_t kTutorialStepCount = 11;
// The step that gives the board to the player.
inline constexpr std::int32_t kTutorialEndStep = 10;
// The self-filling board reveals one cell every this many frames.
inline constexpr std::int32_t kTutorialRevealEvery = 3;

// The step, or null past the last one (and before the first).
const TutorialStep* tutorialStep(std::int32_t step);

// The panel names of the steps that have one, in step order.
std::vector<std::string_view> tutorialPanels();

// A digit placed by the tutorial itself.
struct TutorialDigit {
  CoupleCase at;
  std::int32_t digit = 0;
};

// The mistakes the third step shows: 2 twice in row 5, 1 twice in column 4.
inline constexpr TutorialDigit kTutorialMistakes[] = {{{5, 5}, 2}, {{6, 5}, 2}, {{4, 7}, 1}, {{4, 8}, 1}};

// PrepareListeDesCases: every playable cell is emptied and listed, column by
// column, for the self-filling board to reveal again. A board never loaded
// lists nothing.
PlayEffects prepareRevealList(PlayModel& model, std::vector<CoupleCase>& list);

// One listed cell, at `index`, shows its solution and leaves the list. An
// index off the list changes nothing.
PlayEffects revealListedCell(PlayModel& model, std::vector<CoupleCase>& list, std::size_t index);

// The mistakes of the third step: each digit shown and flagged, so it blinks.
PlayEffects placeTutorialMistakes(PlayModel& model);

// What the last digit typed means on a step that waits for one.
enum class TutorialAnswer { None, Right, Wrong };
TutorialAnswer judgeTutorialDigit(std::int32_t typed, std::int32_t expected);

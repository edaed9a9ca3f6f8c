#include "progress/end_of_grid.h"

#include "board/time_to_string.h"

float bestTimeAfterFinish(float best, float elapsed) {
  // Written so that a garbled best (not a number) counts as none.
  if (!(best >= 0.1f)) return elapsed;
  return elapsed < best ? elapsed : best;
}

std::string congratulationText(const std::string& bravoText, float elapsed) {
  // The duration text truncates to whole seconds itself.
  return bravoText + " " + TimeToString::ConvertTimeToString(elapsed);
}

#pragma once
// What the play screen reads and writes of the run: which grid to open, the
// tutorial state and the time counters. The application object carries it
// from screen to screen; the play screen finds it among the objects its
// engine keeps across screens, and plays on defaults when there is none.

#include <cstdint>
#include <memory>
#include <string>

#include "progress/rating.h"
#include "reporting/analytics.h"

// The tutorial states of GrilleDidacticiel.
namespace etatTutoriel {
inline constexpr std::int32_t NotStarted = 0;
inline constexpr std::int32_t InProgress = 1;
inline constexpr std::int32_t Ended = 2;
}  // namespace etatTutoriel

struct RunState {
  // Grid file name of the grid to open ("001-02-00042.grid").
  std::string NomDeLaGrille;
  // Text of the play screen's grid number label.
  std::string NoDeLaGrille;
  // Level of the grid last opened; a fresh grid is pre-filled for it.
  std::int32_t DernierNiveauJoue = -1;
  // Tutorial state, one of etatTutoriel.
  std::int32_t GrilleDidacticiel = etatTutoriel::NotStarted;
  // Seconds of grid timer over the whole run, and on the current play screen.
  double totalTimePlaying = 0;
  float TimeInMainScene = 0;
  // Bookkeeping of the advertising hooks; nothing else reads it.
  float timeSpentBetweenVideos = 0;
  // The rating request: the store page it opens, the state last written to
  // "EtatFeedback", and what the usage counters must reach before it is asked.
  std::string PageDuStoreAndroid = storePageLink(kApplicationId);
  std::int32_t EtatFeedback = EtatFeedBackValues::ToBeAsked;
  std::int32_t NombreDeLancementsAvantReview = 100000;
  std::int32_t NombreDeGrillesFiniesAvantReview = 100000;
  std::int32_t NombreDeJoursDeJeuAvantReview = 100000;
  RatingThresholds ratingThresholds() const {
    return {NombreDeJoursDeJeuAvantReview, NombreDeLancementsAvantReview, NombreDeGrillesFiniesAvantReview};
  }
  // Where every screen sends its usage reports.
  std::shared_ptr<reporting::Analytics> analytics = std::make_shared<reporting::ReportLog>();
};

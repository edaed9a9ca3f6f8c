// The play screen's phases: every event in every phase, as a table.

#include "playmodel/play_phase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using P = PlayPhase;
using E = PhaseEvent;

constexpr P kPhases[] = {P::Opening, P::Building, P::Revealing, P::Playing, P::Finishing, P::Left, P::Failed};
constexpr E kEvents[] = {E::GridOpened, E::BoardSetUp, E::CoverGone, E::GridCompleted, E::SavedForGood, E::OpenFailed};

TEST(PlayPhase, EveryEventInEveryPhase) {
  // One row a phase, one column an event, in the order of kEvents: the
  // phase that follows.
  const P table[7][6] = {
      // GridOpened  BoardSetUp     CoverGone     Completed      SavedForGood  OpenFailed
      {P::Building, P::Opening, P::Opening, P::Opening, P::Left, P::Failed},            // Opening
      {P::Building, P::Revealing, P::Building, P::Building, P::Left, P::Building},      // Building
      {P::Revealing, P::Revealing, P::Playing, P::Finishing, P::Left, P::Revealing},    // Revealing
      {P::Playing, P::Playing, P::Playing, P::Finishing, P::Left, P::Playing},          // Playing
      {P::Finishing, P::Finishing, P::Finishing, P::Finishing, P::Left, P::Finishing},  // Finishing
      {P::Left, P::Left, P::Left, P::Left, P::Left, P::Left},                           // Left
      {P::Failed, P::Failed, P::Failed, P::Failed, P::Failed, P::Failed},               // Failed
  };
  for (std::size_t p = 0; p < 7; ++p)
    for (std::size_t e = 0; e < 6; ++e)
      EXPECT_EQ(nextPhase(kPhases[p], kEvents[e]), table[p][e])
          << phaseName(kPhases[p]) << " + " << eventName(kEvents[e]);
}

TEST(PlayPhase, OnlyASetUpBoardTakesInput) {
  for (P p : kPhases)
    EXPECT_EQ(takesInput(p), p == P::Revealing || p == P::Playing || p == P::Finishing) << phaseName(p);
}

TEST(PlayPhase, AGridGoesFromOpeningToPlayingAndOutOnce) {
  P p = P::Opening;
  for (E e : {E::GridOpened, E::BoardSetUp, E::CoverGone}) p = nextPhase(p, e);
  EXPECT_EQ(p, P::Playing);
  p = nextPhase(nextPhase(p, E::GridCompleted), E::SavedForGood);
  EXPECT_EQ(p, P::Left);
  // Every name is its own.
  for (P a : kPhases)
    for (P b : kPhases) {
      if (a == b) continue;
      EXPECT_NE(phaseName(a), phaseName(b));
    }
}

}  // namespace

#include "playmodel/play_phase.h"

PlayPhase nextPhase(PlayPhase phase, PhaseEvent event) {
  using P = PlayPhase;
  using E = PhaseEvent;
  // Nothing follows the two ends.
  if (phase == P::Left || phase == P::Failed) return phase;
  switch (event) {
    case E::GridOpened: return phase == P::Opening ? P::Building : phase;
    case E::BoardSetUp: return phase == P::Building ? P::Revealing : phase;
    // A board found complete while the cover dissolves stays finishing.
    case E::CoverGone: return phase == P::Revealing ? P::Playing : phase;
    case E::GridCompleted: return phase == P::Revealing || phase == P::Playing ? P::Finishing : phase;
    // A grid can be left from any phase: a quit answered while it builds saves it too.
    case E::SavedForGood: return P::Left;
    // Only a grid still being opened can fail to open.
    case E::OpenFailed: return phase == P::Opening ? P::Failed : phase;
  }
  return phase;
}

std::string_view phaseName(PlayPhase phase) {
  switch (phase) {
    case PlayPhase::Opening: return "opening";
    case PlayPhase::Building: return "building";
    case PlayPhase::Revealing: return "revealing";
    case PlayPhase::Playing: return "playing";
    case PlayPhase::Finishing: return "finishing";
    case PlayPhase::Left: return "left";
    case PlayPhase::Failed: return "failed";
  }
  return "?";
}

std::string_view eventName(PhaseEvent event) {
  switch (event) {
    case PhaseEvent::GridOpened: return "grid opened";
    case PhaseEvent::BoardSetUp: return "board set up";
    case PhaseEvent::CoverGone: return "cover gone";
    case PhaseEvent::GridCompleted: return "grid completed";
    case PhaseEvent::SavedForGood: return "saved for good";
    case PhaseEvent::OpenFailed: return "open failed";
  }
  return "?";
}

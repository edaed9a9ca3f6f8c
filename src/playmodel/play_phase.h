#pragma once
// The play screen's life, one phase at a time: the grid is opened (read, its
// working copy made, pre-filled), its cell widgets are built behind the
// cover, the cover dissolves, the grid is played, finished; the screen is
// left with the grid saved for the last time, or the grid cannot be opened.
// One function advances the phase; an event the phase does not expect leaves
// it where it is.

#include <string_view>

enum class PlayPhase {
  Opening,    // the grid is being read; nothing on the board takes input
  Building,   // the grid is on the board; its cell widgets are being made
  Revealing,  // the board is set up; the cover dissolves, the clock waits
  Playing,    // the clock runs
  Finishing,  // the board is complete and its congratulation is up
  Left,       // saved for the last time: later saves would write over it
  Failed,     // the grid could not be opened: nothing of it is shown or saved
};

enum class PhaseEvent {
  GridOpened,     // the grid is read and on the board
  BoardSetUp,     // its cell widgets exist, the history is empty, the first cell selected
  CoverGone,      // the last cover cell is gone
  GridCompleted,  // the completion check found the board complete
  SavedForGood,   // the grid was saved for the last time on this screen
  OpenFailed,     // the grid cannot be opened
};

PlayPhase nextPhase(PlayPhase phase, PhaseEvent event);

// The board takes the player's input: set up, and neither left nor failed.
constexpr bool takesInput(PlayPhase phase) {
  return phase == PlayPhase::Revealing || phase == PlayPhase::Playing || phase == PlayPhase::Finishing;
}

std::string_view phaseName(PlayPhase phase);
std::string_view eventName(PhaseEvent event);

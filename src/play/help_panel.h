#pragma once
// The help zone: a panel that zooms in over the board on request and shows
// the nine digits, the candidates of the selected cell bright and the others
// dim. The help button has two faces, one while the zone is closed and one
// while it is open; the zone toggles them.

#include <string>

#include "platform/script.h"

namespace platform {
class Widget;
}

class HelpPanel : public platform::Script {
 public:
  platform::Widget* PanelHelp = nullptr;
  platform::Widget* BoutonHelpNormal = nullptr;
  platform::Widget* BoutonHelpQuit = nullptr;
  bool PanelHelpActive = false;
  platform::Widget* HelpX = nullptr;
  std::string indiceX;

  const platform::OperationTable& operations() const override;
  void awake() override;

  void HideHelpPanel();
  // Opens the zone, or closes it when it is open.
  void DisplayHelpPanel();
  void ChangeStrings(const std::string& text);
  void DisplayHClues(const std::string& text);
  void DisplayStrings();
  // Sends the panel behind the board.
  void EventHidePanel();
};

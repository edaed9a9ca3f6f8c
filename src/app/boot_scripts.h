#pragma once
// The start screen's application object and the title screen's commands.

#include "platform/script.h"

// Lives for the whole run: kept across screens, it moves on to the title screen.
class BootScript : public platform::Script {
 public:
  void awake() override;
  void start() override;
};

// The title screen: quitting asks first; the back key quits.
class HomeScreen : public platform::Script {
 public:
  const platform::OperationTable& operations() const override;
  void update() override;
  void ButtonQuitPressed();
};

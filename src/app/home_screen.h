#pragma once
// The title screen's commands.

#include "platform/script.h"

// The title screen: quitting asks first; the back key quits.
class HomeScreen : public platform::Script {
 public:
  const platform::OperationTable& operations() const override;
  void update() override;
  void ButtonQuitPressed();
};

#pragma once
// The settings screen: the settings panel on a screen of its own, reached
// from the title's gear. Its way back and the back key lead to the title.

#include "platform/script.h"

class SettingsScreen : public platform::Script {
 public:
  static constexpr const char* kScreenName = "Settings";

  void start() override;
  void BackToTitle();
};

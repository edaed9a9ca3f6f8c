#pragma once
// The title screen: play (to the level picker), credits, the settings, and
// learn to play, which opens the tutorial grid on the play screen. The tutorial entry
// flickers; the device's back key quits a quarter of a second later.

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/script.h"
#include "platform/widget.h"

struct RunState;

// The grid label the tutorial gets: the title of the level last opened in the
// run, then " #". Before any level, the key is that of level -1.
std::string tutorialGridLabel(const platform::TextTable& texts, int lastLevel);
// Points the run at the tutorial grid, as the learn-to-play button does.
void openTutorialOnRun(RunState& run, const platform::TextTable& texts);

class IntroScene : public platform::Script {
 public:
  static constexpr float kQuitDelay = 0.25f;
  // The colour of the system bars on the title screen, ARGB.
  static constexpr std::uint32_t kBarsColour = 0x80FF0000;

  platform::Widget* TextDidact = nullptr;
  platform::Widget* ButtonDidact = nullptr;
  platform::Widget* Video = nullptr;
  float flickering = 0;

  const platform::OperationTable& operations() const override;
  void start() override;
  void update() override;

  void ButtonPlayPressed();
  void ButtonCreditsPressed();
  // The gear: the settings screen, after the same fade as the credits'.
  void ButtonSettings();
  void ButtonApprendreAJouer();
  void ButtonDidactPressed() {}
  void AnalyticsGeneralEvents(const std::string&) {}

 private:
  std::shared_ptr<const platform::ScreenLoad> playLoad_;
  bool quitting_ = false;
};

#include "shell/intro_scene.h"

#include "board/grid_names.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "play/run_state.h"
#include "shell/scene_effects.h"
#include "shell/season_catalogue.h"
#include "shell/settings_screen.h"
#include "shell/start_script.h"

std::string tutorialGridLabel(const platform::TextTable& texts, int lastLevel) {
  // The tutorial grid has no number to follow its title.
  return texts.text(levelTitleKey(lastLevel));
}

void openTutorialOnRun(RunState& run, const platform::TextTable& texts) {
  run.NomDeLaGrille = std::string(kTutorialGridName);
  run.NoDeLaGrille = tutorialGridLabel(texts, run.DernierNiveauJoue);
  run.GrilleDidacticiel = etatTutoriel::InProgress;
}

const platform::OperationTable& IntroScene::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<IntroScene>()
                                                    .add("ButtonPlayPressed", &IntroScene::ButtonPlayPressed)
                                                    .add("ButtonCreditsPressed", &IntroScene::ButtonCreditsPressed)
                                                    .add("ButtonSettings", &IntroScene::ButtonSettings)
                                                    .add("ButtonApprendreAJouer", &IntroScene::ButtonApprendreAJouer)
                                                    .add("ButtonDidactPressed", &IntroScene::ButtonDidactPressed)
                                                    .add("AnalyticsGeneralEvents", &IntroScene::AnalyticsGeneralEvents)
                                                    .done();
  return table;
}

void IntroScene::start() {
  platform::Device& device = engine().device();
  device.setScreenSleep(platform::ScreenSleep::SystemSetting);
  TextDidact = widget().findDescendant("TextDidact");
  ButtonDidact = widget().findDescendant("ButtonDidact");
  Video = widget().findDescendant("Video");
  auto& texts = engine().text();
  if (auto* play = widget().findDescendant("TextPlay")) play->setText(texts.text("^PLAY"));
  if (TextDidact) TextDidact->setText(texts.text("^DIDACT"));
  device.setNavigationBarColor(kBarsColour);
  device.setStatusBarColor(kBarsColour);
  device.setNavigationBarVisible(false);
  flickering = 0;
}

void IntroScene::update() {
  flickering += engine().deltaTime();
  if (TextDidact && TextDidact->label) {
    platform::Color colour = TextDidact->label->color;
    colour.a = effects::flickerAlpha(flickering);
    TextDidact->label->color = colour;
    if (ButtonDidact) ButtonDidact->setColor(colour);
  }
  if (playLoad_ && playLoad_->failed) {
    platform::Log::error("title screen: the play screen could not be loaded");
    playLoad_.reset();
  }
  if (!quitting_ && engine().keyPressed(platform::Key::Back)) {
    quitting_ = true;
    invoke(kQuitDelay, [this] { engine().quit(); });
  }
}

void IntroScene::ButtonPlayPressed() { engine().loadScreen("LevelPicker"); }

void IntroScene::ButtonCreditsPressed() { engine().loadScreen("Credits"); }

void IntroScene::ButtonSettings() {
  if (auto* fade = widget().script<SceneTransition1>())
    fade->ChangeScene(SettingsScreen::kScreenName);
  else
    engine().loadScreen(SettingsScreen::kScreenName);
}

void IntroScene::ButtonApprendreAJouer() {
  // The title screen stays until the play screen replaces it.
  if (playLoad_) return;
  StartScript* run = engine().findKept<StartScript>();
  if (!run) {
    platform::Log::error("title screen: no application object to open the tutorial with");
    return;
  }
  openTutorialOnRun(*run, engine().text());
  playLoad_ = engine().loadScreenAsync("MainScene");
}

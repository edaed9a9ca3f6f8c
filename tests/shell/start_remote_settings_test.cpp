// The application object and the remote settings: the object in charge of
// the run subscribes once and asks at once, asks again at each resume, and a
// second object, or an engine without the service, leaves them alone.

#include <gtest/gtest.h>

#include <memory>

#include "../platform/memory_files.h"
#include "../progress/fake_remote_settings.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/pref_key_names.h"
#include "shell/shell_scripts.h"
#include "shell/start_script.h"

namespace {

// Starts a whole engine on in-memory services and runs it as far as the intro screen. The engine
// works on pointers and references to the other members, so it is declared last and destroyed
// first.
class TunedShell {
 public:
  explicit TunedShell(bool withService = true) : layouts(files) {
    registerShellScripts(registry);
    files.putLayout("Screens/StartScene", R"({"root": {"name": "StartScene", "anchor": "stretch", "children": [
        {"name": "Application", "anchor": "stretch", "scripts": ["StartScript"]}]}})");
    files.putLayout("Screens/IntroScene", R"({"root": {"name": "IntroScene", "anchor": "stretch"}})");
    platform::Services services;
    services.files = &files;
    services.prefs = &prefs;
    if (withService) services.remoteSettings = &remote;
    engine = std::make_unique<platform::Engine>(registry, layouts, services);
    engine->loadScreen("StartScene");
    // Three frames are enough for the start screen to hand over to the intro screen.
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60);
  }
  void pause(bool paused) {
    platform::InputEvent event;
    event.type = platform::InputEvent::Type::Pause;
    event.paused = paused;
    engine->handle(event);
    // Pause and resume are one event type told apart by the flag; the frame afterwards gives the
    // scripts time to act before a test looks.
    frames(1);
  }
  StartScript* app() const { return engine->findKept<StartScript>(); }

  testing_support::MemoryFileSystem files;
  platform::MemoryPreferenceStore prefs;
  testing_support::FakeRemoteSettings remote;
  platform::ScriptRegistry registry;
  platform::LayoutLibrary layouts;
  std::unique_ptr<platform::Engine> engine;
};

TEST(StartRemoteSettings, TheRunSubscribesOnceAsksAtStartAndAgainAtEachResume) {
  TunedShell shell;
  ASSERT_NE(shell.app(), nullptr);
  ASSERT_EQ(shell.engine->screenName(), "IntroScene");
  EXPECT_EQ(shell.remote.subscribers.size(), 1u);
  EXPECT_EQ(shell.remote.fetches, 1);

  shell.pause(true);
  EXPECT_EQ(shell.remote.fetches, 1) << "a pause asks for nothing";
  shell.pause(false);
  EXPECT_EQ(shell.remote.fetches, 2);
  shell.pause(true);
  shell.pause(false);
  EXPECT_EQ(shell.remote.fetches, 3);
  EXPECT_EQ(shell.remote.subscribers.size(), 1u);

  // The update reaches the object the screens find.
  shell.remote.update({{"NombreDeJoursDeJeuAvantReview", 2}, {"Bonus_Day", 5}});
  EXPECT_EQ(shell.app()->NombreDeJoursDeJeuAvantReview, 2);
  // The update carries no launch threshold, and the field then reads 0 instead of the 100000 it
  // starts with: a missing setting does not keep the local value.
  EXPECT_EQ(shell.app()->NombreDeLancementsAvantReview, 0);
  EXPECT_EQ(shell.app()->ratingThresholds().days, 2);
  // This setting goes into the store, where the next start writes the catalogue's 1 over it.
  EXPECT_EQ(shell.prefs.getInt(PrefKeys::Bonus_Day, -1), 5);
}

TEST(StartRemoteSettings, ASecondApplicationObjectLeavesThemToTheFirst) {
  TunedShell shell;
  // Creates a second application object while the engine still keeps the first one.
  shell.engine->loadScreen("StartScene");
  shell.frames(3);
  EXPECT_EQ(shell.remote.subscribers.size(), 1u);
  EXPECT_EQ(shell.remote.fetches, 1);
  shell.pause(true);
  shell.pause(false);
  EXPECT_EQ(shell.remote.fetches, 2) << "one resume, one fetch, however many objects hear it";
}

TEST(StartRemoteSettings, WithoutTheServiceTheRunGoesOnOnItsLocalValues) {
  // Has to exist before the shell, because the message is logged while the constructor runs the
  // first frames.
  platform::LogCapture log;
  TunedShell shell(false);
  ASSERT_NE(shell.app(), nullptr);
  EXPECT_EQ(shell.engine->screenName(), "IntroScene");
  EXPECT_TRUE(log.contains("no remote-settings service")) << log.text();
  shell.pause(true);
  // A resume also leads to a request for settings, so this path has to work without the service as
  // well.
  shell.pause(false);
  EXPECT_EQ(shell.app()->NombreDeLancementsAvantReview, 100000);
}

}  // namespace

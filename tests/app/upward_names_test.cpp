// Every name a script declares it sends upward has an answer: a script with
// that operation on the sender's widget or one of its ancestors. A drop is
// silent in a release game, so the shipped screens are checked here, both as
// their layouts build and as the game plays them (the cell templates and the
// message box exist only once the game has instanced them).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "app/game.h"
#include "app_fixture.h"
#include "platform/layout_file.h"
#include "platform/local_files.h"
#include "platform/log.h"
#include "platform/message_box.h"

using testing_support::GameFixture;

namespace {

// Names a screen's scripts send that nothing answers yet, each waiting for the
// command that will answer it; it comes off this list when that lands.
const std::set<std::string> kAnsweredLater = {};

// Walks widget trees and keeps every declared upward name that finds no
// answer, with the senders ("CommandPanel on MainScene/Canvas/..."), and where
// each script type was met (the names of the parents of its widgets).
class UpwardCheck {
 public:
  std::map<std::string, std::set<std::string>> unanswered;
  std::map<std::string, std::set<std::string>> parentsOf;

  void walk(const platform::Widget& widget) {
    for (const auto& script : widget.scripts()) {
      parentsOf[script->typeName()].insert(widget.parent() ? widget.parent()->name() : "");
      for (std::string_view name : script->sentUpwards())
        if (!answered(widget, name)) unanswered[std::string(name)].insert(script->typeName() + " on " + widget.path());
    }
    for (const auto& child : widget.children()) walk(*child);
  }

  void walkGame(platform::Engine& engine) {
    if (engine.screenRoot()) walk(*engine.screenRoot());
    walk(engine.overlay());
    for (const auto& kept : engine.keptObjects()) walk(*kept);
  }

  bool met(const std::string& type, const std::string& parent) const {
    auto it = parentsOf.find(type);
    return it != parentsOf.end() && it->second.count(parent) > 0;
  }

 private:
  static bool answered(const platform::Widget& sender, std::string_view name) {
    for (const platform::Widget* w = &sender; w; w = w->parent())
      for (const auto& script : w->scripts())
        if (script->hasOperation(name)) return true;
    return false;
  }
};

// The first few senders of a name, and how many there are in all.
std::string someOf(const std::set<std::string>& senders) {
  std::string out;
  int shown = 0;
  for (const auto& s : senders) {
    if (shown++ == 3) break;
    out += (out.empty() ? "" : ", ") + s;
  }
  if (senders.size() > 3) out += " and " + std::to_string(senders.size() - 3) + " more";
  return out;
}

// Tiny script types for the check's own test.
class Sender : public platform::Script {
 public:
  static constexpr std::string_view kSentUpwards[] = {"Up", "Stray"};
};

class Answer : public platform::Script {
 public:
  const platform::OperationTable& operations() const override {
    static const platform::OperationTable table = platform::OperationTable::of<Answer>().add("Up", &Answer::Up).done();
    return table;
  }
  void Up() {}
};

class StrayAnswer : public platform::Script {
 public:
  const platform::OperationTable& operations() const override {
    static const platform::OperationTable table =
        platform::OperationTable::of<StrayAnswer>().add("Stray", &StrayAnswer::Stray).done();
    return table;
  }
  void Stray() {}
};

constexpr const char* kGrid = "000-00-00001.grid";

// Steps the play screen one frame at a time until its board is built,
// calling `eachFrame` after every frame.
bool playUntilBuilt(
    GameFixture& game, const std::function<void()>& eachFrame = [] {}) {
  for (int frame = 0; frame < 600; ++frame) {
    game.run("frames 1\n");
    eachFrame();
    // Until the play screen is loaded there is no board to dump.
    int status = 0;
    auto out = game.run("dump board\n", &status);
    if (status == 0 && !out.empty() && out.back()["board"]["boardCreated"] == true) return true;
  }
  return false;
}

}  // namespace

TEST(UpwardCheck, FindsOnlyTheSendersAndAncestorsAnswers) {
  platform::ScriptRegistry registry;
  registry.add<Sender>("Sender");
  registry.add<Answer>("Answer");
  registry.add<StrayAnswer>("StrayAnswer");
  auto widget = [&](const char* name, std::vector<const char*> scripts) {
    auto w = std::make_unique<platform::Widget>(name);
    for (const char* s : scripts) w->addScript(registry.create(s));
    return w;
  };
  // Top answers "Up" for everything under it; "Stray" is answered only by a
  // sibling and a child of the sender, which a notification never reaches.
  auto top = widget("Top", {"Answer"});
  platform::Widget& middle = top->addChild(widget("Middle", {}));
  platform::Widget& leaf = middle.addChild(widget("Leaf", {"Sender"}));
  leaf.addChild(widget("Below", {"StrayAnswer"}));
  top->addChild(widget("Beside", {"StrayAnswer"}));
  // A script on the sender's own widget answers too.
  top->addChild(widget("Both", {"Sender", "StrayAnswer"}));

  UpwardCheck check;
  check.walk(*top);
  EXPECT_EQ(check.unanswered, (std::map<std::string, std::set<std::string>>{{"Stray", {"Sender on Top/Middle/Leaf"}}}));
  EXPECT_TRUE(check.met("StrayAnswer", "Leaf"));
  EXPECT_TRUE(check.met("Answer", ""));
}

TEST(ShippedScreens, AnswerEveryNameTheirScriptsSendUpward) {
  platform::LocalFileSystem files(WENDRIP_ASSET_DIR, ::testing::TempDir() + "/upward-check");
  platform::LayoutLibrary layouts(files);
  platform::ScriptRegistry registry;
  GameApp::registerScripts(registry);
  UpwardCheck check;

  // Every screen file, as its layout builds.
  std::set<std::string> screens;
  for (const auto& path : layouts.allResourcePaths()) {
    if (path.rfind("Screens/", 0) != 0) continue;
    std::string error;
    auto root = layouts.build(path, registry, &error);
    ASSERT_TRUE(root) << path << ": " << error;
    check.walk(*root);
    screens.insert(path);
  }
  for (const char* screen : {"Screens/StartScene", "Screens/IntroScene", "Screens/MainScene"})
    EXPECT_TRUE(screens.count(screen)) << screen;

  // The start, title and credits screens as the game plays them.
  {
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    for (int frame = 0; frame < 6; ++frame) {
      game.run("frames 1\n");
      check.walkGame(game.app->engine());
    }
    ASSERT_EQ(game.one("scene")["scene"], "IntroScene");
    check.walkGame(game.app->engine());
    game.run("press ButtonCredits\nuntil scene Credits 120\nframes 1\n");
    check.walkGame(game.app->engine());
  }
  // The play screen, every frame until its board is built: the cover cells
  // are instanced under "CoverBoard", then the cells under "Board".
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
    ASSERT_TRUE(game.started) << game.startError;
    ASSERT_TRUE(playUntilBuilt(game, [&] { check.walkGame(game.app->engine()); }));
  }
  // The grid picker after a grid is left: its buttons are instanced from
  // their template when the screen starts. Then the level picker.
  {
    GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until playing 600\npress ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene GridPicker 600\n");
    game.run("frames 1\n");
    check.walkGame(game.app->engine());
    // Its back button leads to the level picker, whose level buttons are
    // instanced in their rows when it starts.
    game.run("press ButtonBack\nuntil scene LevelPicker 600\nframes 1\n");
    check.walkGame(game.app->engine());
  }
  EXPECT_TRUE(check.met("GridTimeDisplay", "Button"));
  EXPECT_TRUE(check.met("LevelButton", "PrefabPanelLevelButtonsLine"));
  EXPECT_TRUE(check.met("ScriptCase", "Board"));
  EXPECT_TRUE(check.met("FakeCase", "CoverBoard"));
  EXPECT_TRUE(check.met("MessageBoxScript", "Overlay"));

  for (const auto& [name, senders] : check.unanswered)
    if (!kAnsweredLater.count(name)) {
      ADD_FAILURE() << "nothing answers \"" << name << "\" sent by " << someOf(senders);
    }
  for (const auto& name : kAnsweredLater)
    EXPECT_TRUE(check.unanswered.count(name))
        << "\"" << name << "\" is answered or no longer sent: take it off the list";
  // A type that sends upward but was never met in a checked tree escaped the
  // check: play the screen that instances it above.
  for (const auto& type : registry.typeNames())
    if (!registry.sentUpwardsOf(type).empty()) {
      EXPECT_TRUE(check.parentsOf.count(type)) << type << " was never met";
    }
}

// The other half of the bargain: what the play screen's scripts send is what
// they declared (a debug build logs any other name). A player presses a key
// and holds a cell; then every operation of the keypad is called by name, the
// ones whose buttons are hidden included.
TEST(ShippedScreens, ThePlayScreensScriptsSendOnlyWhatTheyDeclare) {
  GameFixture game(GameFixture::Setup{"EN", kGrid, {}});
  ASSERT_TRUE(game.started) << game.startError;
  ASSERT_TRUE(playUntilBuilt(game));
  platform::LogCapture log;
  int status = 0;
  auto out = game.run("press ButtonValue1\ndown Case_4_4\nframes 130\nup Case_4_4\n", &status);
  ASSERT_EQ(status, 0) << out.back().dump();
  platform::Widget* keypad = game.app->engine().find("CommandPanel");
  ASSERT_NE(keypad, nullptr);
  ASSERT_EQ(keypad->scripts().size(), 1u);
  platform::Script& panel = *keypad->scripts().front();
  for (const auto& operation : panel.operations().entries()) panel.call(operation.name);
#ifndef NDEBUG
  // Each name that nothing answers is logged once: only the ones still
  // waiting for their command, and none from the keypad.
  for (const auto& name : kAnsweredLater) EXPECT_TRUE(log.contains("\"" + name + "\" from \"")) << name;
  EXPECT_EQ(log.contains("from \"MainScene/Canvas/ZoneJeu/PanelCommandBas/CommandPanel\""), !kAnsweredLater.empty())
      << log.text();
#endif
  EXPECT_FALSE(log.contains("without declaring it")) << log.text();
}

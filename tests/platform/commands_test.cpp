// Keys as commands: the engine asks the key table it was given what a key is,
// and offers that command to the screen's scripts, depth first over the active
// widgets, until one takes it; nothing while a message box is up. Full screen
// is the engine's own, and the back key leaves it before it means back.

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "engine_fixture.h"
#include "platform/device.h"

using namespace testing_support;
using platform::Command;
using platform::InputEvent;
using platform::Key;

namespace {

// Writes each command offered to it to the journal, and takes digits and moves.
class Taker : public platform::Script {
 public:
  bool onCommand(const Command& command) override {
    const bool takes = std::holds_alternative<platform::Digit>(command) ||
                       std::holds_alternative<platform::Move>(command);
    journal().push_back(widget().name() + ":" + platform::describeCommand(command) + (takes ? " taken" : " left"));
    return takes;
  }
};

// Writes each command offered to it to the journal, and takes none.
class Looker : public platform::Script {
 public:
  bool onCommand(const Command& command) override {
    journal().push_back(widget().name() + ":" + platform::describeCommand(command) + " left");
    return false;
  }
};

// A small table of the test's own: digits, the left arrow (which repeats), letters.
platform::KeyMap testKeys() {
  return platform::KeyMap{[](const InputEvent& e) -> std::optional<Command> {
                            switch (e.key) {
                              case Key::Digit: return platform::Digit{e.digit};
                              case Key::Left: return platform::Move{-1, 0};
                              case Key::Letter: return platform::Letter{e.letter};
                              case Key::F11: return platform::FullScreen{};
                              default: return std::nullopt;
                            }
                          },
                          [](Key key) { return key == Key::Left; }};
}

InputEvent keyEvent(Key key, int digit = 0, char letter = 0, bool repeat = false) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = key;
  e.digit = digit;
  e.letter = letter;
  e.repeat = repeat;
  return e;
}

// A hidden widget that would take first, then a taker deep in the first
// branch before the one of the second; the root only looks.
const char* kScreen = R"({"name": "Root", "anchor": "stretch", "scripts": ["Looker"], "children": [
  {"name": "Hidden", "active": false, "scripts": ["Taker"]},
  {"name": "First", "children": [{"name": "Deep", "scripts": ["Taker"]}]},
  {"name": "Second", "scripts": ["Taker"]}]})";

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : f(&device) {
    f.registry.add<Taker>("Taker");
    f.registry.add<Looker>("Looker");
    f.engine.setKeyMap(testKeys());
    f.show("S", kScreen);
    journal().clear();
  }
  platform::DesktopDevice device;
  EngineFixture f;
};

}  // namespace

TEST_F(CommandsTest, ACommandGoesDepthFirstToTheFirstActiveScriptThatTakesIt) {
  f.engine.handle(keyEvent(Key::Digit, 5));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Digit 5 left", "Deep:Digit 5 taken"}));

  // One nobody takes is offered to every active script, and left.
  journal().clear();
  f.engine.handle(keyEvent(Key::Letter, 0, 'a'));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Letter a left", "Deep:Letter a left", "Second:Letter a left"}));

  // A hidden branch is passed over.
  journal().clear();
  f.engine.find("First")->setActive(false);
  f.engine.handle(keyEvent(Key::Left));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Move -1,0 left", "Second:Move -1,0 taken"}));
}

TEST_F(CommandsTest, NothingWhileAMessageBoxIsUp) {
  f.engine.messageBox().show("Quit?", "", {"Yes", "No"}, [](const std::string&) {});
  f.frames(1);
  ASSERT_TRUE(f.engine.messageBox().isOpen());
  f.engine.handle(keyEvent(Key::Digit, 5));
  f.engine.handle(keyEvent(Key::Left));
  EXPECT_TRUE(journal().empty());
}

TEST_F(CommandsTest, AHeldKeyActsAgainOnlyWhenTheTableSaysItRepeats) {
  f.engine.handle(keyEvent(Key::Digit, 5, 0, true));
  EXPECT_TRUE(journal().empty());
  f.engine.handle(keyEvent(Key::Left, 0, 0, true));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Move -1,0 left", "Deep:Move -1,0 taken"}));
  // A held back key is one press too.
  f.engine.handle(keyEvent(Key::Back, 0, 0, true));
  f.frames(1);
  EXPECT_FALSE(f.engine.keyPressed(Key::Back));
  f.engine.handle(keyEvent(Key::Back));
  f.frames(1);
  EXPECT_TRUE(f.engine.keyPressed(Key::Back));
}

TEST_F(CommandsTest, BackAndSpaceAreTheScreensToReadAndNoTableMeansNoCommand) {
  f.engine.handle(keyEvent(Key::Back));
  f.engine.handle(keyEvent(Key::Space));
  EXPECT_TRUE(journal().empty());
  f.frames(1);
  EXPECT_TRUE(f.engine.keyPressed(Key::Back));
  EXPECT_TRUE(f.engine.keyPressed(Key::Space));

  f.engine.setKeyMap({});
  f.engine.handle(keyEvent(Key::Digit, 5));
  f.engine.handle(keyEvent(Key::Left, 0, 0, true));
  EXPECT_TRUE(journal().empty());
}

TEST_F(CommandsTest, FullScreenTogglesTheDevicesOnEveryScreenAndNoScriptHearsIt) {
  std::vector<bool> asked;
  device.setFullScreenHook([&](bool on) { asked.push_back(on); });
  f.engine.handle(keyEvent(Key::F11));
  EXPECT_TRUE(device.fullScreen());
  f.engine.handle(keyEvent(Key::F11));
  EXPECT_FALSE(device.fullScreen());
  // Under a message box as well: it is the window's, not the screen's.
  f.engine.messageBox().show("Quit?", "", {"Yes", "No"}, [](const std::string&) {});
  f.frames(1);
  f.engine.handle(keyEvent(Key::F11));
  EXPECT_TRUE(device.fullScreen());
  EXPECT_EQ(asked, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(journal().empty());
  // Held down, it toggles once.
  f.engine.handle(keyEvent(Key::F11, 0, 0, true));
  EXPECT_TRUE(device.fullScreen());
}

TEST_F(CommandsTest, TheBackKeyLeavesFullScreenFirstAndOnlyThenMeansBack) {
  device.setFullScreen(true);
  f.engine.handle(keyEvent(Key::Back));
  f.frames(1);
  EXPECT_FALSE(device.fullScreen());
  EXPECT_FALSE(f.engine.keyPressed(Key::Back));
  f.engine.handle(keyEvent(Key::Back));
  f.frames(1);
  EXPECT_TRUE(f.engine.keyPressed(Key::Back));
  EXPECT_FALSE(device.fullScreen());

  // The window's own word counts: left by the desktop's means, full screen
  // does not hold the back key.
  device.setFullScreen(true);
  device.setFullScreenStateHook([] { return false; });
  f.engine.handle(keyEvent(Key::Back));
  f.frames(1);
  EXPECT_TRUE(f.engine.keyPressed(Key::Back));
}

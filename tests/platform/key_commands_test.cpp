// The keyboard's table: which operation each play key stands for, and the
// key names the headless driver reads.

#include <gtest/gtest.h>

#include "platform/key_commands.h"

namespace {

using platform::IntPair;
using platform::Key;
using platform::KeyModifiers;

TEST(KeyCommands, EachPlayKeyStandsForItsOnScreenControl) {
  struct Case {
    Key key;
    int digit;
    KeyModifiers modifiers;
    const char* operation;  // null: no operation
    platform::Arg arg;
  };
  const KeyModifiers none, shift{true, false, false}, alt{false, true, false}, ctrl{false, false, true};
  const Case cases[] = {
      {Key::Left, 0, none, "DeplaceLaSelection", IntPair{-1, 0}},
      {Key::Right, 0, none, "DeplaceLaSelection", IntPair{1, 0}},
      {Key::Up, 0, none, "DeplaceLaSelection", IntPair{0, -1}},
      {Key::Down, 0, shift, "DeplaceLaSelection", IntPair{0, 1}},
      {Key::Digit, 1, none, "ClavierValeurClique", 1},
      {Key::Digit, 9, none, "ClavierValeurClique", 9},
      {Key::Digit, 5, shift, "ClavierSuppositionClique", 5},
      {Key::Digit, 5, alt, "ClavierSuppositionClique", 5},
      {Key::Digit, 0, none, nullptr, {}},
      {Key::Digit, 10, none, nullptr, {}},
      {Key::Digit, 5, ctrl, nullptr, {}},
      {Key::Backspace, 0, none, "AppuisBoutonGomme", {}},
      {Key::Delete, 0, none, "AppuisBoutonGomme", {}},
      {Key::Z, 0, ctrl, "AppuisBoutonUndo", {}},
      {Key::Z, 0, none, nullptr, {}},
      {Key::Z, 0, KeyModifiers{false, true, true}, nullptr, {}},
      {Key::Left, 0, ctrl, nullptr, {}},
      {Key::Back, 0, none, nullptr, {}},
      {Key::Space, 0, none, nullptr, {}},
  };
  for (const Case& c : cases) {
    auto command = platform::keyCommand(c.key, c.digit, c.modifiers);
    SCOPED_TRACE(static_cast<int>(c.key) * 100 + c.digit);
    if (!c.operation) {
      EXPECT_FALSE(command.has_value());
      continue;
    }
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->operation, c.operation);
    EXPECT_EQ(command->arg, c.arg);
  }
}

TEST(KeyCommands, TheDriversKeyNames) {
  platform::InputEvent e;
  ASSERT_TRUE(platform::parseKeyName("shift+5", e));
  EXPECT_EQ(e.type, platform::InputEvent::Type::Key);
  EXPECT_EQ(e.key, Key::Digit);
  EXPECT_EQ(e.digit, 5);
  EXPECT_TRUE(e.modifiers.shift);
  EXPECT_FALSE(e.modifiers.alt);
  ASSERT_TRUE(platform::parseKeyName("ctrl+z", e));
  EXPECT_EQ(e.key, Key::Z);
  EXPECT_TRUE(e.modifiers.ctrl);
  EXPECT_FALSE(e.modifiers.shift);
  ASSERT_TRUE(platform::parseKeyName("cmd+z", e));
  EXPECT_TRUE(e.modifiers.ctrl);
  ASSERT_TRUE(platform::parseKeyName("alt+9", e));
  EXPECT_TRUE(e.modifiers.alt);
  for (const char* name : {"left", "right", "up", "down", "backspace", "delete", "back", "space", "1", "9"})
    EXPECT_TRUE(platform::parseKeyName(name, e)) << name;
  for (const char* name : {"", "0", "10", "a", "shift+", "+5", "meta+5", "shift+shift", "Left"})
    EXPECT_FALSE(platform::parseKeyName(name, e)) << name;
}

}  // namespace

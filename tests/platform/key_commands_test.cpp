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

TEST(KeyCommands, ABrowsersKeysByPlaceAndUndoByLetter) {
  struct Case {
    const char* code;
    const char* key;
    bool shift, alt, ctrl, meta;
    bool taken;
    Key expected;
    int digit;
    bool ctrlOut;
  };
  const Case cases[] = {
      {"Digit5", "5", false, false, false, false, true, Key::Digit, 5, false},
      // Shift + 5 types "%" on a US layout and "5" on a French one: the place decides.
      {"Digit5", "%", true, false, false, false, true, Key::Digit, 5, false},
      {"Numpad9", "9", false, false, false, false, true, Key::Digit, 9, false},
      {"Digit0", "0", false, false, false, false, false, Key::Back, 0, false},
      {"ArrowUp", "ArrowUp", false, false, false, false, true, Key::Up, 0, false},
      {"Delete", "Delete", false, false, false, false, true, Key::Delete, 0, false},
      {"Escape", "Escape", false, false, false, false, true, Key::Back, 0, false},
      {"", "GoBack", false, false, false, false, true, Key::Back, 0, false},
      // Undo is Ctrl or Cmd with the letter z, wherever the layout puts it.
      {"KeyW", "z", false, false, true, false, true, Key::Z, 0, true},
      {"KeyZ", "z", false, false, false, true, true, Key::Z, 0, true},
      {"KeyQ", "q", false, false, true, false, false, Key::Back, 0, false},
  };
  for (const Case& c : cases) {
    platform::InputEvent e;
    SCOPED_TRACE(c.code);
    ASSERT_EQ(platform::browserKey(c.code, c.key, c.shift, c.alt, c.ctrl, c.meta, e), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(e.type, platform::InputEvent::Type::Key);
    EXPECT_EQ(e.key, c.expected);
    EXPECT_EQ(e.digit, c.digit);
    EXPECT_EQ(e.modifiers.ctrl, c.ctrlOut);
    EXPECT_EQ(e.modifiers.shift, c.shift);
  }
  // What the browser hands over reaches the same table as the window's keys.
  platform::InputEvent e;
  ASSERT_TRUE(platform::browserKey("KeyZ", "z", false, false, true, false, e));
  EXPECT_EQ(platform::keyCommand(e.key, e.digit, e.modifiers)->operation, "AppuisBoutonUndo");
}

}  // namespace

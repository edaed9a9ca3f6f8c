// Keys as the front ends name them: the headless driver's key names and a
// browser's keydown, read into the engine's keys (what each one means is the
// game's key table, tested with it in tests/play).

#include <gtest/gtest.h>

#include "platform/key_names.h"

namespace {

using platform::Key;

TEST(KeyNames, TheDriversKeyNames) {
  platform::InputEvent e;
  ASSERT_TRUE(platform::parseKeyName("shift+5", e));
  EXPECT_EQ(e.type, platform::InputEvent::Type::Key);
  EXPECT_EQ(e.key, Key::Digit);
  EXPECT_EQ(e.digit, 5);
  EXPECT_TRUE(e.modifiers.shift);
  EXPECT_FALSE(e.modifiers.alt);
  ASSERT_TRUE(platform::parseKeyName("ctrl+z", e));
  EXPECT_EQ(e.key, Key::Letter);
  EXPECT_EQ(e.letter, 'z');
  EXPECT_TRUE(e.modifiers.ctrl);
  EXPECT_FALSE(e.modifiers.shift);
  ASSERT_TRUE(platform::parseKeyName("cmd+z", e));
  EXPECT_TRUE(e.modifiers.ctrl);
  ASSERT_TRUE(platform::parseKeyName("alt+9", e));
  EXPECT_TRUE(e.modifiers.alt);
  ASSERT_TRUE(platform::parseKeyName("shift+tab", e));
  EXPECT_EQ(e.key, Key::Tab);
  EXPECT_TRUE(e.modifiers.shift);
  ASSERT_TRUE(platform::parseKeyName("enter", e));
  EXPECT_EQ(e.key, Key::Enter);
  EXPECT_FALSE(e.modifiers.shift);
  ASSERT_TRUE(platform::parseKeyName("f11", e));
  EXPECT_EQ(e.key, Key::F11);
  ASSERT_TRUE(platform::parseKeyName("q", e));
  EXPECT_EQ(e.key, Key::Letter);
  EXPECT_EQ(e.letter, 'q');
  EXPECT_FALSE(e.modifiers.ctrl);
  // No name is a repeat: the driver presses a key once.
  EXPECT_FALSE(e.repeat);
  for (const char* name :
       {"left", "right", "up", "down", "backspace", "delete", "back", "space", "1", "9", "tab", "a", "z", "alt+a"})
    EXPECT_TRUE(platform::parseKeyName(name, e)) << name;
  for (const char* name :
       {"", "0", "10", "shift+", "+5", "meta+5", "shift+shift", "Left", "A", "Tab", "f12", "return", "aa", "é"})
    EXPECT_FALSE(platform::parseKeyName(name, e)) << name;
}

TEST(KeyNames, ABrowsersKeysByPlaceAndUndoByLetter) {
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
      {"KeyW", "z", false, false, true, false, true, Key::Letter, 0, true},
      {"KeyZ", "z", false, false, false, true, true, Key::Letter, 0, true},
      {"KeyQ", "q", false, false, true, false, false, Key::Back, 0, false},
      // The keys the game takes nowhere yet stay the page's: Tab moves the
      // page's focus, F11 is the browser's full screen.
      {"Tab", "Tab", false, false, false, false, false, Key::Back, 0, false},
      {"Tab", "Tab", true, false, false, false, false, Key::Back, 0, false},
      {"Enter", "Enter", false, false, false, false, false, Key::Back, 0, false},
      {"F11", "F11", false, false, false, false, false, Key::Back, 0, false},
      {"KeyA", "a", false, false, false, false, false, Key::Back, 0, false},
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
    EXPECT_EQ(e.letter, c.expected == Key::Letter ? 'z' : 0);
  }
}

}  // namespace

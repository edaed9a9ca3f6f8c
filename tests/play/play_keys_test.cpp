// The game's key table: which key, with which modifiers, is which command,
// and which held keys repeat.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/key_names.h"
#include "play/play_keys.h"

namespace {

using platform::Command;
using platform::Key;
using platform::KeyModifiers;

// Builds a key event by hand, past any name parsing, so the table can also be asked about events
// such as digit 10 or the letter '5'. Rows give 0 for the fields their key does not use.
platform::InputEvent keyOf(Key key, int digit, char letter, KeyModifiers modifiers) {
  platform::InputEvent e;
  e.type = platform::InputEvent::Type::Key;
  e.key = key;
  e.digit = digit;
  e.letter = letter;
  e.modifiers = modifiers;
  return e;
}

// Gives an empty command a word of its own, so failure messages and the text comparisons further
// down work for both kinds.
std::string describe(const std::optional<Command>& command) {
  return command ? platform::describeCommand(*command) : "nothing";
}

// The same command, or both nothing; a failure names the two.
testing::AssertionResult sameCommand(const std::optional<Command>& got, const std::optional<Command>& wanted) {
  // Two empty optionals are equal and an empty one differs from any command, so this one
  // comparison covers the cases without a command.
  if (got == wanted) return testing::AssertionSuccess();
  return testing::AssertionFailure() << describe(got) << ", not " << describe(wanted);
}

TEST(PlayKeys, EachKeyWithItsModifiersIsOneCommand) {
  struct Case {
    Key key;
    int digit;
    char letter;
    KeyModifiers modifiers;
    std::optional<Command> command;
  };
  // The three flags stand in the order shift, alt, ctrl.
  const KeyModifiers none, shift{true, false, false}, alt{false, true, false}, ctrl{false, false, true};
  const KeyModifiers ctrlShift{true, false, true}, ctrlAlt{false, true, true};
  // Rows come in pairs that show where a rule ends. Digits run from 1 to 9, with 0 and 10 refused;
  // Shift or Alt turns a digit into a mark, but Ctrl makes it nothing. Shift is ignored on the
  // Down arrow and on undo, while on Tab it reverses the direction and on a plain letter it leaves
  // no command.
  const Case cases[] = {
      {Key::Left, 0, 0, none, platform::Move{-1, 0}},
      {Key::Right, 0, 0, none, platform::Move{1, 0}},
      {Key::Up, 0, 0, none, platform::Move{0, -1}},
      {Key::Down, 0, 0, shift, platform::Move{0, 1}},
      {Key::Left, 0, 0, ctrl, std::nullopt},
      {Key::Digit, 1, 0, none, platform::Digit{1}},
      {Key::Digit, 9, 0, none, platform::Digit{9}},
      {Key::Digit, 5, 0, shift, platform::Mark{5}},
      {Key::Digit, 5, 0, alt, platform::Mark{5}},
      {Key::Digit, 0, 0, none, std::nullopt},
      {Key::Digit, 10, 0, none, std::nullopt},
      {Key::Digit, 5, 0, ctrl, std::nullopt},
      {Key::Backspace, 0, 0, none, platform::Erase{}},
      {Key::Delete, 0, 0, none, platform::Erase{}},
      {Key::Letter, 0, 'z', ctrl, platform::Undo{}},
      {Key::Letter, 0, 'z', ctrlShift, platform::Undo{}},
      {Key::Letter, 0, 'z', ctrlAlt, std::nullopt},
      {Key::Letter, 0, 'q', ctrl, std::nullopt},
      {Key::Tab, 0, 0, none, platform::FocusNext{}},
      {Key::Tab, 0, 0, shift, platform::FocusPrevious{}},
      {Key::Tab, 0, 0, alt, std::nullopt},
      {Key::Tab, 0, 0, ctrl, std::nullopt},
      {Key::Enter, 0, 0, none, platform::Activate{}},
      {Key::Enter, 0, 0, alt, std::nullopt},
      {Key::F11, 0, 0, none, platform::FullScreen{}},
      {Key::F11, 0, 0, ctrl, std::nullopt},
      // A letter alone is itself; the Z of undo alone too.
      {Key::Letter, 0, 'a', none, platform::Letter{'a'}},
      {Key::Letter, 0, 'z', none, platform::Letter{'z'}},
      {Key::Letter, 0, 'a', shift, std::nullopt},
      {Key::Letter, 0, 'a', alt, std::nullopt},
      {Key::Letter, 0, '5', none, std::nullopt},
      {Key::Back, 0, 0, none, std::nullopt},
      {Key::Space, 0, 0, none, std::nullopt},
  };
  for (const Case& c : cases) {
    // Packs the row into one number: the key's value times 1000, plus 100 per digit, plus the
    // letter's code, so a 5 adds 500 and 'z' adds 122. The modifiers are not in it, so rows that
    // differ in these alone share a number.
    SCOPED_TRACE(static_cast<int>(c.key) * 1000 + c.digit * 100 + c.letter);
    EXPECT_TRUE(sameCommand(playKeyCommand(keyOf(c.key, c.digit, c.letter, c.modifiers)), c.command));
  }
}

TEST(PlayKeys, OnlyTheArrowsRepeatWhenHeld) {
  for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) EXPECT_TRUE(playKeyRepeatsWhenHeld(key));
  // The rest of the keys the tables use, so a held Backspace or Tab acts once.
  for (Key key :
       {Key::Back, Key::Space, Key::Digit, Key::Backspace, Key::Delete, Key::Tab, Key::Enter, Key::F11, Key::Letter})
    EXPECT_FALSE(playKeyRepeatsWhenHeld(key)) << static_cast<int>(key);
  platform::KeyMap map = playKeyMap();
  // Both members are checked for being set before they are called below; an assertion stops the
  // test here instead of calling an empty one.
  ASSERT_TRUE(map.command && map.repeatsWhenHeld);
  EXPECT_TRUE(map.repeatsWhenHeld(Key::Up));
  // Asking through the map must give what the direct call gives, with {} standing for no
  // modifiers.
  EXPECT_TRUE(sameCommand(map.command(keyOf(Key::Digit, 3, 0, {})), platform::Digit{3}));
}

TEST(PlayKeys, TheDriversAndTheBrowsersKeysReachTheSameTable) {
  struct Named {
    const char* name;
    std::optional<Command> command;
  };
  const Named named[] = {
      {"ctrl+z", platform::Undo{}},    {"cmd+z", platform::Undo{}},
      {"z", platform::Letter{'z'}},    {"shift+tab", platform::FocusPrevious{}},
      {"tab", platform::FocusNext{}},  {"enter", platform::Activate{}},
      {"f11", platform::FullScreen{}}, {"a", platform::Letter{'a'}},
      {"shift+3", platform::Mark{3}},  {"left", platform::Move{-1, 0}},
      {"back", std::nullopt},          {"space", std::nullopt},
  };
  for (const Named& n : named) {
    platform::InputEvent e;
    // Parsing has to succeed even for names without a command. "back" and "space" are known keys,
    // so their nothing comes from the table and not from a failed parse.
    ASSERT_TRUE(platform::parseKeyName(n.name, e)) << n.name;
    EXPECT_TRUE(sameCommand(playKeyCommand(e), n.command)) << n.name;
  }
  // One event serves the three calls, so each must overwrite what the last one set. A Ctrl left
  // over from the undo calls would turn the digit at the end into nothing.
  platform::InputEvent e;
  ASSERT_TRUE(platform::browserKey("KeyZ", "z", false, false, true, false, e));
  EXPECT_EQ(describe(playKeyCommand(e)), "Undo");
  ASSERT_TRUE(platform::browserKey("KeyW", "z", false, false, false, true, e));  // Cmd + Z on AZERTY
  EXPECT_EQ(describe(playKeyCommand(e)), "Undo");
  // With Shift held the text is "@", so the digit has to come from the key's code. The call before
  // is the other way round: the code says W and the letter comes from the text.
  ASSERT_TRUE(platform::browserKey("Digit2", "@", true, false, false, false, e));
  EXPECT_EQ(describe(playKeyCommand(e)), "Mark 2");
}

}  // namespace

/*
 * Turns a key event into at most one command, looking at Ctrl first and at the key itself after
 * that, and tells which keys act again while held. Neither function keeps state, so the answer
 * depends on the event alone. playKeyMap hands the two over as a pair.
 */
#include "play/play_keys.h"

using platform::Key;

std::optional<platform::Command> playKeyCommand(const platform::InputEvent& key) {
  const platform::KeyModifiers& m = key.modifiers;
  // A key held with Ctrl is a shortcut: only Ctrl + Z means something.
  if (m.ctrl) {
    // Shift is not looked at, so Ctrl + Shift + Z is Undo too, while Alt rules it out.
    if (key.key == Key::Letter && key.letter == 'z' && !m.alt) return platform::Undo{};
    return std::nullopt;
  }
  switch (key.key) {
    // Rows count downwards, so Up is -1 in y. Shift and Alt change nothing for an arrow.
    case Key::Left: return platform::Move{-1, 0};
    case Key::Right: return platform::Move{1, 0};
    case Key::Up: return platform::Move{0, -1};
    case Key::Down: return platform::Move{0, 1};
    case Key::Digit:
      if (key.digit < 1 || key.digit > 9) return std::nullopt;
      // Shift + digit marks; Alt + digit too, for systems that keep Shift + digit.
      if (m.shift || m.alt) return platform::Mark{key.digit};
      return platform::Digit{key.digit};
    case Key::Backspace:
    case Key::Delete: return platform::Erase{};
    case Key::Tab:
      if (m.alt) return std::nullopt;
      if (m.shift) return platform::FocusPrevious{};
      return platform::FocusNext{};
    case Key::Enter:
      if (m.shift || m.alt) return std::nullopt;
      return platform::Activate{};
    case Key::F11:
      if (m.shift || m.alt) return std::nullopt;
      return platform::FullScreen{};
    case Key::Letter:
      if (m.shift || m.alt || key.letter < 'a' || key.letter > 'z') return std::nullopt;
      return platform::Letter{key.letter};
    case Key::Back:
    case Key::Space: return std::nullopt;
  }
  // Every case above returns, so only a key value the switch does not list gets here.
  return std::nullopt;
}

bool playKeyRepeatsWhenHeld(Key key) {
  return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

platform::KeyMap playKeyMap() { return platform::KeyMap{playKeyCommand, playKeyRepeatsWhenHeld}; }

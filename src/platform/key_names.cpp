/*
 * Turns two spellings of a key, a script's name and a browser's keydown, into the same InputEvent.
 * Both functions clear the caller's event, record the modifiers, then try their tables and ranges
 * and return at the first match. On false the event has still been overwritten and its key reads
 * as Back, so callers must check the result before using it.
 */
#include "platform/key_names.h"

namespace platform {

bool parseKeyName(std::string_view name, InputEvent& event) {
  event = InputEvent{};
  event.type = InputEvent::Type::Key;
  for (;;) {
    std::size_t plus = name.find('+');
    // A "+" with nothing after it ends the prefixes, so "shift+" stays whole and matches no key
    // below. "ctrl+shift+z" loses "ctrl+", then "shift+", and leaves "z".
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    std::string_view modifier = name.substr(0, plus);
    if (modifier == "shift")
      event.modifiers.shift = true;
    else if (modifier == "alt")
      event.modifiers.alt = true;
    else if (modifier == "ctrl" || modifier == "cmd")
      event.modifiers.ctrl = true;
    else
      return false;
    name.remove_prefix(plus + 1);
  }
  struct Named {
    std::string_view name;
    Key key;
  };
  static constexpr Named kNames[] = {
      {"back", Key::Back},     {"space", Key::Space}, {"left", Key::Left}, {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down},   {"tab", Key::Tab},   {"backspace", Key::Backspace},
      {"delete", Key::Delete}, {"enter", Key::Enter}, {"f11", Key::F11}};
  for (const Named& n : kNames) {
    if (name == n.name) {
      event.key = n.key;
      return true;
    }
  }
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
    event.key = Key::Digit;
    event.digit = name[0] - '0';
    return true;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    event.key = Key::Letter;
    event.letter = name[0];
    return true;
  }
  return false;
}

bool browserKey(std::string_view code, std::string_view key, bool shift, bool alt, bool ctrl, bool meta,
                InputEvent& event) {
  event = InputEvent{};
  event.type = InputEvent::Type::Key;
  event.modifiers = KeyModifiers{shift, alt, ctrl || meta};
  // The exact length keeps out longer codes such as "NumpadEnter", and the range leaves out
  // "Digit0"; "Numpad5" gives digit 5.
  for (std::string_view row : {std::string_view("Digit"), std::string_view("Numpad")}) {
    if (code.size() == row.size() + 1 && code.substr(0, row.size()) == row && code.back() >= '1' &&
        code.back() <= '9') {
      event.key = Key::Digit;
      event.digit = code.back() - '0';
      return true;
    }
  }
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kCodes[] = {
      {"Escape", Key::Back},         {"Space", Key::Space},   {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},    {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},
      {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"BrowserBack", Key::Back}};
  for (const Named& n : kCodes) {
    if (code == n.code) {
      event.key = n.key;
      return true;
    }
  }
  // A phone's back key names itself only by its text.
  if (key == "GoBack" || key == "BrowserBack") {
    event.key = Key::Back;
    return true;
  }
  // Shift makes the browser report "Z", so both cases become 'z' and Shift shows only in the
  // modifiers.
  if (key == "z" || key == "Z") {
    event.key = Key::Letter;
    event.letter = 'z';
    return true;
  }
  return false;
}

}  // namespace platform

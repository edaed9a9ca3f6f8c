#include "platform/sdl/event_translator.h"

namespace platform {
namespace {

InputEvent eventOf(InputEvent::Type type) {
  InputEvent e;
  e.type = type;
  return e;
}

Vec2 fromWindow(int x, int y, const WindowMetrics& m) {
  float sx = m.windowWidth > 0 ? static_cast<float>(m.pixelWidth) / static_cast<float>(m.windowWidth) : 1.0f;
  float sy = m.windowHeight > 0 ? static_cast<float>(m.pixelHeight) / static_cast<float>(m.windowHeight) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Finger positions come as fractions of the window.
Vec2 fromFinger(const SDL_TouchFingerEvent& f, const WindowMetrics& m) {
  return {f.x * static_cast<float>(m.pixelWidth), f.y * static_cast<float>(m.pixelHeight)};
}

// The key a window key stands for, with its modifiers; false for one the
// game does not use. Digits are read by their place (the main row or the
// keypad), so Shift + digit is a digit with Shift on every layout; letters
// (the Z of Ctrl + Z among them) by what the layout types, as shortcuts are.
bool keyOf(const SDL_Keysym& k, InputEvent& key) {
  key.modifiers.shift = (k.mod & KMOD_SHIFT) != 0;
  key.modifiers.alt = (k.mod & KMOD_ALT) != 0;
#ifdef __APPLE__
  key.modifiers.ctrl = (k.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
#else
  key.modifiers.ctrl = (k.mod & KMOD_CTRL) != 0;
#endif
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9) {
    key.key = Key::Digit;
    key.digit = 1 + (k.scancode - SDL_SCANCODE_1);
    return true;
  }
  if (k.scancode >= SDL_SCANCODE_KP_1 && k.scancode <= SDL_SCANCODE_KP_9) {
    key.key = Key::Digit;
    key.digit = 1 + (k.scancode - SDL_SCANCODE_KP_1);
    return true;
  }
  switch (k.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key.key = Key::Back; return true;
    case SDLK_SPACE: key.key = Key::Space; return true;
    case SDLK_LEFT: key.key = Key::Left; return true;
    case SDLK_RIGHT: key.key = Key::Right; return true;
    case SDLK_UP: key.key = Key::Up; return true;
    case SDLK_DOWN: key.key = Key::Down; return true;
    case SDLK_BACKSPACE: key.key = Key::Backspace; return true;
    case SDLK_DELETE: key.key = Key::Delete; return true;
    case SDLK_TAB: key.key = Key::Tab; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key.key = Key::Enter; return true;
    case SDLK_F11: key.key = Key::F11; return true;
    default: break;
  }
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
    key.key = Key::Letter;
    key.letter = static_cast<char>('a' + (k.sym - SDLK_a));
    return true;
  }
  return false;
}

}  // namespace

void EventTranslator::translate(const SDL_Event& e, const WindowMetrics& m, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as fingers; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseDown_ || finger_) break;
      mouseDown_ = down;
      pointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, fromWindow(e.button.x, e.button.y, m),
              out);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
        pointer(InputEvent::Type::PointerMove, fromWindow(e.motion.x, e.motion.y, m), out);
      break;
    case SDL_FINGERDOWN:
      if (finger_ || mouseDown_) break;  // one pointer at a time
      finger_ = e.tfinger.fingerId;
      pointer(InputEvent::Type::PointerDown, fromFinger(e.tfinger, m), out);
      break;
    case SDL_FINGERMOTION:
      if (finger_ == e.tfinger.fingerId) pointer(InputEvent::Type::PointerMove, fromFinger(e.tfinger, m), out);
      break;
    case SDL_FINGERUP:
      if (finger_ != e.tfinger.fingerId) break;
      finger_.reset();
      pointer(InputEvent::Type::PointerUp, fromFinger(e.tfinger, m), out);
      break;
    case SDL_KEYDOWN: {
      InputEvent key = eventOf(InputEvent::Type::Key);
      if (!keyOf(e.key.keysym, key)) break;
      // Which held keys act again is the engine's to ask the key table.
      key.repeat = e.key.repeat != 0;
      out.push_back(key);
      break;
    }
    case SDL_APP_WILLENTERBACKGROUND: pause(true, out); break;
    case SDL_APP_DIDENTERFOREGROUND: pause(false, out); break;
    case SDL_QUIT: quit(out); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: pause(true, out); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: pause(false, out); break;
        case SDL_WINDOWEVENT_CLOSE: quit(out); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: resize(m, out); break;
        default: break;
      }
      break;
    default: break;
  }
}

void EventTranslator::pointer(InputEvent::Type type, Vec2 position, std::vector<InputEvent>& out) {
  InputEvent event = eventOf(type);
  event.position = position;
  out.push_back(event);
}

// Focus and minimising both report, often together; the engine hears each
// change once.
void EventTranslator::pause(bool paused, std::vector<InputEvent>& out) {
  if (paused == paused_) return;
  paused_ = paused;
  InputEvent event = eventOf(InputEvent::Type::Pause);
  event.paused = paused;
  out.push_back(event);
}

// The window's close button and the system's quit both come for one close.
void EventTranslator::quit(std::vector<InputEvent>& out) {
  if (!quitting_) out.push_back(eventOf(InputEvent::Type::Quit));
  quitting_ = true;
}

void EventTranslator::resize(const WindowMetrics& m, std::vector<InputEvent>& out) {
  if (m.pixelWidth <= 0 || m.pixelHeight <= 0) return;
  if (m.pixelWidth == knownWidth_ && m.pixelHeight == knownHeight_) return;
  setKnownSize(m.pixelWidth, m.pixelHeight);
  InputEvent event = eventOf(InputEvent::Type::Resize);
  event.width = m.pixelWidth;
  event.height = m.pixelHeight;
  out.push_back(event);
}

}  // namespace platform

// SDL events as the engine hears them: one pointer in drawing pixels, the
// keys the game reads, pause and resume told once per change, quit once.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/event_translator.h"

namespace platform {
namespace {

using Type = InputEvent::Type;

// A window of 540 x 960 points drawn at twice the density.
constexpr WindowMetrics kHighDensity{540, 960, 1080, 1920};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A key by its place, with the symbol a US layout gives it.
SDL_Event scancodeKey(SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  switch (code) {
    case SDL_SCANCODE_BACKSPACE: e.key.keysym.sym = SDLK_BACKSPACE; break;
    case SDL_SCANCODE_DELETE: e.key.keysym.sym = SDLK_DELETE; break;
    case SDL_SCANCODE_Z: e.key.keysym.sym = SDLK_z; break;
    case SDL_SCANCODE_A: e.key.keysym.sym = SDLK_a; break;
    case SDL_SCANCODE_0: e.key.keysym.sym = SDLK_0; break;
    case SDL_SCANCODE_TAB: e.key.keysym.sym = SDLK_TAB; break;
    case SDL_SCANCODE_RETURN: e.key.keysym.sym = SDLK_RETURN; break;
    default: e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(code);
  }
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class EventTranslatorTest : public ::testing::Test {
 protected:
  std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events, WindowMetrics m = kHighDensity) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) translator.translate(e, m, out);
    return out;
  }
  EventTranslator translator;
};

TEST_F(EventTranslatorTest, MouseIsThePointerInDrawingPixels) {
  auto out = feed({mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), mouseMotion(110, 210),
                   mouseButton(SDL_MOUSEBUTTONUP, 120, 220), mouseMotion(130, 230)});
  ASSERT_EQ(out.size(), 3u);  // moves count only while pressed
  EXPECT_EQ(out[0].type, Type::PointerDown);
  EXPECT_EQ(out[0].position, (Vec2{200, 400}));
  EXPECT_EQ(out[1].type, Type::PointerMove);
  EXPECT_EQ(out[1].position, (Vec2{220, 420}));
  EXPECT_EQ(out[2].type, Type::PointerUp);
  EXPECT_EQ(out[2].position, (Vec2{240, 440}));
}

TEST_F(EventTranslatorTest, OtherButtonsAndTouchCopiesOfTheMouseAreIgnored) {
  auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                   mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_RIGHT),
                   mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   mouseMotion(2, 2, SDL_TOUCH_MOUSEID),
                   mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   mouseButton(SDL_MOUSEBUTTONUP, 1, 1)});  // an up with no down before
  EXPECT_TRUE(out.empty());
}

TEST_F(EventTranslatorTest, TheFirstFingerIsThePointer) {
  auto out = feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                   finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                   finger(SDL_FINGERUP, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 7, 1.0f, 0.5f),
                   finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f)});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].type, Type::PointerDown);
  EXPECT_EQ(out[0].position, (Vec2{540, 480}));
  EXPECT_EQ(out[1].type, Type::PointerMove);
  EXPECT_EQ(out[1].position, (Vec2{540, 960}));
  EXPECT_EQ(out[2].type, Type::PointerUp);
  EXPECT_EQ(out[2].position, (Vec2{1080, 960}));
  EXPECT_EQ(out[3].type, Type::PointerDown);  // the next touch takes over
  EXPECT_EQ(out[3].position, (Vec2{0, 1920}));
}

// A held Escape comes again as a repeat, which the engine does not take for
// another press (tests/platform/commands_test.cpp).
TEST_F(EventTranslatorTest, BackAndSpaceKeysWithTheirRepeatsMarked) {
  auto out = feed({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_AC_BACK), key(SDLK_SPACE), key(SDLK_F12)});
  ASSERT_EQ(out.size(), 4u);
  for (const auto& e : out) EXPECT_EQ(e.type, Type::Key);
  EXPECT_EQ(out[0].key, Key::Back);
  EXPECT_FALSE(out[0].repeat);
  EXPECT_EQ(out[1].key, Key::Back);
  EXPECT_TRUE(out[1].repeat);
  EXPECT_EQ(out[2].key, Key::Back);
  EXPECT_FALSE(out[2].repeat);
  EXPECT_EQ(out[3].key, Key::Space);
}

TEST_F(EventTranslatorTest, PauseAndResumeAreToldOncePerChange) {
  auto out = feed({window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_MINIMIZED),
                   window(SDL_WINDOWEVENT_FOCUS_LOST), plain(SDL_APP_WILLENTERBACKGROUND),
                   window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED),
                   window(SDL_WINDOWEVENT_FOCUS_LOST), plain(SDL_APP_DIDENTERFOREGROUND)});
  ASSERT_EQ(out.size(), 4u);
  bool expected[] = {true, false, true, false};
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].type, Type::Pause);
    EXPECT_EQ(out[i].paused, expected[i]) << i;
  }
}

TEST_F(EventTranslatorTest, ClosingIsOneQuit) {
  auto out = feed({window(SDL_WINDOWEVENT_CLOSE), plain(SDL_QUIT), plain(SDL_QUIT)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, Type::Quit);
}

TEST_F(EventTranslatorTest, ResizeTellsTheNewPixelSizeOnlyWhenItChanged) {
  translator.setKnownSize(1080, 1920);
  auto out = feed({window(SDL_WINDOWEVENT_SIZE_CHANGED)});
  EXPECT_TRUE(out.empty());
  out = feed({window(SDL_WINDOWEVENT_SIZE_CHANGED), window(SDL_WINDOWEVENT_RESIZED)}, {600, 900, 1200, 1800});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, Type::Resize);
  EXPECT_EQ(out[0].width, 1200);
  EXPECT_EQ(out[0].height, 1800);
  EXPECT_TRUE(feed({window(SDL_WINDOWEVENT_SIZE_CHANGED)}, {0, 0, 0, 0}).empty());  // a minimised window
}

TEST_F(EventTranslatorTest, PlayKeysByPlaceWithTheirModifiers) {
  auto out = feed({scancodeKey(SDL_SCANCODE_5), scancodeKey(SDL_SCANCODE_5, KMOD_LSHIFT),
                   scancodeKey(SDL_SCANCODE_KP_9, KMOD_RALT), scancodeKey(SDL_SCANCODE_LEFT),
                   scancodeKey(SDL_SCANCODE_LEFT, KMOD_NONE, true), scancodeKey(SDL_SCANCODE_5, KMOD_NONE, true),
                   scancodeKey(SDL_SCANCODE_BACKSPACE), scancodeKey(SDL_SCANCODE_DELETE),
                   scancodeKey(SDL_SCANCODE_Z, KMOD_LCTRL), scancodeKey(SDL_SCANCODE_A), scancodeKey(SDL_SCANCODE_0),
                   scancodeKey(SDL_SCANCODE_F12)});
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0].key, Key::Digit);
  EXPECT_EQ(out[0].digit, 5);
  EXPECT_FALSE(out[0].modifiers.shift);
  EXPECT_EQ(out[1].digit, 5);
  EXPECT_TRUE(out[1].modifiers.shift);
  EXPECT_EQ(out[2].digit, 9);
  EXPECT_TRUE(out[2].modifiers.alt);
  // A held key comes again marked as a repeat: which ones act again is the
  // key table's word, asked by the engine.
  EXPECT_EQ(out[3].key, Key::Left);
  EXPECT_FALSE(out[3].repeat);
  EXPECT_EQ(out[4].key, Key::Left);
  EXPECT_TRUE(out[4].repeat);
  EXPECT_EQ(out[5].key, Key::Digit);
  EXPECT_TRUE(out[5].repeat);
  EXPECT_EQ(out[6].key, Key::Backspace);
  EXPECT_EQ(out[7].key, Key::Delete);
  EXPECT_EQ(out[8].key, Key::Letter);
  EXPECT_EQ(out[8].letter, 'z');
  EXPECT_TRUE(out[8].modifiers.ctrl);
  EXPECT_EQ(out[9].key, Key::Letter);
  EXPECT_EQ(out[9].letter, 'a');
  EXPECT_FALSE(out[9].modifiers.ctrl);
}

TEST_F(EventTranslatorTest, TabEnterFullScreenAndLettersByWhatTheLayoutTypes) {
  SDL_Event azertyA = scancodeKey(SDL_SCANCODE_Q);  // the A of a French layout
  azertyA.key.keysym.sym = SDLK_a;
  auto out = feed({scancodeKey(SDL_SCANCODE_TAB), scancodeKey(SDL_SCANCODE_TAB, KMOD_LSHIFT),
                   scancodeKey(SDL_SCANCODE_RETURN), scancodeKey(SDL_SCANCODE_KP_ENTER), scancodeKey(SDL_SCANCODE_F11),
                   azertyA});
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].key, Key::Tab);
  EXPECT_FALSE(out[0].modifiers.shift);
  EXPECT_EQ(out[1].key, Key::Tab);
  EXPECT_TRUE(out[1].modifiers.shift);
  EXPECT_EQ(out[2].key, Key::Enter);
  EXPECT_EQ(out[3].key, Key::Enter);
  EXPECT_EQ(out[4].key, Key::F11);
  EXPECT_EQ(out[5].key, Key::Letter);
  EXPECT_EQ(out[5].letter, 'a');
}

}  // namespace
}  // namespace platform

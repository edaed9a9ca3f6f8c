#pragma once
// Widgets of the screen on display, for the end-to-end tests of the shell's
// screens, and the way from a grid back to the grid picker.

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace testing_support {

// From a grid being played to the grid picker, as a player leaves it.
inline constexpr const char* kLeaveGrid =
    "until playing 600\npress ButtonQuit\nuntil messagebox 60\nanswer ^YES\nuntil scene GridPicker 600\nframes 1\n";

// A widget of the current screen by name; a missing one fails the test.
inline platform::Widget* onScreen(GameFixture& game, const std::string& name) {
  platform::Widget* root = game.app->engine().screenRoot();
  platform::Widget* w = root ? root->findDescendant(name) : nullptr;
  EXPECT_NE(w, nullptr) << name;
  return w;
}

inline std::string textOf(GameFixture& game, const std::string& name) {
  platform::Widget* w = onScreen(game, name);
  return w && w->label ? w->label->text : std::string();
}

}  // namespace testing_support

// The title screen's arithmetic and the credits' links, value by value.

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/memory_files.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/layout_file.h"
#include "platform/message_box.h"
#include "platform/text_table.h"
#include "play/run_state.h"
#include "shell/credits.h"
#include "shell/intro_scene.h"
#include "shell/scene_effects.h"

namespace {

// The expected values follow from 245 plus the whole part of 8 sin(8t), with t in seconds. At t =
// 0 the sine is 0, so 245 is the middle of the range, and a swing of 8 either way gives 237 and
// 253.
TEST(SceneEffects, TheFlickerStaysBetween237And253AndStartsAt245) {
  EXPECT_EQ(effects::flickerAlpha(0), 245);
  int lowest = 255, highest = 0;
  // 2000 frames at 60 per second last about 33 seconds, some 42 periods of sin(8t). The samples
  // need not land exactly on a crest, and truncation turns 7.99 into 7, so each extreme may fall
  // one short.
  for (int frame = 0; frame < 2000; ++frame) {
    const int a = effects::flickerAlpha(frame / 60.0f);
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
  }
  EXPECT_GE(lowest, 237);
  EXPECT_LE(lowest, 238);
  EXPECT_LE(highest, 253);
  EXPECT_GE(highest, 252);
  // At the crest and the trough exactly.
  EXPECT_EQ(effects::flickerAlpha(3.1415927f / 16), 253);
  // At t = pi/16 the product 8t is pi/2, where the sine is 1. A negative time is used here to
  // reach -1.
  EXPECT_EQ(effects::flickerAlpha(-3.1415927f / 16), 237);
  // Truncated toward zero: 8 sin(8t) of 7.9 gives 7, of -7.9 gives -7.
  const float nearTop = std::asin(7.9f / 8) / 8;
  // The time is solved backwards from the formula so that the sine term is 7.9. Truncation gives
  // 245 + 7 = 252, where rounding would give 253. For -7.9 it gives 245 - 7 = 238, where rounding
  // down would give 237.
  EXPECT_EQ(effects::flickerAlpha(nearTop), 252);
  EXPECT_EQ(effects::flickerAlpha(-nearTop), 238);
}

TEST(SceneEffects, TheColourCycleAtItsLandmarks) {
  const float halfPi = 1.5707964f;
  // At a quarter turn red is at its peak of sin(1), about 0.841, while the other two channels are
  // exactly 0.
  effects::CycleColour top = effects::cycleColour(halfPi);
  EXPECT_NEAR(top.r, std::sin(1.0f), 1e-5);
  EXPECT_FLOAT_EQ(top.g, 0);
  EXPECT_FLOAT_EQ(top.b, 0);
  effects::CycleColour start = effects::cycleColour(0);
  EXPECT_FLOAT_EQ(start.r, 0);
  EXPECT_NEAR(start.g, 0.760f, 5e-4);
  EXPECT_FLOAT_EQ(start.b, 0);
  for (int step = 0; step < 126; ++step) {
    effects::CycleColour c = effects::cycleColour(step * effects::kCycleStep);
    for (float channel : {c.r, c.g, c.b}) {
      EXPECT_GE(channel, 0);
      // The ceiling is sin(1) and not 1, and the small margin only absorbs float rounding.
      EXPECT_LE(channel, std::sin(1.0f) + 1e-6);
    }
  }
}

TEST(SceneEffects, ThePulseWrapsOnlyPastTwoPiAndStaysContinuous) {
  // Just under 2 pi plus a step stays above it no more: the wrap happens
  // only when the angle exceeds 2 pi.
  EXPECT_FLOAT_EQ(effects::nextPulseAngle(effects::kTwoPi - 0.14f), effects::kTwoPi);
  // The step is 0.14, so 2 pi - 0.1 passes the full turn by 0.04, and that excess is carried over
  // as the new angle.
  EXPECT_NEAR(effects::nextPulseAngle(effects::kTwoPi - 0.1f), 0.04f, 1e-5);
  float angle = 0, alpha = effects::pulseAlpha(angle);
  for (int frame = 0; frame < 500; ++frame) {
    angle = effects::nextPulseAngle(angle);
    const float next = effects::pulseAlpha(angle);
    EXPECT_GE(next, 0.39f - 1e-6);
    EXPECT_LE(next, 0.99f + 1e-6);
    // The alpha runs from 0.39 to 0.99, an amplitude of 0.3, so one step of 0.14 can move it by
    // 0.042 at most. The 500 steps cover 70 radians, about eleven turns, so the bound is also
    // tested across the wraps.
    EXPECT_LE(std::fabs(next - alpha), 0.3f * 0.14f + 1e-5) << frame;
    alpha = next;
  }
}

TEST(IntroScene, LearnToPlayNamesTheTutorialGridWithTheLastLevelsTitle) {
  testing_support::MemoryFileSystem files;
  files.put("/assets/lang/EN.json", R"({"^Level03": "Gentle", "^Level-01": "Tutorial"})");
  platform::TextTable texts(files);
  RunState run;
  // Cleared beforehand so that the 1 expected below can only come from the call.
  run.GrilleDidacticiel = 0;
  openTutorialOnRun(run, texts);
  EXPECT_EQ(run.NomDeLaGrille, "00-99999.grid");
  EXPECT_EQ(run.NoDeLaGrille, "Tutorial");
  EXPECT_EQ(run.GrilleDidacticiel, 1);
  // The title key is built from the last level played, padded to two digits: 3 looks up ^Level03,
  // while the fresh run above, still at -1, looked up ^Level-01. The grid's file name does not
  // depend on it.
  run.DernierNiveauJoue = 3;
  openTutorialOnRun(run, texts);
  EXPECT_EQ(run.NoDeLaGrille, "Gentle");
}

TEST(Credits, TheMailLinkEscapesEachSpaceAsPercent20) {
  // In a mailto link a plus sign stands for itself, so a space has to become %20, and a real plus
  // must be escaped as %2B.
  EXPECT_EQ(credits::MyEscapeURL("email about Wendrip"), "email%20about%20Wendrip");
  EXPECT_EQ(credits::MyEscapeURL("a+b"), "a%2Bb");
  EXPECT_EQ(credits::mailLink("hello@example.org"),
            "mailto:hello@example.org?subject=email%20about%20Wendrip&body=Hello%2C");
  // Without an address there is no link at all, not a mailto with only a subject and body.
  EXPECT_EQ(credits::mailLink(""), "");
}

}  // namespace

namespace {

// A screen that carries the way back to the title; the device may sleep there.
TEST(Didact, ItsBackLeadsToTheTitleAndTheDeviceMaySleepOnItsScreen) {
  testing_support::MemoryFileSystem files;
  platform::TextTable text(files);
  platform::LayoutLibrary layouts(files);
  platform::ScriptRegistry registry;
  platform::DesktopDevice device;
  platform::Engine engine(registry, layouts, platform::Services{&files, nullptr, &text, &device});
  platform::registerPlatformScripts(registry);
  registry.add<Didact>("Didact");
  files.putLayout("Screens/Lesson", R"({"root": {"name": "Lesson", "anchor": "stretch", "scripts": ["Didact"],
    "children": [{"name": "Back", "size": [200, 200], "button": {"op": "ButtonBackPressed"}}]}})");
  files.putLayout("Screens/IntroScene", R"({"root": {"name": "IntroScene", "anchor": "stretch"}})");
  engine.setScreenSize(1080, 1920);
  // Set to the opposite value first, so that SystemSetting after one frame shows that the lesson
  // screen changed it.
  device.setScreenSleep(platform::ScreenSleep::NeverSleep);
  ASSERT_TRUE(engine.loadScreen("Lesson"));
  engine.step(0.1f);
  EXPECT_EQ(device.screenSleep(), platform::ScreenSleep::SystemSetting);
  // The operation is called by the name the layout gives its button, without simulating a touch.
  // The result reports whether the script knew that name; the change of screen is checked after
  // one more frame.
  EXPECT_TRUE(engine.screenRoot()->script<Didact>()->call("ButtonBackPressed"));
  engine.step(0.1f);
  EXPECT_EQ(engine.screenName(), "IntroScene");
}

}  // namespace

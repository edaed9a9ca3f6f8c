// Scroll views and animations, stepped on fixed frames.

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace testing_support;
using platform::InputEvent;
using platform::Vec2;

namespace {

// A 400-unit view over 1000 units of content, hung at the top.
const char* kScroller = R"({"name": "Root", "anchor": "stretch", "children": [
  {"name": "View", "size": [600, 400], "scroll": {"content": "Content", "movement": "elastic"},
   "children": [{"name": "Content", "anchor": "stretch-top", "size": [0, 1000],
                 "children": [{"name": "Item", "size": [100, 100], "button": {"op": "Ping", "arg": 1}}]}]}]})";

void drag(EngineFixture& f, Vec2 from, Vec2 to, int steps) {
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.position = from;
  f.engine.handle(e);
  for (int i = 1; i <= steps; ++i) {
    e.type = InputEvent::Type::PointerMove;
    e.position = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    f.engine.handle(e);
    f.frames(1);
  }
  e.type = InputEvent::Type::PointerUp;
  f.engine.handle(e);
}

}  // namespace

TEST(ScrollView, DragsReportsPositionsSpringsBackAndObeysItsFlags) {
  EngineFixture f;
  f.show("S", kScroller);
  platform::Widget* view = f.engine.find("View");
  std::vector<Vec2> reported;
  view->scroll->onValueChanged = [&](Vec2 p) { reported.push_back(p); };
  view->setNormalizedScrollPosition({0, 1});  // the top
  EXPECT_FLOAT_EQ(view->normalizedScrollPosition().y, 1.0f);

  // Dragging up by 300 pixels shows content further down: 300 of 600 spare units.
  drag(f, {540, 960}, {540, 660}, 10);
  EXPECT_NEAR(view->normalizedScrollPosition().y, 0.5f, 0.02f);
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().y, view->normalizedScrollPosition().y, 0.05f);
  // The drag pressed no button on the way.
  EXPECT_TRUE(journal().empty());

  // Pulled past the top, an elastic view springs back once released.
  view->scroll->velocity = {0, 0};
  view->setNormalizedScrollPosition({0, 1.3f});
  f.frames(120);
  EXPECT_NEAR(view->normalizedScrollPosition().y, 1.0f, 1e-3f);

  // Unrestricted movement stays where it is put.
  view->scroll->movement = platform::ScrollMovement::Unrestricted;
  view->setNormalizedScrollPosition({0, 1.3f});
  f.frames(30);
  EXPECT_NEAR(view->normalizedScrollPosition().y, 1.3f, 1e-3f);

  // A disabled view does not move under a drag.
  view->scroll->movement = platform::ScrollMovement::Elastic;
  view->setNormalizedScrollPosition({0, 0.5f});
  view->scroll->enabled = false;
  drag(f, {540, 960}, {540, 700}, 5);
  EXPECT_NEAR(view->normalizedScrollPosition().y, 0.5f, 1e-3f);
}

TEST(Animation, TriggersPlayClipsThatHoldTheirLastFrameOrHideTheWidget) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
    {"name": "Badge", "animations": {
       "clips": {"pop": {"scale": [[0, 0.5, 0.5], [0.2, 1.2, 1.2], [0.4, 1, 1]]},
                 "fade": {"opacity": [[0, 1], [0.3, 0]], "deactivateAtEnd": true},
                 "pulse": {"loop": true, "opacity": [[0, 1], [0.5, 0.5], [1, 1]]}},
       "triggers": {"Show": "pop", "Hide": "fade"}}}]})");
  platform::Widget* badge = f.engine.find("Badge");
  EXPECT_TRUE(badge->setTrigger("Show"));
  EXPECT_FALSE(badge->setTrigger("NoSuchTrigger"));
  f.frames(2);  // t = 0.2: the overshoot key
  EXPECT_FLOAT_EQ(badge->localScale().x, 1.2f);
  f.frames(5);
  EXPECT_FLOAT_EQ(badge->localScale().x, 1.0f);
  EXPECT_FALSE(badge->animator->playing());

  EXPECT_TRUE(badge->play("pulse"));
  f.frames(15);  // loops: 1.5 s is half-way through its second period
  EXPECT_NEAR(badge->opacity(), 0.5f, 1e-3f);

  badge->setTrigger("Hide");
  f.frames(4);
  EXPECT_FALSE(badge->activeSelf());
}

// Frames that change nothing on screen are known as such, so the window can
// skip them; and each engine places its own widgets, whatever another does.

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

using namespace testing_support;
using platform::Color;
using platform::InputEvent;
using platform::Vec2;
using platform::Widget;

namespace {

// Writes its widget's looks every frame, always with the values they already
// have, as the play screen writes its timer label.
class Rewriter : public platform::Script {
 public:
  void update() override {
    Widget& w = widget();
    w.setText("0:00:07");
    w.setColor({255, 255, 255, 255});
    w.setOpacity(1);
    w.setAnchoredPosition({0, 800});
    w.setLocalScale({1, 1});
    w.setActive(true);
    if (w.label) w.label->color = {0, 0, 0, 255};
  }
};

const char* kScreen = R"({"name": "Root", "anchor": "stretch", "children": [
  {"name": "Clock", "pos": [0, 800], "size": [400, 100], "label": {"text": "0:00:07"}, "scripts": ["Rewriter"]},
  {"name": "Title", "pos": [0, 600], "size": [600, 100], "label": {"text": "Jouer"}},
  {"name": "Tile", "pos": [-200, 0], "size": [200, 200], "image": {}, "color": "#ff0000",
   "children": [{"name": "Dot", "size": [20, 20], "image": {}, "active": false}]},
  {"name": "Blank", "size": [100, 100]},
  {"name": "Button", "pos": [200, 0], "size": [200, 200], "image": {}, "button": {"op": "Ping", "arg": 1}},
  {"name": "Badge", "pos": [0, -300], "size": [100, 100], "image": {}, "animations": {"clips": {
     "pop": {"scale": [[0, 0.5, 0.5], [0.4, 1, 1]]},
     "pulse": {"loop": true, "opacity": [[0, 1], [0.5, 0.5], [1, 1]]},
     "rest": {"scale": [[0, 1, 1], [0.4, 1, 1]]}}}},
  {"name": "View", "pos": [0, -700], "size": [600, 400], "scroll": {"content": "Content", "movement": "clamped"},
   "children": [{"name": "Content", "anchor": "stretch-top", "size": [0, 2000],
                 "children": [{"name": "Item", "size": [100, 100], "image": {}}]}]}
]})";

const char* kChip = R"({"root": {"name": "Chip", "size": [50, 50], "image": {}, "color": "#00ff00"}})";

struct StillScreen : EngineFixture {
  StillScreen() {
    registry.add<Rewriter>("Rewriter");
    files.putLayout("Prefabs/Chip", kChip);
    show("S", kScreen);
    pictureChanged();
  }
  Widget& at(const char* name) { return *engine.find(name); }
  bool pictureChanged() { return engine.pictureChanged(); }
  // Steps one frame and tells whether its picture differs from the previous one.
  bool nextFrameChanges() {
    frames(1);
    return pictureChanged();
  }
};

std::unique_ptr<Widget> square(const char* name) {
  auto w = std::make_unique<Widget>(name);
  w->image.emplace();
  w->setSizeDelta({80, 80});
  return w;
}

}  // namespace

TEST(IdleFrames, AScreenThatOnlyRewritesItsValuesChangesNothing) {
  StillScreen f;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(f.nextFrameChanges()) << "frame " << i;
  // Changes to what is not drawn show nothing either.
  f.at("Blank").setAnchoredPosition({300, 300});
  f.at("Dot").setColor({1, 2, 3, 255});
  f.at("Tile").setTouchTarget(true);
  EXPECT_FALSE(f.nextFrameChanges());
  // Drawing the picture does not count as a change.
  RecordingRenderer r;
  f.engine.draw(r);
  EXPECT_FALSE(f.pictureChanged());
}

TEST(IdleFrames, EachKindOfVisibleChangeIsOneChangedFrame) {
  struct Case {
    const char* what;
    std::function<void(StillScreen&)> change;
  };
  const Case cases[] = {
      {"label text of the same length", [](StillScreen& f) { f.at("Title").setText("Jouez"); }},
      {"label colour written in place",
       [](StillScreen& f) {
         f.at("Title").label->color = {200, 0, 0, 255};
       }},
      {"font size written in place", [](StillScreen& f) { f.at("Title").label->fontSize = 50; }},
      {"hidden", [](StillScreen& f) { f.at("Tile").setActive(false); }},
      {"child shown", [](StillScreen& f) { f.at("Dot").setActive(true); }},
      {"colour",
       [](StillScreen& f) {
         f.at("Tile").setColor({0, 0, 255, 255});
       }},
      {"opacity", [](StillScreen& f) { f.at("Tile").setOpacity(0.5f); }},
      {"position",
       [](StillScreen& f) {
         f.at("Tile").setAnchoredPosition({-210, 0});
       }},
      {"scale",
       [](StillScreen& f) {
         f.at("Tile").setLocalScale({1.5f, 1.5f});
       }},
      {"size",
       [](StillScreen& f) {
         f.at("Tile").setSizeDelta({220, 200});
       }},
      {"drawing order", [](StillScreen& f) { f.at("Tile").moveToFront(); }},
      {"shape written in place", [](StillScreen& f) { f.at("Tile").image->shape = platform::Shape::Circle; }},
      {"created from a template", [](StillScreen& f) { f.engine.instantiate("Prefabs/Chip", f.at("Root")); }},
      {"created in code", [](StillScreen& f) { f.at("Tile").addChild(square("New")); }},
      {"destroyed", [](StillScreen& f) { f.engine.destroy(f.at("Tile")); }},
      {"overlay", [](StillScreen& f) { f.engine.overlay().addChild(square("Box")); }},
      {"button pressed",
       [](StillScreen& f) {
         f.engine.layout();
         platform::Rect r = f.engine.canvasToScreen(f.at("Button").worldRect());
         InputEvent down;
         down.type = InputEvent::Type::PointerDown;
         down.position = {r.x + r.w / 2, r.y + r.h / 2};
         f.engine.handle(down);
       }},
      {"screen switch", [](StillScreen& f) { f.show("Other", R"({"name": "Root", "anchor": "stretch"})"); }},
      {"screen size", [](StillScreen& f) { f.engine.setScreenSize(720, 1280); }},
      {"language", [](StillScreen& f) { f.engine.setTextSource([](const std::string& k) { return k; }, "JP"); }},
  };
  for (const auto& c : cases) {
    StillScreen f;
    ASSERT_FALSE(f.nextFrameChanges()) << c.what;
    c.change(f);
    EXPECT_TRUE(f.nextFrameChanges()) << c.what;
    EXPECT_FALSE(f.nextFrameChanges()) << c.what << ": the frame after it";
  }
}

TEST(IdleFrames, PlayingAnimationsAndCoastingScrollsChangeEveryFrameUntilTheyStop) {
  StillScreen f;
  Widget& badge = f.at("Badge");
  ASSERT_TRUE(badge.play("pop"));  // 0.4 s, four frames, then holds its last key
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.nextFrameChanges()) << "pop frame " << i;
  EXPECT_FALSE(f.nextFrameChanges());

  // A clip whose keys do not move the widget shows nothing new.
  ASSERT_TRUE(badge.play("rest"));
  EXPECT_FALSE(f.nextFrameChanges());

  ASSERT_TRUE(badge.play("pulse"));
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(f.nextFrameChanges()) << "pulse frame " << i;
  badge.stopAnimation();
  EXPECT_FALSE(f.nextFrameChanges());

  Widget& view = f.at("View");
  view.setNormalizedScrollPosition({0, 0.5f});
  EXPECT_TRUE(f.nextFrameChanges());
  view.scroll->velocity = {0, 400};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.nextFrameChanges()) << "coasting frame " << i;
  f.frames(100);  // the flick slows to a stop
  f.pictureChanged();
  EXPECT_FALSE(f.nextFrameChanges());
}

TEST(LayoutEpoch, EachEngineKeepsItsOwn) {
  StillScreen a, b;
  unsigned long bBefore = b.engine.layoutEpoch();
  Widget& tile = a.at("Tile");
  tile.setAnchoredPosition({-100, 0});
  tile.addChild(square("New")).setAnchoredPosition({10, 10});
  a.engine.destroy(a.at("Button"));
  EXPECT_EQ(b.engine.layoutEpoch(), bBefore);
  // Each lays out its own change and no other.
  a.engine.layout();
  EXPECT_EQ(tile.worldRect().x, 540 - 100 - 100);
  b.at("Tile").setAnchoredPosition({-300, 0});
  b.engine.layout();
  EXPECT_EQ(b.at("Tile").worldRect().x, 540 - 300 - 100);
  EXPECT_EQ(tile.worldRect().x, 540 - 100 - 100);
  // A widget built outside any engine is placed once it joins one.
  auto loose = square("Loose");
  loose->setAnchoredPosition({100, 0});
  Widget& joined = b.at("Root").addChild(std::move(loose));
  b.engine.layout();
  EXPECT_EQ(joined.worldRect().x, 540 + 100 - 40);
}

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/log.h"

using namespace testing_support;
using platform::Vec2;

namespace {

std::vector<std::string> entriesFor(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : journal())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Three overlapping squares on a 1080 x 1920 canvas: A under B, B under the
// hidden H; C inside B, D a full-screen blocker switched off.
const char* kStack = R"({"name": "Root", "anchor": "stretch", "children": [
  {"name": "A", "pos": [0, 0], "size": [400, 400], "touch": true, "image": {}, "color": "#ff0000"},
  {"name": "B", "pos": [100, 100], "size": [400, 400], "touch": true, "image": {}, "color": "#00ff00",
   "children": [{"name": "C", "pos": [100, 100], "size": [100, 100], "touch": true, "image": {}, "color": "#0000ff"}]},
  {"name": "H", "pos": [0, 0], "size": [1000, 1000], "touch": true, "active": false, "image": {}},
  {"name": "D", "anchor": "stretch", "touch": false}
]})";

Vec2 canvasPoint(float x, float y) {
  // Canvas centre is (540, 960) in y-up canvas units; to screen pixels (1:1, y down).
  return {540 + x, 1920 - (960 + y)};
}

}  // namespace

TEST(HitTest, TopmostActiveTouchTargetWins) {
  EngineFixture f;
  f.show("S", kStack);
  struct Case {
    float x, y;
    const char* expected;
  };
  const Case cases[] = {
      {-150, -150, "A"},  // only A there
      {50, 50, "B"},      // A and B overlap: B is drawn later
      {200, 200, "C"},    // child of B lies over B
      {280, 280, "B"},    // beside C, still in B
      {-400, 600, nullptr},
  };
  for (const auto& c : cases) {
    platform::Widget* hit = f.engine.hitTest(canvasPoint(c.x, c.y));
    EXPECT_EQ(hit ? hit->name() : "(none)", c.expected ? c.expected : "(none)") << c.x << "," << c.y;
  }

  // Reordering siblings changes which one is on top.
  f.engine.find("A")->moveToFront();
  EXPECT_EQ(f.engine.hitTest(canvasPoint(50, 50))->name(), "A");
  f.engine.find("A")->moveToBack();

  // A hidden widget takes no touch, and a shown full-screen target blocks all.
  f.engine.find("H")->setActive(true);
  EXPECT_EQ(f.engine.hitTest(canvasPoint(200, 200))->name(), "H");
  f.engine.find("H")->setActive(false);
  f.engine.find("D")->setTouchTarget(true);
  EXPECT_EQ(f.engine.hitTest(canvasPoint(200, 200))->name(), "D");
  EXPECT_EQ(f.engine.hitTest(canvasPoint(-150, -150))->name(), "D");
}

TEST(Drawing, FollowsChildOrderSkipsHiddenAndMultipliesOpacity) {
  EngineFixture f;
  f.show("S", kStack);
  RecordingRenderer r;
  f.engine.draw(r);
  ASSERT_EQ(r.ops.size(), 3u);  // A, B, C; H hidden; D has no image
  EXPECT_EQ(r.ops[0].color, (platform::Color{255, 0, 0, 255}));
  EXPECT_EQ(r.ops[1].color, (platform::Color{0, 255, 0, 255}));
  EXPECT_EQ(r.ops[2].color, (platform::Color{0, 0, 255, 255}));
  // A sits at canvas (340..740, 760..1160) -> pixels y from 1920-1160.
  EXPECT_EQ(r.ops[0].rect, (platform::Rect{340, 760, 400, 400}));

  f.engine.find("B")->setOpacity(0.5f);
  f.engine.find("A")->moveToFront();
  f.engine.draw(r);
  ASSERT_EQ(r.ops.size(), 3u);
  EXPECT_EQ(r.ops[0].color.g, 255);  // B first now
  EXPECT_EQ(r.ops[0].color.a, 128);
  EXPECT_EQ(r.ops[1].color.a, 128);  // C inherits B's opacity
  EXPECT_EQ(r.ops[2].color.r, 255);  // A last
}

TEST(UpwardNotification, ReachesEveryScriptOfTheWidgetAndItsAncestorsOnly) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "scripts": ["Recorder"], "children": [
      {"name": "Mid", "children": [{"name": "Leaf", "scripts": ["Recorder", "Recorder"]}]},
      {"name": "Sibling", "scripts": ["Recorder"]}]})");
  journal().clear();
  platform::Widget* leaf = f.engine.find("Leaf");
  EXPECT_EQ(f.engine.sendUpwards(*leaf, "Ping", 7), 3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Leaf:Ping 7", "Leaf:Ping 7", "Root:Ping 7"}));

  // An operation nobody has is dropped (its log line is tested with the declared names).
  journal().clear();
  EXPECT_EQ(f.engine.sendUpwards(*leaf, "NoSuchOperation", 1), 0);
  EXPECT_TRUE(journal().empty());

  // Arguments convert between integer and text; a wrong kind arrives as the default.
  journal().clear();
  f.engine.sendUpwards(*f.engine.find("Sibling"), "Named", 12);
  f.engine.sendUpwards(*f.engine.find("Sibling"), "Ping", std::string("34"));
  f.engine.sendUpwards(*f.engine.find("Sibling"), "Ping", platform::CellPosition{1, 2});
  EXPECT_EQ(journal(), (std::vector<std::string>{"Sibling:Named 12", "Root:Named 12", "Sibling:Ping 34", "Root:Ping 34",
                                                 "Sibling:Ping 0", "Root:Ping 0"}));
}

TEST(Buttons, ClickNeedsDownAndUpOnTheSameButtonAndGoesUpward) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "scripts": ["Recorder"], "children": [
      {"name": "Panel", "size": [1080, 400], "children": [
        {"name": "Go", "pos": [-200, 0], "size": [200, 200], "button": {"op": "Ping", "arg": 5}},
        {"name": "Other", "pos": [200, 0], "size": [200, 200], "button": {"op": "Named", "arg": "x", "target": "Panel/Go"}}]}]})");
  journal().clear();
  f.tap(*f.engine.find("Go"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Ping 5"}));

  // Down on one button, up on another: no click anywhere.
  journal().clear();
  platform::InputEvent down;
  down.type = platform::InputEvent::Type::PointerDown;
  down.position = canvasPoint(-200, 0);
  f.engine.handle(down);
  EXPECT_TRUE(f.engine.find("Go")->button->pressed);
  platform::InputEvent up = down;
  up.type = platform::InputEvent::Type::PointerUp;
  up.position = canvasPoint(200, 0);
  f.engine.handle(up);
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(f.engine.find("Go")->button->pressed);

  // Focus lost with the finger down: the press is let go, nothing is clicked.
  journal().clear();
  f.engine.handle(down);
  platform::InputEvent pause;
  pause.type = platform::InputEvent::Type::Pause;
  pause.paused = true;
  f.engine.handle(pause);
  EXPECT_FALSE(f.engine.find("Go")->button->pressed);
  up.position = down.position;
  f.engine.handle(up);
  EXPECT_TRUE(entriesFor("Root:Ping").empty());
  pause.paused = false;
  f.engine.handle(pause);

  // A binding with a target that lacks the operation is logged, not fatal.
  journal().clear();
  platform::LogCapture log;
  f.tap(*f.engine.find("Other"));
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(log.contains("does not answer \"Named\""));
}

TEST(Scheduler, DelayedRepeatedAndSteppedRunOnFixedFrames) {
  platform::Scheduler s;
  std::vector<std::string> log;
  double t = 0;
  const double dt = 0.1;
  s.after(
      nullptr, 0.25f, [&] { log.push_back("after@" + std::to_string(static_cast<int>(t * 10 + 0.5))); }, t);
  s.every(
      nullptr, 0.5f, 0.5f, [&] { log.push_back("every@" + std::to_string(static_cast<int>(t * 10 + 0.5))); }, t);
  int step = 0;
  bool gate = false;
  s.start(
      nullptr,
      [&]() -> platform::Wait {
        ++step;
        log.push_back("step" + std::to_string(step) + "@" + std::to_string(static_cast<int>(t * 10 + 0.5)));
        if (step == 1) return platform::Wait::nextFrame();
        if (step == 2) return platform::Wait::forSeconds(0.3f);
        if (step == 3) return platform::Wait::until([&] { return gate; });
        return platform::Wait::done();
      },
      t);
  for (int frame = 1; frame <= 12; ++frame) {
    t += dt;
    if (frame == 9) gate = true;
    s.runDue(t);
  }
  EXPECT_EQ(log,
            (std::vector<std::string>{"step1@0", "step2@1", "after@3", "step3@4", "every@5", "step4@9", "every@10"}));
  EXPECT_EQ(s.routineCount(), 0u);
  EXPECT_EQ(s.timerCount(), 1u);
}

class Stepper : public Recorder {
 public:
  void start() override {
    Recorder::start();
    startRoutine([this]() -> platform::Wait {
      note("routine " + std::to_string(engine().frameCount()));
      return platform::Wait::nextFrame();
    });
    invokeRepeating(0.1f, 0.1f, [this] { note("tick " + std::to_string(engine().frameCount())); });
  }
};

TEST(Scheduler, RoutinesStartedByAScriptRunOncePerFrameAndStopWithIt) {
  EngineFixture f;
  f.registry.add<Stepper>("Stepper");
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [{"name": "W", "scripts": ["Stepper"]}]})");
  f.frames(2);
  EXPECT_EQ(entriesFor("W:routine"), (std::vector<std::string>{"W:routine 1", "W:routine 2", "W:routine 3"}));
  EXPECT_EQ(entriesFor("W:tick"), (std::vector<std::string>{"W:tick 2", "W:tick 3"}));
  // Hiding the widget stops its routine but not its timed calls; destroying
  // it stops those too.
  f.engine.find("W")->setActive(false);
  f.frames(1);
  EXPECT_EQ(entriesFor("W:routine").size(), 3u);
  EXPECT_EQ(entriesFor("W:tick").size(), 3u);
  f.engine.destroy(*f.engine.find("W"));
  f.frames(3);
  EXPECT_EQ(entriesFor("W:tick").size(), 3u);
  EXPECT_EQ(f.engine.find("W"), nullptr);
  EXPECT_EQ(entriesFor("W:destroy").size(), 1u);
}

TEST(Screens, BackgroundLoadSwitchesAtAFrameBoundaryAndKeptObjectSurvives) {
  EngineFixture f;
  f.files.putLayout("Screens/Second",
                    R"({"root": {"name": "SecondRoot", "anchor": "stretch", "scripts": ["Recorder"]}})");
  f.show("First", R"({"name": "FirstRoot", "anchor": "stretch", "scripts": ["Recorder"],
                      "children": [{"name": "App", "scripts": ["Keeper"]}, {"name": "Next", "scripts": ["Recorder"]}]})");
  ASSERT_EQ(f.engine.screenName(), "First");
  EXPECT_EQ(f.engine.keptObjects().size(), 1u);
  // The sibling after the kept widget still wakes.
  EXPECT_EQ(entriesFor("Next:awake").size(), 1u);

  auto load = f.engine.loadScreenAsync("Second");
  EXPECT_FALSE(load->isDone);
  f.frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(f.engine.screenName(), "First");  // built, not yet shown
  journal().clear();
  f.frames(1);
  EXPECT_EQ(f.engine.screenName(), "Second");
  EXPECT_EQ(f.engine.loadedScreenCount(), 1);
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"FirstRoot:disable", "Next:disable", "FirstRoot:destroy", "Next:destroy",
                                      "SecondRoot:awake", "SecondRoot:enable", "SecondRoot:start"}));
  ASSERT_NE(f.engine.find("App"), nullptr);  // kept, never destroyed
  EXPECT_TRUE(entriesFor("App:destroy").empty());

  // Pause and quit reach the kept object and the screen.
  journal().clear();
  platform::InputEvent pause;
  pause.type = platform::InputEvent::Type::Pause;
  pause.paused = true;
  f.engine.handle(pause);
  f.engine.handle(pause);  // the same state twice is one notification
  EXPECT_EQ(journal(), (std::vector<std::string>{"App:pause:true", "SecondRoot:pause:true"}));

  // A missing screen fails clearly and leaves the current one.
  platform::LogCapture log;
  EXPECT_FALSE(f.engine.loadScreen("Nowhere"));
  auto missing = f.engine.loadScreenAsync("Nowhere");
  f.frames(2);
  EXPECT_TRUE(missing->failed);
  EXPECT_EQ(f.engine.screenName(), "Second");
  EXPECT_TRUE(log.contains("Nowhere"));
}

TEST(MessageBox, AnswersWithTheCaptionPressedAndQueuesTheNextBox) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Under", "anchor": "stretch", "button": {"op": "Ping", "arg": 1}, "scripts": ["Recorder"]}]})");
  std::vector<std::string> answers;
  f.engine.messageBox().show("Quit?", "Leave the grid?", {"Yes", "No"},
                             [&](const std::string& c) { answers.push_back("1:" + c); });
  f.engine.messageBox().show("Second", "", {"OK"}, [&](const std::string& c) { answers.push_back("2:" + c); });
  f.frames(1);
  ASSERT_TRUE(f.engine.messageBox().isOpen());
  EXPECT_EQ(f.engine.messageBox().widget()->findChild("Box/Title")->text(), "Quit?");
  EXPECT_FALSE(f.engine.messageBox().widget()->findChild("Box/Buttons/Button3")->activeSelf());

  // The box covers the screen: a tap beside it reaches nothing underneath.
  journal().clear();
  f.tapAt({20, 20});
  EXPECT_TRUE(journal().empty());

  f.tap(*f.engine.messageBox().buttonFor("No"));
  EXPECT_EQ(answers, (std::vector<std::string>{"1:No"}));
  ASSERT_TRUE(f.engine.messageBox().isOpen());
  EXPECT_EQ(f.engine.messageBox().title(), "Second");
  f.frames(1);
  f.tap(*f.engine.messageBox().buttonFor("OK"));
  EXPECT_EQ(answers, (std::vector<std::string>{"1:No", "2:OK"}));
  f.frames(5);  // hide animations run out
  EXPECT_FALSE(f.engine.messageBox().isOpen());
  EXPECT_EQ(f.engine.overlay().childCount(), 0u);
  f.tapAt({20, 20});
  EXPECT_EQ(journal(), (std::vector<std::string>{"Under:Ping 1"}));
}

// Stays over whatever the overlay shows, as a coin panel does, and counts its updates.
class Floater : public platform::Script {
 public:
  void update() override {
    note("update " + std::to_string(engine().frameCount()));
    if (engine().overlayInUse())
      engine().lift(widget());
    else
      engine().lower(widget());
  }
  void note(const std::string& what) { journal().push_back(widget().name() + ":" + what); }
};

TEST(Lifting, AWidgetRisesOverTheBoxInPlaceAndGoesBackAsItWas) {
  EngineFixture f;
  f.registry.add<Floater>("Floater");
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Canvas", "anchor": "stretch", "scale": [0.5, 0.5], "children": [
        {"name": "Before"},
        {"name": "Badge", "pos": [100, -300], "size": [200, 100], "scripts": ["Floater"]},
        {"name": "After"}]}]})");
  platform::Widget& badge = *f.engine.find("Badge");
  platform::Widget& canvas = *f.engine.find("Canvas");
  f.engine.layout();
  const platform::Rect home = badge.worldRect();
  EXPECT_EQ(home, (platform::Rect{540 + 50 - 50, 960 - 150 - 25, 100, 50}));

  f.engine.messageBox().show("Bonus", "", {"OK"}, nullptr);
  journal().clear();
  f.frames(1);
  // Updated once in the frame it moved to the overlay, drawn over the box, where it was.
  EXPECT_EQ(journal(), (std::vector<std::string>{"Badge:update 2"}));
  EXPECT_EQ(badge.path(), "Overlay/Badge");
  EXPECT_TRUE(f.engine.isLifted(badge));
  EXPECT_EQ(badge.siblingIndex(), 1);
  f.engine.layout();
  EXPECT_EQ(badge.worldRect(), home);

  // A box that comes after it finds it on top again at the next frame.
  f.tap(*f.engine.messageBox().buttonFor("OK"));
  f.engine.messageBox().show("Next", "", {"OK"}, nullptr);
  f.frames(1);
  EXPECT_EQ(f.engine.overlay().child(f.engine.overlay().childCount() - 1), &badge);

  // Once the boxes are gone, back between its siblings, placed as it was.
  f.tap(*f.engine.messageBox().buttonFor("OK"));
  f.frames(5);
  EXPECT_EQ(badge.path(), "Root/Canvas/Badge");
  EXPECT_EQ(badge.siblingIndex(), 1);
  EXPECT_EQ(badge.anchoredPosition(), (Vec2{100, -300}));
  EXPECT_EQ(badge.localScale(), (Vec2{1, 1}));
  f.engine.layout();
  EXPECT_EQ(badge.worldRect(), home);
  EXPECT_FALSE(f.engine.isLifted(badge));

  // A lifted widget goes with its parent, and with its screen.
  f.engine.messageBox().show("Again", "", {"OK"}, nullptr);
  f.frames(1);
  ASSERT_TRUE(f.engine.isLifted(badge));
  f.engine.destroy(canvas);
  f.frames(1);
  EXPECT_EQ(f.engine.find("Badge"), nullptr);
  f.show("T", R"({"name": "Root", "anchor": "stretch", "children": [{"name": "Badge", "scripts": ["Floater"]}]})");
  f.engine.messageBox().show("Up", "", {"OK"}, nullptr);
  f.frames(1);
  ASSERT_TRUE(f.engine.isLifted(*f.engine.find("Badge")));
  f.show("U", R"({"name": "Root", "anchor": "stretch"})");
  EXPECT_EQ(f.engine.overlay().childCount(), 0u);
  EXPECT_EQ(f.engine.find("Badge"), nullptr);
}

TEST(Geometry, LocalPositionAnchorsPivotsAndAspect) {
  EngineFixture f;
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Panel", "anchor": "top", "size": [900, 1200], "children": [
        {"name": "Board", "anchor": "top", "size": [0, 0]},
        {"name": "Fill", "anchor": "stretch", "margin": [10, 20, 30, 40]},
        {"name": "Zone", "anchor": "stretch", "aspect": {"mode": "fit", "ratio": 0.5625}}]}]})");
  platform::Widget* board = f.engine.find("Board");
  // A cell hung at the top centre of the panel, top-left pivot.
  platform::Widget cellTemplate("Cell");
  auto& cell = board->addChild(std::make_unique<platform::Widget>("Cell"));
  cell.setPivot({0, 1});
  cell.setSizeDelta({100, 100});
  cell.setLocalPosition({-450 + 100 * 3, -100 * 5});
  EXPECT_EQ(cell.localPosition(), (Vec2{-150, -500}));
  f.engine.layout();
  platform::Rect panel = f.engine.find("Panel")->worldRect();
  EXPECT_EQ(panel, (platform::Rect{90, 720, 900, 1200}));
  EXPECT_EQ(cell.worldRect(), (platform::Rect{90 + 300, 720 + 1200 - 500 - 100, 100, 100}));

  EXPECT_EQ(f.engine.find("Fill")->size(), (Vec2{860, 1140}));
  EXPECT_EQ(f.engine.find("Fill")->worldRect().x, 100);
  // 900 x 1200 is wider than 9:16, so the zone takes the full height.
  EXPECT_EQ(f.engine.find("Zone")->size(), (Vec2{675, 1200}));
  EXPECT_EQ(f.engine.find("Zone")->worldRect().x, 90 + (900 - 675) / 2.0f);

  // Local scale shrinks around the pivot and reaches the children.
  f.engine.find("Panel")->setLocalScale({0.5f, 0.5f});
  f.engine.layout();
  EXPECT_EQ(f.engine.find("Panel")->worldRect(), (platform::Rect{315, 1320, 450, 600}));
  EXPECT_EQ(cell.worldScale(), (Vec2{0.5f, 0.5f}));
}

TEST(Geometry, AColumnStacksItsShownChildrenFromItsTop) {
  EngineFixture f;
  // A column 600 x 1000 at the top of the canvas: x 240..840, y 920..1920.
  f.show("S", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Column", "anchor": "top", "size": [600, 1000], "stack": {"spacing": 20}, "children": [
        {"name": "A", "anchorMin": [0, 0], "anchorMax": [1, 0.1], "size": [0, 0]},
        {"name": "B", "anchor": "bottom-left", "pivot": [0, 0], "size": [200, 300], "pos": [10, -5]},
        {"name": "C", "anchorMin": [0, 0], "anchorMax": [1, 0.2], "margin": [50, 0, 50, 0]}]}]})");
  platform::Widget& b = *f.engine.find("B");
  platform::Widget& c = *f.engine.find("C");
  f.engine.layout();
  EXPECT_EQ(f.engine.find("A")->worldRect(), (platform::Rect{240, 1820, 600, 100}));
  // Under A and the gap, nudged by its own position; across, as its anchors say.
  EXPECT_EQ(b.worldRect(), (platform::Rect{250, 1800 - 300 - 5, 200, 300}));
  EXPECT_EQ(c.worldRect(), (platform::Rect{290, 1480 - 200, 500, 200}));
  // A hidden child takes no room; shown again, it takes its place back.
  b.setActive(false);
  f.engine.layout();
  EXPECT_EQ(c.worldRect(), (platform::Rect{290, 1800 - 200, 500, 200}));
  b.setActive(true);
  f.engine.layout();
  EXPECT_EQ(c.worldRect().y, 1280);
  // A local position set on a child of a column is the one it then has.
  c.setLocalPosition(c.localPosition() + Vec2{0, -10});
  f.engine.layout();
  EXPECT_EQ(c.worldRect().y, 1270);
}

TEST(Layouts, MalformedFilesAreRejectedWithTheirReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"root": {"name": "A", "color": "reddish"}})", "not a colour"},
      {R"({"root": {"children": []}})", "every widget has a \"name\""},
      {R"({"root": {"name": "A", "animations": {"clips": {}, "triggers": {"Show": "in"}}}})", "no clip named \"in\""},
      {R"({"root": {"name": "A", "label": {"key": "PLAY"}}})", "text keys begin with"},
      {R"({"root": {"name": "A", "pos": [1]}})", "expected [x, y]"},
      {R"({"root": {"name": "A", "button": {"arg": 3}}})", "names its \"op\""},
      {R"({"root": )", "not valid JSON"},
      {R"({"root": {"name": "A", "animations": {"clips": {"c": {"opacity": [[0.5, 1], [0.1, 0]]}}}}})", "time order"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto desc = platform::LayoutLibrary::parse("Test", c.json, error);
    EXPECT_EQ(desc, nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }

  // An unknown script type fails the build of the screen, by name.
  EngineFixture f;
  f.files.putLayout("Screens/Bad", R"({"root": {"name": "R", "scripts": ["NoSuchScript"]}})");
  platform::LogCapture log;
  EXPECT_FALSE(f.engine.loadScreen("Bad"));
  EXPECT_TRUE(log.contains("NoSuchScript"));
}

// The keyboard's focus: with the option on, Tab and Shift+Tab walk the
// buttons a touch could press, in reading order and round again; Enter presses
// the one in focus through the path of a touch; a message box holds the focus
// while it is up and gives it back when it closes; a touch hides the ring; a
// scroll view's buttons come into sight as the focus reaches them. Off,
// nothing of it happens and those keys go to the screen as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine_fixture.h"

using namespace testing_support;
using platform::Command;
using platform::InputEvent;
using platform::Key;
using platform::Widget;

namespace {

// Writes the commands offered to the screen and takes none.
class Looker : public platform::Script {
 public:
  bool onCommand(const Command& command) override {
    journal().push_back("screen:" + platform::describeCommand(command));
    return false;
  }
};

// Hears the pointer on its widget, as a button's own script would.
class PointerNote : public platform::Script {
 public:
  bool handlesPointer() const override { return true; }
  void onPointerDown(const platform::PointerEvent&) override { journal().push_back(widget().name() + ":down"); }
  void onPointerUp(const platform::PointerEvent&) override { journal().push_back(widget().name() + ":up"); }
};

platform::KeyMap focusKeys() {
  return platform::KeyMap{[](const InputEvent& e) -> std::optional<Command> {
                            switch (e.key) {
                              case Key::Tab:
                                if (e.modifiers.shift) return platform::FocusPrevious{};
                                return platform::FocusNext{};
                              case Key::Enter: return platform::Activate{};
                              default: return std::nullopt;
                            }
                          },
                          [](Key) { return false; }};
}

// A button at (x, y) from the window's top left, w by h units, that pings n.
std::string button(const std::string& name, int x, int y, int w, int h, int n, const std::string& more = "",
                   const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "anchor": "top-left", "pos": [)" + std::to_string(x) + ", " +
         std::to_string(-y) + R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) +
         R"(], "image": {"radius": 20}, "button": {"op": "Ping", "arg": )" + std::to_string(n) + "}" + more +
         R"(, "children": [)" + children + "]}";
}

std::string screen() {
  std::string items;
  for (int i = 0; i < 6; ++i)
    items += (i ? ", " : "") + button("L" + std::to_string(i + 1), 20, 20 + 200 * i, 300, 150, 11 + i);
  return R"({"name": "Root", "anchor": "stretch", "scripts": ["Recorder", "Looker"], "children": [)" +
         button("A", 100, 100, 300, 150, 1, R"(, "scripts": ["PointerNote"])", button("SameAsA", 10, 25, 60, 60, 1)) +
         ", " + button("B", 600, 100, 300, 150, 2) + ", " +
         button("C", 100, 400, 300, 150, 3, "", button("InsideC", 210, 25, 80, 100, 4)) + ", " +
         button("Hidden", 600, 400, 300, 150, 5, R"(, "active": false)") + ", " +
         button("Faded", 600, 600, 300, 80, 6, R"(, "opacity": 0)") + ", " +
         R"({"name": "Stuck", "anchor": "top-left", "pos": [100, -700], "size": [300, 80],
             "button": {"op": "Ping", "arg": 7, "interactable": false}}, )" +
         button("Covered", 600, 800, 300, 150, 8) + ", " +
         R"({"name": "Cover", "anchor": "top-left", "pos": [550, -750], "size": [400, 250], "touch": true, "image": {}}, )" +
         button("Far", 2000, 100, 300, 150, 9) + ", " +
         R"({"name": "List", "anchor": "top-left", "pos": [100, -1100], "size": [800, 400],
             "scroll": {"content": "Content", "vertical": true, "horizontal": false, "movement": "clamped"},
             "children": [{"name": "Content", "anchor": "stretch-top", "pivot": [0.5, 1], "size": [0, 1220],
                           "children": [)" +
         items + "]}]}]}";
}

class KeyboardFocusTest : public ::testing::Test {
 protected:
  KeyboardFocusTest() {
    f.registry.add<Looker>("Looker");
    f.registry.add<PointerNote>("PointerNote");
    f.engine.setKeyMap(focusKeys());
    f.show("S", screen());
    f.engine.setKeyboardFocus(true);
    journal().clear();
  }

  void key(Key k, bool shift = false) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = k;
    e.modifiers.shift = shift;
    f.engine.handle(e);
  }
  void tab(int times = 1) {
    for (int i = 0; i < times; ++i) key(Key::Tab);
  }
  std::string focused() {
    Widget* w = f.engine.focusedControl();
    return w ? w->name() : "none";
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (Widget* w : f.engine.focusOrder()) names.push_back(w->name());
    return names;
  }
  Widget& widget(const char* name) { return *f.engine.find(name); }

  EngineFixture f;
};

const std::vector<std::string> kOrder = {"A", "B", "C", "InsideC", "L1", "L2", "L3", "L4", "L5", "L6"};

TEST_F(KeyboardFocusTest, TabWalksWhatATouchCouldPressInReadingOrderAndRoundAgain) {
  // Not the hidden, the faded, the one that takes no press, the covered, the
  // one outside the window, nor the one inside A that does what A does.
  EXPECT_EQ(order(), kOrder);
  EXPECT_EQ(focused(), "none");
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < kOrder.size() + 2; ++i) {
    tab();
    walked.push_back(focused());
  }
  std::vector<std::string> expected = kOrder;
  expected.push_back("A");
  expected.push_back("B");
  EXPECT_EQ(walked, expected);

  // Shift+Tab walks it the other way, round past the first.
  walked.clear();
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    key(Key::Tab, true);
    walked.push_back(focused());
  }
  expected = {"A", "L6", "L5", "L4", "L3", "L2", "L1", "InsideC", "C", "B"};
  EXPECT_EQ(walked, expected);
  // The engine took every one of those keys: the screen heard none.
  EXPECT_TRUE(journal().empty());
}

TEST_F(KeyboardFocusTest, ShiftTabFirstTakesTheLast) {
  key(Key::Tab, true);
  EXPECT_EQ(focused(), "L6");
}

TEST_F(KeyboardFocusTest, EnterPressesTheControlInFocusAsATouchWould) {
  tab();
  ASSERT_EQ(focused(), "A");
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:down", "A:up", "Root:Ping 1"}));
  journal().clear();
  tab(3);
  ASSERT_EQ(focused(), "InsideC");
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Ping 4"}));
}

TEST_F(KeyboardFocusTest, EnterWithoutTheRingGoesToTheScreenAndPressesNothing) {
  // Before any Tab.
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"screen:Activate"}));
  // After a touch, which puts the ring away: the focus waits where it was.
  tab(2);
  ASSERT_EQ(focused(), "B");
  f.tapAt({5, 5});
  EXPECT_EQ(focused(), "none");
  journal().clear();
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"screen:Activate"}));
  tab();
  EXPECT_EQ(focused(), "C");
}

TEST_F(KeyboardFocusTest, AControlThatStopsShowingLosesTheRingAndNoKeyPressesIt) {
  tab(2);
  ASSERT_EQ(focused(), "B");
  struct Change {
    const char* what;
    void (*hide)(Widget& b, Widget& cover);
    void (*show)(Widget& b, Widget& cover);
  };
  const Change changes[] = {
      {"hidden", [](Widget& b, Widget&) { b.setActive(false); }, [](Widget& b, Widget&) { b.setActive(true); }},
      {"faded out", [](Widget& b, Widget&) { b.setOpacity(0); }, [](Widget& b, Widget&) { b.setOpacity(1); }},
      {"no longer taking a press", [](Widget& b, Widget&) { b.button->interactable = false; },
       [](Widget& b, Widget&) { b.button->interactable = true; }},
      {"covered",
       [](Widget&, Widget& cover) {
         cover.setAnchoredPosition({500, -50});
       },
       [](Widget&, Widget& cover) {
         cover.setAnchoredPosition({550, -750});
       }},
      {"moved out of the window",
       [](Widget& b, Widget&) {
         b.setAnchoredPosition({1200, -100});
       },
       [](Widget& b, Widget&) {
         b.setAnchoredPosition({600, -100});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.hide(widget("B"), widget("Cover"));
    EXPECT_EQ(focused(), "none");
    journal().clear();
    key(Key::Enter);
    EXPECT_EQ(journal(), (std::vector<std::string>{"screen:Activate"}));
    const std::vector<std::string> now = order();
    EXPECT_EQ(std::count(now.begin(), now.end(), "B"), 0);
    c.show(widget("B"), widget("Cover"));
    EXPECT_EQ(focused(), "B");
  }
}

TEST_F(KeyboardFocusTest, AMessageBoxHoldsTheFocusAndGivesItBack) {
  tab(2);
  ASSERT_EQ(focused(), "B");
  std::string answered;
  f.engine.messageBox().show("Quit?", "", {"Yes", "No"}, [&](const std::string& c) { answered = c; });
  f.frames(3);
  EXPECT_EQ(order(), (std::vector<std::string>{"Button1", "Button2"}));
  // Not even a button lifted above the box, which a touch would reach.
  f.engine.lift(widget("C"));
  f.frames(1);
  ASSERT_TRUE(f.engine.touchReaches(widget("C")));
  EXPECT_EQ(order(), (std::vector<std::string>{"Button1", "Button2"}));
  f.engine.lower(widget("C"));
  // The box takes the focus: nothing in it until a Tab, nothing under it ever.
  EXPECT_EQ(focused(), "none");
  key(Key::Enter);
  EXPECT_TRUE(journal().empty());
  std::vector<std::string> walked;
  for (int i = 0; i < 3; ++i) {
    tab();
    walked.push_back(focused());
  }
  key(Key::Tab, true);
  walked.push_back(focused());
  EXPECT_EQ(walked, (std::vector<std::string>{"Button1", "Button2", "Button1", "Button2"}));
  key(Key::Enter);
  EXPECT_EQ(answered, "No");
  EXPECT_TRUE(journal().empty());  // the screen heard nothing
  // Closed, the focus is back on the control it was on, at once and once the box is gone.
  EXPECT_EQ(focused(), "B");
  f.frames(5);
  EXPECT_EQ(focused(), "B");
  tab();
  EXPECT_EQ(focused(), "C");
}

TEST_F(KeyboardFocusTest, OneBoxAfterAnotherEachHoldsTheFocusAndTheFirstControlComesBack) {
  tab();
  ASSERT_EQ(focused(), "A");
  std::vector<std::string> answers;
  auto note = [&](const std::string& c) { answers.push_back(c); };
  f.engine.messageBox().show("One?", "", {"Yes", "No"}, note);
  f.engine.messageBox().show("Two?", "", {"Fine"}, note);
  f.frames(3);
  tab(2);
  ASSERT_EQ(focused(), "Button2");
  key(Key::Enter);
  // The second box opens in place of the first: its buttons, none in focus yet.
  f.frames(3);
  ASSERT_TRUE(f.engine.messageBox().isOpen());
  EXPECT_EQ(focused(), "none");
  tab();
  EXPECT_EQ(focused(), "Button1");
  key(Key::Enter);
  EXPECT_EQ(answers, (std::vector<std::string>{"No", "Fine"}));
  f.frames(5);
  EXPECT_EQ(focused(), "A");
}

TEST_F(KeyboardFocusTest, TheFocusOnAControlThatGoesAwayGoesWithIt) {
  tab(2);
  ASSERT_EQ(focused(), "B");
  f.engine.destroy(widget("B"));
  f.frames(1);
  EXPECT_EQ(focused(), "none");
  tab();
  EXPECT_EQ(focused(), "A");
  // Behind a box too.
  f.engine.messageBox().show("Quit?", "", {"Yes"}, [](const std::string&) {});
  f.frames(2);
  tab();
  f.engine.destroy(widget("A"));
  f.frames(1);
  key(Key::Enter);
  f.frames(5);
  EXPECT_EQ(focused(), "none");
  tab();
  EXPECT_EQ(focused(), "C");
}

TEST_F(KeyboardFocusTest, AScrollViewsButtonsComeIntoSightAsTheFocusReachesThem) {
  Widget& list = widget("List");
  Widget& last = widget("L6");
  f.engine.layout();
  ASSERT_FALSE(list.worldRect().contains({last.worldRect().x + 1, last.worldRect().y + 1}));
  key(Key::Tab, true);
  ASSERT_EQ(focused(), "L6");
  // Wholly inside the view, and a touch reaches it.
  f.engine.layout();
  const platform::Rect v = list.worldRect(), c = last.worldRect();
  EXPECT_GE(c.y, v.y - 0.01f);
  EXPECT_LE(c.y + c.h, v.y + v.h + 0.01f);
  EXPECT_TRUE(f.engine.touchReaches(last));
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Ping 16"}));
  // Back up to the first row: the view scrolls back with the focus.
  for (int i = 0; i < 5; ++i) key(Key::Tab, true);
  ASSERT_EQ(focused(), "L1");
  f.frames(10);
  f.engine.layout();
  const platform::Rect first = widget("L1").worldRect();
  EXPECT_GE(first.y, v.y - 0.01f);
  EXPECT_LE(first.y + first.h, v.y + v.h + 0.01f);
  EXPECT_EQ(focused(), "L1");
}

TEST_F(KeyboardFocusTest, AScrollViewUnderAPanelKeepsWhatItScrolledAwayOutOfTheOrder) {
  // The cover lies over the view's middle, clear of its first two rows.
  widget("Cover").setAnchoredPosition({300, -1200});
  widget("Cover").moveToFront();
  f.frames(1);
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "C", "InsideC", "Covered", "L1", "L2"}));
}

TEST_F(KeyboardFocusTest, EnterWaitsWhileAFingerIsDown) {
  f.engine.layout();
  const platform::Rect a = f.engine.canvasToScreen(widget("A").worldRect());
  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.position = {a.x + a.w / 2, a.y + a.h / 2};
  f.engine.handle(down);
  tab(2);
  ASSERT_EQ(focused(), "B");
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:down"}));
  // The finger lifts where it went down: A is pressed, as it would be.
  InputEvent up = down;
  up.type = InputEvent::Type::PointerUp;
  f.engine.handle(up);
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:down", "A:up", "Root:Ping 1"}));
  journal().clear();
  tab();
  key(Key::Enter);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Root:Ping 3"}));
}

TEST_F(KeyboardFocusTest, TheRingIsDrawnOnlyAfterATabAndUntilATouch) {
  RecordingRenderer before, after, touched, off;
  f.engine.draw(before);
  tab();
  f.engine.draw(after);
  // More fills than without the ring, all around A and outside it.
  ASSERT_GT(after.ops.size(), before.ops.size());
  f.engine.layout();
  const platform::Rect a = f.engine.canvasToScreen(widget("A").worldRect());
  for (std::size_t i = before.ops.size(); i < after.ops.size(); ++i) {
    const platform::Rect& r = after.ops[i].rect;
    EXPECT_EQ(after.ops[i].what, "fill");
    EXPECT_GE(r.x, a.x - 20);
    EXPECT_LE(r.x + r.w, a.x + a.w + 20);
    EXPECT_GE(r.y, a.y - 20);
    EXPECT_LE(r.y + r.h, a.y + a.h + 20);
    // None of it over the control's middle.
    const bool coversMiddle = r.x < a.x + 20 && r.x + r.w > a.x + a.w - 20 && r.y < a.y + 20 &&
                              r.y + r.h > a.y + a.h - 20;
    EXPECT_FALSE(coversMiddle) << i;
  }
  EXPECT_TRUE(f.engine.pictureChanged());
  EXPECT_FALSE(f.engine.pictureChanged());
  f.tapAt({5, 5});
  f.engine.draw(touched);
  EXPECT_EQ(touched.ops.size(), before.ops.size());
  EXPECT_TRUE(f.engine.pictureChanged());
  // With the option turned off, a Tab draws nothing and goes to the screen.
  f.engine.setKeyboardFocus(false);
  tab();
  f.engine.draw(off);
  EXPECT_EQ(off.ops.size(), before.ops.size());
  EXPECT_EQ(focused(), "none");
}

TEST(KeyboardFocusOff, TheKeysGoToTheScreenAndNoControlIsPressed) {
  EngineFixture f;
  f.registry.add<Looker>("Looker");
  f.registry.add<PointerNote>("PointerNote");
  f.engine.setKeyMap(focusKeys());
  f.show("S", screen());
  journal().clear();
  EXPECT_FALSE(f.engine.keyboardFocus());
  for (Key k : {Key::Tab, Key::Enter}) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = k;
    f.engine.handle(e);
  }
  EXPECT_EQ(journal(), (std::vector<std::string>{"screen:FocusNext", "screen:Activate"}));
  EXPECT_EQ(f.engine.focusedControl(), nullptr);
  RecordingRenderer r;
  f.engine.draw(r);
  for (const auto& op : r.ops) EXPECT_NE(op.color, (platform::Color{255, 176, 0, 255}));
}

}  // namespace

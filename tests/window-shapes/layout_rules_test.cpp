// The layout rules on small screens made for each fault: each fault is found,
// named by its widget and measured, and its near miss passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "layout_rules.h"
#include "platform/text_layout.h"

using testing_support::checkLayout;
using testing_support::checkTextScale;
using testing_support::EngineFixture;
using testing_support::Fault;
using testing_support::leastBoardSide;
using testing_support::Snapshot;
using testing_support::takeSnapshot;
using testing_support::textScales;

namespace {

// Fixed advances (0.56 of the size a character, lines 1.2 of it), so every
// width below is worked out by hand.
platform::ApproximateTextMeasurer measurer;
// Built over the measurer above, so it must stay declared after it: objects at namespace scope in
// one file are built in the order they are declared. Every snapshot in this file measures its
// labels through it.
testing_support::TextLayouts texts(measurer);

// A fault a case waits for. Rule and path must match whole, while the detail needs only to occur
// somewhere in the fault's own text, so a case quotes just the numbers it is about.
struct Expected {
  // In the table below, 1 is a widget past the window's edge, 2 two touch targets that overlap, 3
  // text too large for its box, 4 a board too small and 5 a button too small. Rule 6, the text's
  // scale against the phone, needs a second screen to compare with and has its own test.
  int rule;
  // The widget names from the root down, joined by slashes. Siblings that share a name carry their
  // index, as in Root/Key[1].
  std::string path;
  std::string detail;  // a piece of the fault's numbers
};

// Writes the faults one to a line for a failure message, so a failed case shows what was found
// beside what was expected. No fault at all reads as " none" rather than as a blank.
std::string listed(const std::vector<Fault>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  rule" + std::to_string(f.rule) + " " + f.path + " " + f.detail;
  return out.empty() ? " none" : out;
}

// A 1080 x 1920 screen (one canvas unit a pixel) with `children` under its root.
std::vector<Fault> faultsOf(EngineFixture& f, const std::string& children) {
  // The children are spliced into the array as raw JSON: one object or several parted by commas,
  // without the brackets. The root stretches over the window, so sizes and positions in the cases
  // can be read directly as pixels.
  f.show("Shapes", R"({"name": "Root", "anchor": "stretch", "children": [)" + children + "]}");
  // Gives the faults of rules 1 to 5 only; the text scale of rule 6 is asked for separately
  // through checkTextScale.
  return checkLayout(takeSnapshot(f.engine, texts));
}

}  // namespace

// Holds the faults found on each small screen to those its case lists. A widget without an anchor
// sits at the centre, and a positive second position moves it up. So "Left", 300 wide at -100,
// spans 540 - 100 - 150 = 290 to 590, and "Right" spans 490 to 790: they share 100 px. "Low", 200
// high and anchored to the bottom at -50, starts at 1920 - 200 + 50 = 1770 and ends 50 px past the
// edge.
TEST(LayoutRules, EachFaultIsFoundOnItsWidgetAndItsNearMissPasses) {
  struct Case {
    const char* what;
    const char* children;
    // Empty for a near miss, which then passes only if no fault of any of the five rules is found,
    // not just none of the rule it comes close to.
    std::vector<Expected> faults;
  };
  // The text cases follow from the fixed advances. Ten characters at 40 px are 10 x 0.56 x 40 =
  // 224 px wide; at a least size of 38 they are still 212.8, too wide for 200, while 30 would
  // bring them down to 168. In a box 150 wide "one two" needs 156.8, so the four words take four
  // lines: three of 48 and a last em of 40 make 184. The unclipped list starts at 100 and is 4000
  // long, so it ends 4100 - 1920 = 2180 px below the window.
  const Case cases[] = {
      {"a label wider than its box, with no least size",
       R"({"name": "Caption", "size": [200, 80], "label": {"text": "ABCDEFGHIJ", "size": 40, "wrap": false}})",
       {{3, "Root/Caption", "line 1 \"ABCDEFGHIJ\" 224.0 px wide > 200.0"}}},
      {"a label whose mark-up is not part of the text it shows",
       R"({"name": "Caption", "size": [200, 80], "label": {"text": "<color=red>ABCDE</color>FGHIJ", "size": 40, "wrap": false}})",
       {{3, "Root/Caption", "\"ABCDEFGHIJ\" in 200.0x80.0 px at 40.0 px (no minSize): line 1"}}},
      {"the same label, which fits once shrunk to 33.9 px",
       R"({"name": "Caption", "size": [200, 80], "label": {"text": "ABCDEFGHIJ", "size": 40, "minSize": 30, "wrap": false}})",
       {}},
      {"a label that cannot shrink far enough",
       R"({"name": "Caption", "size": [200, 80], "label": {"text": "ABCDEFGHIJ", "size": 40, "minSize": 38, "wrap": false}})",
       {{3, "Root/Caption", "at 38.0 px (asks 40.0, shrinks to 38.0)"}}},
      {"a line two pixels wider than its box",
       R"({"name": "Caption", "size": [222, 80], "label": {"text": "ABCDEFGHIJ", "size": 40, "wrap": false}})",
       {{3, "Root/Caption", "224.0 px wide > 222.0"}}},
      {"a line half a pixel wider than its box",
       R"({"name": "Caption", "size": [223.5, 80], "label": {"text": "ABCDEFGHIJ", "size": 40, "wrap": false}})",
       {}},
      {"wrapped lines taller than their box",
       R"({"name": "Text", "size": [150, 60], "label": {"text": "one two three four", "size": 40}})",
       {{3, "Root/Text", "4 lines of 48.0, the last one's em 40.0 = 184.0 px high > 60.0"}}},
      {"one line whose leading passes its box but whose em fits",
       R"({"name": "Sign", "size": [100, 44], "label": {"text": "?", "size": 40, "wrap": false}})",
       {}},
      {"one line whose em passes its box",
       R"({"name": "Sign", "size": [100, 38], "label": {"text": "?", "size": 40, "wrap": false}})",
       {{3, "Root/Sign", "1 lines of 48.0, the last one's em 40.0 = 40.0 px high > 38.0"}}},
      {"an empty label in a box too small for any text",
       R"({"name": "Text", "size": [4, 4], "label": {"text": "", "size": 40}})",
       {}},
      {"a hidden label and a transparent one",
       R"({"name": "Hidden", "active": false, "size": [10, 10], "label": {"text": "too long", "size": 40}},
          {"name": "Faded", "opacity": 0, "size": [10, 10], "label": {"text": "too long", "size": 40}})",
       {}},
      {"an image with no colour, past the window's edge: nothing is drawn",
       R"({"name": "Clear", "anchor": "bottom", "size": [400, 200], "pos": [0, -50], "image": {}, "color": "#00000000"})",
       {}},
      {"two overlapping buttons",
       R"({"name": "Left", "size": [300, 200], "pos": [-100, 0], "button": {"op": "A"}},
          {"name": "Right", "size": [300, 200], "pos": [100, 0], "button": {"op": "B"}})",
       {{2, "Root/Left", "overlaps Root/Right at 490.0,860.0 300.0x200.0 px by 100.0x200.0 px"}}},
      {"two buttons that touch without overlapping",
       R"({"name": "Left", "size": [300, 200], "pos": [-150, 0], "button": {"op": "A"}},
          {"name": "Right", "size": [300, 200], "pos": [150, 0], "button": {"op": "B"}})",
       {}},
      {"a button that holds another",
       R"({"name": "Card", "size": [600, 400], "button": {"op": "A"},
           "children": [{"name": "Inner", "size": [200, 200], "button": {"op": "B"}}]})",
       {}},
      {"two cards that overlap, each holding a button: said once, by the cards",
       R"({"name": "Upper", "size": [600, 400], "pos": [0, 100], "button": {"op": "A"},
           "children": [{"name": "Key", "anchor": "stretch", "button": {"op": "B"}}]},
          {"name": "Lower", "size": [600, 400], "pos": [0, -100], "button": {"op": "C"},
           "children": [{"name": "Key", "anchor": "stretch", "button": {"op": "D"}}]})",
       {{2, "Root/Upper", "overlaps Root/Lower"}}},
      {"a button smaller than 1/11 of the shorter side, 98.2 px",
       R"({"name": "Small", "size": [98, 150], "button": {"op": "A"}})",
       {{5, "Root/Small", "98.0x150.0 px < 98.2"}}},
      {"a button of 1/11 of the shorter side", R"({"name": "Small", "size": [99, 99], "button": {"op": "A"}})", {}},
      {"a widget that passes the window's bottom edge",
       R"({"name": "Low", "anchor": "bottom", "size": [400, 200], "pos": [0, -50], "image": {}})",
       {{1, "Root/Low", "at 340.0,1770.0 400.0x200.0 px passes the bottom edge by 50.0 px"}}},
      {"a widget half a pixel past the edge",
       R"({"name": "Low", "anchor": "bottom", "size": [400, 200], "pos": [0, -0.5], "image": {}})",
       {}},
      {"a widget a pixel and a half past the edge",
       R"({"name": "Low", "anchor": "bottom", "size": [400, 200], "pos": [0, -1.5], "image": {}})",
       {{1, "Root/Low", "passes the bottom edge by 1.5 px"}}},
      {"a container off the window with what it holds: one line for the container",
       R"({"name": "Panel", "anchor": "left", "size": [400, 400], "pos": [-100, 0], "image": {},
           "children": [{"name": "A", "anchor": "stretch", "image": {}},
                        {"name": "B", "anchor": "stretch", "image": {},
                         "children": [{"name": "C", "anchor": "stretch", "image": {}}]}]})",
       {{1, "Root/Panel", "passes the left edge by 100.0 px (window 1080x1920), with 3 widgets inside it"}}},
      {"a scroll view that clips its long content to the window",
       R"({"name": "List", "anchor": "stretch", "margin": [0, 100, 0, 100], "image": {},
           "scroll": {"content": "Content"}, "clip": true,
           "children": [{"name": "Content", "anchor": "stretch-top", "size": [0, 4000],
             "children": [{"name": "Row", "anchor": "stretch-top", "size": [0, 4000], "image": {},
                           "button": {"op": "A"}}]}]})",
       {}},
      {"the same content in a panel that does not clip",
       R"({"name": "List", "anchor": "stretch", "margin": [0, 100, 0, 100], "image": {},
           "children": [{"name": "Content", "anchor": "stretch-top", "size": [0, 4000],
             "children": [{"name": "Row", "anchor": "stretch-top", "size": [0, 4000], "image": {}}]}]})",
       {{1, "Root/List/Content/Row", "passes the bottom edge by 2180.0 px"}}},
      {"a clip that passes the edge itself: what it shows passes too",
       R"({"name": "Clip", "anchor": "bottom", "size": [400, 400], "pos": [0, -100], "clip": true,
           "children": [{"name": "Picture", "anchor": "stretch", "margin": [-100, -100, -100, -100], "image": {}}]})",
       {{1, "Root/Clip/Picture",
         "its part inside the clip at 340.0,1620.0 400.0x400.0 px passes the bottom edge by 100.0 px"}}},
      {"a small button and a widget off the window under a box's dimmer: out of reach",
       R"({"name": "Small", "size": [40, 40], "button": {"op": "A"}},
          {"name": "Low", "anchor": "bottom", "size": [400, 200], "pos": [0, -50], "image": {}},
          {"name": "Dimmer", "anchor": "stretch", "touch": true, "image": {}, "color": "#00000080",
           "children": [{"name": "Answer", "size": [300, 120], "button": {"op": "B"}}]})",
       {}},
      {"the same, where the dimmer leaves a pixel row uncovered",
       R"({"name": "Small", "size": [40, 40], "button": {"op": "A"}},
          {"name": "Dimmer", "anchor": "stretch", "margin": [0, 0, 0, 2], "touch": true, "image": {},
           "color": "#00000080", "children": [{"name": "Answer", "size": [300, 120], "button": {"op": "B"}}]})",
       {{2, "Root/Small", "overlaps Root/Dimmer at"}, {5, "Root/Small", "40.0x40.0 px"}}},
      {"siblings of one name, told apart by their index",
       R"({"name": "Key", "size": [50, 200], "pos": [-300, 0], "button": {"op": "A"}},
          {"name": "Key", "size": [50, 200], "pos": [300, 0], "button": {"op": "B"}})",
       {{5, "Root/Key[0]", "50.0x200.0"}, {5, "Root/Key[1]", "50.0x200.0"}}},
      {"the board's cells, small and clipped, are left to the board's own rule",
       R"({"name": "PanelGrille", "anchor": "stretch-top", "size": [0, 1080], "image": {}, "clip": true,
           "scroll": {"content": "Contenu"},
           "children": [{"name": "Contenu", "anchor": "stretch", "children": [
             {"name": "Cell", "anchor": "top-left", "size": [60, 60], "pos": [60, 0], "button": {"op": "A"}},
             {"name": "Cell", "anchor": "top-left", "size": [60, 60], "pos": [-40, 0], "button": {"op": "A"}}]}]})",
       {}},
      {"a board narrower than 90 % of a phone's width",
       R"({"name": "PanelGrille", "size": [900, 900], "image": {}})",
       {{4, "Root/PanelGrille", "side 900.0 px < 972.0 (90 % of the width 1080.0)"}}},
      {"a board a pixel short of 90 % of a phone's width",
       R"({"name": "PanelGrille", "size": [971, 971], "image": {}})",
       {{4, "Root/PanelGrille", "side 971.0 px < 972.0"}}},
      {"a board of 90 % of a phone's width", R"({"name": "PanelGrille", "size": [972, 972], "image": {}})", {}},
  };
  // A case that fails does not stop the loop, as the checks inside are all EXPECT, so one run
  // shows every broken case.
  for (const Case& c : cases) {
    // Adds the case's description to any failure in this turn of the loop; without it the messages
    // would all point at the same few lines of code.
    SCOPED_TRACE(c.what);
    // A new engine for each case, so no widget or window size carries over from the one before.
    EngineFixture f;
    const std::vector<Fault> found = faultsOf(f, c.children);
    // The count catches a fault too many, and the search below catches a wrong one in place of the
    // right one. Neither would do alone.
    EXPECT_EQ(found.size(), c.faults.size()) << "found:" << listed(found);
    for (const Expected& e : c.faults) {
      // Looks through all the faults rather than at the same position, so the order in which the
      // rules report does not matter.
      const bool seen = std::any_of(found.begin(), found.end(), [&e](const Fault& got) {
        return got.rule == e.rule && got.path == e.path && got.detail.find(e.detail) != std::string::npos;
      });
      EXPECT_TRUE(seen) << "rule" << e.rule << " " << e.path << " \"" << e.detail << "\" among:" << listed(found);
    }
  }
}

// Walks the bands of width over height, with a window on either side of each bound. Below 0.6 the
// board needs 90 % of the width, from 0.6 on 80 % of it, from 0.8 on 60 % of the shorter side and
// from 1.25 on 88 % of the height. A bound belongs to the band above it: 599x1000 gives 539.1, and
// 600x1000 gives 480.
TEST(LayoutRules, TheBoardsLeastSideFollowsTheWindowsProportions) {
  struct Case {
    int width, height;
    float side;
    // The reason in words, which rule 4 also puts in brackets after the least side in its fault,
    // so a change of wording here shows in the table above too.
    const char* why;
  };
  const Case cases[] = {
      {1080, 1920, 972, "90 % of the width 1080.0"},        {1170, 2532, 1053, "90 % of the width 1170.0"},
      {599, 1000, 539.1f, "90 % of the width 599.0"},       {600, 1000, 480, "80 % of the width 600.0"},
      {1536, 2048, 1228.8f, "80 % of the width 1536.0"},    {799, 1000, 639.2f, "80 % of the width 799.0"},
      {800, 1000, 480, "60 % of the shorter side 800.0"},   {1000, 1000, 600, "60 % of the shorter side 1000.0"},
      {1249, 1000, 600, "60 % of the shorter side 1000.0"}, {1250, 1000, 880, "88 % of the height 1000.0"},
      {1920, 1080, 950.4f, "88 % of the height 1080.0"},
  };
  for (const Case& c : cases) {
    std::string why;
    // A small tolerance, because sides such as 539.1 or 1228.8 have no exact value in a float.
    EXPECT_NEAR(leastBoardSide(c.width, c.height, &why), c.side, 0.01f) << c.width << "x" << c.height;
    EXPECT_EQ(why, c.why) << c.width << "x" << c.height;
  }
}

// Rule 6 compares a label's size over the window's shorter side with the same label's on the
// phone, matched by path. The phone's 36 px over 1080 is 3.33 %, and 2 % less than 36 is 35.28 px:
// 35.5 passes and 35 does not.
TEST(LayoutRules, TextMayNotBeSmallerForTheShorterSideThanOnThePhone) {
  EngineFixture f;
  // Shows the screen anew with the caption at the given size and returns its snapshot. The size is
  // text because it is spliced into the JSON. The engine is shared, so the last screen shown stays
  // up for the checks that follow.
  auto shotWith = [&f](const std::string& size) {
    f.show("Shapes", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "Caption", "size": [600, 100], "label": {"text": "Sudoku", "size": )" +
                         size + R"(}},
      {"name": "Hidden", "active": false, "size": [600, 100], "label": {"text": "Sudoku", "size": 10}}]})");
    return takeSnapshot(f.engine, texts);
  };
  const auto phone = textScales(shotWith("36"));
  // One entry although the screen has two labels: the inactive one must leave no scale behind. It
  // is an ASSERT because at() below would throw if the caption were absent.
  ASSERT_EQ(phone.size(), 1u);
  EXPECT_NEAR(phone.at("Root/Caption"), 36.0f / 1080, 1e-6f);
  // Within 2 % of the phone's scale, then past it.
  EXPECT_TRUE(checkTextScale(shotWith("35.5"), phone).empty());
  // 35 px is under the 35.28 still allowed, and the hidden label's 10 px must not add a second
  // fault.
  const std::vector<Fault> smaller = checkTextScale(shotWith("35"), phone);
  ASSERT_EQ(smaller.size(), 1u) << listed(smaller);
  EXPECT_EQ(smaller[0].rule, 6);
  EXPECT_EQ(smaller[0].path, "Root/Caption");
  // Compared whole, unlike the details in the table above: 35 / 1080 is 3.24 % and 36 / 1080 is
  // 3.33 %.
  EXPECT_EQ(smaller[0].detail, "35.0 px < 36.0 px: 3.24 % of the shorter side 1080.0, 3.33 % on the phone");
  // The same screen on a window twice the size draws twice as large: no fault.
  shotWith("36");
  // The call above is made for the screen it shows, and its snapshot is dropped. On this window
  // the caption is 72 px over a shorter side of 2160, again one thirtieth.
  f.engine.setScreenSize(2160, 3840);
  EXPECT_TRUE(checkTextScale(takeSnapshot(f.engine, texts), phone).empty());
  // A label the phone never showed has nothing to keep up with.
  EXPECT_TRUE(checkTextScale(shotWith("10"), {{"Root/Other", 0.5f}}).empty());
  // A digit on the board follows the board's size, which has its own rule.
  f.show("Shapes", R"({"name": "Root", "anchor": "stretch", "children": [
      {"name": "PanelGrille", "size": [900, 900], "image": {}, "children": [
        {"name": "Value", "size": [100, 100], "label": {"text": "5", "size": 10}}]}]})");
  // The digit has 10 / 1080, under 1 %, against a phone scale set at 50 %. It would be a clear
  // fault anywhere else, so only its place under PanelGrille can spare it.
  EXPECT_TRUE(checkTextScale(takeSnapshot(f.engine, texts), {{"Root/PanelGrille/Value", 0.5f}}).empty());
}

// Checks what the rules rely on to leave covered widgets alone: the order in which widgets lie,
// the topmost one that blocks touches, and which widgets can still be reached past it. It looks
// once at the plain screen and once with a message box over it.
TEST(LayoutRules, TheSnapshotReadsTheOverlayAboveTheScreenAndKnowsTheTopmostBlocker) {
  EngineFixture f;
  f.show("Shapes", R"({"name": "Root", "anchor": "stretch", "children": [
    {"name": "Dimmer", "anchor": "stretch", "touch": true, "image": {}},
    {"name": "Play", "size": [400, 200], "button": {"op": "A"}}]})");
  // Finds a widget's place in the snapshot by its path. Both returns must be int, since the
  // lambda's return type is deduced from them.
  auto indexOf = [](const Snapshot& shot, const std::string& path) {
    for (std::size_t i = 0; i < shot.widgets.size(); ++i)
      if (shot.widgets[i].path == path) return static_cast<int>(i);
    // Marks the test as failed and goes on, so a missing widget is reported even where a
    // comparison with -1 would happen to hold. An ASSERT cannot be used here, as it returns no
    // value.
    ADD_FAILURE() << "no " << path;
    return -1;
  };
  Snapshot shot = takeSnapshot(f.engine, texts);
  // The root shows nothing of its own: only what a rule looks at is kept.
  EXPECT_EQ(shot.widgets.size(), 2u);
  // The blocker is kept as an index into this snapshot's widgets, so it means nothing in another
  // one.
  EXPECT_EQ(shot.topBlocker, indexOf(shot, "Root/Dimmer"));
  // Drawn after the dimmer, the button lies above it.
  EXPECT_TRUE(shot.inReach(indexOf(shot, "Root/Play")));
  // A box over it all: its dimmer, in the overlay, is the topmost now.
  f.engine.messageBox().show("Title", "Text", {"Yes", "No"}, [](const std::string&) {});
  f.frames(5);
  // Taken again because the earlier snapshot knows nothing of the box. The indices change with it,
  // which is why each check below looks its widget up anew.
  shot = takeSnapshot(f.engine, texts);
  EXPECT_EQ(shot.topBlocker, indexOf(shot, "Overlay/MessageBox"));
  // The dimmer that was the topmost blocker a moment ago is now covered itself, and so is the
  // button that lay above it.
  EXPECT_FALSE(shot.inReach(indexOf(shot, "Root/Dimmer")));
  EXPECT_FALSE(shot.inReach(indexOf(shot, "Root/Play")));
  // The blocker counts as within reach itself; only what lies under it is cut off.
  EXPECT_TRUE(shot.inReach(shot.topBlocker));
  EXPECT_TRUE(shot.inReach(indexOf(shot, "Overlay/MessageBox/Box/Buttons/Button1")));
  // The widget comes first and the one that holds it second. The button is three levels below the
  // box's dimmer, so being inside covers more than direct children.
  EXPECT_TRUE(shot.inside(indexOf(shot, "Overlay/MessageBox/Box/Buttons/Button1"), shot.topBlocker));
}

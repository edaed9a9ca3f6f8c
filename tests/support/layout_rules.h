#pragma once
// The rules a screen's layout keeps in every window, checked on what the
// screen shows at one moment:
//   1. every shown widget lies inside the window, but for what a clipping
//      ancestor cuts away;
//   2. two touch targets overlap only when one holds the other, or one is a
//      blocker (a touch target over the whole window, the dimmer under a box);
//   3. every label's text fits its rectangle, laid out as the drawing code
//      lays it: each line's width, and its lines' height to the last one's
//      em (the leading under it may pass);
//   4. the board is as large as the window's shape asks;
//   5. no touch target a finger can reach is smaller than 1/11 of the window's
//      shorter side, but the board's cells;
//   6. text is no smaller, for the window's shorter side, than on the phone,
//      but the board's, which follows the board's size (rule 4).
// Widgets under the topmost blocker are out of reach and are left to the
// state without it: only the blocker and what lies above it are checked.
// Sizes are pixels of the window, y down, with 1 px of tolerance.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/geometry.h"
#include "platform/renderer.h"
#include "platform/text_layout.h"
#include "platform/widget.h"

namespace testing_support {

// One widget of the screen, the overlay or the kept objects that a rule looks
// at (a shown one, or the board), as a player sees it.
struct SeenWidget {
  std::string path;  // names from its root, "[i]" where siblings share a name
  int parent = -1;   // index of its nearest ancestor in the snapshot, -1 for none
  platform::Rect rect;
  platform::Rect seen;  // the part of `rect` inside every clipping ancestor
  bool shown = false;   // drawn (an image or a text) or a touch target, with an area
  bool touch = false;
  bool blocker = false;  // a touch target over the whole window
  bool board = false;    // the board itself
  bool onBoard = false;  // below the board: its cells
  // A drawn label, laid out as the drawing code lays it: the size it is drawn
  // at (after shrinking towards its minimum), and each line's text and width.
  bool text = false;
  float fontPixels = 0, requestedPixels = 0, minPixels = 0;
  float lineHeight = 0;
  std::vector<std::string> lineTexts;
  std::vector<float> lineWidths;
};

// What one moment of a screen shows, in drawing order (kept objects, screen,
// overlay); touches go to the last drawn first. Widgets that are hidden, or
// shown by none of their parts, are left out.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<SeenWidget> widgets;
  int topBlocker = -1;  // index of the topmost blocker, -1 when there is none

  float shorterSide() const { return static_cast<float>(width < height ? width : height); }
  // Whether `index` is `ancestor` or lies below it.
  bool inside(int index, int ancestor) const;
  // Whether the rules look at this widget: at or above the topmost blocker.
  bool inReach(int index) const { return index >= topBlocker; }
};

// Lays labels out as the drawing code does, with one measurer, and keeps
// each layout: the same labels come back in every state of a screen, and
// the cells of a board share a few.
class TextLayouts {
 public:
  explicit TextLayouts(platform::TextMeasurer& measurer) : measurer_(measurer) {}
  const platform::TextBlock& of(const std::string& markup, platform::Color color, const platform::TextBox& box);

 private:
  platform::TextMeasurer& measurer_;
  std::unordered_map<std::string, platform::TextBlock> blocks_;
};

// Lays the screen out and reads it. `boardName` names the board whose cells
// rule 5 leaves to rule 4.
Snapshot takeSnapshot(platform::Engine& engine, TextLayouts& texts, std::string_view boardName = "PanelGrille");

struct Fault {
  int rule = 0;
  std::string path;
  std::string detail;  // the numbers, as the layout's author needs them
};

// Rules 1 to 5.
std::vector<Fault> checkLayout(const Snapshot& shot);

// Rule 4's least side of the board for a window.
float leastBoardSide(int width, int height, std::string* why = nullptr);

// Each drawn label in reach: its font size over the window's shorter side.
std::map<std::string, float> textScales(const Snapshot& shot);

// Rule 6: each drawn label in reach against the same label's scale on the
// phone (`phone`, from textScales); labels the phone did not show are skipped.
std::vector<Fault> checkTextScale(const Snapshot& shot, const std::map<std::string, float>& phone);

}  // namespace testing_support

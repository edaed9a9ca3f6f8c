/*
 * Turns a laid-out frame of an engine into a flat list of widgets and checks that list against six
 * numbered layout rules, each breach becoming a Fault with the widget's path and measurements.
 * takeSnapshot has Reader walk the widget trees in drawing order, so a parent's index is lower
 * than its children's and a later index lies on top. TextLayouts keeps the text layouts that the
 * walk asks for. checkLayout applies rules 1 to 5 to one snapshot; rule 6 compares two, so
 * textScales must first be taken from the phone's snapshot and handed to checkTextScale.
 */
#include "layout_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace testing_support {

using platform::Rect;

namespace {

// Pixels a rectangle may pass an edge by, a line its box by.
constexpr float kTolerance = 1.0f;
// How much smaller than on the phone text may be drawn.
constexpr float kTextScaleTolerance = 0.02f;
// Below this opacity the drawing code draws nothing of a widget.
constexpr float kInvisible = 0.001f;

std::string number(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
  return buf;
}

// Takes a fraction, not a percentage: 0.05 reads as 5.00 %.
std::string percent(float share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f %%", static_cast<double>(share * 100));
  return buf;
}

std::string size(const Rect& r) { return number(r.w) + "x" + number(r.h) + " px"; }

std::string place(const Rect& r) { return "at " + number(r.x) + "," + number(r.y) + " " + size(r); }

// A rectangle clipped away entirely has a side of 0 from intersect and so counts as having no
// area.
bool hasArea(const Rect& r) { return r.w > 0.01f && r.h > 0.01f; }

// Rectangles that do not meet give a size of 0, never a negative one: spans 0 to 10 and 20 to 30
// give 10 - 20, raised to 0.
Rect intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// A text as a fault line quotes it: short, on one line.
std::string quoted(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? ' ' : c;
  constexpr std::size_t kLongest = 48;
  if (out.size() > kLongest) {
    // The limit is in bytes. out[cut] is the first byte left out; while it is a continuation byte
    // the cut would split a character, so it moves back to that character's lead byte. A
    // three-byte character starting at byte 47 is thus dropped whole.
    std::size_t cut = kLongest;
    // Never inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  }
  return "\"" + out + "\"";
}

// Walks a tree depth first, carrying opacity, clip and board membership down from parent to child,
// and appends the widgets worth checking to the snapshot.
class Reader {
 public:
  Reader(platform::Engine& engine, TextLayouts& texts, std::string_view boardName, Snapshot& shot)
      : engine_(engine), texts_(texts), boardName_(boardName), shot_(shot) {}

  // `parent` is the nearest ancestor kept in the snapshot, -1 for none; the
  // path so far, down to `w` itself, is in `path_`.
  void visit(const platform::Widget& w, int parent, float parentAlpha, std::optional<Rect> clip, bool onBoard) {
    // Opacity multiplies down the tree: a half-opaque child of a half-opaque parent shows at 0.25.
    const float alpha = parentAlpha * w.opacity();
    const bool visible = alpha > kInvisible;
    SeenWidget s;
    s.parent = parent;
    s.rect = engine_.canvasToScreen(w.worldRect());
    // The part left by the ancestors' clips. It is not cut to the window, because rule 1 measures
    // how far it passes the window's edges.
    s.seen = clip ? intersect(s.rect, *clip) : s.rect;
    s.touch = w.touchTarget();
    s.board = w.name() == boardName_;
    s.onBoard = onBoard;
    // The colour's own alpha counts as well, rounded to a whole step: alpha 1 at opacity 0.4
    // rounds to 0 and draws nothing.
    const bool image = visible && w.image && std::lround(static_cast<float>(w.color().a) * alpha) > 0;
    // Has to come before shown is worked out, since layOut is what sets s.text.
    if (visible && w.label && !w.label->text.empty() && hasArea(s.rect)) layOut(w, s);
    // A touch target counts even when nothing of it is drawn, because it still takes touches.
    s.shown = hasArea(s.rect) && (image || s.text || s.touch);
    // A touch target over the whole window, such as a dimmer behind a box, give or take the
    // tolerance at each edge.
    s.blocker = s.shown && s.touch && s.seen.x <= kTolerance && s.seen.y <= kTolerance &&
                s.seen.x + s.seen.w >= static_cast<float>(shot_.width) - kTolerance &&
                s.seen.y + s.seen.h >= static_cast<float>(shot_.height) - kTolerance;
    std::optional<Rect> childClip = clip;
    // A widget's own clip applies to its children and not to itself; nested clips can only shrink.
    if (w.clipsChildren()) childClip = clip ? intersect(*clip, s.rect) : s.rect;
    const bool childrenOnBoard = onBoard || s.board;
    // Only what a rule looks at is kept; containers still clip and place.
    int below = parent;
    // The board is kept even when it draws nothing itself, so that rule 4 can measure it. For a
    // widget left out, its children get the nearest kept ancestor as their parent.
    if (s.shown || s.board) {
      below = static_cast<int>(shot_.widgets.size());
      // Overwritten by each later blocker, so after the walk it names the one drawn last.
      if (s.blocker) shot_.topBlocker = below;
      s.path = path_;
      shot_.widgets.push_back(std::move(s));
    }
    // Siblings of one name are told apart by their index; most have none.
    bool shared = false;
    // Inactive siblings count here and in the index below, so a widget's path stays the same when
    // a sibling is hidden or shown. Those about to be destroyed do not.
    for (std::size_t i = 0; i < w.childCount() && !shared; ++i)
      for (std::size_t j = i + 1; j < w.childCount() && !shared; ++j)
        shared = w.child(i)->name() == w.child(j)->name() && !w.child(i)->destroyPending() &&
                 !w.child(j)->destroyPending();
    for (const auto& c : w.children()) {
      if (!c->activeSelf() || c->destroyPending()) continue;
      const std::size_t length = path_.size();
      path_ += '/';
      path_ += c->name();
      // Children Row, Row and Title become /Row[0], /Row[1] and /Title: a name that occurs once
      // gets no index even beside repeated ones.
      if (shared) {
        int named = 0, index = 0;
        for (const auto& other : w.children()) {
          if (other->destroyPending() || other->name() != c->name()) continue;
          if (other.get() == c.get()) index = named;
          ++named;
        }
        if (named > 1) path_ += "[" + std::to_string(index) + "]";
      }
      visit(*c, below, alpha, childClip, childrenOnBoard);
      // Cuts the path back to this widget's own before the next sibling is added.
      path_.resize(length);
    }
  }

  // Each root of the snapshot: kept objects, the screen, the overlay.
  void visitRoot(const platform::Widget& root) {
    if (!root.activeSelf() || root.destroyPending()) return;
    // Starts afresh for each root, with full opacity, no clip and no parent.
    path_ = root.name();
    visit(root, -1, 1, std::nullopt, false);
  }

 private:
  // As the drawing code lays a label out: its rectangle, the size it asks
  // for and the least it shrinks to, at the widget's scale.
  void layOut(const platform::Widget& w, SeenWidget& s) {
    const platform::LabelPart& label = *w.label;
    // Font sizes are in canvas units and follow the vertical scale: size 40 at a canvas scale of
    // 0.5 and a world scale of 1 is 20 pixels.
    const float unitPixels = engine_.canvasScale() * w.worldScale().y;
    platform::TextBox box;
    // The box is the full rectangle, not its clipped part, since a clip hides text without
    // wrapping or shrinking it.
    box.width = s.rect.w;
    box.height = s.rect.h;
    box.fontPixels = label.fontSize * unitPixels;
    box.minFontPixels = label.minFontSize * unitPixels;
    box.wrap = label.wrap;
    box.hAlign = label.hAlign;
    box.vAlign = label.vAlign;
    box.face = label.face;
    box.language = engine_.language();
    const platform::TextBlock& block = texts_.of(label.text, label.color, box);
    s.text = true;
    s.requestedPixels = box.fontPixels;
    s.minPixels = box.minFontPixels;
    // The size after any shrinking, kept beside the requested and least sizes so that a fault can
    // tell all three.
    s.fontPixels = block.style.size;
    s.lineHeight = block.lineHeight;
    for (const auto& line : block.lines) {
      std::string text;
      // Runs are joined into the line's plain text, which is what the fault messages quote.
      for (const auto& run : line.runs) text += run.text;
      s.lineTexts.push_back(std::move(text));
      s.lineWidths.push_back(line.width);
    }
  }

  platform::Engine& engine_;
  TextLayouts& texts_;
  std::string_view boardName_;
  Snapshot& shot_;
  std::string path_;
};

const SeenWidget& at(const Snapshot& shot, int index) { return shot.widgets[static_cast<std::size_t>(index)]; }

// A touch target a finger can reach: shown, in reach, with a part on screen.
bool reachableTarget(const Snapshot& shot, int i) {
  // Blockers are left out: one that covers the window would overlap each target it meets.
  const SeenWidget& w = at(shot, i);
  return shot.inReach(i) && w.shown && w.touch && !w.blocker && hasArea(w.seen);
}

void checkInsideTheWindow(const Snapshot& shot, std::vector<Fault>& faults) {
  const float width = static_cast<float>(shot.width), height = static_cast<float>(shot.height);
  const int count = static_cast<int>(shot.widgets.size());
  std::vector<std::string> out(shot.widgets.size());
  for (int i = 0; i < count; ++i) {
    const SeenWidget& w = at(shot, i);
    // Content that a clip hides completely is no fault, wherever its rectangle lies.
    if (!shot.inReach(i) || !w.shown || !hasArea(w.seen)) continue;
    const Rect& s = w.seen;
    // How far each edge is passed, positive when outside: in a window 1080 wide, a widget at 1000
    // that is 100 wide passes the right edge by 20.
    const std::pair<const char*, float> edges[] = {
        {"left", -s.x}, {"top", -s.y}, {"right", s.x + s.w - width}, {"bottom", s.y + s.h - height}};
    std::string passes;
    for (const auto& [edge, by] : edges)
      if (by > kTolerance) passes += std::string(passes.empty() ? "" : ", ") + "the " + edge + " edge by " + number(by);
    if (passes.empty()) continue;
    const bool cut = !(s == w.rect);
    out[static_cast<std::size_t>(i)] = (cut ? "its part inside the clip " : "") + place(s) + " passes " + passes +
                                       " px";
  }
  // A widget that lies out with its container is the container's fault: one
  // line for the outermost, counting those inside it.
  std::vector<int> inside(shot.widgets.size(), 0);
  std::vector<int> owner(shot.widgets.size(), -1);
  for (int i = 0; i < count; ++i) {
    if (out[static_cast<std::size_t>(i)].empty()) continue;
    // Climbs to the root without stopping at the first hit, so the owner ends up as the outermost
    // ancestor that is itself out.
    for (int p = at(shot, i).parent; p >= 0; p = at(shot, p).parent)
      if (!out[static_cast<std::size_t>(p)].empty()) owner[static_cast<std::size_t>(i)] = p;
    if (owner[static_cast<std::size_t>(i)] >= 0) ++inside[static_cast<std::size_t>(owner[static_cast<std::size_t>(i)])];
  }
  for (int i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (out[k].empty() || owner[k] >= 0) continue;
    std::string detail = out[k] + " (window " + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ")";
    if (inside[k] > 0) detail += ", with " + std::to_string(inside[k]) + " widgets inside it";
    faults.push_back({1, at(shot, i).path, detail});
  }
}

void checkOverlaps(const Snapshot& shot, std::vector<Fault>& faults) {
  std::vector<int> targets;
  for (int i = 0; i < static_cast<int>(shot.widgets.size()); ++i)
    if (reachableTarget(shot, i)) targets.push_back(i);
  std::vector<std::pair<int, int>> pairs;
  std::vector<Rect> overlaps;
  for (std::size_t a = 0; a < targets.size(); ++a)
    for (std::size_t b = a + 1; b < targets.size(); ++b) {
      const int i = targets[a], j = targets[b];
      // A target inside another, like a button on a touchable panel, is nesting and not an
      // overlap.
      if (shot.inside(j, i) || shot.inside(i, j)) continue;
      const Rect o = intersect(at(shot, i).seen, at(shot, j).seen);
      // Both sides must exceed the tolerance, so targets that share an edge pass.
      if (o.w <= kTolerance || o.h <= kTolerance) continue;
      pairs.emplace_back(i, j);
      overlaps.push_back(o);
    }
  // Children of two overlapping targets overlap too: the pair of outermost
  // targets says it once.
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // A pair is dropped when another pair holds both its ends, in either order. A widget counts as
    // inside itself, so panel A with a button of panel B is covered by the pair A and B.
    const auto [i, j] = pairs[k];
    bool covered = false;
    for (std::size_t m = 0; m < pairs.size() && !covered; ++m) {
      if (m == k) continue;
      const auto [p, q] = pairs[m];
      covered = (shot.inside(i, p) && shot.inside(j, q)) || (shot.inside(i, q) && shot.inside(j, p));
    }
    if (covered) continue;
    // The one drawn later takes the touch where they meet.
    faults.push_back({2, at(shot, i).path,
                      place(at(shot, i).seen) + " overlaps " + at(shot, j).path + " " + place(at(shot, j).seen) +
                          " by " + size(overlaps[k]) + "; the touch goes to the latter there"});
  }
}

void checkTexts(const Snapshot& shot, std::vector<Fault>& faults) {
  for (int i = 0; i < static_cast<int>(shot.widgets.size()); ++i) {
    const SeenWidget& w = at(shot, i);
    if (!shot.inReach(i) || !w.shown || !w.text) continue;
    std::string detail;
    // Measured against the full rectangle: a line that a scrolling view cuts off is no fault, one
    // wider than its own box is.
    for (std::size_t l = 0; l < w.lineWidths.size(); ++l)
      if (w.lineWidths[l] > w.rect.w + kTolerance)
        detail += std::string(detail.empty() ? "" : "; ") + "line " + std::to_string(l + 1) + " " +
                  quoted(w.lineTexts[l]) + " " + number(w.lineWidths[l]) + " px wide > " + number(w.rect.w);
    // The glyphs reach a line's em, its font size; the leading below the
    // last line (a Japanese font's is wide) may pass the box.
    const std::size_t lines = w.lineWidths.size();
    const float high = lines == 0 ? 0 : w.lineHeight * static_cast<float>(lines - 1) + w.fontPixels;
    if (high > w.rect.h + kTolerance)
      detail += std::string(detail.empty() ? "" : "; ") + std::to_string(lines) + " lines of " +
                number(w.lineHeight) + ", the last one's em " + number(w.fontPixels) + " = " + number(high) +
                " px high > " + number(w.rect.h);
    if (detail.empty()) continue;
    std::string font = "at " + number(w.fontPixels) + " px";
    // A least size of 0 means the label does not shrink.
    if (w.minPixels > 0)
      font += " (asks " + number(w.requestedPixels) + ", shrinks to " + number(w.minPixels) + ")";
    else
      font += " (no minSize)";
    // The text as it reads, without its mark-up.
    std::string reads;
    for (const auto& line : w.lineTexts) reads += (reads.empty() ? "" : " ") + line;
    faults.push_back({3, w.path, quoted(reads) + " in " + size(w.rect) + " " + font + ": " + detail});
  }
}

// Rule 4. Measures the shorter side, so a stretched board gains nothing from its longer one, and
// stops after the first board in reach.
void checkBoard(const Snapshot& shot, std::vector<Fault>& faults) {
  for (int i = 0; i < static_cast<int>(shot.widgets.size()); ++i) {
    const SeenWidget& w = at(shot, i);
    if (!shot.inReach(i) || !w.board || !hasArea(w.rect)) continue;
    std::string why;
    const float least = leastBoardSide(shot.width, shot.height, &why);
    const float side = std::min(w.rect.w, w.rect.h);
    // The hundredth of a pixel absorbs rounding in the scaled rectangle.
    if (side + 0.01f < least) {
      std::string shape = std::fabs(w.rect.w - w.rect.h) > kTolerance ? " (" + size(w.rect) + ", not square)" : "";
      faults.push_back({4, w.path, "side " + number(side) + " px" + shape + " < " + number(least) + " (" + why + ")"});
    }
    return;
  }
}

void checkTargetSizes(const Snapshot& shot, std::vector<Fault>& faults) {
  // On a screen whose shorter side is 1080 this asks for about 98.2 pixels each way.
  const float least = shot.shorterSide() / 11.0f;
  for (int i = 0; i < static_cast<int>(shot.widgets.size()); ++i) {
    const SeenWidget& w = at(shot, i);
    // The board's cells are exempt, as their size follows from the board's. Sizes are taken before
    // clipping, so a button scrolled half out of view is not reported.
    if (!reachableTarget(shot, i) || w.onBoard) continue;
    if (w.rect.w + 0.01f >= least && w.rect.h + 0.01f >= least) continue;
    faults.push_back({5, w.path, size(w.rect) + " < " + number(least) + " (1/11 of the shorter side)"});
  }
}

}  // namespace

// Follows the parent links up to -1. A widget counts as inside itself, which the overlap check
// relies on.
bool Snapshot::inside(int index, int ancestor) const {
  for (int i = index; i >= 0; i = widgets[static_cast<std::size_t>(i)].parent)
    if (i == ancestor) return true;
  return false;
}

const platform::TextBlock& TextLayouts::of(const std::string& markup, platform::Color color,
                                           const platform::TextBox& box) {
  std::string key;
  // The raw bytes of each float go into the key, so a stored layout is reused only for exactly the
  // same sizes.
  for (float f : {box.width, box.height, box.fontPixels, box.minFontPixels})
    key.append(reinterpret_cast<const char*>(&f), sizeof f);
  key += static_cast<char>(box.wrap);
  key += static_cast<char>(box.hAlign);
  key += static_cast<char>(box.vAlign);
  key += static_cast<char>(box.face);
  for (auto channel : {color.r, color.g, color.b, color.a}) key += static_cast<char>(channel);
  // The parts of fixed length come first, and the newline keeps the language apart from the text
  // after it. Whatever changes the layout has to be in this key, or a block made for another box
  // would be returned.
  key += box.language + '\n' + markup;
  // Finds the block or inserts an empty one in a single step; the text is laid out only for a new
  // entry.
  auto [at, fresh] = blocks_.try_emplace(std::move(key));
  if (fresh) {
    at->second = platform::layoutText(markup, color, box, measurer_);
    // The style views the box's language, which lives no longer than the box.
    at->second.style.language = {};
  }
  return at->second;
}

Snapshot takeSnapshot(platform::Engine& engine, TextLayouts& texts, std::string_view boardName) {
  // Has to run first, as the walk reads the rectangles that the layout pass places.
  engine.layout();
  Snapshot shot;
  shot.width = engine.screenWidth();
  shot.height = engine.screenHeight();
  Reader reader(engine, texts, boardName, shot);
  // In the order the engine draws them.
  for (const auto& kept : engine.keptObjects()) reader.visitRoot(*kept);
  // There may be no screen, while the overlay is there in any case.
  if (platform::Widget* screen = engine.screenRoot()) reader.visitRoot(*screen);
  reader.visitRoot(engine.overlay());
  return shot;
}

float leastBoardSide(int width, int height, std::string* why) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float a = h > 0 ? w / h : 0;
  struct Bound {
    float share;
    float side;
    const char* of;
  };
  // The share depends on width over height. 1080x2340 is 0.46 and asks for 0.9 * 1080 = 972
  // pixels; 1200x1600 is 0.75 and asks for 960; 1000x1000 asks for 600; 1920x1080 is 1.78 and asks
  // for 0.88 * 1080 = 950.4. A height of 0 counts as the narrowest shape.
  const Bound bound = a < 0.6f    ? Bound{0.9f, w, "the width"}
                      : a < 0.8f  ? Bound{0.8f, w, "the width"}
                      : a < 1.25f ? Bound{0.6f, std::min(w, h), "the shorter side"}
                                  : Bound{0.88f, h, "the height"};
  // Optional: a caller that wants just the number passes null. For 1080x2340 it reads 90 % of the
  // width 1080.0.
  if (why)
    *why = std::to_string(static_cast<int>(std::lround(bound.share * 100))) + " % of " + bound.of + " " +
           number(bound.side);
  return bound.share * bound.side;
}

std::vector<Fault> checkLayout(const Snapshot& shot) {
  std::vector<Fault> faults;
  checkInsideTheWindow(shot, faults);
  checkOverlaps(shot, faults);
  checkTexts(shot, faults);
  checkBoard(shot, faults);
  checkTargetSizes(shot, faults);
  return faults;
}

// Gives each text's size as a share of the shorter side, which makes windows of different sizes
// comparable: 54 pixels on 1080 is 0.05.
std::map<std::string, float> textScales(const Snapshot& shot) {
  std::map<std::string, float> scales;
  for (int i = 0; i < static_cast<int>(shot.widgets.size()); ++i) {
    const SeenWidget& w = at(shot, i);
    // The board's digits and marks grow and shrink with the board, whose
    // least size rule 4 sets for each shape.
    if (shot.inReach(i) && w.shown && w.text && !w.onBoard) scales[w.path] = w.fontPixels / shot.shorterSide();
  }
  return scales;
}

std::vector<Fault> checkTextScale(const Snapshot& shot, const std::map<std::string, float>& phone) {
  std::vector<Fault> faults;
  const float shorter = shot.shorterSide();
  for (const auto& [path, scale] : textScales(shot)) {
    auto found = phone.find(path);
    // Texts the phone did not show have nothing to be compared with, and larger ones pass. A phone
    // scale of 0.05 allows down to 0.049, which is 78.4 pixels on a shorter side of 1600.
    if (found == phone.end() || scale >= found->second * (1 - kTextScaleTolerance)) continue;
    faults.push_back({6, path,
                      number(scale * shorter) + " px < " + number(found->second * shorter) + " px: " + percent(scale) +
                          " of the shorter side " + number(shorter) + ", " + percent(found->second) + " on the phone"});
  }
  return faults;
}

}  // namespace testing_support

#pragma once
// The retained widget tree. Geometry follows a y-up convention: a widget's
// rectangle is placed in its parent's rectangle by anchors (fractions of the
// parent's size), an anchored position and a size delta, around its pivot;
// its local position is its pivot relative to the parent's pivot.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/geometry.h"
#include "platform/operations.h"
#include "platform/renderer.h"
#include "platform/screen_shape.h"

namespace platform {

class Engine;
class Script;

struct ImagePart {
  Shape shape = Shape::Rect;
  float cornerRadius = 0;  // in the widget's own units
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct LabelPart {
  std::string text;       // may carry <color=…> mark-up
  std::string textKey;    // "^KEY": the text follows the text table's language
  float fontSize = 36;    // in the widget's own units
  float minFontSize = 0;  // > 0: shrink down to this size until the text fits
  Color color{0, 0, 0, 255};
  FontFace face = FontFace::Regular;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = true;
};

struct ButtonBinding {
  std::string operation;
  Arg arg;
  std::string target;  // child path from the screen root; empty: upward from the button
};

struct ButtonPart {
  std::vector<ButtonBinding> bindings;
  bool interactable = true;
  bool pressed = false;  // pointer is down on it (drawn slightly smaller)
};

enum class ScrollMovement { Elastic, Unrestricted, Clamped };

struct ScrollPart {
  std::string contentName;  // child that moves
  bool horizontal = false;
  bool vertical = true;
  bool enabled = true;
  ScrollMovement movement = ScrollMovement::Elastic;
  Vec2 velocity;  // units per second while coasting
  bool dragging = false;
  std::function<void(Vec2)> onValueChanged;  // the normalized position after each move
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

struct AspectFitterPart {
  AspectMode mode = AspectMode::FitInParent;
  float aspectRatio = 1;  // width / height
};

// A column (or a row): the shown children lie one under the other from its
// top (one after the other from its left), in their order, `spacing` apart; a
// hidden child takes no room. Each child keeps the height (width) and the
// place across that its anchors and size give it, and its anchored position
// still nudges it from its place. The room the children leave is shared among
// those with a weight, in proportion to it. A child that starts a new line
// (Widget::newLine) is laid from the stack's start again, with those after it
// up to the next such child: each line shares its own room, and each child
// keeps the place across that its anchors give it, so the lines of a row lie
// where their children's anchors put them.
struct StackPart {
  float spacing = 0;  // in the widget's own units
  bool row = false;
};

// Where a widget lies and how big its text and corners are: what a layout may
// give it for each shape of the window.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{}, sizeDelta{100, 100}, scale{1, 1};
  float weight = 0;
  bool newLine = false;
  std::optional<AspectFitterPart> aspect;
  std::optional<StackPart> stack;
  struct Text {
    float fontSize = 36, minFontSize = 0;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
  };
  std::optional<Text> text;          // a label's
  std::optional<float> cornerRadius;  // an image's
};

// The parts of a placement, to say which of them a widget's shapes change.
enum PlacementPart : unsigned {
  kPlaceAnchors = 1u << 0,
  kPlacePivot = 1u << 1,
  kPlacePosition = 1u << 2,
  kPlaceSize = 1u << 3,
  kPlaceScale = 1u << 4,
  kPlaceWeight = 1u << 5,
  kPlaceAspect = 1u << 6,
  kPlaceStack = 1u << 7,
  kPlaceText = 1u << 8,
  kPlaceCorners = 1u << 9,
  kPlaceNewLine = 1u << 10,
  kPlaceAll = (1u << 11) - 1,
};
// The parts in which two placements differ.
unsigned differingParts(const Placement& a, const Placement& b);

// A widget's placement for every shape of the window, and the parts that
// change from one shape to another: a change of shape sets only those, so
// what a script or an animation does to the others (a zoom, a fade) stays.
struct ShapedPlacements {
  std::array<Placement, kScreenShapes.size()> byShape;
  unsigned varying = kPlaceAll;
  const Placement& of(ScreenShape shape) const { return byShape[static_cast<std::size_t>(shape)]; }
};

class Widget {
 public:
  explicit Widget(std::string name);
  ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Tree.
  Widget* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Widget* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  Widget& addChild(std::unique_ptr<Widget> child);
  std::unique_ptr<Widget> detach();                // removes this widget from its parent
  Widget* findChild(std::string_view path) const;  // "a/b/c", direct names at each step
  Widget* findDescendant(std::string_view name);   // depth first, this widget included
  void moveToFront();                              // drawn last among its siblings
  void moveToBack();                               // drawn first
  int siblingIndex() const;
  std::string path() const;  // names from the root, "/"-separated

  // Activity: an inactive widget and its children neither draw nor take touches.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Rectangle.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 localScale() const { return scale_; }
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 pivot);
  void setAnchoredPosition(Vec2 position);
  void setSizeDelta(Vec2 size);
  void setLocalScale(Vec2 scale);
  // Stretches between the anchors with the given distances to their points.
  void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;

  Vec2 size() const;  // the rectangle's own width and height
  Vec2 sizeIn(Vec2 parentSize) const;
  // Size and pivot position (from the parent's lower-left corner) in a parent of that size.
  void placeIn(Vec2 parentSize, Vec2& size, Vec2& pivotPosition) const;
  Vec2 localPosition() const;
  void setLocalPosition(Vec2 position);
  // In a stack: its share of the room the shown children leave (0: none).
  float weight() const { return weight_; }
  void setWeight(float weight);
  // In a stack: it starts a new line, laid from the stack's start again.
  bool newLine() const { return newLine_; }
  void setNewLine(bool newLine);

  // The placement as it stands, and set whole.
  Placement placement() const;
  void applyPlacement(const Placement& placement, unsigned parts = kPlaceAll);
  // Placements by the window's shape, from the layout file; null when the
  // layout gives this widget one placement for every shape.
  const std::shared_ptr<const ShapedPlacements>& shapedPlacements() const { return shaped_; }
  void setShapedPlacements(std::shared_ptr<const ShapedPlacements> shaped) { shaped_ = std::move(shaped); }

  // Looks.
  Color color() const { return color_; }
  void setColor(Color color);
  float opacity() const { return opacity_; }  // multiplies down the tree
  void setOpacity(float opacity);
  bool touchTarget() const { return touchTarget_; }
  void setTouchTarget(bool on) { touchTarget_ = on; }
  bool clipsChildren() const { return clipsChildren_; }
  void setClipsChildren(bool on);

  // Parts.
  std::optional<ImagePart> image;
  std::optional<LabelPart> label;
  std::optional<ButtonPart> button;
  std::optional<ScrollPart> scroll;
  std::optional<AspectFitterPart> aspect;
  std::optional<AnimatorPart> animator;
  std::optional<StackPart> stack;

  // Label text; adds a label part when there is none.
  void setText(std::string text);
  const std::string& text() const;

  // Scroll views: the content's position as fractions (0 = left / bottom,
  // 1 = right / top), as scroll views report it.
  Vec2 normalizedScrollPosition() const;
  void setNormalizedScrollPosition(Vec2 position);
  Widget* scrollContent() const;

  // Animations.
  bool play(std::string_view clip);
  bool setTrigger(std::string_view trigger);
  void stopAnimation();

  // Scripts, in the order they were attached.
  const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }
  Script& addScript(std::unique_ptr<Script> script);
  template <class T>
  T* script() const {
    for (const auto& s : scripts_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  Engine* engine() const { return engine_; }
  bool destroyPending() const { return destroyPending_; }

  // World placement, valid after the engine's last layout pass: the rectangle
  // in canvas units (y up) and the scale accumulated down the tree.
  const Rect& worldRect() const { return worldRect_; }
  Vec2 worldScale() const { return worldScale_; }
  std::shared_ptr<void>& textCache() { return textCache_; }
  void setWorldPlacement(const Rect& rect, Vec2 scale, Vec2 size) {
    worldRect_ = rect;
    worldScale_ = scale;
    layoutSize_ = size;
  }
  void sendScrollChanged(Vec2 position) {
    if (scroll && scroll->onValueChanged) scroll->onValueChanged(position);
  }

 private:
  friend class Engine;
  friend class Layout;
  // Tells the engine the tree is attached to that its rectangles need placing
  // again; a tree attached to no engine is placed when it joins one.
  void touchLayout();
  void setEngineRecursive(Engine* engine);
  void activeChanged(bool nowActive);

  std::string name_;
  Widget* parent_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Widget>> children_;
  std::vector<std::unique_ptr<Script>> scripts_;
  bool active_ = true;
  bool touchTarget_ = false;
  bool clipsChildren_ = false;
  bool destroyPending_ = false;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100}, scale_{1, 1};
  Color color_{255, 255, 255, 255};
  float opacity_ = 1;
  float weight_ = 0;
  bool newLine_ = false;
  std::shared_ptr<const ShapedPlacements> shaped_;
  Rect worldRect_;
  Vec2 worldScale_{1, 1};
  Vec2 layoutSize_;
  std::shared_ptr<void> textCache_;  // the drawing code's laid-out text
  // Where a widget lifted into the overlay came from, and how it lay there.
  struct LiftedFrom {
    Widget* parent;
    std::size_t index;
    Vec2 anchoredPosition, scale;
  };
  std::optional<LiftedFrom> liftedFrom_;
};

// True when `w` is `root` or lies below it; false for a null `w`.
bool isInside(const Widget* w, const Widget* root);

}  // namespace platform

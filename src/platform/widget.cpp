#include "platform/widget.h"

#include <algorithm>
#include <iterator>

#include "platform/engine.h"
#include "platform/script.h"

namespace platform {

bool isInside(const Widget* w, const Widget* root) {
  for (; w; w = w->parent())
    if (w == root) return true;
  return false;
}

void Widget::touchLayout() {
  if (engine_) engine_->touchLayout();
}

Widget::Widget(std::string name) : name_(std::move(name)) {}

Widget::~Widget() = default;

Widget& Widget::addChild(std::unique_ptr<Widget> child) {
  Widget& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  touchLayout();
  if (engine_) {
    ref.setEngineRecursive(engine_);
    if (ref.activeInHierarchy()) engine_->widgetActivated(ref);
  }
  return ref;
}

std::unique_ptr<Widget> Widget::detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Widget> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  touchLayout();
  return self;
}

void Widget::setEngineRecursive(Engine* engine) {
  engine_ = engine;
  for (auto& s : scripts_)
    if (engine) engine->attachScript(*this, *s);
  for (auto& c : children_) c->setEngineRecursive(engine);
}

Widget* Widget::findChild(std::string_view path) const {
  const Widget* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const Widget* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == step && !c->destroyPending_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Widget*>(at);
}

Widget* Widget::findDescendant(std::string_view name) {
  if (name_ == name && !destroyPending_) return this;
  for (auto& c : children_)
    if (Widget* w = c->findDescendant(name)) return w;
  return nullptr;
}

void Widget::moveToFront() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; });
  std::rotate(it, it + 1, s.end());
  touchLayout();
}

void Widget::moveToBack() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; });
  std::rotate(s.begin(), it, it + 1);
  touchLayout();
}

int Widget::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return -1;
}

std::string Widget::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool Widget::activeInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->active_ || w->destroyPending_) return false;
  return true;
}

void Widget::setActive(bool active) {
  if (active_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  active_ = active;
  touchLayout();
  if (engine_ && parentActive) activeChanged(active);
}

void Widget::activeChanged(bool nowActive) {
  if (nowActive)
    engine_->widgetActivated(*this);
  else
    engine_->widgetDeactivated(*this);
}

void Widget::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  touchLayout();
}
void Widget::setPivot(Vec2 pivot) {
  pivot_ = pivot;
  touchLayout();
}
void Widget::setAnchoredPosition(Vec2 position) {
  if (anchoredPosition_ == position) return;
  anchoredPosition_ = position;
  touchLayout();
}
void Widget::setSizeDelta(Vec2 size) {
  if (sizeDelta_ == size) return;
  sizeDelta_ = size;
  touchLayout();
}
void Widget::setLocalScale(Vec2 scale) {
  if (scale_ == scale) return;
  scale_ = scale;
  touchLayout();
}

void Widget::setOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = offsetMin + sizeDelta.
  sizeDelta_ = offsetMax - offsetMin;
  anchoredPosition_ = offsetMin + sizeDelta_ * pivot_;
  touchLayout();
}

Vec2 Widget::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 Widget::offsetMax() const { return offsetMin() + sizeDelta_; }

Vec2 Widget::size() const { return parent_ ? sizeIn(parent_->size()) : sizeDelta_; }

// The rectangle's size from its own anchors, size and aspect, before a stack
// shares out its room.
static Vec2 ownSizeIn(const Widget& w, Vec2 parentSize) {
  Vec2 span = (w.anchorMax() - w.anchorMin()) * parentSize;
  Vec2 s = span + w.sizeDelta();
  if (w.aspect && w.aspect->mode != AspectMode::None) {
    float r = w.aspect->aspectRatio;
    switch (w.aspect->mode) {
      case AspectMode::WidthControlsHeight: s.y = s.x / r; break;
      case AspectMode::HeightControlsWidth: s.x = s.y * r; break;
      case AspectMode::FitInParent:
        s = parentSize.x / parentSize.y > r ? Vec2{parentSize.y * r, parentSize.y}
                                            : Vec2{parentSize.x, parentSize.x / r};
        break;
      case AspectMode::EnvelopeParent:
        s = parentSize.x / parentSize.y < r ? Vec2{parentSize.y * r, parentSize.y}
                                            : Vec2{parentSize.x, parentSize.x / r};
        break;
      case AspectMode::None: break;
    }
  }
  return s;
}

static bool takesRoomInStack(const Widget& w) { return w.activeSelf() && !w.destroyPending(); }

static float along(Vec2 v, bool row) { return row ? v.x : v.y; }

// The children of a stack on the line of `child`: from the nearest child at
// or before it that starts a line (or the first), to the next that starts one.
struct StackLine {
  std::vector<std::unique_ptr<Widget>>::const_iterator begin, end;
};
static StackLine lineOf(const Widget& stack, const Widget& child) {
  const auto& children = stack.children();
  auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
  if (at == children.end()) return {children.end(), children.end()};
  auto begin = at;
  while (begin != children.begin() && !(*begin)->newLine()) --begin;
  auto end = std::next(at);
  while (end != children.end() && !(*end)->newLine()) ++end;
  return {begin, end};
}

Vec2 Widget::sizeIn(Vec2 parentSize) const {
  Vec2 s = ownSizeIn(*this, parentSize);
  const Widget* stackParent = parent_;
  if (weight_ <= 0 || !stackParent || !stackParent->stack || !takesRoomInStack(*this)) return s;
  // The room the shown children of its line leave along the stack, shared by weight.
  const bool row = stackParent->stack->row;
  float used = 0, weights = 0;
  int shown = 0;
  const StackLine line = lineOf(*stackParent, *this);
  for (auto it = line.begin; it != line.end; ++it) {
    const auto& sibling = *it;
    if (!takesRoomInStack(*sibling)) continue;
    used += along(ownSizeIn(*sibling, parentSize), row);
    weights += std::max(0.0f, sibling->weight_);
    ++shown;
  }
  used += stackParent->stack->spacing * static_cast<float>(std::max(0, shown - 1));
  float room = std::max(0.0f, along(parentSize, row) - used);
  float share = weights > 0 ? room * weight_ / weights : 0;
  (row ? s.x : s.y) += share;
  return s;
}

// Where the pivot lies in the parent's rectangle before the anchored position
// moves it, from the parent's lower-left corner: between its anchors, or, in a
// stack, after the shown siblings before it.
static Vec2 restingPivot(const Widget& w, Vec2 parentSize, Vec2 size) {
  Vec2 aMin = w.anchorMin() * parentSize, aMax = w.anchorMax() * parentSize;
  Vec2 at = aMin + (aMax - aMin) * w.pivot();
  const Widget* stack = w.parent();
  if (!stack || !stack->stack) return at;
  const bool row = stack->stack->row;
  float before = 0;
  for (auto it = lineOf(*stack, w).begin; it != stack->children().end() && it->get() != &w; ++it)
    if (takesRoomInStack(**it)) before += along((*it)->sizeIn(parentSize), row) + stack->stack->spacing;
  if (row)
    at.x = before + size.x * w.pivot().x;
  else
    at.y = parentSize.y - before - size.y * (1 - w.pivot().y);
  return at;
}

// The pivot's place in the parent's rectangle, from its lower-left corner.
// A widget fitted to its parent's proportions is centred in it.
static Vec2 pivotInParent(const Widget& w, Vec2 parentSize, Vec2 size) {
  if (w.aspect && (w.aspect->mode == AspectMode::FitInParent || w.aspect->mode == AspectMode::EnvelopeParent))
    return parentSize * 0.5f + size * (w.pivot() - Vec2{0.5f, 0.5f});
  return restingPivot(w, parentSize, size) + w.anchoredPosition();
}

void Widget::placeIn(Vec2 parentSize, Vec2& size, Vec2& pivotPosition) const {
  size = sizeIn(parentSize);
  pivotPosition = pivotInParent(*this, parentSize, size);
}

Vec2 Widget::localPosition() const {
  if (!parent_) return anchoredPosition_;
  Vec2 parentSize = parent_->size();
  return pivotInParent(*this, parentSize, sizeIn(parentSize)) - parentSize * parent_->pivot_;
}

void Widget::setLocalPosition(Vec2 position) {
  if (!parent_) {
    setAnchoredPosition(position);
    return;
  }
  Vec2 parentSize = parent_->size();
  setAnchoredPosition(position + parentSize * parent_->pivot_ - restingPivot(*this, parentSize, sizeIn(parentSize)));
}

void Widget::setWeight(float weight) {
  weight = std::max(0.0f, weight);
  if (weight_ == weight) return;
  weight_ = weight;
  touchLayout();
}

void Widget::setNewLine(bool newLine) {
  if (newLine_ == newLine) return;
  newLine_ = newLine;
  touchLayout();
}

Placement Widget::placement() const {
  Placement p;
  p.anchorMin = anchorMin_;
  p.anchorMax = anchorMax_;
  p.pivot = pivot_;
  p.anchoredPosition = anchoredPosition_;
  p.sizeDelta = sizeDelta_;
  p.scale = scale_;
  p.weight = weight_;
  p.newLine = newLine_;
  p.aspect = aspect;
  p.stack = stack;
  if (label) p.text = Placement::Text{label->fontSize, label->minFontSize, label->hAlign, label->vAlign, label->wrap};
  if (image) p.cornerRadius = image->cornerRadius;
  return p;
}

static bool sameAspect(const std::optional<AspectFitterPart>& a, const std::optional<AspectFitterPart>& b) {
  if (!a || !b) return !a && !b;
  return a->mode == b->mode && a->aspectRatio == b->aspectRatio;
}

static bool sameStack(const std::optional<StackPart>& a, const std::optional<StackPart>& b) {
  if (!a || !b) return !a && !b;
  return a->spacing == b->spacing && a->row == b->row;
}

static bool sameText(const std::optional<Placement::Text>& a, const std::optional<Placement::Text>& b) {
  if (!a || !b) return !a && !b;
  return a->fontSize == b->fontSize && a->minFontSize == b->minFontSize && a->hAlign == b->hAlign &&
         a->vAlign == b->vAlign && a->wrap == b->wrap;
}

unsigned differingParts(const Placement& a, const Placement& b) {
  unsigned parts = 0;
  if (!(a.anchorMin == b.anchorMin) || !(a.anchorMax == b.anchorMax)) parts |= kPlaceAnchors;
  if (!(a.pivot == b.pivot)) parts |= kPlacePivot;
  if (!(a.anchoredPosition == b.anchoredPosition)) parts |= kPlacePosition;
  if (!(a.sizeDelta == b.sizeDelta)) parts |= kPlaceSize;
  if (!(a.scale == b.scale)) parts |= kPlaceScale;
  if (a.weight != b.weight) parts |= kPlaceWeight;
  if (a.newLine != b.newLine) parts |= kPlaceNewLine;
  if (!sameAspect(a.aspect, b.aspect)) parts |= kPlaceAspect;
  if (!sameStack(a.stack, b.stack)) parts |= kPlaceStack;
  if (!sameText(a.text, b.text)) parts |= kPlaceText;
  if (a.cornerRadius != b.cornerRadius) parts |= kPlaceCorners;
  return parts;
}

void Widget::applyPlacement(const Placement& p, unsigned parts) {
  if (parts & kPlaceAnchors) {
    anchorMin_ = p.anchorMin;
    anchorMax_ = p.anchorMax;
  }
  if (parts & kPlacePivot) pivot_ = p.pivot;
  if (parts & kPlacePosition) anchoredPosition_ = p.anchoredPosition;
  if (parts & kPlaceSize) sizeDelta_ = p.sizeDelta;
  if (parts & kPlaceScale) scale_ = p.scale;
  if (parts & kPlaceWeight) weight_ = p.weight;
  if (parts & kPlaceNewLine) newLine_ = p.newLine;
  if (parts & kPlaceAspect) aspect = p.aspect;
  if (parts & kPlaceStack) stack = p.stack;
  if (label && p.text && (parts & kPlaceText)) {
    label->fontSize = p.text->fontSize;
    label->minFontSize = p.text->minFontSize;
    label->hAlign = p.text->hAlign;
    label->vAlign = p.text->vAlign;
    label->wrap = p.text->wrap;
  }
  if (image && p.cornerRadius && (parts & kPlaceCorners)) image->cornerRadius = *p.cornerRadius;
  touchLayout();
}

void Widget::setColor(Color color) { color_ = color; }

void Widget::setOpacity(float opacity) { opacity_ = std::clamp(opacity, 0.0f, 1.0f); }

void Widget::setClipsChildren(bool on) { clipsChildren_ = on; }

void Widget::setText(std::string text) {
  if (!label) label.emplace();
  label->text = std::move(text);
}

const std::string& Widget::text() const {
  static const std::string none;
  return label ? label->text : none;
}

Widget* Widget::scrollContent() const {
  if (!scroll) return nullptr;
  return findChild(scroll->contentName);
}

Vec2 Widget::normalizedScrollPosition() const {
  Widget* content = scrollContent();
  if (!content) return {0, 0};
  // x: 0 shows the content's left edge, 1 its right edge; y: 0 shows its
  // bottom, 1 its top.
  Vec2 view = size(), c = content->size();
  Vec2 room = c - view;
  Vec2 lowerLeft = content->localPosition() + size() * pivot_ - c * content->pivot_;
  Vec2 result{0, 0};
  if (room.x > 0) result.x = std::clamp(-lowerLeft.x / room.x, -1.0f, 2.0f);
  if (room.y > 0)
    result.y = std::clamp(-lowerLeft.y / room.y, -1.0f, 2.0f);
  else
    result.y = 1;
  if (room.x <= 0) result.x = 0;
  return result;
}

void Widget::setNormalizedScrollPosition(Vec2 position) {
  Widget* content = scrollContent();
  if (!content) return;
  Vec2 view = size(), c = content->size();
  Vec2 room = c - view;
  Vec2 lowerLeft = content->localPosition() + size() * pivot_ - c * content->pivot_;
  if (room.x > 0) lowerLeft.x = -position.x * room.x;
  if (room.y > 0)
    lowerLeft.y = -position.y * room.y;
  else
    lowerLeft.y = view.y - c.y;  // content shorter than the view sits at the top
  content->setLocalPosition(lowerLeft - size() * pivot_ + c * content->pivot_);
}

bool Widget::play(std::string_view clipName) {
  if (!animator) return false;
  auto it = animator->clips.find(clipName);
  if (it == animator->clips.end()) return false;
  animator->current = &it->second;
  animator->time = 0;
  return true;
}

bool Widget::setTrigger(std::string_view trigger) {
  if (!animator) return false;
  auto it = animator->triggers.find(trigger);
  if (it == animator->triggers.end()) return false;
  return play(it->second);
}

void Widget::stopAnimation() {
  if (animator) animator->current = nullptr;
}

Script& Widget::addScript(std::unique_ptr<Script> script) {
  Script& ref = *script;
  script->widget_ = this;
  scripts_.push_back(std::move(script));
  if (engine_) {
    engine_->attachScript(*this, ref);
    if (activeInHierarchy()) engine_->widgetActivated(*this);
  }
  return ref;
}

}  // namespace platform

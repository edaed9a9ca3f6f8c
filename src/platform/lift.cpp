// Widgets lifted into the overlay for a while, and put back.

#include <algorithm>
#include <vector>

#include "platform/engine.h"

namespace platform {

namespace {
// Each coordinate of `a` divided by that of `b`; a zero scale divides nothing.
Vec2 dividedBy(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y}; }
}  // namespace

bool Engine::overlayInUse() const {
  for (const auto& w : overlay_->children())
    if (w->activeSelf() && !w->destroyPending() && !w->liftedFrom_) return true;
  return false;
}

void Engine::moveUnder(Widget& widget, Widget& parent, std::size_t index) {
  std::unique_ptr<Widget> owned = widget.detach();
  if (!owned) return;
  owned->parent_ = &parent;
  auto& siblings = parent.children_;
  siblings.insert(siblings.begin() + static_cast<long>(std::min(index, siblings.size())), std::move(owned));
  touchLayout();
}

void Engine::lift(Widget& widget) {
  if (widget.liftedFrom_) {
    if (overlay_->children_.back().get() != &widget) widget.moveToFront();
    return;
  }
  Widget* home = widget.parent();
  if (!home || home == overlay_.get() || widget.destroyPending_) return;
  layout();
  // The pivot's point on the canvas and the scale the widget is drawn at.
  const Rect& r = widget.worldRect();
  const Vec2 pivotAt{r.x + r.w * widget.pivot().x, r.y + r.h * widget.pivot().y};
  const Vec2 overlayScale = overlay_->localScale();
  widget.liftedFrom_ = Widget::LiftedFrom{home, static_cast<std::size_t>(widget.siblingIndex()),
                                          widget.anchoredPosition(), widget.localScale()};
  moveUnder(widget, *overlay_, overlay_->childCount());
  widget.setLocalScale(dividedBy(widget.worldScale(), overlayScale));
  widget.setLocalPosition(dividedBy(pivotAt, overlayScale) - overlay_->size() * overlay_->pivot());
}

void Engine::lower(Widget& widget) {
  if (!widget.liftedFrom_) return;
  const Widget::LiftedFrom from = *widget.liftedFrom_;
  widget.liftedFrom_.reset();
  moveUnder(widget, *from.parent, from.index);
  widget.setAnchoredPosition(from.anchoredPosition);
  widget.setLocalScale(from.scale);
}

void Engine::lowerEverythingLifted() {
  std::vector<Widget*> lifted;
  for (const auto& w : overlay_->children())
    if (w->liftedFrom_) lifted.push_back(w.get());
  // The latest lifted goes back first, so each finds its place among its siblings.
  for (auto it = lifted.rbegin(); it != lifted.rend(); ++it) lower(**it);
}

void Engine::destroyLiftedFrom(Widget& widget) {
  if (&widget == overlay_.get()) return;
  for (const auto& w : overlay_->children())
    if (w->liftedFrom_ && !w->destroyPending_ && isInside(w->liftedFrom_->parent, &widget)) {
      // Its parent is going: nothing may look for it there any more.
      w->liftedFrom_.reset();
      destroy(*w);
    }
}

}  // namespace platform

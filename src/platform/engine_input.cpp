// The engine's input: hit tests, presses, clicks and drags of the one
// pointer, keys, and the pause, quit and size events of the front end.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/focus_order.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"

namespace platform {

namespace {

// Pixels of pointer travel before a press turns into a scroll drag.
constexpr float kDragThresholdPixels = 12.0f;

}  // namespace

// An inactive or destroyed widget hides its whole branch from the pointer. A child that sticks out
// of its parent can still be hit, unless the parent clips its children.
Widget* Engine::hitTestIn(Widget& w, Vec2 canvas, bool clipped) {
  if (!w.active_ || w.destroyPending_ || clipped) return nullptr;
  bool inside = w.worldRect_.contains(canvas);
  // Children drawn later lie on top: test them first, last to first.
  bool childClipped = w.clipsChildren_ && !inside;
  for (std::size_t i = w.children_.size(); i-- > 0;)
    if (Widget* hit = hitTestIn(*w.children_[i], canvas, childClipped)) return hit;
  // The widget itself comes last, so a touchable child wins over the parent beneath it.
  if (w.touchTarget_ && inside) return &w;
  return nullptr;
}

Widget* Engine::hitTest(Vec2 screenPixels) {
  // World rectangles may be stale after changes made since the last frame; the test needs them
  // current.
  layout();
  Vec2 canvas = screenToCanvas(screenPixels);
  if (Widget* hit = hitTestIn(*overlay_, canvas, false)) return hit;
  if (screen_)
    if (Widget* hit = hitTestIn(*screen_, canvas, false)) return hit;
  for (std::size_t i = kept_.size(); i-- > 0;)
    if (Widget* hit = hitTestIn(*kept_[i], canvas, false)) return hit;
  return nullptr;
}

bool Engine::touchReaches(const Widget& widget) {
  if (!widget.activeInHierarchy() || widget.destroyPending()) return false;
  layout();
  const Rect r = widget.worldRect_;
  const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  for (const Widget* w = hitTest(canvasToScreen(centre)); w; w = w->parent())
    if (w == &widget) return true;
  return false;
}

namespace {
bool anyReachableButton(Engine& engine, Widget& w, std::string_view operation) {
  if (!w.activeSelf() || w.destroyPending()) return false;
  if (w.button)
    for (const auto& b : w.button->bindings)
      if (b.operation == operation && engine.touchReaches(w)) return true;
  for (std::size_t i = 0; i < w.childCount(); ++i)
    if (anyReachableButton(engine, *w.child(i), operation)) return true;
  return false;
}
}  // namespace

bool Engine::touchReachesButtonFor(std::string_view operation) {
  if (anyReachableButton(*this, *overlay_, operation)) return true;
  return screen_ && anyReachableButton(*this, *screen_, operation);
}

// The nearest ancestor with a button or a pointer script takes the press, so a touch on a label
// inside a button reaches the button. One that is not interactable still counts and keeps the
// press from its parents.
static Widget* pointerHandlerFor(Widget* hit) {
  for (Widget* w = hit; w; w = w->parent()) {
    if (w->button) return w;
    for (const auto& s : w->scripts())
      if (s->handlesPointer()) return w;
  }
  return nullptr;
}

// A disabled scroll view is passed over, which lets an enclosing one take the drag.
static Widget* scrollViewFor(Widget* hit) {
  for (Widget* w = hit; w; w = w->parent())
    if (w->scroll && w->scroll->enabled) return w;
  return nullptr;
}

void Engine::pointerDown(Vec2 pixels) {
  pointerIsDown_ = true;
  pressStart_ = lastPointer_ = pixels;
  lastPointerTime_ = time_;
  Widget* hit = hitTest(pixels);
  // Stored even when nothing handles the press: a drag that starts on plain content still finds
  // its scroll view from here.
  pressHit_ = hit;
  pressTarget_ = pointerHandlerFor(hit);
  dragScroll_ = nullptr;
  if (!pressTarget_) return;
  if (pressTarget_->button && pressTarget_->button->interactable) pressTarget_->button->pressed = true;
  PointerEvent e{pixels, screenToCanvas(pixels), hit};
  // Handlers may alter the widget's scripts, so the receivers are collected before the first call.
  std::vector<Script*> here;
  for (auto& s : pressTarget_->scripts_)
    if (s->handlesPointer() && s->enabled_) here.push_back(s.get());
  for (Script* s : here) s->onPointerDown(e);
}

void Engine::pointerMove(Vec2 pixels) {
  if (!pointerIsDown_) return;
  Vec2 delta = pixels - lastPointer_;
  double now = time_;
  if (!dragScroll_) {
    Vec2 travel = pixels - pressStart_;
    // Measured from the press, not from the last event. Pressed at (100, 100), a move to (106,
    // 108) is 10 pixels and stays a press; (109, 112) is 15 and starts a drag.
    if (std::hypot(travel.x, travel.y) >= kDragThresholdPixels) {
      dragScroll_ = scrollViewFor(pressHit_);
      if (dragScroll_) {
        // The press becomes a drag: the button under it is not pressed.
        if (pressTarget_ && pressTarget_->button) pressTarget_->button->pressed = false;
        // With no target left, pointerUp() cannot turn the end of the drag into a click.
        pressTarget_ = nullptr;
        dragScroll_->scroll->dragging = true;
        // The first drag step covers the whole travel, so the content catches up with the finger
        // instead of lagging by the threshold.
        delta = travel;
      }
    }
  }
  if (dragScroll_ && dragScroll_->scroll) {
    ScrollPart& s = *dragScroll_->scroll;
    Widget* content = dragScroll_->scrollContent();
    if (content) {
      Vec2 before = dragScroll_->normalizedScrollPosition();
      // Pixels become canvas units, and y changes sign because the two axes run opposite ways. A
      // direction the view does not scroll in stays at 0.
      Vec2 move{s.horizontal ? delta.x / canvasScale_ : 0, s.vertical ? -delta.y / canvasScale_ : 0};
      if (s.movement == ScrollMovement::Elastic) {
        // Resists past the ends.
        if (before.y < 0 || before.y > 1) move.y *= 0.5f;
        if (before.x < 0 || before.x > 1) move.x *= 0.5f;
      }
      content->setAnchoredPosition(content->anchoredPosition() + move);
      if (s.movement == ScrollMovement::Clamped) {
        Vec2 p = dragScroll_->normalizedScrollPosition();
        dragScroll_->setNormalizedScrollPosition({std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)});
      }
      // time_ advances only in step(), so two moves within one frame have no time between them;
      // the floor of a millisecond keeps the division finite.
      float span = static_cast<float>(std::max(1e-3, now - lastPointerTime_));
      s.velocity = move * (1.0f / span);
      Vec2 after = dragScroll_->normalizedScrollPosition();
      if (!(after == before)) dragScroll_->sendScrollChanged(after);
    }
  }
  lastPointer_ = pixels;
  lastPointerTime_ = now;
}

void Engine::pointerUp(Vec2 pixels) {
  pointerIsDown_ = false;
  if (dragScroll_) {
    // The velocity of the last move is left in place, and advanceScrolls() lets the content glide
    // on from it.
    if (dragScroll_->scroll) dragScroll_->scroll->dragging = false;
    dragScroll_ = nullptr;
    return;
  }
  Widget* target = pressTarget_;
  // Cleared before any handler runs, so code reached from onPointerUp() no longer sees a press in
  // progress.
  pressTarget_ = nullptr;
  if (!target) return;
  Widget* hit = hitTest(pixels);
  PointerEvent e{pixels, screenToCanvas(pixels), hit};
  std::vector<Script*> here;
  for (auto& s : target->scripts_)
    if (s->handlesPointer() && s->enabled_) here.push_back(s.get());
  for (Script* s : here) s->onPointerUp(e);
  // A click: released over the same button it went down on.
  if (target->button) {
    target->button->pressed = false;
    // Checked after the handlers, which may have disabled or hidden the button. The release may
    // land on a child of the button, hence the test for being inside it.
    if (target->button->interactable && isInside(hit, target) && target->activeInHierarchy()) pressButton(*target);
  }
}

void Engine::cancelPointer() {
  if (!pointerIsDown_) return;
  pointerIsDown_ = false;
  if (dragScroll_) {
    if (dragScroll_->scroll) dragScroll_->scroll->dragging = false;
    dragScroll_ = nullptr;
  }
  Widget* target = pressTarget_;
  pressTarget_ = nullptr;
  if (!target) return;
  if (target->button) target->button->pressed = false;
  // Scripts that saw the press still get their release, at the last known position and with no
  // widget hit. No button is pressed from here.
  PointerEvent e{lastPointer_, screenToCanvas(lastPointer_), nullptr};
  std::vector<Script*> here;
  for (auto& s : target->scripts_)
    if (s->handlesPointer() && s->enabled_) here.push_back(s.get());
  for (Script* s : here) s->onPointerUp(e);
}

void Engine::pressButton(Widget& buttonWidget) {
  // A copy, because an operation may change the button's bindings while the loop runs.
  std::vector<ButtonBinding> bindings = buttonWidget.button->bindings;
  for (const auto& b : bindings) {
    if (b.target.empty()) {
      // An empty target means the button's own scripts and those of its ancestors; a named one is
      // looked up below, on the screen first and then everywhere.
      if (sendUpwards(buttonWidget, b.operation, b.arg) == 0)
        Log::warning("button \"" + buttonWidget.name() + "\": nothing answers \"" + b.operation + "\"");
      continue;
    }
    Widget* target = screen_ ? screen_->findChild(b.target) : nullptr;
    if (!target) target = find(b.target);
    int delivered = 0;
    if (target)
      for (auto& s : target->scripts_)
        if (s->call(b.operation, b.arg)) ++delivered;
    if (delivered == 0)
      Log::warning("button \"" + buttonWidget.name() + "\": \"" + b.target + "\" does not answer \"" + b.operation +
                   "\"");
  }
}

namespace {
// Depth first from `w`, active widgets only: the first script that takes it.
bool offerFirst(Widget& w, const Command& command) {
  if (!w.activeSelf() || w.destroyPending()) return false;
  for (const auto& s : w.scripts())
    if (s->onCommand(command)) return true;
  for (std::size_t i = 0; i < w.childCount(); ++i)
    if (offerFirst(*w.child(i), command)) return true;
  return false;
}
}  // namespace

void Engine::playKey(const InputEvent& event) {
  if (!keyMap_.command) return;
  std::optional<Command> command = keyMap_.command(event);
  if (!command) return;
  // Full screen is the window's, as its title bar's buttons are: it toggles
  // on every screen, under a message box too.
  if (std::holds_alternative<FullScreen>(*command)) {
    if (Device* device = services_.device) device->setFullScreen(!device->fullScreen());
    return;
  }
  // The keyboard's focus is the engine's, on every screen and in a message
  // box; Enter without a control in focus goes on to the screen.
  if (keyboardFocus_) {
    if (std::holds_alternative<FocusNext>(*command)) return moveFocus(1);
    if (std::holds_alternative<FocusPrevious>(*command)) return moveFocus(-1);
    if (std::holds_alternative<Activate>(*command))
      if (Widget* control = focusedControl()) return activateFocus(*control);
  }
  if (!screen_ || messageBox().isOpen()) return;
  offerFirst(*screen_, *command);
}

// ---- Keyboard focus ---------------------------------------------------------

namespace {

// Drawing leaves out a widget this faint, and so does the focus.
constexpr float kHiddenOpacity = 0.001f;
// Canvas units a control scrolled into sight keeps from the view's edge,
// where there is room: the ring around it shows whole inside the view.
constexpr float kScrollMargin = 12;

float shownOpacity(const Widget& widget) {
  float alpha = 1;
  for (const Widget* w = &widget; w; w = w->parent()) alpha *= w->opacity();
  return alpha;
}

bool sameBindings(const ButtonPart& a, const ButtonPart& b) {
  return std::equal(a.bindings.begin(), a.bindings.end(), b.bindings.begin(), b.bindings.end(),
                    [](const ButtonBinding& x, const ButtonBinding& y) {
                      return x.operation == y.operation && x.target == y.target && x.arg == y.arg;
                    });
}

Vec2 middleOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// One place in the order: a control, or a scroll view with its own in theirs.
struct FocusItem {
  Rect rect;  // on screen
  Widget* control = nullptr;
  std::vector<Widget*> inside;
};

std::vector<Widget*> ordered(const std::vector<FocusItem>& items) {
  std::vector<Rect> rects;
  rects.reserve(items.size());
  for (const FocusItem& item : items) rects.push_back(item.rect);
  std::vector<Widget*> out;
  for (std::size_t i : readingOrder(rects)) {
    if (items[i].control) out.push_back(items[i].control);
    out.insert(out.end(), items[i].inside.begin(), items[i].inside.end());
  }
  return out;
}

}  // namespace

void Engine::setKeyboardFocus(bool on) {
  if (on == keyboardFocus_) return;
  keyboardFocus_ = on;
  focusRingShown_ = false;
  focused_ = focusBehindBox_ = nullptr;
  Log::info(on ? "keyboard focus on: Tab moves it, Enter presses the control in focus" : "keyboard focus off");
}

bool Engine::touchPresses(Widget& widget) {
  if (!widget.button || !widget.button->interactable || !widget.activeInHierarchy() || widget.destroyPending())
    return false;
  if (shownOpacity(widget) <= kHiddenOpacity) return false;
  layout();
  const Vec2 at = middleOf(canvasToScreen(widget.worldRect_));
  const bool inWindow = at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(screenWidth_) &&
                        at.y < static_cast<float>(screenHeight_);
  return inWindow && pointerHandlerFor(hitTest(at)) == &widget;
}

void Engine::settleFocus() {
  const bool open = messageBox_ && messageBox_->isOpen();
  const unsigned long opening = open ? messageBox_->openings() : 0;
  if (open == focusBoxOpen_ && opening == focusBoxOpening_) return;
  if (open) {
    // A box holds the focus; the control before it waits behind it.
    if (!focusBoxOpen_) focusBehindBox_ = focused_;
    focused_ = nullptr;
  } else {
    focused_ = focusBehindBox_;
    focusBehindBox_ = nullptr;
  }
  focusBoxOpen_ = open;
  focusBoxOpening_ = opening;
}

std::vector<Widget*> Engine::focusOrder() {
  settleFocus();
  layout();
  struct Collector {
    Engine& engine;

    // `view`: the scroll view around, when a touch reaches it; a button it
    // clips away is taken too, as a Tab scrolls it into sight.
    void collect(Widget& w, Widget* view, const ButtonPart* around, std::vector<FocusItem>& items) {
      if (!w.activeSelf() || w.destroyPending()) return;
      if (w.scroll && w.scroll->enabled && w.scrollContent()) {
        const Rect rect = engine.canvasToScreen(w.worldRect_);
        const bool reached = w.activeInHierarchy() && isInside(engine.hitTest(middleOf(rect)), &w);
        std::vector<FocusItem> inner;
        for (std::size_t i = 0; i < w.childCount(); ++i) collect(*w.child(i), reached ? &w : nullptr, around, inner);
        FocusItem group{rect, nullptr, ordered(inner)};
        if (!group.inside.empty()) items.push_back(std::move(group));
        return;
      }
      const ButtonPart* next = around;
      if (w.button && !(around && sameBindings(*around, *w.button))) {
        bool takes = engine.touchPresses(w);
        if (!takes && view && w.button->interactable && w.activeInHierarchy() && shownOpacity(w) > kHiddenOpacity)
          takes = !view->worldRect_.contains(middleOf(w.worldRect_));
        if (takes) {
          items.push_back({engine.canvasToScreen(w.worldRect_), &w, {}});
          next = &*w.button;
        }
      }
      for (std::size_t i = 0; i < w.childCount(); ++i) collect(*w.child(i), view, next, items);
    }
  };
  Collector collector{*this};
  std::vector<FocusItem> items;
  if (messageBox_ && messageBox_->isOpen()) {
    if (Widget* box = messageBox_->widget()) collector.collect(*box, nullptr, nullptr, items);
  } else {
    if (screen_) collector.collect(*screen_, nullptr, nullptr, items);
    collector.collect(*overlay_, nullptr, nullptr, items);
    for (auto& k : kept_) collector.collect(*k, nullptr, nullptr, items);
  }
  return ordered(items);
}

Widget* Engine::focusedControl() {
  if (!keyboardFocus_) return nullptr;
  settleFocus();
  if (!focusRingShown_ || !focused_) return nullptr;
  return touchPresses(*focused_) ? focused_ : nullptr;
}

void Engine::moveFocus(int step) {
  std::vector<Widget*> order = focusOrder();
  focusRingShown_ = true;
  if (order.empty()) {
    focused_ = nullptr;
    Log::info("nothing on screen \"" + screenName_ + "\" takes the keyboard's focus");
    return;
  }
  const std::size_t n = order.size();
  const auto at = std::find(order.begin(), order.end(), focused_);
  std::size_t next = step > 0 ? 0 : n - 1;
  if (at != order.end()) {
    const std::size_t i = static_cast<std::size_t>(at - order.begin());
    next = step > 0 ? (i + 1) % n : (i + n - 1) % n;
  }
  focused_ = order[next];
  scrollIntoView(*focused_);
}

void Engine::scrollIntoView(Widget& control) {
  for (Widget* view = control.parent(); view; view = view->parent()) {
    if (!view->scroll || !view->scroll->enabled) continue;
    Widget* content = view->scrollContent();
    if (!content || !isInside(&control, content) || !content->parent()) continue;
    layout();
    const Rect v = view->worldRect_, c = control.worldRect_;  // canvas units, y up
    Vec2 move{0, 0};
    // The control's whole rectangle inside the view, a margin from its edge
    // where it fits, its top (its left) first when it is the larger.
    if (view->scroll->vertical) {
      const float m = c.h + 2 * kScrollMargin <= v.h ? kScrollMargin : 0;
      if (c.y + c.h > v.y + v.h - m || c.h >= v.h)
        move.y = (v.y + v.h - m) - (c.y + c.h);
      else if (c.y < v.y + m)
        move.y = v.y + m - c.y;
    }
    if (view->scroll->horizontal) {
      const float m = c.w + 2 * kScrollMargin <= v.w ? kScrollMargin : 0;
      if (c.x < v.x + m || c.w >= v.w)
        move.x = v.x + m - c.x;
      else if (c.x + c.w > v.x + v.w - m)
        move.x = (v.x + v.w - m) - (c.x + c.w);
    }
    if (move.x == 0 && move.y == 0) continue;
    const Vec2 scale = content->parent()->worldScale_;
    if (scale.x == 0 || scale.y == 0) continue;
    ScrollPart& s = *view->scroll;
    const Vec2 before = view->normalizedScrollPosition();
    content->setAnchoredPosition(content->anchoredPosition() + Vec2{move.x / scale.x, move.y / scale.y});
    s.velocity = {0, 0};
    if (s.movement != ScrollMovement::Unrestricted) {
      const Vec2 p = view->normalizedScrollPosition();
      const Vec2 held{std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
      if (!(held == p)) view->setNormalizedScrollPosition(held);
    }
    const Vec2 after = view->normalizedScrollPosition();
    if (!(after == before)) view->sendScrollChanged(after);
  }
  layout();
}

void Engine::activateFocus(Widget& control) {
  // A finger already down owns the one pointer: Enter waits for it to lift.
  if (pointerIsDown_) {
    Log::info("Enter: a touch is under way, so \"" + control.name() + "\" is not pressed");
    return;
  }
  // The press a finger makes at the control's centre, down and up.
  const Vec2 at = middleOf(canvasToScreen(control.worldRect_));
  pointerDown(at);
  pointerUp(at);
}

void Engine::handle(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      // A touch puts the keyboard's ring away until the next Tab.
      focusRingShown_ = false;
      pointerDown(event.position);
      break;
    case InputEvent::Type::PointerMove: pointerMove(event.position); break;
    case InputEvent::Type::PointerUp: pointerUp(event.position); break;
    case InputEvent::Type::Key:
      // A key held down acts once, unless the key table says it repeats.
      if (event.repeat && !(keyMap_.repeatsWhenHeld && keyMap_.repeatsWhenHeld(event.key))) break;
      if (event.key == Key::Back) {
        // The back key takes the window out of full screen before it means back.
        Device* device = services_.device;
        if (device && device->fullScreen())
          device->setFullScreen(false);
        else
          keysDown_.back = true;
      } else if (event.key == Key::Space)
        keysDown_.space = true;
      else
        playKey(event);
      break;
    case InputEvent::Type::Pause:
      // A finger on the screen when the app loses focus never comes up:
      // let go of the press, without a click.
      if (event.paused) cancelPointer();
      if (paused_ == event.paused) break;
      paused_ = event.paused;
      forEachScript([&](Script& s) { s.onApplicationPause(event.paused); });
      // A paused app may be killed without another word: save now.
      if (event.paused && services_.prefs) services_.prefs->save();
      break;
    case InputEvent::Type::Quit: quit(); break;
    case InputEvent::Type::Resize: setScreenSize(event.width, event.height); break;
  }
}

}  // namespace platform

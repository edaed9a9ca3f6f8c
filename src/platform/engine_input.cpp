// The engine's input: hit tests, presses, clicks and drags of the one
// pointer, keys, and the pause, quit and size events of the front end.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"

namespace platform {

namespace {

// Pixels of pointer travel before a press turns into a scroll drag.
constexpr float kDragThresholdPixels = 12.0f;

}  // namespace

Widget* Engine::hitTestIn(Widget& w, Vec2 canvas, bool clipped) {
  if (!w.active_ || w.destroyPending_ || clipped) return nullptr;
  bool inside = w.worldRect_.contains(canvas);
  // Children drawn later lie on top: test them first, last to first.
  bool childClipped = w.clipsChildren_ && !inside;
  for (std::size_t i = w.children_.size(); i-- > 0;)
    if (Widget* hit = hitTestIn(*w.children_[i], canvas, childClipped)) return hit;
  if (w.touchTarget_ && inside) return &w;
  return nullptr;
}

Widget* Engine::hitTest(Vec2 screenPixels) {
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

static Widget* pointerHandlerFor(Widget* hit) {
  for (Widget* w = hit; w; w = w->parent()) {
    if (w->button) return w;
    for (const auto& s : w->scripts())
      if (s->handlesPointer()) return w;
  }
  return nullptr;
}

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
  pressHit_ = hit;
  pressTarget_ = pointerHandlerFor(hit);
  dragScroll_ = nullptr;
  if (!pressTarget_) return;
  if (pressTarget_->button && pressTarget_->button->interactable) pressTarget_->button->pressed = true;
  PointerEvent e{pixels, screenToCanvas(pixels), hit};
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
    if (std::hypot(travel.x, travel.y) >= kDragThresholdPixels) {
      dragScroll_ = scrollViewFor(pressHit_);
      if (dragScroll_) {
        // The press becomes a drag: the button under it is not pressed.
        if (pressTarget_ && pressTarget_->button) pressTarget_->button->pressed = false;
        pressTarget_ = nullptr;
        dragScroll_->scroll->dragging = true;
        delta = travel;
      }
    }
  }
  if (dragScroll_ && dragScroll_->scroll) {
    ScrollPart& s = *dragScroll_->scroll;
    Widget* content = dragScroll_->scrollContent();
    if (content) {
      Vec2 before = dragScroll_->normalizedScrollPosition();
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
    if (dragScroll_->scroll) dragScroll_->scroll->dragging = false;
    dragScroll_ = nullptr;
    return;
  }
  Widget* target = pressTarget_;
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
  PointerEvent e{lastPointer_, screenToCanvas(lastPointer_), nullptr};
  std::vector<Script*> here;
  for (auto& s : target->scripts_)
    if (s->handlesPointer() && s->enabled_) here.push_back(s.get());
  for (Script* s : here) s->onPointerUp(e);
}

void Engine::pressButton(Widget& buttonWidget) {
  std::vector<ButtonBinding> bindings = buttonWidget.button->bindings;
  for (const auto& b : bindings) {
    if (b.target.empty()) {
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
  if (!screen_ || messageBox().isOpen()) return;
  offerFirst(*screen_, *command);
}

void Engine::handle(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown: pointerDown(event.position); break;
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

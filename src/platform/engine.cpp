/*
 * Keeps the widget trees (the kept ones, the current screen and the overlay) and moves them on
 * frame by frame. step() switches to a loaded screen, delivers outside events, starts and updates
 * scripts, runs callbacks and timers, advances animations and scrolls, sweeps and lays out, in
 * that order. Destruction has two stages: destroy() marks and silences a widget, and the sweep
 * near the frame's end frees it, so pointers gathered for an update pass stay valid. layout() does
 * its work only when `layoutEpoch_` has moved since its last run. Canvas units count y upwards and
 * screen pixels downwards, joined by the scale that setScreenSize() works out.
 */
#include "platform/engine.h"

#include "platform/http.h"

#include <algorithm>
#include <cmath>

#include "platform/layout_file.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"
#include "platform/text_layout.h"

namespace platform {

namespace {

// Depth first, each widget before its children, with inactive and dying ones included: callers
// that want fewer test for it in `fn`. The child count is read afresh each turn, so a child that
// `fn` appends is visited too.
template <class Fn>
void forEachWidget(Widget& w, const Fn& fn) {
  fn(w);
  for (std::size_t i = 0; i < w.childCount(); ++i) forEachWidget(*w.child(i), fn);
}

}  // namespace

Engine::Engine(const ScriptRegistry& scripts, LayoutLibrary& layouts, Services services)
    : scripts_(scripts), layouts_(layouts), services_(services), overlay_(std::make_unique<Widget>("Overlay")) {
  overlay_->engine_ = this;
  // The size is the one already held, so this works out scale and canvas without laying out or
  // calling scripts.
  setScreenSize(screenWidth_, screenHeight_);
}

Engine::~Engine() {
  // Scripts may reach the engine while they are torn down.
  if (screen_) destroyTree(std::move(screen_));
  destroyTree(std::move(overlay_));
  while (!kept_.empty()) {
    // Taken off the list before its scripts hear of it, so that onDestroy() no longer finds this
    // tree in `kept_`.
    auto w = std::move(kept_.back());
    kept_.pop_back();
    destroyTree(std::move(w));
  }
}

// These dereference without a test, so the services must be supplied; `http` may be null, as
// step() checks it.
FileSystem& Engine::files() const { return *services_.files; }
PreferenceStore& Engine::prefs() const { return *services_.prefs; }
TextTable& Engine::text() const { return *services_.text; }
Device& Engine::device() const { return *services_.device; }

MessageBox& Engine::messageBox() {
  // Made on first use, which is why switchScreen() tests the pointer and does not call this.
  if (!messageBox_) messageBox_ = std::make_unique<MessageBox>(*this);
  return *messageBox_;
}

TextMeasurer& Engine::textMeasurer() const {
  static ApproximateTextMeasurer fallback;
  return measurer_ ? *measurer_ : fallback;
}

// ---- Screens ---------------------------------------------------------------

bool Engine::loadScreen(const std::string& name) {
  std::string error;
  // Built at once but switched to only in the next step(), so the calling script's own screen
  // outlives the call. A failed build leaves the current screen in place.
  auto root = layouts_.build(LayoutLibrary::screenPath(name), scripts_, &error);
  if (!root) {
    Log::error("screen \"" + name + "\" cannot be loaded: " + error);
    return false;
  }
  applyShape(*root);
  auto status = std::make_shared<ScreenLoad>();
  status->name = name;
  status->isDone = true;
  pendingLoads_.push_back({std::move(root), name, status, 0});
  return true;
}

// Builds nothing yet. The next step() builds the tree, sets `isDone` and queues it again with no
// frames left to wait; the step after that switches. A caller polling `isDone` thus sees it before
// the screen appears. On failure `failed` is set along with it.
std::shared_ptr<const ScreenLoad> Engine::loadScreenAsync(const std::string& name) {
  auto status = std::make_shared<ScreenLoad>();
  status->name = name;
  pendingLoads_.push_back({nullptr, name, status, 1});
  return status;
}

void Engine::switchScreen(PendingLoad& load) {
  // What the old screen lifted into the overlay goes with it.
  lowerEverythingLifted();
  // The move empties `screen_` before the callbacks run, so find() called from onDestroy() does
  // not search the dying tree.
  if (screen_) destroyTree(std::move(screen_));
  // A box left open belongs to the screen that asked the question.
  if (messageBox_) messageBox_->closeWithoutAnswer();
  screen_ = std::move(load.root);
  screenName_ = load.name;
  // Without a description the previous screen's reference size, matching and background stay in
  // force.
  if (auto desc = layouts_.desc(LayoutLibrary::screenPath(load.name))) {
    referenceSize_ = desc->referenceResolution;
    match_ = desc->match;
    matchShorterSide_ = desc->matchShorterSide;
    background_ = desc->background;
  }
  setScreenSize(screenWidth_, screenHeight_);
  // The window may have changed shape since the tree was built, and setScreenSize() applies shapes
  // only at the moment of a change.
  applyShape(*screen_);
  screen_->setEngineRecursive(this);
  refreshTexts(*screen_);
  touchLayout();
  // Placed before the scripts wake, so awake() and onEnable() can already read world rectangles.
  layout();
  widgetActivated(*screen_);
  Log::info("screen \"" + load.name + "\" loaded");
}

void Engine::keepAcrossScreens(Widget& widget) {
  if (std::any_of(kept_.begin(), kept_.end(), [&](const auto& k) { return k.get() == &widget; })) return;
  if (&widget == screen_.get()) {
    Log::warning("a screen root cannot be kept across screens");
    return;
  }
  auto owned = widget.detach();
  if (!owned) return;
  // It is a root from now on, and roots span the canvas.
  owned->setSizeDelta(canvasSize_);
  kept_.push_back(std::move(owned));
}

void Engine::quit() {
  if (quitRequested_) return;
  // Set before the scripts are told, so one that calls quit() again from its handler returns at
  // once.
  quitRequested_ = true;
  forEachScript([](Script& s) { s.onApplicationQuit(); });
  // Whatever the scripts set on the way out reaches the file.
  if (services_.prefs) services_.prefs->save();
}

// ---- Widgets ---------------------------------------------------------------

Widget* Engine::find(std::string_view name) const {
  // When several trees hold the name, the screen's widget wins, then the overlay's, then that of
  // the earliest kept tree.
  if (screen_)
    if (Widget* w = screen_->findDescendant(name)) return w;
  if (Widget* w = overlay_->findDescendant(name)) return w;
  for (const auto& k : kept_)
    if (Widget* w = k->findDescendant(name)) return w;
  return nullptr;
}

Widget* Engine::instantiate(std::string_view resourcePath, Widget& parent) {
  std::string error;
  auto widget = layouts_.build(resourcePath, scripts_, &error);
  if (!widget) {
    Log::error("template \"" + std::string(resourcePath) + "\" cannot be created: " + error);
    return nullptr;
  }
  // Shape and texts are settled while the tree is still detached, so whatever addChild() sets off
  // finds them in place. The parent owns the result; the caller gets a plain pointer, or null when
  // the build fails.
  applyShape(*widget);
  refreshTexts(*widget);
  return &parent.addChild(std::move(widget));
}

void Engine::destroy(Widget& widget) {
  if (widget.destroyPending_) return;
  bool wasActive = widget.activeInHierarchy();
  // Raised before any callback, so an onDisable() that destroys the same widget again returns at
  // the top.
  widget.destroyPending_ = true;
  destroyLiftedFrom(widget);
  if (wasActive) widgetDeactivated(widget);
  // Nothing it scheduled runs any more, even in what is left of this frame.
  forEachWidget(widget, [this](Widget& w) {
    // Reaches the scripts that widgetDeactivated() passes over: those already disabled, or all of
    // them if the widget was inactive.
    for (auto& s : w.scripts_) scheduler_.forget(s.get(), true);
  });
  destroyedThisFrame_ = true;
  touchLayout();
}

// Frees a tree at once and must be handed one already unlinked from its owner. Order matters:
// scripts are disabled, then told of their destruction, then the engine drops its own pointers
// into the tree, and only then does the memory go. Scripts that destroy() disabled earlier get no
// second onDisable().
void Engine::destroyTree(std::unique_ptr<Widget> root) {
  if (!root) return;
  if (root->activeInHierarchy() || root.get() == screen_.get()) widgetDeactivated(*root);
  forEachWidget(*root, [this](Widget& w) {
    for (auto& s : w.scripts_) {
      s->onDestroy();
      scheduler_.forget(s.get(), true);
      // One still waiting for its start() would otherwise be reached through a dangling pointer in
      // startNewScripts().
      toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), s.get()), toStart_.end());
    }
  });
  // Press, drag and focus are held as plain pointers, which would dangle after the reset below.
  if (isInside(pressTarget_, root.get())) pressTarget_ = nullptr;
  if (isInside(pressHit_, root.get())) pressHit_ = nullptr;
  if (isInside(dragScroll_, root.get())) dragScroll_ = nullptr;
  if (isInside(focused_, root.get())) focused_ = nullptr;
  if (isInside(focusBehindBox_, root.get())) focusBehindBox_ = nullptr;
  root.reset();
}

void Engine::sweepDestroyed(Widget& widget) {
  auto& children = widget.children_;
  for (std::size_t i = 0; i < children.size();) {
    if (children[i]->destroyPending_) {
      std::unique_ptr<Widget> dead = std::move(children[i]);
      // The next sibling slides into this index, so `i` stays: with A, B, C and B dying, C is
      // looked at next, at index 1. Unlinking comes before destroyTree(), whose callbacks then see
      // a tree without the dead child.
      children.erase(children.begin() + static_cast<long>(i));
      dead->parent_ = nullptr;
      destroyTree(std::move(dead));
    } else {
      sweepDestroyed(*children[i]);
      ++i;
    }
  }
}

void Engine::setTextSource(std::function<std::string(const std::string&)> lookup, std::string language) {
  textLookup_ = std::move(lookup);
  language_ = std::move(language);
  // LabelCache compares this number, so even labels whose words stay the same are laid out again
  // for the new language.
  ++languageEpoch_;
  for (auto& k : kept_) refreshTexts(*k);
  if (screen_) refreshTexts(*screen_);
  refreshTexts(*overlay_);
}

void Engine::refreshTexts(Widget& root) {
  if (!textLookup_) return;
  forEachWidget(root, [this](Widget& w) {
    // Labels without a key keep the text they were given.
    if (w.label && !w.label->textKey.empty()) w.label->text = textLookup_(w.label->textKey);
  });
}

void Engine::attachScript(Widget& widget, Script& script) {
  script.widget_ = &widget;
  script.engine_ = this;
}

void Engine::widgetActivated(Widget& widget) {
  // Parents wake before their children; inactive branches stay asleep.
  if (!widget.active_ || widget.destroyPending_) return;
  // By index, because awake() may attach further scripts to this widget; they are then woken in
  // the same loop.
  for (std::size_t i = 0; i < widget.scripts_.size(); ++i) {
    Script& s = *widget.scripts_[i];
    s.engine_ = this;
    s.widget_ = &widget;
    if (!s.awoken_) {
      s.awoken_ = true;
      s.awake();
    }
    // Asked after awake(), which may have switched the widget off. awake() runs once in a script's
    // life, onEnable() at each activation.
    if (!s.enabled_ && widget.activeInHierarchy()) {
      s.enabled_ = true;
      s.onEnable();
      if (!s.started_) toStart_.push_back(&s);
    }
  }
  if (widget.animator && !widget.animator->playOnEnable.empty()) widget.play(widget.animator->playOnEnable);
  // A waking script may move its widget out of this list (kept across
  // screens) or add children: wake the children that were here.
  std::vector<Widget*> children;
  children.reserve(widget.children_.size());
  for (auto& c : widget.children_) children.push_back(c.get());
  for (Widget* c : children) widgetActivated(*c);
}

void Engine::widgetDeactivated(Widget& widget) {
  for (auto& s : widget.scripts_) {
    if (!s->enabled_) continue;
    // Cleared before the callback, so a nested deactivation does not call onDisable() twice.
    s->enabled_ = false;
    s->onDisable();
    scheduler_.forget(s.get(), false);
  }
  // A press cannot finish on a widget that has gone; without the release its button would come
  // back still drawn as pressed.
  if (isInside(pressTarget_, &widget)) {
    if (pressTarget_->button) pressTarget_->button->pressed = false;
    pressTarget_ = nullptr;
  }
  for (auto& c : widget.children_)
    if (c->active_) widgetDeactivated(*c);
}

// The list is complete before the first call, so callbacks may add or move widgets without
// upsetting the walk. A script disabled by an earlier callback in the same round is still called.
void Engine::forEachScript(const std::function<void(Script&)>& fn) {
  std::vector<Script*> all;
  auto collect = [&all](Widget& root) {
    forEachWidget(root, [&all](Widget& w) {
      if (!w.activeInHierarchy()) return;
      for (auto& s : w.scripts_)
        if (s->enabled_) all.push_back(s.get());
    });
  };
  for (auto& k : kept_) collect(*k);
  if (screen_) collect(*screen_);
  collect(*overlay_);
  for (Script* s : all) fn(*s);
}

// ---- Time ------------------------------------------------------------------

std::uint64_t Engine::onFrame(std::function<void(float)> callback) {
  std::uint64_t id = nextCallbackId_++;
  frameCallbacks_.push_back({id, std::move(callback)});
  return id;
}

void Engine::removeFrameCallback(std::uint64_t id) {
  // Only empties the slot; step() erases it after its pass, so a removal made by a callback shifts
  // no other. An unknown id changes nothing.
  for (auto& c : frameCallbacks_)
    if (c.id == id) c.fn = nullptr;
}

void Engine::post(std::function<void()> fn) {
  // Other threads may post: the function itself runs later, on the thread that calls step().
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

// Climbs to the root even after a script has answered, and returns how many did.
int Engine::sendUpwards(Widget& from, std::string_view operation, const Arg& arg) {
  int delivered = 0;
  for (Widget* w = &from; w; w = w->parent_) {
    // A script may change the tree it is called from: take the list first.
    std::vector<Script*> here;
    for (auto& s : w->scripts_) here.push_back(s.get());
    for (Script* s : here)
      if (s->call(operation, arg)) ++delivered;
  }
#ifndef NDEBUG
  // The set is touched only when nothing answered, so each operation is reported once however
  // often it is sent.
  if (delivered == 0 && unansweredReported_.insert(std::string(operation)).second)
    Log::warning("upward notification \"" + std::string(operation) + "\" from \"" + from.path() +
                 "\": nothing answers it");
#endif
  return delivered;
}

void Engine::startNewScripts() {
  // start() may create widgets whose scripts then start in the same pass.
  for (std::size_t i = 0; i < toStart_.size(); ++i) {
    Script* s = toStart_[i];
    // A script disabled and enabled again before its start is queued twice; the flag makes the
    // second entry harmless. A disabled one stays queued.
    if (s->started_ || !s->enabled_) continue;
    s->started_ = true;
    s->start();
  }
  toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), [](Script* s) { return s->started_; }),
                 toStart_.end());
}

void Engine::updateScripts(Widget& root) {
  updateList_.clear();
  forEachWidget(root, [this](Widget& w) {
    // Leaves out this widget alone, as the walk still goes down. Scripts below an inactive parent
    // are left out by `enabled_`, which widgetDeactivated() cleared.
    if (!w.active_ || w.destroyPending_) return;
    for (auto& s : w.scripts_)
      if (s->enabled_ && s->started_) updateList_.push_back(s.get());
  });
  // Scripts destroyed during the pass stay allocated until the frame's end;
  // one disabled by an earlier update skips its own, and one whose widget moved
  // to a tree updated later in the frame (lifted into the overlay) runs once.
  for (std::size_t i = 0; i < updateList_.size(); ++i) {
    Script& script = *updateList_[i];
    if (!script.enabled_ || script.updatedFrame_ == frame_) continue;
    script.updatedFrame_ = frame_;
    script.update();
  }
}

void Engine::step(float dt) {
  // Zero or a negative step becomes a millionth, so `deltaTime_` stays above zero for scripts that
  // divide by it.
  dt = std::max(dt, 1e-6f);
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;

  // Frame boundary: a background load builds first, then switches one frame later.
  if (!pendingLoads_.empty()) {
    // Taken out whole, because the switch below wakes scripts that may ask for another screen;
    // that request waits for the next frame.
    std::vector<PendingLoad> loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    PendingLoad* ready = nullptr;
    for (auto& load : loads) {
      if (!load.root && load.framesToWait > 0) {
        std::string error;
        load.root = layouts_.build(LayoutLibrary::screenPath(load.name), scripts_, &error);
        if (!load.root) {
          Log::error("screen \"" + load.name + "\" cannot be loaded: " + error);
          load.status->failed = true;
          load.status->isDone = true;
          continue;
        }
        applyShape(*load.root);
        load.status->isDone = true;
        --load.framesToWait;
        pendingLoads_.push_back(std::move(load));
        continue;
      }
      // After loadScreen() for A and then B in one frame, B is shown, and A's tree is freed
      // without ever waking.
      ready = &load;  // the latest ready load wins
    }
    if (ready) switchScreen(*ready);
  }

  // Web requests that finished since the last frame deliver their outcomes here.
  if (services_.http) services_.http->poll();
  {
    std::deque<std::function<void()>> events;
    {
      // Swapped out under the lock and run without it, so an event may itself call post() without
      // a deadlock; that one runs next frame.
      std::lock_guard<std::mutex> lock(postedMutex_);
      events.swap(posted_);
    }
    for (auto& e : events) e();
  }

  // Scripts see each batch of keys for one frame only. The events run just above still read the
  // previous batch.
  keysThisFrame_ = keysDown_;
  keysDown_ = {};
  // Comes before the updates, which take started scripts only: one enabled during an update waits
  // until the next frame for both.
  startNewScripts();
  // By index, since an update may call keepAcrossScreens() and grow the list.
  for (std::size_t i = 0; i < kept_.size(); ++i) updateScripts(*kept_[i]);
  if (screen_) updateScripts(*screen_);
  updateScripts(*overlay_);

  for (std::size_t i = 0; i < frameCallbacks_.size(); ++i)
    if (frameCallbacks_[i].fn) frameCallbacks_[i].fn(dt);
  frameCallbacks_.erase(std::remove_if(frameCallbacks_.begin(), frameCallbacks_.end(),
                                       [](const FrameCallback& c) { return !c.fn; }),
                        frameCallbacks_.end());

  scheduler_.runDue(time_);

  if (screen_) {
    advanceAnimations(*screen_, dt);
    advanceScrolls(*screen_, dt);
  }
  advanceAnimations(*overlay_, dt);

  if (destroyedThisFrame_) {
    // Lowered before the sweep, so a destroy() made from an onDestroy() raises it again for the
    // next frame.
    destroyedThisFrame_ = false;
    if (screen_) sweepDestroyed(*screen_);
    sweepDestroyed(*overlay_);
    for (auto& k : kept_) sweepDestroyed(*k);
  }
  layout();
}

void Engine::advanceAnimations(Widget& widget, float dt) {
  if (!widget.active_ || widget.destroyPending_) return;
  if (widget.animator && widget.animator->current) {
    AnimatorPart& a = *widget.animator;
    a.time += dt;
    const AnimationClip& clip = *a.current;
    float d = clip.duration();
    // With a duration of 2 and a time of 4.5, a looping clip is sampled at 0.5 and any other at 2.
    // An empty clip takes the second branch, as fmod by zero gives no number.
    float t = clip.loop && d > 0 ? std::fmod(a.time, d) : std::min(a.time, d);
    for (const auto& track : clip.tracks) {
      Vec2 v = track.sample(t);
      switch (track.property) {
        case AnimatedProperty::Scale: widget.setLocalScale(v); break;
        case AnimatedProperty::Opacity: widget.setOpacity(v.x); break;
        case AnimatedProperty::Position: widget.setAnchoredPosition(v); break;
      }
    }
    // The tracks were sampled at exactly `d` above, so the widget rests in its final pose.
    if (!clip.loop && a.time >= d) {
      a.current = nullptr;
      if (clip.deactivateAtEnd) widget.setActive(false);
    }
  }
  for (std::size_t i = 0; i < widget.children_.size(); ++i) advanceAnimations(*widget.children_[i], dt);
}

void Engine::advanceScrolls(Widget& widget, float dt) {
  if (!widget.active_) return;
  if (widget.scroll && !widget.scroll->dragging) {
    ScrollPart& s = *widget.scroll;
    Vec2 before = widget.normalizedScrollPosition();
    Vec2 target = before;
    if (s.movement != ScrollMovement::Unrestricted) {
      target.x = std::clamp(before.x, 0.0f, 1.0f);
      target.y = std::clamp(before.y, 0.0f, 1.0f);
    }
    Widget* content = widget.scrollContent();
    // At rest and within bounds there is nothing to do. A target that differs from `before` means
    // the content lies outside.
    if (content && (s.velocity.x != 0 || s.velocity.y != 0 || !(target == before))) {
      // At 60 frames a second each step covers 12/60, a fifth of the way: 1.2 eases to 1.16 when
      // the bound is 1. Steps of 1/12 or longer land on the bound and do not overshoot.
      if (!(target == before)) {
        // Springs back inside its bounds.
        Vec2 eased = before + (target - before) * std::min(1.0f, dt * 12.0f);
        // Easing alone would creep towards the bound for many frames, reporting a change each
        // time.
        if (std::fabs(eased.x - target.x) < 1e-3f && std::fabs(eased.y - target.y) < 1e-3f) eased = target;
        widget.setNormalizedScrollPosition(eased);
        s.velocity = {0, 0};
      } else {
        // The power makes the slowing independent of frame rate: 1000 units a second fall to about
        // 135 after one second, however many steps that took.
        content->setAnchoredPosition(content->anchoredPosition() + s.velocity * dt);
        s.velocity = s.velocity * std::pow(0.135f, dt);  // decelerates like a flick
        if (std::fabs(s.velocity.x) + std::fabs(s.velocity.y) < 1.0f) s.velocity = {0, 0};
        // Held at the edge within the same frame; the other bounded movement may run past it and
        // springs back from the next frame on.
        if (s.movement == ScrollMovement::Clamped) {
          Vec2 p = widget.normalizedScrollPosition();
          widget.setNormalizedScrollPosition({std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)});
        }
      }
      Vec2 after = widget.normalizedScrollPosition();
      if (!(after == before)) widget.sendScrollChanged(after);
    }
  }
  for (std::size_t i = 0; i < widget.children_.size(); ++i) advanceScrolls(*widget.children_[i], dt);
}

// ---- Layout ----------------------------------------------------------------

void Engine::applyShape(Widget& root) const {
  if (const auto& shaped = root.shapedPlacements()) root.applyPlacement(shaped->of(shape_), shaped->varying);
  for (const auto& c : root.children()) applyShape(*c);
}

void Engine::setScreenSize(int widthPixels, int heightPixels) {
  const bool resized = widthPixels != screenWidth_ || heightPixels != screenHeight_;
  // At least one pixel each way keeps the ratios and logarithms below finite.
  screenWidth_ = std::clamp(widthPixels, 1, kLargestScreenSide);
  screenHeight_ = std::clamp(heightPixels, 1, kLargestScreenSide);
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  if (matchShorterSide_) {
    // The screen's shorter side is as many units as the reference's.
    canvasScale_ = std::min(w, h) / std::min(referenceSize_.x, referenceSize_.y);
  } else {
    // Scales the reference resolution to the screen, matching its width, its
    // height or a blend of both.
    float logW = std::log2(w / referenceSize_.x);
    float logH = std::log2(h / referenceSize_.y);
    // Blending logarithms treats doubling and halving alike. For a reference of 800 x 600 on 1600
    // x 600 the logs are 1 and 0; a match of 0.5 gives 2 to the 0.5, about 1.41, and a canvas of
    // about 1131 x 424.
    canvasScale_ = std::exp2(logW + (logH - logW) * std::clamp(match_, 0.0f, 1.0f));
  }
  canvasSize_ = {w / canvasScale_, h / canvasScale_};
  if (screen_) screen_->setSizeDelta(canvasSize_);
  overlay_->setSizeDelta(canvasSize_);
  for (auto& k : kept_) k->setSizeDelta(canvasSize_);
  ScreenShape shape = screenShapeOf(screenWidth_, screenHeight_);
  if (shape != shape_) {
    shape_ = shape;
    if (screen_) applyShape(*screen_);
    applyShape(*overlay_);
    for (auto& k : kept_) applyShape(*k);
    Log::info("the window is " + std::string(shapeName(shape_)) + " now (" + std::to_string(screenWidth_) + " x " +
              std::to_string(screenHeight_) + ")");
  }
  touchLayout();
  // Layout goes first, so onScreenResized() reads the new rectangles. Calls that repeat the size,
  // as switchScreen() makes, notify nobody.
  if (resized) {
    layout();
    forEachScript([](Script& s) { s.onScreenResized(); });
  }
}

void Engine::announceOptionsChanged() {
  forEachScript([](Script& s) { s.onOptionsChanged(); });
}

static void placeTree(Widget& w, Vec2 parentLowerLeft, Vec2 parentScale, Vec2 parentSize) {
  Vec2 size, pivotPos;
  w.placeIn(parentSize, size, pivotPos);
  Vec2 scale = parentScale * w.localScale();
  Vec2 worldPivot = parentLowerLeft + pivotPos * parentScale;
  // The pivot stays put while the size scales around it: 100 wide, pivot 0.5 at x = 200, it spans
  // 150 to 250 at scale 1 and 100 to 300 at scale 2.
  Vec2 lowerLeft = worldPivot - size * w.pivot() * scale;
  w.setWorldPlacement({lowerLeft.x, lowerLeft.y, size.x * scale.x, size.y * scale.y}, scale, size);
  // The unscaled size goes down, because children are placed in their parent's own units and
  // `scale` is applied afterwards.
  for (std::size_t i = 0; i < w.childCount(); ++i) placeTree(*w.child(i), lowerLeft, scale, size);
}

void Engine::layout() {
  unsigned long epoch = layoutEpoch_;
  if (epoch == laidOutEpoch_) return;
  // Recorded before placing, so a change made meanwhile still calls for another layout.
  laidOutEpoch_ = epoch;
  auto placeRoot = [this](Widget& root) {
    // A root fills the canvas whatever its own placement says; its scale acts on its children
    // only.
    root.setWorldPlacement({0, 0, canvasSize_.x, canvasSize_.y}, root.localScale(), canvasSize_);
    for (std::size_t i = 0; i < root.childCount(); ++i)
      placeTree(*root.child(i), {0, 0}, root.localScale(), canvasSize_);
  };
  for (auto& k : kept_) placeRoot(*k);
  if (screen_) placeRoot(*screen_);
  placeRoot(*overlay_);
}

// The inverse of the point version below. At scale 2 and a height of 600, pixel (100, 200) is
// canvas (50, 200), and back.
Vec2 Engine::screenToCanvas(Vec2 p) const {
  return {p.x / canvasScale_, (static_cast<float>(screenHeight_) - p.y) / canvasScale_};
}

Vec2 Engine::canvasToScreen(Vec2 c) const {
  return {c.x * canvasScale_, static_cast<float>(screenHeight_) - c.y * canvasScale_};
}

Rect Engine::canvasToScreen(const Rect& r) const {
  // A canvas rectangle starts at its bottom and a screen one at its top, so the upper edge is what
  // gets flipped. At scale 2 and a height of 600, y = 10 with h = 20 becomes y = 540 with h = 40.
  return {r.x * canvasScale_, static_cast<float>(screenHeight_) - (r.y + r.h) * canvasScale_, r.w * canvasScale_,
          r.h * canvasScale_};
}

}  // namespace platform

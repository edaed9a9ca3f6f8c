#include "platform/scheduler.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Durations are 32-bit floats and the clock adds up frame times: a call due
// at 0.4 s must not slip a frame because 0.3f is a hair above 0.3.
constexpr double kTolerance = 1e-5;

// Removes dead slots once nothing is iterating.
template <class Slots>
void sweep(Slots& slots) {
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s.alive; }), slots.end());
}

}  // namespace

RoutineId Scheduler::start(Script* owner, Routine routine, double now) {
  RoutineId id = nextId_++;
  routines_.push_back({id, owner, std::move(routine), Wait::nextFrame(), now, true});
  resume(routines_.back(), now);
  return id;
}

void Scheduler::resume(RoutineSlot& slot, double now) {
  // The step may start or stop routines, which can move the slots: work on
  // a local copy of the step and find the slot again afterwards.
  RoutineId id = slot.id;
  Routine step = std::move(slot.step);
  Wait wait = step();
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id; });
  if (it == routines_.end() || !it->alive) return;
  it->step = std::move(step);
  it->wait = std::move(wait);
  switch (it->wait.kind) {
    case Wait::Kind::Done: it->alive = false; break;
    case Wait::Kind::Seconds: it->resumeAt = now + it->wait.seconds; break;
    case Wait::Kind::NextFrame:
    case Wait::Kind::Until: it->resumeAt = now; break;
  }
}

void Scheduler::stop(RoutineId id) {
  for (auto& slot : routines_)
    if (slot.id == id) slot.alive = false;
}

bool Scheduler::running(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id && s.alive; });
}

TimerId Scheduler::after(Script* owner, float delay, std::function<void()> fn, double now) {
  TimerId id = nextId_++;
  timers_.push_back({id, owner, std::move(fn), now + std::max(0.0f, delay), 0.0f, true});
  return id;
}

TimerId Scheduler::every(Script* owner, float delay, float interval, std::function<void()> fn, double now) {
  TimerId id = nextId_++;
  timers_.push_back({id, owner, std::move(fn), now + std::max(0.0f, delay), std::max(interval, 1e-3f), true});
  return id;
}

void Scheduler::cancel(TimerId id) {
  for (auto& slot : timers_)
    if (slot.id == id) slot.alive = false;
}

void Scheduler::forget(Script* owner, bool timersToo) {
  for (auto& slot : routines_)
    if (slot.owner == owner) slot.alive = false;
  if (timersToo)
    for (auto& slot : timers_)
      if (slot.owner == owner) slot.alive = false;
}

void Scheduler::runDue(double now) {
  // Timers. A repeated call that fell several intervals behind runs once per
  // frame until it has caught up, as a frame-driven clock would.
  const std::size_t timerCountAtStart = timers_.size();
  for (std::size_t i = 0; i < timerCountAtStart && i < timers_.size(); ++i) {
    if (!timers_[i].alive || timers_[i].dueAt > now + kTolerance) continue;
    std::function<void()> fn = timers_[i].fn;
    if (timers_[i].interval > 0)
      timers_[i].dueAt += timers_[i].interval;
    else
      timers_[i].alive = false;
    fn();
  }
  sweep(timers_);

  // Routines started during this pass wait for the next frame.
  std::vector<RoutineId> due;
  for (const auto& slot : routines_) {
    if (!slot.alive) continue;
    bool ready = false;
    switch (slot.wait.kind) {
      case Wait::Kind::NextFrame: ready = slot.resumeAt < now; break;  // never twice in one frame
      case Wait::Kind::Seconds: ready = slot.resumeAt <= now + kTolerance; break;
      case Wait::Kind::Until: ready = !slot.wait.condition || slot.wait.condition(); break;
      case Wait::Kind::Done: break;
    }
    if (ready) due.push_back(slot.id);
  }
  for (RoutineId id : due) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineSlot& s) { return s.id == id; });
    if (it != routines_.end() && it->alive) resume(*it, now);
  }
  sweep(routines_);
}

std::size_t Scheduler::routineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const auto& s) { return s.alive; }));
}

std::size_t Scheduler::timerCount() const {
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& s) { return s.alive; }));
}

}  // namespace platform

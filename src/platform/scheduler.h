#pragma once
// Stepped routines, delayed calls and repeated calls, all run by the frame
// loop on the main thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Script;

// What a routine waits for after a step.
struct Wait {
  enum class Kind { NextFrame, Seconds, Until, Done };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> condition;

  static Wait nextFrame() { return {}; }
  static Wait forSeconds(float s) { return {Kind::Seconds, s, {}}; }
  static Wait until(std::function<bool()> c) { return {Kind::Until, 0, std::move(c)}; }
  static Wait done() { return {Kind::Done, 0, {}}; }
};

// A routine is a step function called once per resume; it keeps its own
// state (a small step machine) and says what to wait for next.
using Routine = std::function<Wait()>;
using RoutineId = std::uint64_t;
using TimerId = std::uint64_t;

class Scheduler {
 public:
  // The first step runs at once, inside the call, as a started routine does.
  RoutineId start(Script* owner, Routine routine, double now);
  void stop(RoutineId id);
  TimerId after(Script* owner, float delay, std::function<void()> fn, double now);
  TimerId every(Script* owner, float delay, float interval, std::function<void()> fn, double now);
  void cancel(TimerId id);
  void forget(Script* owner, bool timersToo);  // drops what the owner started
  bool running(RoutineId id) const;

  // Runs what is due at time `now`: timers first, then routines.
  void runDue(double now);
  std::size_t routineCount() const;
  std::size_t timerCount() const;

 private:
  struct RoutineSlot {
    RoutineId id;
    Script* owner;
    Routine step;
    Wait wait;
    double resumeAt;
    bool alive;
  };
  struct TimerSlot {
    TimerId id;
    Script* owner;
    std::function<void()> fn;
    double dueAt;
    float interval;  // <= 0: once
    bool alive;
  };
  void resume(RoutineSlot& slot, double now);

  std::vector<RoutineSlot> routines_;
  std::vector<TimerSlot> timers_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform

#pragma once
// Behaviour attached to a widget by type name in a layout file.

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/commands.h"
#include "platform/geometry.h"
#include "platform/operations.h"
#include "platform/scheduler.h"

namespace platform {

class Engine;
class Widget;

struct PointerEvent {
  Vec2 screenPosition;    // pixels, y down
  Vec2 canvasPosition;    // canvas units, y up
  Widget* hit = nullptr;  // the topmost touch target under the pointer
};

// The operation names a script type sends upward. A type declares them beside
// the code that sends them, as a static member the registry records with the
// type:
//   static constexpr std::string_view kKnocked = "Knocked";
//   static constexpr std::string_view kSentUpwards[] = {kKnocked};
// and sends only those (a debug build logs any other). A test checks every
// shipped screen has an answer for each declared name above its sender.
using UpwardNames = std::vector<std::string_view>;

class Script {
 public:
  virtual ~Script() = default;

  // Life cycle. awake and the first onEnable run when the widget is first
  // active in the tree; start runs before the first update.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}
  // The window changed its size (and maybe its shape): the screen is laid out
  // again; what a script placed by its own arithmetic it places again here.
  virtual void onScreenResized() {}
  // The player changed one of the game's options: what a script drew from
  // them it reads and draws again here.
  virtual void onOptionsChanged() {}

  // Pointer: a press goes to the nearest widget, from the touched one
  // upwards, that has a button or a script that handles pointers.
  virtual bool handlesPointer() const { return false; }
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}

  // A key's command (see commands.h): the engine offers it to the screen's
  // scripts depth first, active widgets only, until one takes it (returns
  // true), and to none while a message box is up.
  virtual bool onCommand(const Command&) { return false; }

  // Fields set in the layout file ("fields": {...}).
  virtual void configure(const nlohmann::json& /*fields*/) {}

  // Operations callable by name.
  virtual const OperationTable& operations() const;
  bool hasOperation(std::string_view name) const { return operations().find(name) != nullptr; }
  bool call(std::string_view name, const Arg& arg = {});

  Widget& widget() const { return *widget_; }
  Engine& engine() const { return *engine_; }
  const std::string& typeName() const { return typeName_; }
  bool enabled() const { return enabled_; }
  // The names this script's type declared it sends upward (none for a script
  // made outside the registry).
  const UpwardNames& sentUpwards() const;

 protected:
  // Conveniences over the engine's scheduler, owned by this script: they stop
  // when it is destroyed (routines also when its widget is hidden).
  RoutineId startRoutine(Routine routine);
  TimerId invoke(float delaySeconds, std::function<void()> fn);
  TimerId invokeRepeating(float delaySeconds, float intervalSeconds, std::function<void()> fn);
  void cancelInvokes();
  // Upward notification from this script's widget, of a name its type declared.
  void sendUpwards(std::string_view operation, const Arg& arg = {});

 private:
  friend class Engine;
  friend class Widget;
  friend class ScriptRegistry;
  Widget* widget_ = nullptr;
  Engine* engine_ = nullptr;
  std::string typeName_;
  const UpwardNames* sentUpwards_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_ = false;
  long updatedFrame_ = 0;  // the last frame its update ran
};

// Script types by the name layouts use.
class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Script>()>;

  // Records the type's `kSentUpwards` with it when the class declares one.
  template <class T>
  void add(std::string typeName) {
    Type& type = types_[std::move(typeName)];
    type.factory = [] { return std::unique_ptr<Script>(new T()); };
    type.sentUpwards.clear();
    if constexpr (requires { std::size(T::kSentUpwards); })
      type.sentUpwards.assign(std::begin(T::kSentUpwards), std::end(T::kSentUpwards));
  }
  // A type whose objects `factory` makes, for a maker that hands each new
  // object something of its own; replaces an earlier entry of that name and
  // records the type's `kSentUpwards` as add<T> does.
  template <class T>
  void add(std::string typeName, std::function<std::unique_ptr<T>()> factory) {
    add<T>(typeName);
    types_[typeName].factory = [make = std::move(factory)] { return std::unique_ptr<Script>(make()); };
  }
  bool has(std::string_view typeName) const { return types_.find(typeName) != types_.end(); }
  std::unique_ptr<Script> create(std::string_view typeName) const;
  // The operation table of a type (made from a throw-away instance).
  const OperationTable* operationsOf(std::string_view typeName) const;
  // The names a type sends upward; empty for an unknown type.
  const UpwardNames& sentUpwardsOf(std::string_view typeName) const;
  std::vector<std::string> typeNames() const;

 private:
  struct Type {
    Factory factory;
    UpwardNames sentUpwards;
  };
  std::map<std::string, Type, std::less<>> types_;
  mutable std::map<std::string, std::unique_ptr<Script>, std::less<>> samples_;
};

}  // namespace platform

#include "platform/script.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

const OperationTable& Script::operations() const {
  static const OperationTable none;
  return none;
}

bool Script::call(std::string_view name, const Arg& arg) {
  const OperationTable::Entry* entry = operations().find(name);
  if (!entry) return false;
  entry->invoke(*this, arg);
  return true;
}

RoutineId Script::startRoutine(Routine routine) {
  return engine_->scheduler().start(this, std::move(routine), engine_->time());
}

TimerId Script::invoke(float delaySeconds, std::function<void()> fn) {
  return engine_->scheduler().after(this, delaySeconds, std::move(fn), engine_->time());
}

TimerId Script::invokeRepeating(float delaySeconds, float intervalSeconds, std::function<void()> fn) {
  return engine_->scheduler().every(this, delaySeconds, intervalSeconds, std::move(fn), engine_->time());
}

void Script::cancelInvokes() { engine_->scheduler().forget(this, true); }

namespace {
const UpwardNames kNoNames;
}

const UpwardNames& Script::sentUpwards() const { return sentUpwards_ ? *sentUpwards_ : kNoNames; }

void Script::sendUpwards(std::string_view operation, const Arg& arg) {
#ifndef NDEBUG
  // A name sent without being declared escapes the check of the shipped screens.
  const UpwardNames& declared = sentUpwards();
  if (std::find(declared.begin(), declared.end(), operation) == declared.end())
    Log::warning("script " + typeName_ + " on \"" + widget_->path() + "\" sends \"" + std::string(operation) +
                 "\" upward without declaring it");
#endif
  engine_->sendUpwards(*widget_, operation, arg);
}

std::unique_ptr<Script> ScriptRegistry::create(std::string_view typeName) const {
  auto it = types_.find(typeName);
  if (it == types_.end()) return nullptr;
  auto script = it->second.factory();
  script->typeName_ = std::string(typeName);
  script->sentUpwards_ = &it->second.sentUpwards;
  return script;
}

const UpwardNames& ScriptRegistry::sentUpwardsOf(std::string_view typeName) const {
  auto it = types_.find(typeName);
  return it == types_.end() ? kNoNames : it->second.sentUpwards;
}

std::vector<std::string> ScriptRegistry::typeNames() const {
  std::vector<std::string> names;
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

const OperationTable* ScriptRegistry::operationsOf(std::string_view typeName) const {
  auto it = samples_.find(typeName);
  if (it == samples_.end()) {
    auto sample = create(typeName);
    if (!sample) return nullptr;
    it = samples_.emplace(std::string(typeName), std::move(sample)).first;
  }
  return &it->second->operations();
}

}  // namespace platform

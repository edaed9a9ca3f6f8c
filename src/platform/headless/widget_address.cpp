#include "platform/headless/widget_address.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"

namespace platform {

namespace {

// One step of a path: a name, and the index among the siblings of that name
// when the step gives one.
struct Step {
  std::string_view name;
  long long index = -1;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool readSteps(std::string_view address, std::vector<Step>& steps, std::string& why) {
  for (std::size_t at = 0;;) {
    std::size_t slash = std::min(address.find('/', at), address.size());
    std::string_view text = address.substr(at, slash - at);
    if (text.empty()) {
      why = "a step of the path has no name";
      return false;
    }
    if (steps.size() == kMaxAddressSteps) {
      why = "a path has at most " + std::to_string(kMaxAddressSteps) + " steps";
      return false;
    }
    Step step{text};
    if (std::size_t open = text.find('['); open != std::string_view::npos) {
      step.name = text.substr(0, open);
      std::string digits(text.substr(open + 1));
      bool closed = !digits.empty() && digits.back() == ']';
      if (closed) digits.pop_back();
      bool number = !digits.empty() &&
                    std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                    base::parseWholeNumber(digits, 0, kMaxAddressIndex, step.index);
      if (step.name.empty() || !closed || !number) {
        why = "the step " + quoted(text) + " is not NAME[INDEX] with an index from 0 to " +
              std::to_string(kMaxAddressIndex);
        return false;
      }
    }
    steps.push_back(step);
    if (slash == address.size()) return true;
    at = slash + 1;
  }
}

// Which of its parent's children of its name this one is, counted from 0.
long long sameNameIndex(const Widget& w) {
  if (!w.parent()) return 0;
  long long k = 0;
  for (const auto& c : w.parent()->children()) {
    if (c.get() == &w) break;
    if (!c->destroyPending() && c->name() == w.name()) ++k;
  }
  return k;
}

bool sharesItsName(const Widget& w) {
  if (!w.parent()) return false;
  for (const auto& c : w.parent()->children())
    if (c.get() != &w && !c->destroyPending() && c->name() == w.name()) return true;
  return false;
}

// Follows the steps down the tree, trying each sibling of a step's name in
// turn, and remembers the first index that went past its siblings.
class Search {
 public:
  explicit Search(const std::vector<Step>& steps) : steps_(steps) {}

  // Where steps `at` onwards lead from `parent`'s children.
  Widget* below(const Widget& parent, std::size_t at) {
    if (at == steps_.size()) return const_cast<Widget*>(&parent);
    const Step& step = steps_[at];
    long long k = 0;
    for (const auto& c : parent.children()) {
      if (c->destroyPending() || c->name() != step.name) continue;
      if (step.index < 0 || k == step.index) {
        if (Widget* w = below(*c, at + 1)) return w;
        if (step.index >= 0) return nullptr;
      }
      ++k;
    }
    if (step.index >= k) notePast(parent.path(), step, k);
    return nullptr;
  }

  // The first widget, depth first from `w`, that answers to the first step
  // and below which the rest leads.
  Widget* anchored(Widget& w) {
    if (w.destroyPending()) return nullptr;
    const Step& step = steps_.front();
    if (w.name() == step.name) {
      if (step.index < 0 || sameNameIndex(w) == step.index) {
        if (Widget* found = below(w, 1)) return found;
      } else if (!w.parent() && step.index > 0) {
        notePast("the roots", step, 1);
      }
    }
    long long named = 0;
    for (const auto& c : w.children()) {
      if (Widget* found = anchored(*c)) return found;
      if (!c->destroyPending() && c->name() == step.name) ++named;
    }
    if (step.index >= named) notePast(w.path(), step, named);
    return nullptr;
  }

  const std::string& past() const { return past_; }

 private:
  void notePast(const std::string& where, const Step& step, long long count) {
    if (count == 0 || !past_.empty()) return;
    past_ = "index " + std::to_string(step.index) + " is past the " + std::to_string(count) + " widget" +
            (count == 1 ? "" : "s") + " named " + quoted(step.name) + " in " + quoted(where) + ", counted from 0";
  }

  const std::vector<Step>& steps_;
  std::string past_;
};

}  // namespace

Addressed findAddressed(const Engine& engine, std::string_view address) {
  Addressed result;
  if (address.find_first_of("/[") == std::string_view::npos) {
    result.widget = engine.find(address);
    return result;
  }
  std::vector<Step> steps;
  std::string why;
  const bool readable = readSteps(address, steps, why);
  Search search(steps);
  if (readable) {
    if (engine.screenRoot()) result.widget = search.below(*engine.screenRoot(), 0);
    if (!result.widget && engine.screenRoot()) result.widget = search.anchored(*engine.screenRoot());
    if (!result.widget) result.widget = search.anchored(engine.overlay());
    for (std::size_t k = 0; !result.widget && k < engine.keptObjects().size(); ++k)
      result.widget = search.anchored(*engine.keptObjects()[k]);
  }
  // A name that holds a "/" or a "[" of its own.
  if (!result.widget) result.widget = engine.find(address);
  if (!result.widget) {
    result.malformed = !readable;
    result.why = readable ? search.past() : why;
  }
  return result;
}

std::string addressOf(const Engine& engine, const Widget& w) {
  std::vector<const Widget*> chain;
  for (const Widget* at = &w; at; at = at->parent()) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  // The path from its root, and for a widget on the screen the child path
  // from the screen root, should a widget elsewhere share the root's name.
  std::string fromRoot = chain.front()->name(), belowRoot;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    std::string step = chain[i]->name();
    if (sharesItsName(*chain[i])) step += "[" + std::to_string(sameNameIndex(*chain[i])) + "]";
    fromRoot += "/" + step;
    belowRoot += (i > 1 ? "/" : "") + step;
  }
  if (findAddressed(engine, fromRoot).widget == &w) return fromRoot;
  if (chain.front() == engine.screenRoot() && !belowRoot.empty() && findAddressed(engine, belowRoot).widget == &w)
    return belowRoot;
  return {};
}

}  // namespace platform

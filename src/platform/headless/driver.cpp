#include "platform/headless/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/numbers.h"
#include "platform/headless/widget_address.h"
#include "platform/key_names.h"
#include "platform/message_box.h"
#include "platform/screen_shape.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";
constexpr long kMaxFrames = 10'000'000;

// The driver's counts and coordinates fit a long.
bool parseInt(const std::string& text, long low, long high, long& out) {
  long long n = 0;
  if (!base::parseWholeNumber(text, low, high, n)) return false;
  out = static_cast<long>(n);
  return true;
}

bool parseFloat(const std::string& text, double& out) { return base::parseFiniteNumber(text, out); }

json vec(Vec2 v) { return json::array({v.x, v.y}); }

// An address the driver takes back, or null for a widget none names.
json addressJson(const std::string& address) { return address.empty() ? json(nullptr) : json(address); }

json rectOf(const Rect& r) { return json::array({r.x, r.y, r.w, r.h}); }

json buttonOf(const ButtonPart& button) {
  json bindings = json::array();
  for (const auto& b : button.bindings) bindings.push_back({{"op", b.operation}, {"arg", describeArg(b.arg)}});
  return {{"interactable", button.interactable}, {"bindings", bindings}};
}

std::string colorText(Color c) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

void collectButtons(Widget& w, const std::string& operation, std::vector<Widget*>& out) {
  if (!w.activeSelf() || w.destroyPending()) return;
  if (w.button)
    for (const auto& b : w.button->bindings)
      if (b.operation == operation) {
        out.push_back(&w);
        break;
      }
  for (std::size_t i = 0; i < w.childCount(); ++i) collectButtons(*w.child(i), operation, out);
}

}  // namespace

bool ScriptDriver::validFrameSeconds(double seconds) {
  return seconds >= kMinFrameSeconds && seconds <= kMaxFrameSeconds;
}

ScriptDriver::ScriptDriver(Engine& engine, float frameSeconds, Hooks hooks, std::ostream& out)
    : engine_(engine),
      frameSeconds_(std::clamp(frameSeconds, kMinFrameSeconds, kMaxFrameSeconds)),
      hooks_(std::move(hooks)),
      out_(out) {
  addConditions();
}

bool ScriptDriver::stopRequested() const { return hooks_.stopRequested && hooks_.stopRequested(); }

int ScriptDriver::run(std::istream& script, const std::string& scriptName) {
  scriptName_ = scriptName;
  std::string line;
  int number = 0;
  while (!stopRequested() && std::getline(script, line)) {
    ++number;
    if (!runLine(line, number)) return 1;
    // What was printed must have arrived: output lost to a full disk ends the run as a failure.
    if (!out_) return 1;
    if (engine_.quitRequested()) break;
  }
  return out_ ? 0 : 1;
}

void ScriptDriver::emit(json result) {
  json line = {{"line", line_}, {"cmd", command_}};
  line.update(result);
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  out_.flush();
}

bool ScriptDriver::fail(const std::string& message) {
  json line = {
      {"line", line_}, {"cmd", command_}, {"error", scriptName_ + ":" + std::to_string(line_) + ": " + message}};
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  out_.flush();
  return false;
}

void ScriptDriver::stepFrames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested() && !stopRequested(); ++i) engine_.step(frameSeconds_);
}

Vec2 ScriptDriver::centreOf(const Widget& w) {
  engine_.layout();
  Rect r = engine_.canvasToScreen(w.worldRect());
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void ScriptDriver::pointer(InputEvent::Type type, Vec2 pixels) {
  InputEvent e;
  e.type = type;
  e.position = pixels;
  engine_.handle(e);
}

Widget* ScriptDriver::resolveTarget(const std::string& target, std::string& error) {
  Addressed found = findAddressed(engine_, target);
  Widget* w = found.widget;
  if (w && w->activeInHierarchy()) return w;
  // A button named by the operation it is bound to ("ButtonValue5").
  std::vector<Widget*> buttons;
  collectButtons(engine_.overlay(), target, buttons);
  if (engine_.screenRoot()) collectButtons(*engine_.screenRoot(), target, buttons);
  if (buttons.size() == 1) return buttons.front();
  if (buttons.size() > 1) {
    error = "\"" + target + "\" names " + std::to_string(buttons.size()) + " buttons; name the widget instead";
    return nullptr;
  }
  error = w ? "widget \"" + target + "\" is hidden" : notFound("no widget or button", target, found.why);
  return nullptr;
}

std::string ScriptDriver::notFound(const std::string& what, const std::string& target, const std::string& why) const {
  return what + " \"" + target + "\" on screen \"" + engine_.screenName() + "\"" + (why.empty() ? "" : ": " + why);
}

bool ScriptDriver::pressWidget(Widget& w, json& result) {
  Vec2 at = centreOf(w);
  Widget* hit = engine_.hitTest(at);
  pointer(InputEvent::Type::PointerDown, at);
  pointer(InputEvent::Type::PointerUp, at);
  result["at"] = vec(at);
  result["hit"] = hit ? json(hit->path()) : json(nullptr);
  // Something drawn over the target took the touch, as it would a finger.
  if (!isInside(hit, &w) && !(hit && isInside(&w, hit))) result["blocked"] = true;
  return true;
}

json ScriptDriver::describe(const Widget& w) const {
  // Where the widget lies in screen pixels, where a finger (or a browser test) touches it.
  const Rect screen = engine_.canvasToScreen(w.worldRect());
  json d = {{"name", w.name()},
            {"path", w.path()},
            {"address", addressJson(addressOf(engine_, w))},
            {"active", w.activeSelf()},
            {"visible", w.activeInHierarchy()},
            {"rect", rectOf(w.worldRect())},
            {"screenRect", rectOf(screen)},
            {"localPosition", vec(w.localPosition())},
            {"scale", vec(w.localScale())},
            {"size", vec(w.size())},
            {"color", colorText(w.color())},
            {"opacity", w.opacity()},
            {"touch", w.touchTarget()}};
  if (w.label) {
    d["text"] = w.label->text;
    d["textColor"] = colorText(w.label->color);
    if (!w.label->textKey.empty()) d["textKey"] = w.label->textKey;
  }
  if (w.button) d["button"] = buttonOf(*w.button);
  if (w.scroll) d["scroll"] = {{"enabled", w.scroll->enabled}, {"position", vec(w.normalizedScrollPosition())}};
  if (w.animator) d["animation"] = w.animator->current ? json(w.animator->current->name) : json(nullptr);
  json scripts = json::array();
  for (const auto& s : w.scripts()) scripts.push_back(s->typeName());
  if (!scripts.empty()) d["scripts"] = scripts;
  json children = json::array();
  for (const auto& c : w.children())
    if (!c->destroyPending()) children.push_back(c->name());
  d["children"] = children;
  return d;
}

json ScriptDriver::tree(const Widget& w) const {
  json node = {{"name", w.name()}};
  if (!w.activeSelf()) node["active"] = false;
  if (w.label && !w.label->text.empty()) node["text"] = w.label->text;
  json children = json::array();
  for (const auto& c : w.children())
    if (!c->destroyPending()) children.push_back(tree(*c));
  if (!children.empty()) node["children"] = children;
  return node;
}

json ScriptDriver::fullTree() {
  // Each widget as a test finds and touches it: an address the driver takes
  // back, where it lies in screen pixels, whether it is shown and takes touches.
  engine_.layout();
  json widgets = json::array();
  std::function<void(const Widget&)> add = [&](const Widget& w) {
    if (w.destroyPending()) return;
    json entry = {{"address", addressJson(addressOf(engine_, w))},
                  {"screenRect", rectOf(engine_.canvasToScreen(w.worldRect()))},
                  {"visible", w.activeInHierarchy()},
                  {"touch", w.touchTarget()}};
    if (w.button) entry["button"] = buttonOf(*w.button);
    widgets.push_back(std::move(entry));
    for (const auto& c : w.children()) add(*c);
  };
  if (engine_.screenRoot()) add(*engine_.screenRoot());
  add(engine_.overlay());
  for (const auto& k : engine_.keptObjects()) add(*k);
  return {{"scene", engine_.screenName()}, {"widgets", widgets}};
}

const std::vector<ScriptDriver::Command>& ScriptDriver::commands() {
  constexpr std::size_t many = std::numeric_limits<std::size_t>::max();
  static const std::vector<Command> table = {
      {"frames", "frames N", 1, 1, &ScriptDriver::frames},
      {"wait", "wait SECONDS", 1, 1, &ScriptDriver::wait},
      {"until", "until CONDITION [NAME] MAXFRAMES", 2, many, &ScriptDriver::until},
      {"press", "press TARGET", 1, many, &ScriptDriver::pointerAt},
      {"down", "down TARGET", 1, many, &ScriptDriver::pointerAt},
      {"up", "up TARGET", 1, many, &ScriptDriver::pointerAt},
      {"tap", "tap X Y", 2, 2, &ScriptDriver::tap},
      {"resize", "resize WIDTH HEIGHT", 2, 2, &ScriptDriver::resize},
      {"cell", "cell X Y", 2, 2, &ScriptDriver::cell},
      {"key", "key back|space|left|right|up|down|1-9|shift+1-9|alt+1-9|backspace|delete|ctrl+z|tab|enter|f11|a-z", 1, 1,
       &ScriptDriver::key},
      {"answer", "answer KEY-OR-CAPTION", 1, many, &ScriptDriver::answer},
      {"app", "app pause|resume|quit", 1, 1, &ScriptDriver::app},
      {"now", "now YYYY-MM-DDTHH:MM:SS", 1, 1, &ScriptDriver::now},
      {"option", "option NAME VALUE", 2, 2, &ScriptDriver::option},
      {"scene", "scene", 0, 0, &ScriptDriver::scene},
      {"dump", "dump board|prefs|widget NAME|messagebox|undo|reports|focus|tree [full]", 1, many, &ScriptDriver::dump},
      {"screenshot", "screenshot FILE.png", 1, 1, &ScriptDriver::screenshot},
  };
  return table;
}

std::string ScriptDriver::Call::text(std::size_t first, std::size_t last) const {
  if (first >= last || last > words.size()) return {};
  return line.substr(spans[first].first, spans[last - 1].second - spans[first].first);
}

bool ScriptDriver::runLine(const std::string& rawLine, int lineNumber) {
  line_ = lineNumber;
  Call call;
  call.line = rawLine.substr(0, rawLine.find('#'));
  for (std::size_t at = call.line.find_first_not_of(kBlanks); at != std::string::npos;) {
    std::size_t end = std::min(call.line.find_first_of(kBlanks, at), call.line.size());
    call.words.push_back(call.line.substr(at, end - at));
    call.spans.emplace_back(at, end);
    at = call.line.find_first_not_of(kBlanks, end);
  }
  if (call.words.empty()) return true;
  command_ = call.words[0];
  for (const Command& c : commands()) {
    if (c.name != command_) continue;
    std::size_t given = call.words.size() - 1;
    if (given < c.minArguments || given > c.maxArguments) return fail("usage: " + std::string(c.usage));
    return (this->*c.handler)(call);
  }
  return fail("unknown command \"" + command_ + "\"");
}

bool ScriptDriver::frames(const Call& call) {
  long n = 0;
  if (!parseInt(call.words[1], 0, kMaxFrames, n)) return fail("frames takes a count from 0 to 10000000");
  stepFrames(n);
  emit({{"frame", engine_.frameCount()}, {"time", engine_.time()}});
  return true;
}

bool ScriptDriver::wait(const Call& call) {
  double seconds = 0;
  if (!parseFloat(call.words[1], seconds) || seconds < 0 || seconds > 1e6)
    return fail("wait takes seconds from 0 to 1000000");
  // The frames are counted with the very length the engine steps by; a frame
  // length that a float holds only nearly (1/60, 0.0001) still makes a whole
  // second a whole number of frames.
  double count = std::ceil(seconds / static_cast<double>(frameSeconds_) * (1 - 1e-6));
  if (count > static_cast<double>(kMaxFrames))
    return fail("wait " + call.words[1] + " takes more than 10000000 frames of " + std::to_string(frameSeconds_) +
                " s");
  stepFrames(static_cast<long>(std::max(0.0, count)));
  emit({{"frame", engine_.frameCount()}, {"time", engine_.time()}});
  return true;
}

void ScriptDriver::addConditions() {
  conditions_["scene"] = {"NAME", [this](const std::string& name) { return engine_.screenName() == name; }};
  conditions_["widget"] = {"NAME",
                           [this](const std::string& name) {
                             Widget* w = findAddressed(engine_, name).widget;
                             return w && !w->destroyPending() && w->activeInHierarchy();
                           },
                           [this](const std::string& name) {
                             Addressed found = findAddressed(engine_, name);
                             return found.malformed ? "\"" + name + "\" names no widget: " + found.why : std::string();
                           }};
  conditions_["messagebox"] = {"", [this](const std::string&) { return engine_.messageBox().isOpen(); }};
  for (const auto& [name, holds] : hooks_.conditions)
    if (holds) conditions_.try_emplace(name, Condition{"", [holds = holds](const std::string&) { return holds(); }});
}

bool ScriptDriver::until(const Call& call) {
  const std::string& name = call.words[1];
  auto found = conditions_.find(name);
  if (found == conditions_.end()) {
    std::string known;
    for (const auto& entry : conditions_) known += (known.empty() ? "" : ", ") + entry.first;
    return fail("unknown condition \"" + name + "\"; the conditions are " + known);
  }
  const Condition& condition = found->second;
  bool takesArgument = !condition.argument.empty();
  if (takesArgument ? call.words.size() < 4 : call.words.size() != 3)
    return fail("usage: until " + name + (takesArgument ? " " + condition.argument : "") + " MAXFRAMES");
  std::string argument = call.text(2, call.words.size() - 1);
  long limit = 0;
  if (!parseInt(call.words.back(), 0, kMaxFrames, limit)) return fail("until takes a frame limit from 0 to 10000000");
  std::string wanted = takesArgument ? name + " " + argument : name;
  // An argument the condition can never take fails now, not after its frames.
  if (condition.refuses)
    if (std::string why = condition.refuses(argument); !why.empty()) return fail(why);
  // Checked before each frame, so a condition that holds already takes none.
  long taken = 0;
  while (!condition.holds(argument)) {
    // Stopped from outside, the run ends as it would after its last line.
    if (stopRequested()) {
      emit({{"condition", wanted}, {"stopped", true}, {"frames", taken}, {"frame", engine_.frameCount()}});
      return true;
    }
    if (engine_.quitRequested()) return fail("the app quit while waiting for \"" + wanted + "\"");
    if (taken == limit)
      return fail("\"" + wanted + "\" does not hold after " + std::to_string(limit) + " frames, on screen \"" +
                  engine_.screenName() + "\"");
    engine_.step(frameSeconds_);
    ++taken;
  }
  emit({{"condition", wanted}, {"frames", taken}, {"frame", engine_.frameCount()}, {"time", engine_.time()}});
  return true;
}

bool ScriptDriver::pointerAt(const Call& call) {
  std::string target = call.restFrom(1);
  std::string error;
  Widget* widget = resolveTarget(target, error);
  if (!widget) return fail(error);
  json result = {{"target", widget->path()}};
  if (command_ == "press") {
    pressWidget(*widget, result);
  } else {
    Vec2 at = centreOf(*widget);
    pointer(command_ == "down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, at);
    result["at"] = vec(at);
  }
  emit(result);
  return true;
}

bool ScriptDriver::tap(const Call& call) {
  double x = 0, y = 0;
  if (!parseFloat(call.words[1], x) || !parseFloat(call.words[2], y)) return fail("tap takes pixel coordinates");
  Vec2 at{static_cast<float>(x), static_cast<float>(y)};
  Widget* hit = engine_.hitTest(at);
  pointer(InputEvent::Type::PointerDown, at);
  pointer(InputEvent::Type::PointerUp, at);
  emit({{"hit", hit ? json(hit->path()) : json(nullptr)}});
  return true;
}

bool ScriptDriver::resize(const Call& call) {
  long width = 0, height = 0;
  if (!parseInt(call.words[1], 1, Engine::kLargestScreenSide, width) ||
      !parseInt(call.words[2], 1, Engine::kLargestScreenSide, height))
    return fail("resize takes a width and a height in pixels, each from 1 to " +
                std::to_string(Engine::kLargestScreenSide));
  // As a window dragged to a new size or a phone turned: the screen is laid
  // out again at once, and every script hears of it.
  engine_.setScreenSize(static_cast<int>(width), static_cast<int>(height));
  emit({{"screen", json::array({engine_.screenWidth(), engine_.screenHeight()})},
        {"shape", std::string(shapeName(engine_.shape()))}});
  return true;
}

bool ScriptDriver::cell(const Call& call) {
  long x = 0, y = 0;
  constexpr long most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  if (!parseInt(call.words[1], least, most, x) || !parseInt(call.words[2], least, most, y))
    return fail("cell takes a column and a row");
  Widget* widget = hooks_.cell ? hooks_.cell(static_cast<int>(x), static_cast<int>(y)) : nullptr;
  if (!widget)
    return fail("no cell widget at (" + call.words[1] + ", " + call.words[2] + ") on screen \"" + engine_.screenName() +
                "\"");
  json result = {{"target", widget->path()}};
  pressWidget(*widget, result);
  emit(result);
  return true;
}

bool ScriptDriver::key(const Call& call) {
  const std::string& which = call.words[1];
  InputEvent e;
  if (!parseKeyName(which, e))
    return fail(
        "key takes back, space, left, right, up, down, 1 to 9, backspace, delete, tab, enter, f11 or a to z, "
        "each after any of shift+, alt+ and ctrl+ (cmd+)");
  engine_.handle(e);
  emit({{"key", which}});
  return true;
}

bool ScriptDriver::answer(const Call& call) {
  std::string wanted = call.restFrom(1);
  MessageBox& box = engine_.messageBox();
  if (!box.isOpen()) return fail("no message box is open");
  std::string caption = wanted;
  if (wanted[0] == '^' && hooks_.text) caption = hooks_.text(wanted);
  Widget* button = box.buttonFor(caption);
  if (!button) {
    json captions = box.captions();
    return fail("the message box has no button \"" + caption + "\"; it has " + captions.dump());
  }
  json result = {{"caption", caption}};
  pressWidget(*button, result);
  emit(result);
  return true;
}

bool ScriptDriver::app(const Call& call) {
  const std::string& what = call.words[1];
  InputEvent e;
  if (what == "pause" || what == "resume") {
    e.type = InputEvent::Type::Pause;
    e.paused = what == "pause";
  } else if (what == "quit") {
    e.type = InputEvent::Type::Quit;
  } else {
    return fail("app takes pause, resume or quit");
  }
  engine_.handle(e);
  emit({{"app", what}});
  return true;
}

bool ScriptDriver::now(const Call& call) {
  if (!hooks_.setNow || !hooks_.setNow(call.words[1])) return fail("now takes a local time as YYYY-MM-DDTHH:MM:SS");
  emit({{"now", call.words[1]}});
  return true;
}

bool ScriptDriver::option(const Call& call) {
  if (!hooks_.setOption) return fail("option: this game has no options");
  std::string error;
  if (!hooks_.setOption(call.words[1], call.words[2], error)) return fail("option: " + error);
  emit({{"option", call.words[1]}, {"value", call.words[2]}});
  return true;
}

bool ScriptDriver::scene(const Call&) {
  emit({{"scene", engine_.screenName()}, {"frame", engine_.frameCount()}});
  return true;
}

bool ScriptDriver::dump(const Call& call) {
  const std::string& what = call.words[1];
  if (what == "widget") {
    std::string target = call.restFrom(2);
    if (target.empty()) return fail("usage: dump widget NAME");
    Addressed found = findAddressed(engine_, target);
    if (!found.widget) return fail(notFound("no widget", target, found.why));
    engine_.layout();
    emit({{"widget", describe(*found.widget)}});
    return true;
  }
  if (what == "tree" && call.words.size() == 3) {
    if (call.words[2] != "full") return fail("usage: dump tree [full]");
    emit(fullTree());
    return true;
  }
  // The dumps that take nothing more than their name: each gives its result,
  // or null with the reason.
  using Dump = json (*)(ScriptDriver & driver, const std::string& what, std::string& error);
  static const std::pair<std::string_view, Dump> dumps[] = {
      {"prefs",
       [](ScriptDriver& d, const std::string&, std::string&) -> json {
         return {{"prefs", d.hooks_.prefs ? d.hooks_.prefs() : json::object()}};
       }},
      {"messagebox",
       [](ScriptDriver& d, const std::string&, std::string&) -> json {
         MessageBox& box = d.engine_.messageBox();
         if (!box.isOpen()) return {{"messagebox", nullptr}};
         return {{"messagebox", {{"title", box.title()}, {"text", box.text()}, {"buttons", box.captions()}}}};
       }},
      {"tree",
       [](ScriptDriver& d, const std::string&, std::string&) -> json {
         json roots = json::object();
         if (d.engine_.screenRoot()) roots["screen"] = d.tree(*d.engine_.screenRoot());
         roots["overlay"] = d.tree(d.engine_.overlay());
         json kept = json::array();
         for (const auto& k : d.engine_.keptObjects()) kept.push_back(d.tree(*k));
         roots["kept"] = kept;
         return {{"scene", d.engine_.screenName()}, {"tree", roots}};
       }},
      {"focus",
       [](ScriptDriver& d, const std::string&, std::string&) -> json {
         // The control the keyboard's ring is on, and the ones Tab walks, in their order.
         auto entry = [&d](const Widget& w) -> json {
           return {{"address", addressJson(addressOf(d.engine_, w))},
                   {"path", w.path()},
                   {"screenRect", rectOf(d.engine_.canvasToScreen(w.worldRect()))}};
         };
         json order = json::array();
         for (const Widget* w : d.engine_.focusOrder()) order.push_back(entry(*w));
         const Widget* focused = d.engine_.focusedControl();
         json result = {{"on", d.engine_.keyboardFocus()}};
         result["focus"] = focused ? entry(*focused) : json(nullptr);
         result["order"] = order;
         return result;
       }},
      {"board", &ScriptDriver::gameDump},
      {"undo", &ScriptDriver::gameDump},
      {"reports", &ScriptDriver::gameDump},
  };
  if (call.words.size() != 2) return fail("usage: dump " + what);
  for (const auto& [name, run] : dumps) {
    if (name != what) continue;
    std::string error;
    json result = run(*this, what, error);
    if (result.is_null()) return fail(error);
    emit(result);
    return true;
  }
  return fail("unknown dump \"" + what + "\"");
}

json ScriptDriver::gameDump(ScriptDriver& d, const std::string& what, std::string& error) {
  json found = d.hooks_.dump ? d.hooks_.dump(what) : json(nullptr);
  if (found.is_null()) {
    error = "nothing to dump as \"" + what + "\" on screen \"" + d.engine_.screenName() + "\"";
    return nullptr;
  }
  return {{what, found}};
}

bool ScriptDriver::screenshot(const Call& call) {
  std::string error = "screen capture is not available";
  if (!hooks_.screenshot || !hooks_.screenshot(call.words[1], error)) return fail(error);
  emit({{"file", call.words[1]}});
  return true;
}

}  // namespace platform

#include "platform/headless/driver.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "platform/message_box.h"

namespace platform {

using nlohmann::json;

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool parseInt(const std::string& text, long& out) {
  try {
    std::size_t used = 0;
    out = std::stol(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

bool parseFloat(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The rest of the line after the command word, spaces kept.
std::string restOf(const std::string& line, const std::string& command) {
  std::size_t at = line.find(command);
  std::string rest = line.substr(at + command.size());
  std::size_t first = rest.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = rest.find_last_not_of(" \t\r");
  return rest.substr(first, last - first + 1);
}

json vec(Vec2 v) { return json::array({v.x, v.y}); }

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

ScriptDriver::ScriptDriver(Engine& engine, float frameSeconds, Hooks hooks, std::ostream& out)
    : engine_(engine), frameSeconds_(frameSeconds), hooks_(std::move(hooks)), out_(out) {}

int ScriptDriver::run(std::istream& script, const std::string& scriptName) {
  scriptName_ = scriptName;
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!runLine(line, number)) return 1;
    if (engine_.quitRequested()) break;
  }
  return 0;
}

void ScriptDriver::emit(json result) {
  json line = {{"line", line_}, {"cmd", command_}};
  line.update(result);
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  out_.flush();
}

bool ScriptDriver::fail(const std::string& message) {
  json line = {{"line", line_}, {"cmd", command_}, {"error", scriptName_ + ":" + std::to_string(line_) + ": " + message}};
  out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  out_.flush();
  return false;
}

void ScriptDriver::stepFrames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) engine_.step(frameSeconds_);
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
  Widget* w = nullptr;
  if (target.find('/') != std::string::npos && engine_.screenRoot()) w = engine_.screenRoot()->findChild(target);
  if (!w) w = engine_.find(target);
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
  error = w ? "widget \"" + target + "\" is hidden" : "no widget or button \"" + target + "\" on screen \"" + engine_.screenName() + "\"";
  return nullptr;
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
  json d = {{"name", w.name()},
            {"path", w.path()},
            {"active", w.activeSelf()},
            {"visible", w.activeInHierarchy()},
            {"rect", {w.worldRect().x, w.worldRect().y, w.worldRect().w, w.worldRect().h}},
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
  if (w.button) {
    json bindings = json::array();
    for (const auto& b : w.button->bindings) bindings.push_back({{"op", b.operation}, {"arg", describeArg(b.arg)}});
    d["button"] = {{"interactable", w.button->interactable}, {"bindings", bindings}};
  }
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

bool ScriptDriver::runLine(const std::string& rawLine, int lineNumber) {
  line_ = lineNumber;
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
  std::vector<std::string> w = words(line);
  if (w.empty()) return true;
  command_ = w[0];
  const std::string& cmd = w[0];
  auto arity = [&](std::size_t n, const char* usage) {
    if (w.size() == n + 1) return true;
    fail(std::string("usage: ") + usage);
    return false;
  };

  if (cmd == "frames") {
    long n = 0;
    if (!arity(1, "frames N")) return false;
    if (!parseInt(w[1], n) || n < 0 || n > 10'000'000) return fail("frames takes a count from 0 to 10000000");
    stepFrames(n);
    emit({{"frame", engine_.frameCount()}, {"time", engine_.time()}});
    return true;
  }
  if (cmd == "wait") {
    double seconds = 0;
    if (!arity(1, "wait SECONDS")) return false;
    if (!parseFloat(w[1], seconds) || seconds < 0 || seconds > 1e6) return fail("wait takes seconds from 0 to 1000000");
    stepFrames(static_cast<long>(std::ceil(seconds / frameSeconds_ - 1e-6)));
    emit({{"frame", engine_.frameCount()}, {"time", engine_.time()}});
    return true;
  }
  if (cmd == "press" || cmd == "down" || cmd == "up") {
    std::string target = restOf(line, cmd);
    if (target.empty()) return fail("usage: " + cmd + " TARGET");
    std::string error;
    Widget* widget = resolveTarget(target, error);
    if (!widget) return fail(error);
    json result = {{"target", widget->path()}};
    if (cmd == "press") {
      pressWidget(*widget, result);
    } else {
      Vec2 at = centreOf(*widget);
      pointer(cmd == "down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, at);
      result["at"] = vec(at);
    }
    emit(result);
    return true;
  }
  if (cmd == "tap") {
    double x = 0, y = 0;
    if (!arity(2, "tap X Y")) return false;
    if (!parseFloat(w[1], x) || !parseFloat(w[2], y)) return fail("tap takes pixel coordinates");
    Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    Widget* hit = engine_.hitTest(at);
    pointer(InputEvent::Type::PointerDown, at);
    pointer(InputEvent::Type::PointerUp, at);
    emit({{"hit", hit ? json(hit->path()) : json(nullptr)}});
    return true;
  }
  if (cmd == "cell") {
    long x = 0, y = 0;
    if (!arity(2, "cell X Y")) return false;
    if (!parseInt(w[1], x) || !parseInt(w[2], y)) return fail("cell takes a column and a row");
    Widget* widget = hooks_.cell ? hooks_.cell(static_cast<int>(x), static_cast<int>(y)) : nullptr;
    if (!widget) return fail("no cell widget at (" + w[1] + ", " + w[2] + ") on screen \"" + engine_.screenName() + "\"");
    json result = {{"target", widget->path()}};
    pressWidget(*widget, result);
    emit(result);
    return true;
  }
  if (cmd == "key") {
    if (!arity(1, "key back|space")) return false;
    InputEvent e;
    e.type = InputEvent::Type::Key;
    if (w[1] == "back") e.key = Key::Back;
    else if (w[1] == "space") e.key = Key::Space;
    else return fail("key takes back or space");
    engine_.handle(e);
    emit({{"key", w[1]}});
    return true;
  }
  if (cmd == "answer") {
    std::string wanted = restOf(line, cmd);
    if (wanted.empty()) return fail("usage: answer KEY-OR-CAPTION");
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
  if (cmd == "app") {
    if (!arity(1, "app pause|resume|quit")) return false;
    InputEvent e;
    if (w[1] == "pause" || w[1] == "resume") {
      e.type = InputEvent::Type::Pause;
      e.paused = w[1] == "pause";
    } else if (w[1] == "quit") {
      e.type = InputEvent::Type::Quit;
    } else {
      return fail("app takes pause, resume or quit");
    }
    engine_.handle(e);
    emit({{"app", w[1]}});
    return true;
  }
  if (cmd == "now") {
    if (!arity(1, "now YYYY-MM-DDTHH:MM:SS")) return false;
    if (!hooks_.setNow || !hooks_.setNow(w[1])) return fail("now takes a local time as YYYY-MM-DDTHH:MM:SS");
    emit({{"now", w[1]}});
    return true;
  }
  if (cmd == "scene") {
    emit({{"scene", engine_.screenName()}, {"frame", engine_.frameCount()}});
    return true;
  }
  if (cmd == "dump") {
    if (w.size() < 2) return fail("usage: dump board|prefs|widget NAME|messagebox|undo|tree");
    const std::string& what = w[1];
    if (what == "widget") {
      std::string target = restOf(line, "widget");
      if (target.empty()) return fail("usage: dump widget NAME");
      Widget* widget = nullptr;
      if (target.find('/') != std::string::npos && engine_.screenRoot()) widget = engine_.screenRoot()->findChild(target);
      if (!widget) widget = engine_.find(target);
      if (!widget) return fail("no widget \"" + target + "\" on screen \"" + engine_.screenName() + "\"");
      engine_.layout();
      emit({{"widget", describe(*widget)}});
      return true;
    }
    if (w.size() != 2) return fail("usage: dump " + what);
    if (what == "prefs") {
      emit({{"prefs", hooks_.prefs ? hooks_.prefs() : json::object()}});
      return true;
    }
    if (what == "messagebox") {
      MessageBox& box = engine_.messageBox();
      if (!box.isOpen()) {
        emit({{"messagebox", nullptr}});
      } else {
        emit({{"messagebox", {{"title", box.title()}, {"text", box.text()}, {"buttons", box.captions()}}}});
      }
      return true;
    }
    if (what == "tree") {
      json roots = json::object();
      if (engine_.screenRoot()) roots["screen"] = tree(*engine_.screenRoot());
      roots["overlay"] = tree(engine_.overlay());
      json kept = json::array();
      for (const auto& k : engine_.keptObjects()) kept.push_back(tree(*k));
      roots["kept"] = kept;
      emit({{"scene", engine_.screenName()}, {"tree", roots}});
      return true;
    }
    if (what == "board" || what == "undo") {
      json d = hooks_.dump ? hooks_.dump(what) : json(nullptr);
      if (d.is_null()) return fail("nothing to dump as \"" + what + "\" on screen \"" + engine_.screenName() + "\"");
      emit({{what, d}});
      return true;
    }
    return fail("unknown dump \"" + what + "\"");
  }
  if (cmd == "screenshot") {
    if (!arity(1, "screenshot FILE.png")) return false;
    std::string error = "screen capture is not available";
    if (!hooks_.screenshot || !hooks_.screenshot(w[1], error)) return fail(error);
    emit({{"file", w[1]}});
    return true;
  }
  return fail("unknown command \"" + cmd + "\"");
}

}  // namespace platform

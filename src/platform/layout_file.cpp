#include "platform/layout_file.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/paths.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/script.h"

namespace platform {

using nlohmann::json;

namespace {

// Reading a layout stops at the first problem and says where it is.
struct LayoutError {
  std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw LayoutError{where + ": " + what}; }

// What a reading carries down the tree: how deep it is, and what it skipped,
// for the layout's author.
struct Reading {
  std::vector<std::string>& warnings;
  int depth = 0;
};

// Where a value sits: the part that holds it (`Screens/X "Name".label`) and
// its field. The full text is made only when there is something to report,
// so reading a good file builds no message text.
struct Spot {
  const std::string& part;
  std::string_view field;
  Reading& reading;
  std::string text() const { return field.empty() ? part : part + "." + std::string(field); }
};

Vec2 readVec2(const json& j, const Spot& at) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) fail(at.text(), "expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

float readFloat(const json& j, const Spot& at) {
  if (!j.is_number()) fail(at.text(), "expected a number");
  return j.get<float>();
}

bool readBool(const json& j, const Spot& at) {
  if (!j.is_boolean()) fail(at.text(), "expected true or false");
  return j.get<bool>();
}

std::string readString(const json& j, const Spot& at) {
  if (!j.is_string()) fail(at.text(), "expected a text");
  return j.get<std::string>();
}

Color readColor(const json& j, const Spot& at) {
  auto c = parseColor(readString(j, at));
  if (!c) fail(at.text(), "not a colour: " + j.get<std::string>());
  return *c;
}

// One word of a closed list ("circle", "clamped") and what it stands for.
template <class Value>
struct Choice {
  std::string_view word;
  Value value;
};

template <class Value, std::size_t N>
std::optional<Value> choose(std::string_view word, const Choice<Value> (&choices)[N]) {
  for (const auto& c : choices)
    if (c.word == word) return c.value;
  return std::nullopt;
}

// One field of a part of a layout (the layout itself, a widget, its label, a
// clip…): its name in the file, how its value is read into the part, and the
// reason given when a required field is missing.
template <class Part>
struct Field {
  const char* name;
  void (*read)(Part& part, const json& value, const Spot& at);
  const char* missing = nullptr;
};

// Reads the fields of `j` into `part` in the table's order. A field the table
// does not know is skipped with a warning naming the file, the part and the
// field: a misspelt field leaves the rest of the screen as it was drawn.
template <class Part, std::size_t N>
void readFields(Part& part, const json& j, const std::string& where, const Field<Part> (&fields)[N], Reading& reading) {
  if (!j.is_object()) fail(where, "expected an object");
  std::size_t known = 0;
  for (const auto& f : fields) {
    auto value = j.find(f.name);
    if (value == j.end()) {
      if (f.missing) fail(where, f.missing);
      continue;
    }
    ++known;
    f.read(part, *value, Spot{where, f.name, reading});
  }
  if (known == j.size()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool listed = false;
    for (const auto& f : fields) listed = listed || it.key() == f.name;
    if (!listed) reading.warnings.push_back(where + ": unknown field \"" + it.key() + "\" ignored");
  }
}

template <class Part>
void ignore(Part&, const json&, const Spot&) {}

// Anchor presets: where the widget hangs in its parent.
void applyAnchorPreset(WidgetDesc& desc, const std::string& preset, const std::string& where) {
  struct Preset {
    Vec2 min, max, pivot;
  };
  static const Choice<Preset> presets[] = {
      {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
      {"top", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}},
      {"bottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}},
      {"left", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}},
      {"right", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}},
      {"top-left", {{0, 1}, {0, 1}, {0, 1}}},
      {"top-right", {{1, 1}, {1, 1}, {1, 1}}},
      {"bottom-left", {{0, 0}, {0, 0}, {0, 0}}},
      {"bottom-right", {{1, 0}, {1, 0}, {1, 0}}},
      {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}}},
      {"stretch-top", {{0, 1}, {1, 1}, {0.5f, 1}}},
      {"stretch-bottom", {{0, 0}, {1, 0}, {0.5f, 0}}},
      {"stretch-middle", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}}},
      {"stretch-left", {{0, 0}, {0, 1}, {0, 0.5f}}},
      {"stretch-right", {{1, 0}, {1, 1}, {1, 0.5f}}},
  };
  auto p = choose(preset, presets);
  if (!p) fail(where, "unknown anchor \"" + preset + "\"");
  desc.anchorMin = p->min;
  desc.anchorMax = p->max;
  desc.pivot = p->pivot;
  // Stretched directions take the parent's size unless a size says otherwise.
  if (p->min.x != p->max.x) desc.size.x = 0;
  if (p->min.y != p->max.y) desc.size.y = 0;
}

void readAlign(LabelPart& label, const std::string& align, const std::string& where) {
  // "center", "left", "right", "top", "bottom", or "<v>-<h>" such as "top-left".
  static const Choice<HAlign> horizontal[] = {
      {"left", HAlign::Left}, {"right", HAlign::Right}, {"center", HAlign::Center}};
  static const Choice<VAlign> vertical[] = {
      {"top", VAlign::Top}, {"bottom", VAlign::Bottom}, {"middle", VAlign::Middle}, {"center", VAlign::Middle}};
  auto setH = [&](std::string_view h) {
    auto a = choose(h, horizontal);
    if (a) label.hAlign = *a;
    return a.has_value();
  };
  auto setV = [&](std::string_view v) {
    auto a = choose(v, vertical);
    if (a) label.vAlign = *a;
    return a.has_value();
  };
  auto dash = align.find('-');
  bool ok;
  if (dash == std::string::npos) {
    ok = setH(align) || setV(align);
    if (align == "center") label.vAlign = VAlign::Middle;
  } else {
    ok = setV(std::string_view(align).substr(0, dash)) && setH(std::string_view(align).substr(dash + 1));
  }
  if (!ok) fail(where, "unknown alignment \"" + align + "\"");
}

Arg readArg(const json& j, const std::string& where) {
  if (j.is_null()) return std::monostate{};
  if (j.is_number_integer()) return static_cast<std::int32_t>(j.get<long long>());
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("x") && j.contains("y"))
    return CellPosition{j["x"].get<std::int32_t>(), j["y"].get<std::int32_t>()};
  if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer())
    return IntPair{j[0].get<std::int32_t>(), j[1].get<std::int32_t>()};
  fail(where, "an argument is an integer, a text, {\"x\":…,\"y\":…} or [a, b]");
}

const Field<ButtonBinding> kBindingFields[] = {
    {"op", [](ButtonBinding& b, const json& v, const Spot& at) { b.operation = readString(v, at); },
     "a binding names its \"op\""},
    {"arg", [](ButtonBinding& b, const json& v, const Spot& at) { b.arg = readArg(v, at.text()); }},
    {"target", [](ButtonBinding& b, const json& v, const Spot& at) { b.target = readString(v, at); }},
};

ButtonBinding readBinding(const json& j, const std::string& where, Reading& reading) {
  ButtonBinding b;
  readFields(b, j, where, kBindingFields, reading);
  return b;
}

// A list of bindings, with the button's own "interactable".
const Field<ButtonPart> kBindingListFields[] = {
    {"bindings",
     [](ButtonPart& button, const json& v, const Spot& at) {
       if (!v.is_array()) fail(at.text(), "expected a list");
       for (std::size_t i = 0; i < v.size(); ++i)
         button.bindings.push_back(readBinding(v[i], at.text() + "[" + std::to_string(i) + "]", at.reading));
     }},
    {"interactable", [](ButtonPart& button, const json& v, const Spot& at) { button.interactable = readBool(v, at); }},
};

// A button is a list of bindings, or a single binding written in the button
// itself ({"op": …, "arg": …}).
ButtonPart readButton(const json& bt, const std::string& where, Reading& reading) {
  ButtonPart button;
  if (bt.is_object() && bt.contains("bindings")) {
    readFields(button, bt, where, kBindingListFields, reading);
  } else if (bt.is_object()) {
    json single = bt;
    if (single.contains("interactable")) {
      button.interactable = readBool(single["interactable"], Spot{where, "interactable", reading});
      single.erase("interactable");
    }
    if (!single.empty()) button.bindings.push_back(readBinding(single, where, reading));
  } else {
    fail(where, "expected an object");
  }
  return button;
}

// Key frames: [time, value] for opacity, [time, x, y] for the others.
template <AnimatedProperty property>
void readTrack(AnimationClip& clip, const json& keys, const Spot& at) {
  constexpr bool opacity = property == AnimatedProperty::Opacity;
  constexpr std::size_t want = opacity ? 2 : 3;
  if (!keys.is_array() || keys.empty()) fail(at.text(), "expected a list of key frames");
  AnimationTrack track;
  track.property = property;
  float lastTime = -1;
  for (const auto& k : keys) {
    if (!k.is_array() || k.size() != want)
      fail(at.text(), opacity ? "key frames are [time, value]" : "key frames are [time, x, y]");
    for (const auto& n : k)
      if (!n.is_number()) fail(at.text(), "key frames hold numbers");
    KeyFrame frame;
    frame.time = k[0].get<float>();
    frame.value = {k[1].get<float>(), opacity ? 0.0f : k[2].get<float>()};
    if (frame.time < lastTime) fail(at.text(), "key frames must be in time order");
    lastTime = frame.time;
    track.keys.push_back(frame);
  }
  clip.tracks.push_back(std::move(track));
}

const Field<AnimationClip> kClipFields[] = {
    {"loop", [](AnimationClip& c, const json& v, const Spot& at) { c.loop = readBool(v, at); }},
    {"deactivateAtEnd", [](AnimationClip& c, const json& v, const Spot& at) { c.deactivateAtEnd = readBool(v, at); }},
    {"scale", &readTrack<AnimatedProperty::Scale>},
    {"opacity", &readTrack<AnimatedProperty::Opacity>},
    {"position", &readTrack<AnimatedProperty::Position>},
};

// Clips come first: triggers and "playOnEnable" name them.
const Field<AnimatorPart> kAnimatorFields[] = {
    {"clips",
     [](AnimatorPart& animator, const json& v, const Spot& at) {
       if (!v.is_object()) fail(at.text(), "expected an object of clips");
       for (auto it = v.begin(); it != v.end(); ++it) {
         AnimationClip clip;
         clip.name = it.key();
         readFields(clip, it.value(), at.text() + "." + it.key(), kClipFields, at.reading);
         animator.clips[it.key()] = std::move(clip);
       }
     }},
    {"triggers",
     [](AnimatorPart& animator, const json& v, const Spot& at) {
       if (!v.is_object()) fail(at.text(), "expected {trigger: clip}");
       std::string triggers = at.text();
       for (auto it = v.begin(); it != v.end(); ++it) {
         Spot trigger{triggers, it.key(), at.reading};
         std::string clip = readString(it.value(), trigger);
         if (!animator.clips.count(clip)) fail(trigger.text(), "no clip named \"" + clip + "\"");
         animator.triggers[it.key()] = clip;
       }
     }},
    {"playOnEnable",
     [](AnimatorPart& animator, const json& v, const Spot& at) {
       animator.playOnEnable = readString(v, at);
       if (!animator.clips.count(animator.playOnEnable)) fail(at.text(), "no such clip");
     }},
};

const Field<ImagePart> kImageFields[] = {
    {"shape",
     [](ImagePart& image, const json& v, const Spot& at) {
       static const Choice<Shape> shapes[] = {
           {"rect", Shape::Rect},
           {"rounded", Shape::RoundedRect},
           {"circle", Shape::Circle},
           {"triangle-up", Shape::TriangleUp},
           {"triangle-down", Shape::TriangleDown},
           {"triangle-left", Shape::TriangleLeft},
           {"triangle-right", Shape::TriangleRight},
       };
       std::string s = readString(v, at);
       auto shape = choose(s, shapes);
       if (!shape) fail(at.text(), "unknown shape \"" + s + "\"");
       image.shape = *shape;
     }},
    {"radius", [](ImagePart& image, const json& v, const Spot& at) { image.cornerRadius = readFloat(v, at); }},
};

const Field<LabelPart> kLabelFields[] = {
    {"text", [](LabelPart& label, const json& v, const Spot& at) { label.text = readString(v, at); }},
    {"key",
     [](LabelPart& label, const json& v, const Spot& at) {
       label.textKey = readString(v, at);
       if (label.textKey.empty() || label.textKey[0] != '^') fail(at.text(), "text keys begin with \"^\"");
     }},
    {"size", [](LabelPart& label, const json& v, const Spot& at) { label.fontSize = readFloat(v, at); }},
    {"minSize", [](LabelPart& label, const json& v, const Spot& at) { label.minFontSize = readFloat(v, at); }},
    {"color", [](LabelPart& label, const json& v, const Spot& at) { label.color = readColor(v, at); }},
    {"bold",
     [](LabelPart& label, const json& v, const Spot& at) {
       if (readBool(v, at)) label.face = FontFace::Bold;
     }},
    {"align", [](LabelPart& label, const json& v, const Spot& at) { readAlign(label, readString(v, at), at.text()); }},
    {"wrap", [](LabelPart& label, const json& v, const Spot& at) { label.wrap = readBool(v, at); }},
};

const Field<ScrollPart> kScrollFields[] = {
    {"content", [](ScrollPart& scroll, const json& v, const Spot& at) { scroll.contentName = readString(v, at); },
     "a scroll view names its \"content\" child"},
    {"horizontal", [](ScrollPart& scroll, const json& v, const Spot& at) { scroll.horizontal = readBool(v, at); }},
    {"vertical", [](ScrollPart& scroll, const json& v, const Spot& at) { scroll.vertical = readBool(v, at); }},
    {"enabled", [](ScrollPart& scroll, const json& v, const Spot& at) { scroll.enabled = readBool(v, at); }},
    {"movement",
     [](ScrollPart& scroll, const json& v, const Spot& at) {
       static const Choice<ScrollMovement> movements[] = {{"elastic", ScrollMovement::Elastic},
                                                          {"unrestricted", ScrollMovement::Unrestricted},
                                                          {"clamped", ScrollMovement::Clamped}};
       auto m = choose(readString(v, at), movements);
       if (!m) fail(at.text(), "elastic, unrestricted or clamped");
       scroll.movement = *m;
     }},
};

const Field<AspectFitterPart> kAspectFields[] = {
    {"ratio",
     [](AspectFitterPart& aspect, const json& v, const Spot& at) {
       aspect.aspectRatio = readFloat(v, at);
       if (aspect.aspectRatio <= 0) fail(at.text(), "must be above 0");
     }},
    {"mode",
     [](AspectFitterPart& aspect, const json& v, const Spot& at) {
       static const Choice<AspectMode> modes[] = {{"fit", AspectMode::FitInParent},
                                                  {"envelope", AspectMode::EnvelopeParent},
                                                  {"width-controls-height", AspectMode::WidthControlsHeight},
                                                  {"height-controls-width", AspectMode::HeightControlsWidth},
                                                  {"none", AspectMode::None}};
       auto m = choose(readString(v, at), modes);
       if (!m) fail(at.text(), "fit, envelope, width-controls-height, height-controls-width or none");
       aspect.mode = *m;
     }},
};

const Field<StackPart> kStackFields[] = {
    {"spacing",
     [](StackPart& stack, const json& v, const Spot& at) {
       stack.spacing = readFloat(v, at);
       if (stack.spacing < 0) fail(at.text(), "must not be below 0");
     }},
    {"direction",
     [](StackPart& stack, const json& v, const Spot& at) {
       std::string d = readString(v, at);
       if (d != "row" && d != "column") fail(at.text(), "row or column");
       stack.row = d == "row";
     }},
};

const Field<ScriptDesc> kScriptFields[] = {
    {"type", [](ScriptDesc& script, const json& v, const Spot& at) { script.type = readString(v, at); },
     "a script names its \"type\""},
    {"fields", [](ScriptDesc& script, const json& v, const Spot&) { script.fields = v; }},
};

// A part of a widget, read by its table into the widget's optional part.
template <class Part, std::size_t N>
Part readPart(const json& j, const Spot& at, const Field<Part> (&fields)[N]) {
  Part part;
  readFields(part, j, at.text(), fields, at.reading);
  return part;
}

WidgetDesc readWidget(const json& j, const std::string& where, Reading& reading);

// The widget's fields in the order they apply: an anchor preset before the
// anchors, pivot and size that refine it; the clip before a scroll view,
// which always clips.
const Field<WidgetDesc> kWidgetFields[] = {
    {"name", &ignore<WidgetDesc>},  // read first: it names the widget in every message
    {"active", [](WidgetDesc& d, const json& v, const Spot& at) { d.active = readBool(v, at); }},
    {"anchor",
     [](WidgetDesc& d, const json& v, const Spot& at) { applyAnchorPreset(d, readString(v, at), at.text()); }},
    {"anchorMin", [](WidgetDesc& d, const json& v, const Spot& at) { d.anchorMin = readVec2(v, at); }},
    {"anchorMax", [](WidgetDesc& d, const json& v, const Spot& at) { d.anchorMax = readVec2(v, at); }},
    {"pivot", [](WidgetDesc& d, const json& v, const Spot& at) { d.pivot = readVec2(v, at); }},
    {"pos", [](WidgetDesc& d, const json& v, const Spot& at) { d.position = readVec2(v, at); }},
    {"size",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.size = readVec2(v, at);
       d.hasSize = true;
     }},
    {"scale",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.scale = readVec2(v, at);
       d.hasScale = true;
     }},
    {"margin",
     [](WidgetDesc& d, const json& m, const Spot& at) {
       // [left, bottom, right, top] distances inside the anchors.
       if (!m.is_array() || m.size() != 4) fail(at.text(), "expected [left, bottom, right, top]");
       for (const auto& n : m)
         if (!n.is_number()) fail(at.text(), "expected numbers");
       d.offsets = std::make_pair(Vec2{m[0].get<float>(), m[1].get<float>()},
                                  Vec2{-m[2].get<float>(), -m[3].get<float>()});
     }},
    {"color", [](WidgetDesc& d, const json& v, const Spot& at) { d.color = readColor(v, at); }},
    {"opacity", [](WidgetDesc& d, const json& v, const Spot& at) { d.opacity = readFloat(v, at); }},
    {"touch", [](WidgetDesc& d, const json& v, const Spot& at) { d.touch = readBool(v, at); }},
    {"clip", [](WidgetDesc& d, const json& v, const Spot& at) { d.clip = readBool(v, at); }},
    {"image",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.image = readPart(v, at, kImageFields);
       // A radius alone asks for a rounded rectangle.
       if (v.contains("radius") && !v.contains("shape")) d.image->shape = Shape::RoundedRect;
     }},
    {"label", [](WidgetDesc& d, const json& v, const Spot& at) { d.label = readPart(v, at, kLabelFields); }},
    {"button", [](WidgetDesc& d, const json& v, const Spot& at) { d.button = readButton(v, at.text(), at.reading); }},
    {"scroll",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.scroll = readPart(v, at, kScrollFields);
       d.clip = true;
     }},
    {"aspect", [](WidgetDesc& d, const json& v, const Spot& at) { d.aspect = readPart(v, at, kAspectFields); }},
    {"animations", [](WidgetDesc& d, const json& v, const Spot& at) { d.animator = readPart(v, at, kAnimatorFields); }},
    {"stack", [](WidgetDesc& d, const json& v, const Spot& at) { d.stack = readPart(v, at, kStackFields); }},
    {"weight",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.weight = readFloat(v, at);
       if (d.weight < 0) fail(at.text(), "must not be below 0");
       d.hasWeight = true;
     }},
    {"newLine",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       d.newLine = readBool(v, at);
       d.hasNewLine = true;
     }},
    {"shapes", &ignore<WidgetDesc>},  // read once the widget's own fields are
    {"scripts",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       if (!v.is_array()) fail(at.text(), "expected a list");
       std::string where = at.text();
       for (const auto& s : v) {
         ScriptDesc script;
         if (s.is_string())
           script.type = s.get<std::string>();
         else
           readFields(script, s, where, kScriptFields, at.reading);
         d.scripts.push_back(std::move(script));
       }
     }},
    {"template", [](WidgetDesc& d, const json& v, const Spot& at) { d.templatePath = readString(v, at); }},
    {"children",
     [](WidgetDesc& d, const json& v, const Spot& at) {
       if (!v.is_array()) fail(at.text(), "expected a list");
       ++at.reading.depth;
       for (const auto& c : v) d.children.push_back(readWidget(c, at.part, at.reading));
       --at.reading.depth;
     }},
    {"comment", &ignore<WidgetDesc>},
};

// The fields a shape may give a widget anew, and those of its label and image.
constexpr std::string_view kShapeFields[] = {"anchor", "anchorMin", "anchorMax", "pivot",  "pos",
                                             "size",   "margin",    "scale",     "aspect", "stack",
                                             "weight", "newLine",   "label",     "image",  "comment"};
constexpr std::string_view kShapeLabelFields[] = {"size", "minSize", "align", "wrap"};
constexpr std::string_view kShapeImageFields[] = {"radius"};

template <std::size_t N>
bool listed(std::string_view field, const std::string_view (&list)[N]) {
  for (auto f : list)
    if (f == field) return true;
  return false;
}

// The widget's own fields with a shape's laid over them. A shape that gives
// an anchor preset gives the whole placement (the widget's own anchors,
// pivot, size, position and margins are dropped); one that gives a size or a
// position drops the margins that would stretch over them.
json overlaidFields(const json& own, const json& shape, const std::string& where, Reading& reading) {
  json merged = own;
  for (const char* field : {"shapes", "children", "scripts", "animations", "button", "scroll", "comment"})
    merged.erase(field);
  if (shape.contains("anchor"))
    for (const char* field : {"anchorMin", "anchorMax", "pivot", "size", "pos", "margin"})
      if (!shape.contains(field)) merged.erase(field);
  if ((shape.contains("size") || shape.contains("pos")) && !shape.contains("margin")) merged.erase("margin");
  for (auto it = shape.begin(); it != shape.end(); ++it) {
    const std::string& field = it.key();
    if (!listed(field, kShapeFields)) {
      reading.warnings.push_back(where + ": field \"" + field + "\" cannot change with the shape; ignored");
      continue;
    }
    if (field == "comment") continue;
    if ((field == "label" || field == "image") && it.value().is_object()) {
      if (!merged.contains(field) || !merged[field].is_object())
        fail(where + "." + field, "a shape only resizes a " + field + " the widget has");
      for (auto sub = it.value().begin(); sub != it.value().end(); ++sub) {
        bool allowed = field == "label" ? listed(sub.key(), kShapeLabelFields) : listed(sub.key(), kShapeImageFields);
        if (!allowed) {
          reading.warnings.push_back(where + "." + field + ": field \"" + sub.key() +
                                     "\" cannot change with the shape; ignored");
          continue;
        }
        merged[field][sub.key()] = sub.value();
      }
      continue;
    }
    merged[field] = it.value();
  }
  return merged;
}

WidgetDesc readWidget(const json& j, const std::string& where, Reading& reading);

// "shapes": {"landscape": {…}, "tablet square": {…}}: for the shapes a key
// names, the widget's fields as the value changes them.
std::vector<ShapeVariant> readShapes(const json& own, const std::string& where, Reading& reading) {
  auto shapes = own.find("shapes");
  if (shapes == own.end()) return {};
  std::string here = where + ".shapes";
  if (!shapes->is_object()) fail(here, "expected an object of shapes");
  std::vector<ShapeVariant> variants;
  std::vector<ScreenShape> seen;
  for (auto it = shapes->begin(); it != shapes->end(); ++it) {
    ShapeVariant variant;
    std::string_view names = it.key();
    while (!names.empty()) {
      auto space = names.find(' ');
      std::string_view word = names.substr(0, space);
      names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
      if (word.empty()) continue;
      auto shape = shapeNamed(word);
      if (!shape)
        fail(here, "no shape \"" + std::string(word) + "\" (tall, phone, tablet, upright, square, landscape, wide)");
      if (std::find(seen.begin(), seen.end(), *shape) != seen.end())
        fail(here, "shape \"" + std::string(word) + "\" given twice");
      seen.push_back(*shape);
      variant.shapes.push_back(*shape);
    }
    if (variant.shapes.empty()) fail(here, "a shape key names one shape or more");
    if (!it.value().is_object()) fail(here + "." + it.key(), "expected an object");
    std::string at = here + "." + it.key();
    json merged = overlaidFields(own, it.value(), at, reading);
    // What the widget's own fields had to say was said when they were read.
    std::vector<std::string> repeated;
    Reading again{repeated, reading.depth};
    variant.desc = std::make_shared<WidgetDesc>(readWidget(merged, at, again));
    variants.push_back(std::move(variant));
  }
  return variants;
}

WidgetDesc readWidget(const json& j, const std::string& where, Reading& reading) {
  if (reading.depth > 64) fail(where, "widgets nested too deeply");
  if (!j.is_object()) fail(where, "expected an object");
  auto name = j.find("name");
  if (name == j.end()) fail(where, "every widget has a \"name\"");
  WidgetDesc desc;
  desc.name = readString(*name, Spot{where, "name", reading});
  readFields(desc, j, where + " \"" + desc.name + "\"", kWidgetFields, reading);
  desc.hasAnchors = j.contains("anchor") || j.contains("anchorMin") || j.contains("anchorMax") || j.contains("pivot");
  desc.shapes = readShapes(j, where + " \"" + desc.name + "\"", reading);
  return desc;
}

const Field<LayoutDesc> kLayoutFields[] = {
    {"referenceResolution",
     [](LayoutDesc& d, const json& v, const Spot& at) {
       d.referenceResolution = readVec2(v, at);
       if (d.referenceResolution.x <= 0 || d.referenceResolution.y <= 0)
         fail(at.part, "the reference resolution must be positive");
     }},
    {"match",
     [](LayoutDesc& d, const json& v, const Spot& at) {
       if (v.is_string()) {
         if (v.get<std::string>() != "shorter") fail(at.text(), "a number, or \"shorter\"");
         d.matchShorterSide = true;
         return;
       }
       d.match = readFloat(v, at);
     }},
    {"background", [](LayoutDesc& d, const json& v, const Spot& at) { d.background = readColor(v, at); }},
    {"root", [](LayoutDesc& d, const json& v, const Spot& at) { d.root = readWidget(v, at.part, at.reading); },
     "a layout has a \"root\" widget"},
    {"comment", &ignore<LayoutDesc>},
};

}  // namespace

LayoutLibrary::LayoutLibrary(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

std::shared_ptr<LayoutDesc> LayoutLibrary::parse(std::string_view resourcePath, std::string_view text,
                                                 std::string& error) {
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = std::string(resourcePath) + ": not valid JSON";
    return nullptr;
  }
  try {
    auto desc = std::make_shared<LayoutDesc>();
    desc->resourcePath = std::string(resourcePath);
    Reading reading{desc->warnings};
    readFields(*desc, j, desc->resourcePath, kLayoutFields, reading);
    return desc;
  } catch (const LayoutError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    error = std::string(resourcePath) + ": " + e.what();
  }
  return nullptr;
}

std::shared_ptr<const LayoutDesc> LayoutLibrary::desc(std::string_view resourcePath, std::string* error) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
  std::string path = base::joinPath(base::joinPath(files_.assetFolder(), folder_), std::string(resourcePath) + ".json");
  std::string why;
  std::shared_ptr<const LayoutDesc> parsed;
  if (auto bytes = files_.readAllBytes(path)) {
    parsed = parse(resourcePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
  } else {
    why = "no layout file " + path;
  }
  if (!parsed) {
    Log::error("layout " + std::string(resourcePath) + " not loaded: " + why);
    if (error) *error = why;
    return nullptr;
  }
  for (const auto& warning : parsed->warnings) Log::warning("layout " + warning);
  cache_.emplace(std::string(resourcePath), parsed);
  return parsed;
}

std::unique_ptr<Widget> LayoutLibrary::build(std::string_view resourcePath, const ScriptRegistry& scripts,
                                             std::string* error) {
  auto layout = desc(resourcePath, error);
  if (!layout) return nullptr;
  return build(layout->root, scripts, error);
}

namespace {

// The placement a description gives: a template's instance moves and resizes
// the template's root only where the instance says so.
void place(Widget& widget, const WidgetDesc& desc) {
  bool instance = !desc.templatePath.empty();
  if (!instance || desc.hasAnchors) {
    widget.setAnchors(desc.anchorMin, desc.anchorMax);
    widget.setPivot(desc.pivot);
  }
  if (!instance || desc.hasSize || desc.hasAnchors) widget.setSizeDelta(desc.size);
  widget.setAnchoredPosition(desc.position);
  if (desc.offsets) widget.setOffsets(desc.offsets->first, desc.offsets->second);
  if (!instance || desc.hasScale) widget.setLocalScale(desc.scale);
  if (!instance || desc.hasWeight) widget.setWeight(desc.weight);
  if (!instance || desc.hasNewLine) widget.setNewLine(desc.newLine);
  if (!instance) {
    widget.aspect = desc.aspect;
    widget.stack = desc.stack;
  } else {
    if (desc.aspect) widget.aspect = desc.aspect;
    if (desc.stack) widget.stack = desc.stack;
  }
  if (widget.label && desc.label && !instance) {
    widget.label->fontSize = desc.label->fontSize;
    widget.label->minFontSize = desc.label->minFontSize;
    widget.label->hAlign = desc.label->hAlign;
    widget.label->vAlign = desc.label->vAlign;
    widget.label->wrap = desc.label->wrap;
  }
  if (widget.image && desc.image && !instance) widget.image->cornerRadius = desc.image->cornerRadius;
}

// The description that places the widget in a shape: one of its shapes, or
// its own fields.
const WidgetDesc& descFor(const WidgetDesc& desc, ScreenShape shape) {
  for (std::optional<ScreenShape> s = shape; s; s = fallbackOf(*s))
    for (const auto& variant : desc.shapes)
      if (std::find(variant.shapes.begin(), variant.shapes.end(), *s) != variant.shapes.end()) return *variant.desc;
  return desc;
}

// Places the widget by its description and keeps what every shape of the
// window makes of it, from where it was before (a template's root brings the
// template's own shapes).
void placeByShape(Widget& widget, const WidgetDesc& desc) {
  auto before = widget.shapedPlacements();
  if (!before && desc.shapes.empty()) {
    place(widget, desc);
    return;
  }
  Placement start = widget.placement();
  auto shaped = std::make_shared<ShapedPlacements>();
  for (ScreenShape s : kScreenShapes) {
    Widget scratch(desc.name);
    scratch.label = widget.label;
    scratch.image = widget.image;
    scratch.applyPlacement(before ? before->of(s) : start);
    place(scratch, descFor(desc, s));
    shaped->byShape[static_cast<std::size_t>(s)] = scratch.placement();
  }
  shaped->varying = 0;
  for (const Placement& p : shaped->byShape) shaped->varying |= differingParts(shaped->byShape.front(), p);
  place(widget, desc);
  widget.setShapedPlacements(std::move(shaped));
}

}  // namespace

std::unique_ptr<Widget> LayoutLibrary::build(const WidgetDesc& desc, const ScriptRegistry& scripts,
                                             std::string* error) {
  std::unique_ptr<Widget> widget;
  if (!desc.templatePath.empty()) {
    // An instance of a template: the template's tree, renamed and placed here.
    if (depth_ > 16) {
      if (error) *error = "templates nested too deeply at " + desc.templatePath;
      return nullptr;
    }
    ++depth_;
    widget = build(desc.templatePath, scripts, error);
    --depth_;
    if (!widget) return nullptr;
    widget->setName(desc.name);
    placeByShape(*widget, desc);
    widget->setActive(desc.active);
  } else {
    widget = std::make_unique<Widget>(desc.name);
    widget->setActive(desc.active);
    widget->setColor(desc.color);
    widget->setOpacity(desc.opacity);
    widget->setClipsChildren(desc.clip);
    widget->image = desc.image;
    widget->label = desc.label;
    widget->button = desc.button;
    widget->scroll = desc.scroll;
    widget->animator = desc.animator;
    widget->setTouchTarget(desc.touch.value_or(desc.button.has_value() || desc.scroll.has_value()));
    placeByShape(*widget, desc);
  }
  for (const auto& s : desc.scripts) {
    auto script = scripts.create(s.type);
    if (!script) {
      std::string why = "no script type \"" + s.type + "\" (widget \"" + desc.name + "\")";
      Log::error(why);
      if (error) *error = why;
      return nullptr;
    }
    if (!s.fields.is_null()) script->configure(s.fields);
    widget->addScript(std::move(script));
  }
  for (const auto& c : desc.children) {
    auto child = build(c, scripts, error);
    if (!child) return nullptr;
    widget->addChild(std::move(child));
  }
  return widget;
}

std::vector<std::string> LayoutLibrary::allResourcePaths() const {
  std::vector<std::string> paths;
  for (const char* sub : {"Screens", "Prefabs"}) {
    std::string folder = base::joinPath(base::joinPath(files_.assetFolder(), folder_), sub);
    for (const auto& name : files_.list(folder, "*.json"))
      paths.push_back(base::joinPath(sub, name.substr(0, name.size() - 5)));
  }
  return paths;
}

}  // namespace platform

#include "platform/layout_file.h"

#include <set>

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

// `field` is appended to `where` only when there is something to report, so
// reading a good file builds no message text.
Vec2 readVec2(const json& j, const std::string& where, std::string_view field = {}) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) fail(where + std::string(field), "expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

float readFloat(const json& j, const std::string& where, std::string_view field = {}) {
  if (!j.is_number()) fail(where + std::string(field), "expected a number");
  return j.get<float>();
}

bool readBool(const json& j, const std::string& where, std::string_view field = {}) {
  if (!j.is_boolean()) fail(where + std::string(field), "expected true or false");
  return j.get<bool>();
}

std::string readString(const json& j, const std::string& where, std::string_view field = {}) {
  if (!j.is_string()) fail(where + std::string(field), "expected a text");
  return j.get<std::string>();
}

Color readColor(const json& j, const std::string& where, std::string_view field = {}) {
  auto c = parseColor(readString(j, where, field));
  if (!c) fail(where + std::string(field), "not a colour: " + j.get<std::string>());
  return *c;
}

void checkKeys(const json& j, const std::set<std::string_view>& allowed, const std::string& where) {
  if (!j.is_object()) fail(where, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key())) fail(where, "unknown field \"" + it.key() + "\"");
}

// Anchor presets: where the widget hangs in its parent.
void applyAnchorPreset(WidgetDesc& desc, const std::string& preset, const std::string& where) {
  struct Preset {
    std::string_view name;
    Vec2 min, max, pivot;
  };
  static const Preset presets[] = {
      {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
      {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
      {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
      {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
      {"top-left", {0, 1}, {0, 1}, {0, 1}},
      {"top-right", {1, 1}, {1, 1}, {1, 1}},
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
      {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
      {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
      {"stretch-bottom", {0, 0}, {1, 0}, {0.5f, 0}},
      {"stretch-middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
      {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
      {"stretch-right", {1, 0}, {1, 1}, {1, 0.5f}},
  };
  for (const auto& p : presets) {
    if (p.name != preset) continue;
    desc.anchorMin = p.min;
    desc.anchorMax = p.max;
    desc.pivot = p.pivot;
    // Stretched directions take the parent's size unless a size says otherwise.
    if (p.min.x != p.max.x) desc.size.x = 0;
    if (p.min.y != p.max.y) desc.size.y = 0;
    return;
  }
  fail(where, "unknown anchor \"" + preset + "\"");
}

void readAlign(LabelPart& label, const std::string& align, const std::string& where) {
  // "center", "left", "right", "top", "bottom", or "<v>-<h>" such as "top-left".
  auto setH = [&](std::string_view h) {
    if (h == "left") label.hAlign = HAlign::Left;
    else if (h == "right") label.hAlign = HAlign::Right;
    else if (h == "center") label.hAlign = HAlign::Center;
    else return false;
    return true;
  };
  auto setV = [&](std::string_view v) {
    if (v == "top") label.vAlign = VAlign::Top;
    else if (v == "bottom") label.vAlign = VAlign::Bottom;
    else if (v == "middle" || v == "center") label.vAlign = VAlign::Middle;
    else return false;
    return true;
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

ButtonBinding readBinding(const json& j, const std::string& where) {
  static const std::set<std::string_view> kKeys1{"op", "arg", "target"};
  checkKeys(j, kKeys1, where);
  if (!j.contains("op")) fail(where, "a binding names its \"op\"");
  ButtonBinding b;
  b.operation = readString(j["op"], where, ".op");
  if (j.contains("arg")) b.arg = readArg(j["arg"], where + ".arg");
  if (j.contains("target")) b.target = readString(j["target"], where, ".target");
  return b;
}

AnimationClip readClip(const std::string& name, const json& j, const std::string& where) {
  static const std::set<std::string_view> kKeys2{"loop", "deactivateAtEnd", "scale", "opacity", "position"};
  checkKeys(j, kKeys2, where);
  AnimationClip clip;
  clip.name = name;
  if (j.contains("loop")) clip.loop = readBool(j["loop"], where, ".loop");
  if (j.contains("deactivateAtEnd")) clip.deactivateAtEnd = readBool(j["deactivateAtEnd"], where, ".deactivateAtEnd");
  const std::pair<const char*, AnimatedProperty> props[] = {
      {"scale", AnimatedProperty::Scale}, {"opacity", AnimatedProperty::Opacity}, {"position", AnimatedProperty::Position}};
  for (auto [key, property] : props) {
    if (!j.contains(key)) continue;
    const json& keys = j[key];
    std::string kw = where + "." + key;
    if (!keys.is_array() || keys.empty()) fail(kw, "expected a list of key frames");
    AnimationTrack track;
    track.property = property;
    float lastTime = -1;
    for (const auto& k : keys) {
      // [time, value] for opacity, [time, x, y] for the others.
      std::size_t want = property == AnimatedProperty::Opacity ? 2 : 3;
      if (!k.is_array() || k.size() != want) fail(kw, property == AnimatedProperty::Opacity ? "key frames are [time, value]" : "key frames are [time, x, y]");
      for (const auto& n : k)
        if (!n.is_number()) fail(kw, "key frames hold numbers");
      KeyFrame frame;
      frame.time = k[0].get<float>();
      frame.value = {k[1].get<float>(), want == 3 ? k[2].get<float>() : 0.0f};
      if (frame.time < lastTime) fail(kw, "key frames must be in time order");
      lastTime = frame.time;
      track.keys.push_back(frame);
    }
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

WidgetDesc readWidget(const json& j, const std::string& where, int depth) {
  if (depth > 64) fail(where, "widgets nested too deeply");
  static const std::set<std::string_view> kKeys3{"name", "active", "anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "scale", "margin",
                "color", "opacity", "touch", "clip", "image", "label", "button", "scroll", "aspect", "animations",
                "scripts", "template", "children", "comment"};
  checkKeys(j, kKeys3, where);
  WidgetDesc desc;
  if (!j.contains("name")) fail(where, "every widget has a \"name\"");
  desc.name = readString(j["name"], where, ".name");
  std::string at = where + " \"" + desc.name + "\"";
  if (j.contains("active")) desc.active = readBool(j["active"], at, ".active");
  if (j.contains("anchor")) applyAnchorPreset(desc, readString(j["anchor"], at, ".anchor"), at + ".anchor");
  if (j.contains("anchorMin")) desc.anchorMin = readVec2(j["anchorMin"], at, ".anchorMin");
  if (j.contains("anchorMax")) desc.anchorMax = readVec2(j["anchorMax"], at, ".anchorMax");
  if (j.contains("pivot")) desc.pivot = readVec2(j["pivot"], at, ".pivot");
  if (j.contains("pos")) desc.position = readVec2(j["pos"], at, ".pos");
  if (j.contains("size")) desc.size = readVec2(j["size"], at, ".size"), desc.hasSize = true;
  if (j.contains("scale")) desc.scale = readVec2(j["scale"], at, ".scale"), desc.hasScale = true;
  desc.hasAnchors = j.contains("anchor") || j.contains("anchorMin") || j.contains("anchorMax") || j.contains("pivot");
  if (j.contains("margin")) {
    // [left, bottom, right, top] distances inside the anchors.
    const json& m = j["margin"];
    if (!m.is_array() || m.size() != 4) fail(at + ".margin", "expected [left, bottom, right, top]");
    for (const auto& n : m)
      if (!n.is_number()) fail(at + ".margin", "expected numbers");
    desc.offsets = std::make_pair(Vec2{m[0].get<float>(), m[1].get<float>()},
                                  Vec2{-m[2].get<float>(), -m[3].get<float>()});
  }
  if (j.contains("color")) desc.color = readColor(j["color"], at, ".color");
  if (j.contains("opacity")) desc.opacity = readFloat(j["opacity"], at, ".opacity");
  if (j.contains("touch")) desc.touch = readBool(j["touch"], at, ".touch");
  if (j.contains("clip")) desc.clip = readBool(j["clip"], at, ".clip");

  if (j.contains("image")) {
    const json& im = j["image"];
    std::string w = at + ".image";
    static const std::set<std::string_view> kKeys4{"shape", "radius"};
  checkKeys(im, kKeys4, w);
    ImagePart image;
    if (im.contains("shape")) {
      std::string s = readString(im["shape"], w, ".shape");
      if (s == "rect") image.shape = Shape::Rect;
      else if (s == "rounded") image.shape = Shape::RoundedRect;
      else if (s == "circle") image.shape = Shape::Circle;
      else if (s == "triangle-up") image.shape = Shape::TriangleUp;
      else if (s == "triangle-down") image.shape = Shape::TriangleDown;
      else if (s == "triangle-left") image.shape = Shape::TriangleLeft;
      else if (s == "triangle-right") image.shape = Shape::TriangleRight;
      else fail(w + ".shape", "unknown shape \"" + s + "\"");
    }
    if (im.contains("radius")) {
      image.cornerRadius = readFloat(im["radius"], w, ".radius");
      if (!im.contains("shape")) image.shape = Shape::RoundedRect;
    }
    desc.image = image;
  }
  if (j.contains("label")) {
    const json& lb = j["label"];
    std::string w = at + ".label";
    static const std::set<std::string_view> kKeys5{"text", "key", "size", "minSize", "color", "bold", "align", "wrap"};
  checkKeys(lb, kKeys5, w);
    LabelPart label;
    if (lb.contains("text")) label.text = readString(lb["text"], w, ".text");
    if (lb.contains("key")) {
      label.textKey = readString(lb["key"], w, ".key");
      if (label.textKey.empty() || label.textKey[0] != '^') fail(w + ".key", "text keys begin with \"^\"");
    }
    if (lb.contains("size")) label.fontSize = readFloat(lb["size"], w, ".size");
    if (lb.contains("minSize")) label.minFontSize = readFloat(lb["minSize"], w, ".minSize");
    if (lb.contains("color")) label.color = readColor(lb["color"], w, ".color");
    if (lb.contains("bold") && readBool(lb["bold"], w, ".bold")) label.face = FontFace::Bold;
    if (lb.contains("align")) readAlign(label, readString(lb["align"], w, ".align"), w + ".align");
    if (lb.contains("wrap")) label.wrap = readBool(lb["wrap"], w, ".wrap");
    desc.label = label;
  }
  if (j.contains("button")) {
    const json& bt = j["button"];
    std::string w = at + ".button";
    ButtonPart button;
    if (bt.is_object() && bt.contains("bindings")) {
      static const std::set<std::string_view> kKeys6{"bindings", "interactable"};
  checkKeys(bt, kKeys6, w);
      if (!bt["bindings"].is_array()) fail(w + ".bindings", "expected a list");
      for (std::size_t i = 0; i < bt["bindings"].size(); ++i)
        button.bindings.push_back(readBinding(bt["bindings"][i], w + ".bindings[" + std::to_string(i) + "]"));
      if (bt.contains("interactable")) button.interactable = readBool(bt["interactable"], w, ".interactable");
    } else if (bt.is_object()) {
      json single = bt;
      if (single.contains("interactable")) {
        button.interactable = readBool(single["interactable"], w, ".interactable");
        single.erase("interactable");
      }
      if (!single.empty()) button.bindings.push_back(readBinding(single, w));
    } else {
      fail(w, "expected an object");
    }
    desc.button = button;
  }
  if (j.contains("scroll")) {
    const json& sc = j["scroll"];
    std::string w = at + ".scroll";
    static const std::set<std::string_view> kKeys7{"content", "horizontal", "vertical", "enabled", "movement"};
  checkKeys(sc, kKeys7, w);
    ScrollPart scroll;
    if (!sc.contains("content")) fail(w, "a scroll view names its \"content\" child");
    scroll.contentName = readString(sc["content"], w, ".content");
    if (sc.contains("horizontal")) scroll.horizontal = readBool(sc["horizontal"], w, ".horizontal");
    if (sc.contains("vertical")) scroll.vertical = readBool(sc["vertical"], w, ".vertical");
    if (sc.contains("enabled")) scroll.enabled = readBool(sc["enabled"], w, ".enabled");
    if (sc.contains("movement")) {
      std::string m = readString(sc["movement"], w, ".movement");
      if (m == "elastic") scroll.movement = ScrollMovement::Elastic;
      else if (m == "unrestricted") scroll.movement = ScrollMovement::Unrestricted;
      else if (m == "clamped") scroll.movement = ScrollMovement::Clamped;
      else fail(w + ".movement", "elastic, unrestricted or clamped");
    }
    desc.scroll = scroll;
    desc.clip = true;
  }
  if (j.contains("aspect")) {
    const json& as = j["aspect"];
    std::string w = at + ".aspect";
    static const std::set<std::string_view> kKeys8{"mode", "ratio"};
  checkKeys(as, kKeys8, w);
    AspectFitterPart aspect;
    if (as.contains("ratio")) aspect.aspectRatio = readFloat(as["ratio"], w, ".ratio");
    if (aspect.aspectRatio <= 0) fail(w + ".ratio", "must be above 0");
    if (as.contains("mode")) {
      std::string m = readString(as["mode"], w, ".mode");
      if (m == "fit") aspect.mode = AspectMode::FitInParent;
      else if (m == "envelope") aspect.mode = AspectMode::EnvelopeParent;
      else if (m == "width-controls-height") aspect.mode = AspectMode::WidthControlsHeight;
      else if (m == "height-controls-width") aspect.mode = AspectMode::HeightControlsWidth;
      else if (m == "none") aspect.mode = AspectMode::None;
      else fail(w + ".mode", "fit, envelope, width-controls-height, height-controls-width or none");
    }
    desc.aspect = aspect;
  }
  if (j.contains("animations")) {
    const json& an = j["animations"];
    std::string w = at + ".animations";
    static const std::set<std::string_view> kKeys9{"clips", "triggers", "playOnEnable"};
  checkKeys(an, kKeys9, w);
    AnimatorPart animator;
    if (an.contains("clips")) {
      if (!an["clips"].is_object()) fail(w + ".clips", "expected an object of clips");
      for (auto it = an["clips"].begin(); it != an["clips"].end(); ++it)
        animator.clips[it.key()] = readClip(it.key(), it.value(), w + ".clips." + it.key());
    }
    if (an.contains("triggers")) {
      if (!an["triggers"].is_object()) fail(w + ".triggers", "expected {trigger: clip}");
      for (auto it = an["triggers"].begin(); it != an["triggers"].end(); ++it) {
        std::string clip = readString(it.value(), w + ".triggers." + it.key());
        if (!animator.clips.count(clip)) fail(w + ".triggers." + it.key(), "no clip named \"" + clip + "\"");
        animator.triggers[it.key()] = clip;
      }
    }
    if (an.contains("playOnEnable")) {
      animator.playOnEnable = readString(an["playOnEnable"], w, ".playOnEnable");
      if (!animator.clips.count(animator.playOnEnable)) fail(w + ".playOnEnable", "no such clip");
    }
    desc.animator = std::move(animator);
  }
  if (j.contains("scripts")) {
    const json& sc = j["scripts"];
    if (!sc.is_array()) fail(at + ".scripts", "expected a list");
    for (const auto& s : sc) {
      ScriptDesc script;
      if (s.is_string()) {
        script.type = s.get<std::string>();
      } else {
        static const std::set<std::string_view> kKeys10{"type", "fields"};
  checkKeys(s, kKeys10, at + ".scripts");
        if (!s.contains("type")) fail(at + ".scripts", "a script names its \"type\"");
        script.type = readString(s["type"], at + ".scripts.type");
        if (s.contains("fields")) script.fields = s["fields"];
      }
      desc.scripts.push_back(std::move(script));
    }
  }
  if (j.contains("template")) desc.templatePath = readString(j["template"], at, ".template");
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) fail(at + ".children", "expected a list");
    for (const auto& c : ch) desc.children.push_back(readWidget(c, at, depth + 1));
  }
  return desc;
}

}  // namespace

LayoutLibrary::LayoutLibrary(FileSystem& files, std::string folder) : files_(files), folder_(std::move(folder)) {}

std::shared_ptr<LayoutDesc> LayoutLibrary::parse(std::string_view resourcePath, std::string_view text, std::string& error) {
  json j = json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = std::string(resourcePath) + ": not valid JSON";
    return nullptr;
  }
  try {
    auto desc = std::make_shared<LayoutDesc>();
    desc->resourcePath = std::string(resourcePath);
    std::string where(resourcePath);
    static const std::set<std::string_view> kKeys11{"referenceResolution", "match", "background", "root", "comment"};
  checkKeys(j, kKeys11, where);
    if (j.contains("referenceResolution")) desc->referenceResolution = readVec2(j["referenceResolution"], where, ".referenceResolution");
    if (desc->referenceResolution.x <= 0 || desc->referenceResolution.y <= 0) fail(where, "the reference resolution must be positive");
    if (j.contains("match")) desc->match = readFloat(j["match"], where, ".match");
    if (j.contains("background")) desc->background = readColor(j["background"], where, ".background");
    if (!j.contains("root")) fail(where, "a layout has a \"root\" widget");
    desc->root = readWidget(j["root"], where, 0);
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
  cache_.emplace(std::string(resourcePath), parsed);
  return parsed;
}

std::unique_ptr<Widget> LayoutLibrary::build(std::string_view resourcePath, const ScriptRegistry& scripts, std::string* error) {
  auto layout = desc(resourcePath, error);
  if (!layout) return nullptr;
  return build(layout->root, scripts, error);
}

std::unique_ptr<Widget> LayoutLibrary::build(const WidgetDesc& desc, const ScriptRegistry& scripts, std::string* error) {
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
    if (desc.hasAnchors) {
      widget->setAnchors(desc.anchorMin, desc.anchorMax);
      widget->setPivot(desc.pivot);
    }
    if (desc.hasSize || desc.hasAnchors) widget->setSizeDelta(desc.size);
    widget->setAnchoredPosition(desc.position);
    if (desc.offsets) widget->setOffsets(desc.offsets->first, desc.offsets->second);
    if (desc.hasScale) widget->setLocalScale(desc.scale);
    widget->setActive(desc.active);
  } else {
    widget = std::make_unique<Widget>(desc.name);
    widget->setActive(desc.active);
    widget->setAnchors(desc.anchorMin, desc.anchorMax);
    widget->setPivot(desc.pivot);
    widget->setSizeDelta(desc.size);
    widget->setAnchoredPosition(desc.position);
    if (desc.offsets) widget->setOffsets(desc.offsets->first, desc.offsets->second);
    widget->setLocalScale(desc.scale);
    widget->setColor(desc.color);
    widget->setOpacity(desc.opacity);
    widget->setClipsChildren(desc.clip);
    widget->image = desc.image;
    widget->label = desc.label;
    widget->button = desc.button;
    widget->scroll = desc.scroll;
    widget->aspect = desc.aspect;
    widget->animator = desc.animator;
    widget->setTouchTarget(desc.touch.value_or(desc.button.has_value() || desc.scroll.has_value()));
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

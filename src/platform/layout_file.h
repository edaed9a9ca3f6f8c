#pragma once
// Screens and templates as layout files (JSON) under the asset folder's
// "layouts/": screens by name ("IntroScene" -> "layouts/Screens/IntroScene.json"),
// templates by resource path ("Prefabs/UneCasePrefab" -> "layouts/Prefabs/UneCasePrefab.json").
// A file is parsed once into a checked description; widgets are built from
// that as often as needed.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/widget.h"

namespace platform {

class FileSystem;
class ScriptRegistry;

struct ScriptDesc {
  std::string type;
  nlohmann::json fields;
};

struct WidgetDesc;

// Another placement of a widget for some shapes of the window: the widget's
// own fields with the shape's laid over them.
struct ShapeVariant {
  std::vector<ScreenShape> shapes;
  std::shared_ptr<const WidgetDesc> desc;
};

struct WidgetDesc {
  std::string name;
  bool active = true;
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position{}, size{100, 100}, scale{1, 1};
  bool hasSize = false, hasScale = false,
       hasAnchors = false;                       // given in the file (template instances keep the template's otherwise)
  std::optional<std::pair<Vec2, Vec2>> offsets;  // stretch margins: offsetMin, offsetMax
  Color color{255, 255, 255, 255};
  float opacity = 1;
  std::optional<bool> touch;
  bool clip = false;
  std::optional<ImagePart> image;
  std::optional<LabelPart> label;
  std::optional<ButtonPart> button;
  std::optional<ScrollPart> scroll;
  std::optional<AspectFitterPart> aspect;
  std::optional<AnimatorPart> animator;
  std::optional<StackPart> stack;
  float weight = 0;
  bool hasWeight = false;
  bool newLine = false;  // in a stack: starts a new line
  bool hasNewLine = false;
  std::vector<ShapeVariant> shapes;
  std::vector<ScriptDesc> scripts;
  std::string templatePath;  // this node is an instance of a template
  std::vector<WidgetDesc> children;
};

struct LayoutDesc {
  std::string resourcePath;
  Vec2 referenceResolution{1080, 1920};
  float match = 0;  // 0: scale by width, 1: by height, between: blend
  bool matchShorterSide = false;  // "match": "shorter": the shorter side is the reference's width
  Color background{0, 0, 0, 255};
  WidgetDesc root;
  // What the reader skipped (an unknown field), each naming the file, the
  // widget and the field; logged when the file is first read.
  std::vector<std::string> warnings;
};

class LayoutLibrary {
 public:
  // `folder` is joined to the file system's asset folder.
  explicit LayoutLibrary(FileSystem& files, std::string folder = "layouts");

  static std::string screenPath(std::string_view screenName) { return "Screens/" + std::string(screenName); }

  // Parsed once and cached; nullptr (with the reason logged and in `error`)
  // when the file is missing or malformed.
  std::shared_ptr<const LayoutDesc> desc(std::string_view resourcePath, std::string* error = nullptr);
  // Parses a layout from text, for tests and tools.
  static std::shared_ptr<LayoutDesc> parse(std::string_view resourcePath, std::string_view json, std::string& error);

  // Builds the widgets of a layout; scripts are attached but not awoken.
  std::unique_ptr<Widget> build(std::string_view resourcePath, const ScriptRegistry& scripts,
                                std::string* error = nullptr);
  std::unique_ptr<Widget> build(const WidgetDesc& desc, const ScriptRegistry& scripts, std::string* error);

  // Every layout file under the folder, as resource paths.
  std::vector<std::string> allResourcePaths() const;
  void clearCache() { cache_.clear(); }

 private:
  FileSystem& files_;
  std::string folder_;
  std::map<std::string, std::shared_ptr<const LayoutDesc>, std::less<>> cache_;
  int depth_ = 0;  // template nesting while building
};

}  // namespace platform

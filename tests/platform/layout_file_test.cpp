// The layout reader: what each field becomes, what a bad value is told, and
// what happens to a field it does not know.

#include <gtest/gtest.h>

#include "memory_files.h"
#include "platform/layout_file.h"
#include "platform/log.h"

using platform::LayoutLibrary;

namespace {

std::shared_ptr<platform::LayoutDesc> parse(const std::string& root, std::string& error) {
  return LayoutLibrary::parse("Screens/Test", R"({"root": )" + root + "}", error);
}

}  // namespace

TEST(LayoutReader, UnknownFieldsAreSkippedWithAWarningNamingTheFileWidgetAndField) {
  struct Case {
    const char* json;
    const char* warning;
  };
  const Case cases[] = {
      {R"({"root": {"name": "A", "colour": "red", "size": [10, 20]}})",
       R"(Screens/Test "A": unknown field "colour" ignored)"},
      {R"({"root": {"name": "A", "children": [{"name": "B", "sise": [1, 2], "size": [10, 20]}]}})",
       R"(Screens/Test "A" "B": unknown field "sise" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "label": {"text": "x", "colour": "red"}}})",
       R"(Screens/Test "A".label: unknown field "colour" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "image": {"shape": "circle", "radious": 3}}})",
       R"(Screens/Test "A".image: unknown field "radious" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "button": {"op": "Go", "args": 3}}})",
       R"(Screens/Test "A".button: unknown field "args" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "button": {"bindings": [{"op": "Go", "tagret": "x"}]}}})",
       R"(Screens/Test "A".button.bindings[0]: unknown field "tagret" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "animations": {"clips": {"in": {"opacity": [[0, 1]], "looop": true}}}}})",
       R"(Screens/Test "A".animations.clips.in: unknown field "looop" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20], "scripts": [{"type": "S", "feilds": {}}]}})",
       R"(Screens/Test "A".scripts: unknown field "feilds" ignored)"},
      {R"({"root": {"name": "A", "size": [10, 20]}, "backgroud": "red"})",
       R"(Screens/Test: unknown field "backgroud" ignored)"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto desc = LayoutLibrary::parse("Screens/Test", c.json, error);
    ASSERT_NE(desc, nullptr) << c.json << ": " << error;
    EXPECT_EQ(desc->warnings, std::vector<std::string>{c.warning}) << c.json;
    // The fields around the unknown one are read as usual.
    const platform::WidgetDesc& w = desc->root.children.empty() ? desc->root : desc->root.children[0];
    EXPECT_EQ(w.size, (platform::Vec2{10, 20})) << c.json;
  }
  // A known field with a bad value still fails the file; comments are no fields to warn of.
  std::string error;
  EXPECT_EQ(parse(R"({"name": "A", "colour": "red", "color": "reddish"})", error), nullptr);
  EXPECT_NE(error.find("not a colour"), std::string::npos) << error;
  auto commented = LayoutLibrary::parse("Screens/Test", R"({"comment": "x", "root": {"name": "A", "comment": "y"}})",
                                        error);
  ASSERT_NE(commented, nullptr);
  EXPECT_TRUE(commented->warnings.empty());
}

TEST(LayoutReader, WarningsAreLoggedOnceWhenTheFileIsFirstRead) {
  testing_support::MemoryFileSystem files;
  files.putLayout("Screens/Odd", R"({"root": {"name": "R", "colour": "red"}})");
  LayoutLibrary layouts(files);
  platform::LogCapture log;
  ASSERT_NE(layouts.desc("Screens/Odd"), nullptr);
  EXPECT_TRUE(log.contains(R"(layout Screens/Odd "R": unknown field "colour" ignored)")) << log.text();
  int lines = log.lines();
  ASSERT_NE(layouts.desc("Screens/Odd"), nullptr);
  EXPECT_EQ(log.lines(), lines);
}

TEST(LayoutReader, FieldsApplyInTheirOwnOrderWhateverTheFileSays) {
  std::string error;
  // A size refines a stretching anchor, written before or after it.
  for (const char* root : {R"({"name": "A", "size": [10, 20], "anchor": "stretch"})",
                           R"({"name": "A", "anchor": "stretch", "size": [10, 20]})"}) {
    auto desc = parse(root, error);
    ASSERT_NE(desc, nullptr) << error;
    EXPECT_EQ(desc->root.size, (platform::Vec2{10, 20})) << root;
    EXPECT_EQ(desc->root.anchorMax, (platform::Vec2{1, 1})) << root;
    EXPECT_TRUE(desc->root.hasAnchors && desc->root.hasSize);
  }
  auto stretched = parse(R"({"name": "A", "anchor": "stretch-top", "pivot": [0, 0]})", error);
  ASSERT_NE(stretched, nullptr) << error;
  EXPECT_EQ(stretched->root.size, (platform::Vec2{0, 100}));
  EXPECT_EQ(stretched->root.pivot, (platform::Vec2{0, 0}));
  // A scroll view clips, even where the widget says otherwise.
  auto scroll = parse(R"({"name": "A", "clip": false, "scroll": {"content": "C", "movement": "clamped"}})", error);
  ASSERT_NE(scroll, nullptr) << error;
  EXPECT_TRUE(scroll->root.clip);
  EXPECT_EQ(scroll->root.scroll->movement, platform::ScrollMovement::Clamped);
  // A radius alone rounds the rectangle; with a shape, the shape stays.
  auto rounded = parse(R"({"name": "A", "image": {"radius": 8}})", error);
  ASSERT_NE(rounded, nullptr) << error;
  EXPECT_EQ(rounded->root.image->shape, platform::Shape::RoundedRect);
  EXPECT_FLOAT_EQ(rounded->root.image->cornerRadius, 8);
  auto circle = parse(R"({"name": "A", "image": {"shape": "circle", "radius": 8}})", error);
  ASSERT_NE(circle, nullptr) << error;
  EXPECT_EQ(circle->root.image->shape, platform::Shape::Circle);
  // Clips keep their tracks in one order, and triggers reach them.
  auto animated = parse(R"({"name": "A", "animations": {"triggers": {"Go": "c"}, "playOnEnable": "c",
      "clips": {"c": {"position": [[0, 1, 2]], "opacity": [[0, 1], [1, 0]], "scale": [[0, 1, 1]], "loop": true}}}})",
                        error);
  ASSERT_NE(animated, nullptr) << error;
  const auto& clip = animated->root.animator->clips.at("c");
  ASSERT_EQ(clip.tracks.size(), 3u);
  EXPECT_EQ(clip.tracks[0].property, platform::AnimatedProperty::Scale);
  EXPECT_EQ(clip.tracks[1].property, platform::AnimatedProperty::Opacity);
  EXPECT_EQ(clip.tracks[2].property, platform::AnimatedProperty::Position);
  EXPECT_EQ(clip.tracks[2].keys[0].value, (platform::Vec2{1, 2}));
  EXPECT_TRUE(clip.loop);
  EXPECT_EQ(animated->root.animator->triggers.at("Go"), "c");
  // One binding written in the button, or a list of them.
  auto single = parse(R"({"name": "A", "button": {"op": "Go", "arg": [1, 2], "interactable": false}})", error);
  ASSERT_NE(single, nullptr) << error;
  ASSERT_EQ(single->root.button->bindings.size(), 1u);
  EXPECT_EQ(single->root.button->bindings[0].operation, "Go");
  EXPECT_FALSE(single->root.button->interactable);
  auto listed = parse(R"({"name": "A", "button": {"bindings": [{"op": "Go"}, {"op": "Stop", "target": "B"}]}})", error);
  ASSERT_NE(listed, nullptr) << error;
  ASSERT_EQ(listed->root.button->bindings.size(), 2u);
  EXPECT_EQ(listed->root.button->bindings[1].target, "B");
}

TEST(LayoutReader, BadValuesFailTheFileWithWhereTheyAre) {
  struct Case {
    const char* root;
    const char* error;
  };
  const Case cases[] = {
      {R"({"name": "A", "children": [{"name": "B", "pos": 1}]})", R"(Screens/Test "A" "B".pos: expected [x, y])"},
      {R"({"name": "A", "anchor": "nowhere"})", R"(Screens/Test "A".anchor: unknown anchor "nowhere")"},
      {R"({"name": "A", "margin": [1, 2, 3]})", R"(Screens/Test "A".margin: expected [left, bottom, right, top])"},
      {R"({"name": "A", "image": {"shape": "blob"}})", R"(Screens/Test "A".image.shape: unknown shape "blob")"},
      {R"({"name": "A", "label": {"align": "sideways"}})",
       R"(Screens/Test "A".label.align: unknown alignment "sideways")"},
      {R"({"name": "A", "label": []})", R"(Screens/Test "A".label: expected an object)"},
      {R"({"name": "A", "scroll": {"vertical": true}})",
       R"(Screens/Test "A".scroll: a scroll view names its "content" child)"},
      {R"({"name": "A", "scroll": {"content": "C", "movement": "wobbly"}})",
       R"(Screens/Test "A".scroll.movement: elastic, unrestricted or clamped)"},
      {R"({"name": "A", "aspect": {"ratio": 0}})", R"(Screens/Test "A".aspect.ratio: must be above 0)"},
      {R"({"name": "A", "aspect": {"mode": "stretchy"}})", R"(Screens/Test "A".aspect.mode: fit, envelope)"},
      {R"({"name": "A", "stack": {"spacing": -1}})", R"(Screens/Test "A".stack.spacing: must not be below 0)"},
      {R"({"name": "A", "stack": {"spacing": "wide"}})", R"(Screens/Test "A".stack.spacing: expected a number)"},
      {R"({"name": "A", "newLine": 1})", R"(Screens/Test "A".newLine: expected true or false)"},
      {R"({"name": "A", "button": {"bindings": [{"op": "Go"}, {"arg": 1}]}})",
       R"(Screens/Test "A".button.bindings[1]: a binding names its "op")"},
      {R"({"name": "A", "button": {"op": "Go", "arg": 1.5}})", R"(Screens/Test "A".button.arg: an argument is)"},
      {R"({"name": "A", "animations": {"clips": {"c": {"scale": [[0, 1]]}}}})",
       R"(Screens/Test "A".animations.clips.c.scale: key frames are [time, x, y])"},
      {R"({"name": "A", "animations": {"clips": {"c": {}}, "playOnEnable": "d"}})",
       R"(Screens/Test "A".animations.playOnEnable: no such clip)"},
      {R"({"name": "A", "scripts": [{"fields": {}}]})", R"(Screens/Test "A".scripts: a script names its "type")"},
      {R"({"name": "A", "scripts": [{"type": 3}]})", R"(Screens/Test "A".scripts.type: expected a text)"},
      {R"({"name": "A", "children": {}})", R"(Screens/Test "A".children: expected a list)"},
      {R"(3)", R"(Screens/Test: expected an object)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(parse(c.root, error), nullptr) << c.root;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.root << "\n" << error;
  }
  std::string error;
  EXPECT_EQ(LayoutLibrary::parse("Screens/Test", R"({"referenceResolution": [0, 1920], "root": {"name": "A"}})", error),
            nullptr);
  EXPECT_EQ(error, "Screens/Test: the reference resolution must be positive");
  EXPECT_EQ(LayoutLibrary::parse("Screens/Test", R"({"match": 1})", error), nullptr);
  EXPECT_EQ(error, R"(Screens/Test: a layout has a "root" widget)");
  // A tree deeper than any screen needs is refused, not followed down.
  std::string deep = R"({"name": "L"})";
  for (int i = 0; i < 70; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
  EXPECT_EQ(parse(deep, error), nullptr);
  EXPECT_NE(error.find("widgets nested too deeply"), std::string::npos) << error.substr(0, 80);
}

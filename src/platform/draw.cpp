// Drawing the widget tree through the renderer interface.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_layout.h"

namespace platform {

namespace {

// What a label was last laid out for, and the result. The block's style
// views the language text kept here, so it lives as long as the block.
struct LabelCache {
  // Text, colour and box are the key that matches compares, and block is the result.
  std::string text;
  Color color;
  TextBox box;
  unsigned long languageEpoch = 0;
  TextBlock block;

  bool matches(const LabelPart& label, const Rect& rect, float fontPixels, float minFontPixels,
               unsigned long epoch) const {
    // Position and opacity are left out, so a label that moves or fades keeps its layout. Sizes
    // are compared exactly, so the dip of a pressed button lays its label out again. The language
    // is compared through its epoch, not its text.
    return languageEpoch == epoch && box.width == rect.w && box.height == rect.h && box.fontPixels == fontPixels &&
           box.minFontPixels == minFontPixels && color == label.color && box.wrap == label.wrap &&
           box.hAlign == label.hAlign && box.vAlign == label.vAlign && box.face == label.face && text == label.text;
  }
};

// A pressed button dips slightly, as a finger pushes it.
constexpr float kPressedScale = 0.95f;

// Draws nothing and keeps a digest of every call it is given, in order: two
// frames with the same digest put the same pixels on screen. Measuring goes to
// the measurer the real drawing uses, so the labels laid out here are the ones
// the next real drawing finds in its caches.
class PictureDigest : public Renderer {
 public:
  explicit PictureDigest(TextMeasurer& measurer) : measurer_(measurer) {}
  std::uint64_t value() const { return hash_; }

  void beginFrame(int width, int height, Color clear) override {
    // Each call starts with its own letter, so that different calls with equal arguments give
    // different bytes.
    mix('B');
    mix(width);
    mix(height);
    mix(clear);
  }
  void fill(Shape shape, const Rect& rect, Color color, float cornerRadius) override {
    mix('F');
    mix(shape);
    mix(rect);
    mix(color);
    mix(cornerRadius);
  }
  void text(std::string_view utf8, Vec2 origin, const TextStyle& style, Color color) override {
    mix('T');
    // The length goes in before the bytes, which marks where the text ends and the next value
    // begins.
    mix(utf8.size());
    bytes(utf8.data(), utf8.size());
    mix(origin);
    mix(style.size);
    mix(style.face);
    mix(style.language.size());
    bytes(style.language.data(), style.language.size());
    mix(color);
  }
  void pushClip(const Rect& rect) override {
    mix('C');
    mix(rect);
  }
  void popClip() override { mix('P'); }
  void endFrame() override { mix('E'); }
  float measure(std::string_view utf8, const TextStyle& style) override { return measurer_.measure(utf8, style); }
  float lineHeight(const TextStyle& style) override { return measurer_.lineHeight(style); }

 private:
  // FNV-1a over the bytes of each value.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Each step depends on the hash so far, so the order of calls counts too. The multiplication
    // is meant to wrap at 64 bits.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void mix(const T& value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes(raw, sizeof(T));
  }
  // Rectangles, points and colours are mixed member by member, which keeps any padding bytes of
  // theirs out of the digest.
  void mix(const Rect& r) {
    mix(r.x);
    mix(r.y);
    mix(r.w);
    mix(r.h);
  }
  void mix(Vec2 v) {
    mix(v.x);
    mix(v.y);
  }
  void mix(Color c) {
    mix(c.r);
    mix(c.g);
    mix(c.b);
    mix(c.a);
  }

  TextMeasurer& measurer_;
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

// Runs a full draw, layout included, into the digest. The new value replaces the old one at once,
// so a caller that gets true should draw then: a second call with nothing altered returns false.
bool Engine::pictureChanged() {
  PictureDigest digest(textMeasurer());
  draw(digest);
  bool changed = lastPicture_ != digest.value();
  lastPicture_ = digest.value();
  return changed;
}

void Engine::setColourTheme(std::shared_ptr<const ColourTheme> theme) {
  theme_ = std::move(theme);
  themeMisses_.clear();
}

Color Engine::themed(ColourUse use, Color given, std::string_view widget) {
  if (!theme_) return given;
  if (std::optional<Color> drawn = theme_->lookup(use, given, widget)) return *drawn;
  ColourThemeMiss miss{use, rgbOf(given), std::string(widget)};
  if (std::find(themeMisses_.begin(), themeMisses_.end(), miss) == themeMisses_.end()) {
    Log::warning("the colour theme has no " + std::string(colourUseName(use)) + " for " + rgbText(miss.rgb) +
                 (widget.empty() ? std::string(" (the screen's background)") : " (\"" + miss.widget + "\")") +
                 "; it is drawn with its lightness turned over");
    themeMisses_.push_back(std::move(miss));
  }
  return lightnessTurnedOver(given);
}

void Engine::draw(Renderer& renderer) {
  layout();
  renderer.beginFrame(screenWidth_, screenHeight_, themed(ColourUse::Fill, background_, {}));
  const std::string& language = language_;

  struct Drawer {
    Engine& engine;
    Renderer& renderer;
    const std::string& language;

    void drawWidget(Widget& w, float parentAlpha, float pressScale, Vec2 pressCentre) {
      if (!w.activeSelf() || w.destroyPending()) return;
      float alpha = parentAlpha * w.opacity();
      if (alpha <= 0.001f) return;
      if (w.button && w.button->pressed && w.button->interactable) {
        pressScale *= kPressedScale;
        Rect r = engine.canvasToScreen(w.worldRect());
        pressCentre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
      }
      Rect rect = engine.canvasToScreen(w.worldRect());
      if (pressScale != 1.0f) {
        rect = {pressCentre.x + (rect.x - pressCentre.x) * pressScale,
                pressCentre.y + (rect.y - pressCentre.y) * pressScale, rect.w * pressScale, rect.h * pressScale};
      }
      float unitPixels = engine.canvasScale() * w.worldScale().y * pressScale;
      if (w.image) {
        Color c = w.color();
        c.a = static_cast<std::uint8_t>(std::clamp(static_cast<float>(c.a) * alpha + 0.5f, 0.0f, 255.0f));
        if (c.a > 0)
          renderer.fill(w.image->shape, rect, engine.themed(ColourUse::Fill, c, w.name()),
                        w.image->cornerRadius * unitPixels);
      }
      if (w.label && !w.label->text.empty()) drawLabel(w, rect, unitPixels, alpha);
      bool clip = w.clipsChildren();
      if (clip) renderer.pushClip(rect);
      for (std::size_t i = 0; i < w.childCount(); ++i) drawWidget(*w.child(i), alpha, pressScale, pressCentre);
      if (clip) renderer.popClip();
    }

    void drawLabel(Widget& w, const Rect& rect, float unitPixels, float alpha) {
      const LabelPart& label = *w.label;
      float fontPixels = label.fontSize * unitPixels, minFontPixels = label.minFontSize * unitPixels;
      auto& slot = w.textCache();
      auto* cache = static_cast<LabelCache*>(slot.get());
      if (!cache || !cache->matches(label, rect, fontPixels, minFontPixels, engine.languageEpoch_)) {
        auto fresh = std::make_shared<LabelCache>();
        fresh->text = label.text;
        fresh->color = label.color;
        fresh->languageEpoch = engine.languageEpoch_;
        TextBox& box = fresh->box;
        box.width = rect.w;
        box.height = rect.h;
        box.fontPixels = fontPixels;
        box.minFontPixels = minFontPixels;
        box.wrap = label.wrap;
        box.hAlign = label.hAlign;
        box.vAlign = label.vAlign;
        box.face = label.face;
        box.language = language;
        fresh->block = layoutText(label.text, label.color, box, renderer);
        fresh->block.style.language = fresh->box.language;
        cache = fresh.get();
        slot = std::move(fresh);
      }
      for (const auto& line : cache->block.lines)
        for (const auto& run : line.runs) {
          Color c = run.color;
          c.a = static_cast<std::uint8_t>(std::clamp(static_cast<float>(c.a) * alpha + 0.5f, 0.0f, 255.0f));
          if (c.a == 0 || run.text.empty()) continue;
          renderer.text(run.text, {rect.x + run.x, rect.y + line.y}, cache->block.style,
                        engine.themed(ColourUse::Text, c, w.name()));
        }
    }
  };

  Drawer drawer{*this, renderer, language};
  for (auto& k : kept_) drawer.drawWidget(*k, 1, 1, {});
  if (screen_) drawer.drawWidget(*screen_, 1, 1, {});
  drawer.drawWidget(*overlay_, 1, 1, {});
  if (keyboardFocus_) drawFocusRing(renderer);
  renderer.endFrame();
}

namespace {

// The keyboard's ring, in canvas units: this far outside the control, this
// wide, a bright core between two dark edges of this width, so that it stands
// out on the light screens, the blue buttons and the dark message box alike.
constexpr float kRingGap = 4;
constexpr float kRingWidth = 7;
constexpr float kRingEdge = 1.75f;
constexpr Color kRingDark{16, 24, 40, 255};
constexpr Color kRingBright{255, 176, 0, 255};

// A rounded band of `width` just inside `outer`, from fills alone: four
// straight bars and each corner's arc as a row of overlapping discs.
void band(Renderer& renderer, const Rect& outer, float radius, float width, Color color) {
  if (!(outer.w > 0 && outer.h > 0 && width > 0)) return;
  const float r = std::clamp(radius, width, std::min(outer.w, outer.h) * 0.5f);
  if (outer.w > 2 * r) {
    renderer.fill(Shape::Rect, {outer.x + r, outer.y, outer.w - 2 * r, width}, color);
    renderer.fill(Shape::Rect, {outer.x + r, outer.y + outer.h - width, outer.w - 2 * r, width}, color);
  }
  if (outer.h > 2 * r) {
    renderer.fill(Shape::Rect, {outer.x, outer.y + r, width, outer.h - 2 * r}, color);
    renderer.fill(Shape::Rect, {outer.x + outer.w - width, outer.y + r, width, outer.h - 2 * r}, color);
  }
  // The discs' centres run along the band's middle line, a quarter of the
  // width apart, so the arc's edges show no scallops.
  constexpr float kQuarterTurn = 1.5707963f;
  const float arc = r - width * 0.5f;
  const int discs = std::clamp(static_cast<int>(std::ceil(arc * kQuarterTurn / (width * 0.25f))) + 1, 2, 96);
  const Vec2 centres[] = {{outer.x + r, outer.y + r},
                          {outer.x + outer.w - r, outer.y + r},
                          {outer.x + outer.w - r, outer.y + outer.h - r},
                          {outer.x + r, outer.y + outer.h - r}};
  for (int corner = 0; corner < 4; ++corner) {
    const float from = kQuarterTurn * static_cast<float>(corner + 2);  // the top left sweeps from the left
    for (int i = 0; i < discs; ++i) {
      const float angle = from + kQuarterTurn * static_cast<float>(i) / static_cast<float>(discs - 1);
      const Vec2 at{centres[corner].x + arc * std::cos(angle), centres[corner].y + arc * std::sin(angle)};
      renderer.fill(Shape::Circle, {at.x - width * 0.5f, at.y - width * 0.5f, width, width}, color);
    }
  }
}

}  // namespace

void Engine::drawFocusRing(Renderer& renderer) {
  Widget* control = focusedControl();
  if (!control) return;
  const Rect r = canvasToScreen(control->worldRect());
  const float unit = canvasScale_ * control->worldScale().y;
  // The ring follows the control's corners: round for a round one.
  float corner = 0;
  if (control->image) {
    if (control->image->shape == Shape::Circle)
      corner = std::min(r.w, r.h) * 0.5f;
    else if (control->image->shape == Shape::RoundedRect)
      corner = control->image->cornerRadius * unit;
  }
  const float gap = kRingGap * canvasScale_, width = kRingWidth * canvasScale_, edge = kRingEdge * canvasScale_;
  const Rect outer{r.x - gap - width, r.y - gap - width, r.w + 2 * (gap + width), r.h + 2 * (gap + width)};
  const float radius = corner + gap + width;
  band(renderer, outer, radius, width, kRingDark);
  const Rect core{outer.x + edge, outer.y + edge, outer.w - 2 * edge, outer.h - 2 * edge};
  band(renderer, core, radius - edge, width - 2 * edge, kRingBright);
}

}  // namespace platform

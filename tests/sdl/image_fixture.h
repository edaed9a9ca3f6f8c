#pragma once
// An off-screen image to draw on and read back, and helpers to look at it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/sdl/offscreen_target.h"

namespace platform {

class ImageTest : public ::testing::Test {
 protected:
  static constexpr Color kBlack{0, 0, 0, 255};

  void SetUp() override { make(96, 96); }

  void make(int w, int h) {
    image = OffscreenTarget::create(w, h);
    ASSERT_NE(image, nullptr);
  }

  SdlRenderer& r() { return image->renderer(); }

  void begin(Color clear = kBlack) { r().beginFrame(image->width(), image->height(), clear); }

  // Pixels for which `wanted` holds, counted over the whole image.
  int count(const std::function<bool(int x, int y, Color c)>& wanted) {
    r().endFrame();
    int n = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) n += wanted(x, y, image->pixel(x, y)) ? 1 : 0;
    return n;
  }

  // Sum of the red channel over the image, in pixels of full red: the area
  // drawn in red on black, edges counting by their coverage.
  double redArea() {
    r().endFrame();
    double sum = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) sum += image->pixel(x, y).r / 255.0;
    return sum;
  }

  std::unique_ptr<OffscreenTarget> image;
};

inline TextStyle styleOf(float size, FontFace face = FontFace::Regular, std::string_view language = "") {
  return TextStyle{size, face, language};
}

inline bool fontsInstalled() {
  SdlFonts fonts;
  return fonts.available(TextStyle{20, FontFace::Regular, ""}) &&
         fonts.available(TextStyle{20, FontFace::Regular, "JP"});
}

#define SKIP_WITHOUT_FONTS() \
  if (!fontsInstalled()) GTEST_SKIP() << "DejaVu Sans and Noto Sans CJK are not installed"

}  // namespace platform

// Images written as PNG read back with the same pixels; writes replace the
// old file whole or not at all.

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "image_fixture.h"
#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PngTest : public ImageTest {
 protected:
  void SetUp() override {
    make(61, 47);  // odd sizes: rows are not padded in the file
    folder = fs::temp_directory_path() / ("wendrip_png_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  void drawScene() {
    begin({20, 30, 40, 255});
    r().fill(Shape::RoundedRect, {3.3f, 4.6f, 40, 25}, {200, 120, 30, 255}, 8);
    r().fill(Shape::Circle, {30, 20, 25, 25}, {10, 200, 90, 140});
    r().fill(Shape::TriangleRight, {5, 30, 12, 14}, {255, 255, 255, 255});
    r().text("Ok 数", {20, 28}, styleOf(14), {255, 255, 0, 255});
    r().endFrame();
  }

  fs::path folder;
};

TEST_F(PngTest, WrittenImageReadsBackWithTheSamePixels) {
  drawScene();
  std::string path = (folder / "capture.png").string();
  ASSERT_TRUE(image->savePng(path));
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, 61);
  ASSERT_EQ(h, 47);
  int different = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = data.get() + (static_cast<std::size_t>(y) * w + x) * 4;
      different += image->pixel(x, y) != Color{p[0], p[1], p[2], p[3]} ? 1 : 0;
    }
  EXPECT_EQ(different, 0);
  // Captures need no display: nothing here started SDL's video.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(PngTest, SavingReplacesTheOldFileAndLeavesNoTemporary) {
  drawScene();
  std::string path = (folder / "capture.png").string();
  { std::ofstream(path) << "old content"; }
  ASSERT_TRUE(image->savePng(path));
  int w = 0, h = 0, channels = 0;
  EXPECT_EQ(stbi_info(path.c_str(), &w, &h, &channels), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

TEST_F(PngTest, UnwritablePlaceFailsWithALogLine) {
  drawScene();
  LogCapture log;
  EXPECT_FALSE(image->savePng((folder / "no-such-folder" / "capture.png").string()));
  EXPECT_GT(log.lines(), 0);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(OffscreenTargetTest, UnusableSizesAreRefused) {
  LogCapture log;
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {OffscreenTarget::kMaxSide + 1, 10}, {10, 1 << 30}})
    EXPECT_EQ(OffscreenTarget::create(w, h), nullptr) << w << "x" << h;
  EXPECT_EQ(log.lines(), 4);
  auto image = OffscreenTarget::create(3, 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixel(-1, 0), (Color{0, 0, 0, 0}));
  EXPECT_EQ(image->pixel(3, 0), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace platform

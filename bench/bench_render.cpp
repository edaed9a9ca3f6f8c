// Drawing costs on the off-screen (software) renderer: a still board frame,
// where every shape mask and text run comes from the caches, and a frame
// whose panel changes size each time, as during a show animation.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/sdl/offscreen_target.h"

namespace {

using namespace platform;

void drawBoard(SdlRenderer& r, float panelGrowth) {
  r.beginFrame(r.width(), r.height(), {250, 248, 243, 255});
  const float x0 = 20.5f, y0 = 160.25f, cell = 55.4f;
  r.fill(Shape::RoundedRect, {x0 - 6, y0 - 6, cell * 9 + 12, cell * 9 + 12}, {40, 48, 72, 255}, 14);
  const TextStyle digit{34, FontFace::Bold, ""};
  for (int i = 0; i < 81; ++i) {
    Rect c{x0 + static_cast<float>(i % 9) * cell + 1, y0 + static_cast<float>(i / 9) * cell + 1, cell - 2, cell - 2};
    r.fill(Shape::RoundedRect, c, {255, 255, 255, 255}, 6);
    std::string d(1, static_cast<char>('1' + i % 9));
    r.text(d, {c.x + 18, c.y + 8}, digit, {40, 48, 72, 255});
  }
  r.text("Niveau 3 · 12:34", {20, 40}, TextStyle{24, FontFace::Regular, ""}, {40, 48, 72, 255});
  if (panelGrowth > 0)
    r.fill(Shape::RoundedRect, {270 - 200 * panelGrowth, 480 - 150 * panelGrowth, 400 * panelGrowth, 300 * panelGrowth},
           {255, 255, 255, 230}, 24);
  r.endFrame();
}

void BM_StillBoardFrame(benchmark::State& state) {
  auto image = OffscreenTarget::create(540, 960);
  drawBoard(image->renderer(), 0);
  for (auto _ : state) drawBoard(image->renderer(), 0);
}
BENCHMARK(BM_StillBoardFrame)->Unit(benchmark::kMillisecond);

void BM_GrowingPanelFrame(benchmark::State& state) {
  auto image = OffscreenTarget::create(540, 960);
  float growth = 0.3f;
  for (auto _ : state) {
    growth = growth >= 1.0f ? 0.3f : growth + 0.0137f;
    drawBoard(image->renderer(), growth);
  }
}
BENCHMARK(BM_GrowingPanelFrame)->Unit(benchmark::kMillisecond);

void BM_MeasureRun(benchmark::State& state) {
  SdlFonts fonts;
  const TextStyle style{28, FontFace::Regular, ""};
  for (auto _ : state) benchmark::DoNotOptimize(fonts.measure("Voulez-vous vraiment quitter la grille ?", style));
}
BENCHMARK(BM_MeasureRun);

}  // namespace

// The play screen's frame with the assists that change what the board shows
// (the area tint, the digit in focus, the digits left on the keys, steady
// errors) all on, against the same frame with all of them off. Each frame the
// selection moves on by one cell as a touch moves it, the engine steps (the
// controller redraws what changed) and the frame is drawn. The board holds a
// duplicate and pencil marks, so every assist has something to show. Target:
// the frame with the assists on within 1.2 times the frame with them off.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game.h"
#include "bench_games.h"
#include "platform/renderer.h"
#include "play/main_scene.h"
#include "progress/play_options.h"

namespace {

// Draws nothing; text is measured as the tests' recording renderer does.
class NullRenderer : public platform::Renderer {
 public:
  long long calls = 0;
  void beginFrame(int, int, platform::Color) override {}
  void fill(platform::Shape, const platform::Rect&, platform::Color, float) override { ++calls; }
  void text(std::string_view, platform::Vec2, const platform::TextStyle&, platform::Color) override { ++calls; }
  void pushClip(const platform::Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  float measure(std::string_view utf8, const platform::TextStyle& style) override {
    return static_cast<float>(utf8.size()) * style.size * 0.5f;
  }
  float lineHeight(const platform::TextStyle& style) override { return style.size; }
};

void BM_PlayFrameSelectionMoving(benchmark::State& state) {
  const bool assists = state.range(0) != 0;
  const std::filesystem::path data = bench_games::benchFolder(assists ? "assists-on" : "assists-off");
  std::filesystem::remove_all(data);
  {
    GameApp app(bench_games::headlessOptions(data, "000-04-00001.grid"));
    std::string error;
    if (!app.start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    platform::Engine& engine = app.engine();
    MainScene* scene = nullptr;
    for (int i = 0; i < 300 && !(scene && scene->boardCreated() && !scene->timerInPause); ++i) {
      engine.step(1.0f / 60);
      scene = MainScene::current(engine);
    }
    if (!scene || !scene->ready()) {
      state.SkipWithError("the grid did not open");
      return;
    }
    for (OptionId id :
         {OptionId::HighlightArea, OptionId::SameDigit, OptionId::DigitsLeft, OptionId::SteadyErrors})
      storeOption(app.prefs(), id, assists ? 1 : 0);
    engine.announceOptionsChanged();
    // Pencil marks in the first empty cells, then a duplicate of the first
    // row's given.
    int marked = 0;
    for (std::int32_t x = 0; x < 9 && marked < 12; ++x)
      for (std::int32_t y = 0; y < 9 && marked < 12; ++y)
        if (scene->model.Board.at(x, y).value == 0) {
          scene->CaseCliquee({x, y});
          for (std::int32_t d : {1, 3, 5, 8}) scene->ClavierSuppositionClique(d);
          ++marked;
        }
    for (std::int32_t x = 0; x < 9; ++x)
      if (scene->model.Board.at(x, 0).value == 0) {
        scene->CaseCliquee({x, 0});
        scene->ClavierValeurClique(9);
        break;
      }
    NullRenderer renderer;
    for (int i = 0; i < 10; ++i) {
      engine.step(1.0f / 60);
      engine.draw(renderer);
    }
    renderer.calls = 0;
    std::int32_t cell = 0;
    for (auto _ : state) {
      scene->CaseCliquee({cell / 9, cell % 9});
      cell = (cell + 1) % 81;
      engine.step(1.0f / 60);
      engine.draw(renderer);
    }
    state.counters["drawCalls"] =
        benchmark::Counter(static_cast<double>(renderer.calls), benchmark::Counter::kAvgIterations);
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_PlayFrameSelectionMoving)->ArgName("assists")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// Opening a grid (fresh from its grid file, or resumed from its saved grid)
// and writing it back.

#include <memory>

#include "base/paths.h"
#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "rules/simplify.h"
#include "shell/start_script.h"

using platform::Log;

// Stands in where the platform has no web client: every request fails, as
// on a device without network.
class MainScene::NoHttpClient : public platform::HttpClient {
 public:
  explicit NoHttpClient(platform::Engine& engine) : engine_(engine) {}
  void get(const std::string& url, double, Callback done) override { fail(url, std::move(done)); }
  void postForm(const std::string& url, const std::map<std::string, std::string>&, double, Callback done) override {
    fail(url, std::move(done));
  }

 private:
  void fail(const std::string& url, Callback done) {
    engine_.post([url, done = std::move(done)] {
      platform::HttpResponse r;
      r.error = "no web client on this build for " + url;
      if (done) done(r);
    });
  }
  platform::Engine& engine_;
};

namespace {

// A record the board can hold: 9 × 9, digits 0 to 9, ranks 0 to 99, a
// solution digit in every cell. Anything else would put the board outside
// what every other operation expects.
std::string recordProblem(const BinaryGrid& g) {
  if (g.sizeX != 9 || g.sizeY != 9)
    return "the grid is " + std::to_string(g.sizeX) + " x " + std::to_string(g.sizeY) + ", not 9 x 9";
  for (std::int32_t x = 0; x < 9; ++x)
    for (std::int32_t y = 0; y < 9; ++y) {
      std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (g.laGrilleValeurs.at(x, y) > 9) return "digit " + std::to_string(g.laGrilleValeurs.at(x, y)) + at;
      if (g.laGrilleRang.at(x, y) > 99) return "rank " + std::to_string(g.laGrilleRang.at(x, y)) + at;
      std::uint8_t s = g.laGrilleSolution.at(x, y);
      if (s < 1 || s > 9) return "solution " + std::to_string(s) + at;
      if (g.laGrilleSuppositions.at(x, y) > 0x1FF) return "pencil marks " + std::to_string(g.laGrilleSuppositions.at(x, y)) + at;
    }
  return {};
}

}  // namespace

void MainScene::LoadGrid(const std::string& path) {
  copyReady_ = false;
  if (path.empty()) {
    failToOpen("no grid was chosen");
    return;
  }
  platform::FileSystem& files = engine().files();
  platform::HttpClient* http = engine().http();
  if (!http) {
    if (!offlineHttp_) offlineHttp_ = std::make_unique<NoHttpClient>(engine());
    http = offlineHttp_.get();
  }
  std::weak_ptr<bool> alive = alive_;
  UnpackMobileFile(files, *http, path, CopyFileName, [this, alive, path](bool ok) {
    if (alive.expired() || !*alive.lock()) return;
    if (!ok) {
      failToOpen("its grid file could not be copied");
      return;
    }
    platform::FileSystem& fs = engine().files();
    std::string saved = base::joinPath(fs.dataFolder(), path);
    bool resume = fs.exists(saved);
    if (resume) {
      // The working copy gives the board its shape; the saved grid its state.
      if (!LoadBinaryBoard(path, false)) return;
      timeElapsedSinceStartOfTheGrid = 0;
      if (!LoadBinaryBoard(path, true)) {
        // Kept aside, not lost: the grid opens fresh instead.
        std::string aside = saved + ".unreadable";
        fs.remove(aside);
        if (fs.rename(saved, aside))
          Log::warning("the saved grid " + saved + " cannot be read; kept as " + aside + ", the grid opens fresh");
        resume = false;
      }
    }
    if (!resume) {
      if (!LoadBinaryBoard(path, false)) return;
      SimplifieLaGrille(*this, StartScript::Instance ? StartScript::Instance->DernierNiveauJoue : LevelOfTheGame);
    }
    copyReady_ = true;
  });
}

bool MainScene::LoadBinaryBoard(const std::string& fileName, bool Sauvegarde) {
  platform::FileSystem& files = engine().files();
  std::string path = base::joinPath(files.dataFolder(), Sauvegarde ? fileName : CopyFileName);
  GridReadResult read = readBinaryGrid(files, path);
  std::string problem;
  if (read.status == GridReadStatus::Missing) problem = "there is no " + path;
  else if (read.status == GridReadStatus::Unreadable) problem = path + " cannot be read: " + read.error;
  else problem = recordProblem(read.grid);
  if (!problem.empty()) {
    if (Sauvegarde) {
      Log::warning("saved grid: " + problem);
      return false;
    }
    failToOpen(problem);
    return false;
  }
  const BinaryGrid& record = read.grid;
  sizeX = record.sizeX - 1;
  sizeY = record.sizeY - 1;
  sizeTotalX = record.sizeX + 1;
  sizeTotalY = record.sizeY + 1;
  LevelOfTheGame = record.level;
  BestTimeForTheGrid = 0;
  if (Sauvegarde) {
    timeElapsedSinceStartOfTheGrid = record.duration;
    BestTimeForTheGrid = record.bestDuration;
  } else {
    createBoard();
  }
  for (std::int32_t x = 0; x < record.sizeX; ++x)
    for (std::int32_t y = 0; y < record.sizeY; ++y) fillCell(x, y, record);
  return true;
}

void MainScene::SaveBinaryGrid(bool finished) {
  StartScript* app = StartScript::Instance;
  if (app && (app->GrilleDidacticiel == 1 || app->GrilleDidacticiel == 2)) return;
  // A grid that never opened has nothing to say over a good saved grid.
  if (gridOpenFailed_ || Board.empty() || NameOfTheCurrentFile.empty()) return;
  BinaryGrid record;
  record.init(sizeTotalX, sizeTotalY);
  record.sizeX = sizeX + 1;
  record.sizeY = sizeY + 1;
  record.level = LevelOfTheGame;
  record.duration = timeElapsedSinceStartOfTheGrid;
  record.bestDuration = BestTimeForTheGrid;
  record.finished = finished;
  for (std::int32_t x = 0; x < sizeTotalX; ++x)
    for (std::int32_t y = 0; y < sizeTotalY; ++y) {
      if (!Board.contains(x, y)) continue;
      const CaseClass& cell = Board.at(x, y);
      record.laGrilleSuppositions.at(x, y) = static_cast<std::uint16_t>(cell.suppositions & 0xFFFF);
      record.laGrilleValeurs.at(x, y) = static_cast<std::uint8_t>(cell.value & 0xFF);
      record.laGrilleRang.at(x, y) = static_cast<std::uint8_t>(cell.rang & 0xFF);
      record.laGrilleSolution.at(x, y) = static_cast<std::uint8_t>(cell.solution & 0xFF);
    }
  platform::FileSystem& files = engine().files();
  std::string path = base::joinPath(files.dataFolder(), NameOfTheCurrentFile);
  // Written atomically: a crash or a full disk leaves the old saved grid.
  if (!writeBinaryGrid(files, path, record)) Log::error("the grid could not be saved to " + path + "; the old save is kept");
}

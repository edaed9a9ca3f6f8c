// Opening a grid (fresh from its grid file, or resumed from its saved grid)
// and writing it back.

#include <memory>

#include "base/paths.h"
#include "board/grid_check.h"
#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/log.h"
#include "play/main_scene.h"
#include "play/run_state.h"
#include "playmodel/grid_record.h"
#include "rules/simplify.h"

using platform::Log;

namespace {

// The tutorial's grid, or any grid opened while the tutorial runs.
bool opensAsTutorial(const RunState* app, const std::string& path) {
  return path == kTutorialGridName || (app && app->GrilleDidacticiel != etatTutoriel::NotStarted);
}

}  // namespace

// Stands in where the platform has no web client: every request fails, as
// on a device without network.
class MainScene::NoHttpClient : public platform::HttpClient {
 public:
  explicit NoHttpClient(platform::Engine& engine) : engine_(engine) {}
  void get(const std::string& url, double, Callback done) override { fail(url, std::move(done)); }
  void postForm(const std::string& url, const platform::FormFields&, double, Callback done) override {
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

void MainScene::LoadGrid(const std::string& path) {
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
    // The working copy gives the board its shape; a saved grid, when there
    // is one that reads, its state.
    if (!LoadBinaryBoard(path, false)) return;
    // A folder where the saved grid belongs would refuse every save of it:
    // kept aside, not lost, as an unreadable save is.
    if (fs.blockedByOther(saved) &&
        !platform::setAside(fs, saved, ".unreadable", "is not a file, so the grid could never be saved")) {
      failToOpen("its saved grid " + saved + " is in the way and cannot be set aside");
      return;
    }
    bool resume = false;
    if (fs.exists(saved)) {
      timeElapsedSinceStartOfTheGrid = 0;
      GridReadStatus read = loadBoardFrom(path, true);
      if (read == GridReadStatus::CannotRead) {
        // Its content is unknown, so it stays where it is and is never saved over.
        failToOpen("its saved grid " + saved + " cannot be read");
        return;
      }
      if (read == GridReadStatus::NotAGrid) {
        // Kept aside, not lost: the grid opens fresh instead, on the board
        // the working copy made, which a refused saved grid leaves untouched.
        if (!platform::setAside(fs, saved, ".unreadable", "is not a saved grid, so the grid opens fresh")) {
          failToOpen("its saved grid " + saved + " is not a grid and cannot be set aside");
          return;
        }
      }
      resume = read == GridReadStatus::Ok;
    }
    // The tutorial empties and fills its grid itself: a pre-fill by the last
    // level played would turn its cells into givens that refuse the digits
    // it asks for.
    if (RunState* app = run(); !resume && !opensAsTutorial(app, path)) {
      SimplifieLaGrille(model, app ? app->DernierNiveauJoue : LevelOfTheGame);
    }
    advance(PhaseEvent::GridOpened);
  });
}

bool MainScene::LoadBinaryBoard(const std::string& fileName, bool Sauvegarde) {
  return loadBoardFrom(fileName, Sauvegarde) == GridReadStatus::Ok;
}

GridReadStatus MainScene::loadBoardFrom(const std::string& fileName, bool Sauvegarde) {
  platform::FileSystem& files = engine().files();
  std::string path = base::joinPath(files.dataFolder(), Sauvegarde ? fileName : CopyFileName);
  GridReadResult read = readBinaryGrid(files, path);
  std::string problem;
  if (read.status == GridReadStatus::Missing) {
    problem = "there is no " + path;
  } else if (read.status != GridReadStatus::Ok) {
    problem = path + " cannot be read: " + read.error;
  } else if (auto problems = findRecordProblems(read.grid); !problems.empty()) {
    problem = problems.front();
    read.status = GridReadStatus::NotAGrid;
  }
  if (!problem.empty()) {
    if (Sauvegarde) {
      Log::warning("saved grid: " + problem);
      return read.status;
    }
    failToOpen(problem);
    return read.status;
  }
  const BinaryGrid& record = read.grid;
  // The working copy makes a new board; the saved grid refills it.
  boardFromRecord(model, record, !Sauvegarde);
  LevelOfTheGame = record.level;
  BestTimeForTheGrid = Sauvegarde ? record.bestDuration : 0;
  if (Sauvegarde) timeElapsedSinceStartOfTheGrid = record.duration;
  return GridReadStatus::Ok;
}

void MainScene::SaveBinaryGrid(bool finished) {
  writeSavedGrid(model, timeElapsedSinceStartOfTheGrid, BestTimeForTheGrid, finished);
}

void MainScene::writeSavedGrid(const GameBoard& board, float duration, float best, bool finished) {
  RunState* app = run();
  // The tutorial keeps nothing, nor does the board it hands over.
  if (app && app->GrilleDidacticiel != etatTutoriel::NotStarted) return;
  // A grid that never opened has nothing to say over a good saved grid.
  if (phase_ == PlayPhase::Failed || board.Board.empty() || NameOfTheCurrentFile.empty()) return;
  BinaryGrid record = recordFromBoard(board);
  record.level = LevelOfTheGame;
  record.duration = duration;
  record.bestDuration = best;
  record.finished = finished;
  platform::FileSystem& files = engine().files();
  std::string path = base::joinPath(files.dataFolder(), NameOfTheCurrentFile);
  // Written atomically: a crash or a full disk leaves the old saved grid.
  if (!writeBinaryGrid(files, path, record))
    Log::error("the grid could not be saved to " + path + "; the old save is kept");
}

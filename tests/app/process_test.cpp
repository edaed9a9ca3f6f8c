// The real `wendrip` binary as its own process: however a game ends (its
// script's last line, a closing session's signal) the quit path saves the
// grid; a write past the file-size limit fails like any other write; output
// lost to a full disk is a failure. In a window, it opens where the player
// left it, and keeps that for the next run.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../platform/temp_folder.h"
#include "app_fixture.h"
#include "board_json.h"
#include "environment_variable.h"
#include "platform/sdl/sdl_window.h"
#include "platform/window_placement.h"
#include "virtual_display.h"

using nlohmann::json;
using testing_support::GameFixture;
using testing_support::TempFolder;

namespace {

constexpr const char* kGrid = "000-04-00001.grid";

// One run of the binary, its standard output and error read through pipes.
class GameProcess {
 public:
  struct Setup {
    std::vector<std::string> args;
    long fileSizeLimit = -1;    // bytes; -1: none
    bool outputToFull = false;  // standard output on a device that is always full
  };

  explicit GameProcess(const Setup& setup) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    std::vector<std::string> args = setup.args;
    args.insert(args.begin(), WENDRIP_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // The child starts with every signal as a fresh process has it.
      ::signal(SIGXFSZ, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      ::signal(SIGINT, SIG_DFL);
      if (setup.fileSizeLimit >= 0) {
        rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      int full = setup.outputToFull ? ::open("/dev/full", O_WRONLY) : -1;
      ::dup2(full >= 0 ? full : out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      finish();
    }
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads until standard output holds `fragment`, or the output ends; whether it came.
  bool waitForOutput(const std::string& fragment) {
    while (output.find(fragment) == std::string::npos)
      if (!readSome()) return false;
    return true;
  }

  // Reads both outputs to their end and reaps the process; its wait status.
  int finish() {
    while (readSome()) {
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }

  std::string output, errors;

 private:
  // One read from whichever pipe has something; false once both are closed.
  bool readSome() {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    // A game that goes quiet for half a minute is taken for hung and killed, so the test fails rather than waits.
    if (::poll(fds, 2, 30000) <= 0) {
      ::kill(pid_, SIGKILL);
      return false;
    }
    char buf[4096];
    int* ends[2] = {&out_, &err_};
    std::string* into[2] = {&output, &errors};
    for (int i = 0; i < 2; ++i) {
      if (*ends[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = ::read(*ends[i], buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(*ends[i]);
        *ends[i] = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool reaped_ = false;
};

std::vector<std::string> gameArgs(const TempFolder& data, const std::string& script) {
  return {"--headless", "--script", script,   "--data-dir", data.path(), "--asset-dir", WENDRIP_ASSET_DIR,
          "--lang",     "EN",       "--seed", "1",          "--grid",    kGrid};
}

// The first empty cell of the grid as it opens fresh, and the digit to enter there.
struct Entry {
  json cell;
  int digit;
  std::string commands() const {
    return testing_support::cellCommand(cell) + "press ButtonValue" + std::to_string(digit) + "\n";
  }
};

Entry firstEmptyCell(int nth = 0) {
  GameFixture probe(GameFixture::Setup{"EN", kGrid, {}});
  EXPECT_TRUE(probe.started) << probe.startError;
  probe.run("until playing 600\n");
  auto empty = testing_support::emptyCells(testing_support::board(probe));
  EXPECT_GT(empty.size(), static_cast<std::size_t>(nth));
  const json& c = empty.at(static_cast<std::size_t>(nth));
  return {c, c["solution"].get<int>()};
}

// The digit the saved grid of `data` holds at the entry's cell, as the game reopens it.
int savedDigit(const TempFolder& data, const Entry& entry) {
  GameFixture again(GameFixture::Setup{"EN", kGrid, data.path()});
  EXPECT_TRUE(again.started) << again.startError;
  again.run("until playing 600\n");
  json c = testing_support::cellAt(testing_support::board(again), entry.cell["x"], entry.cell["y"]);
  return c.value("value", -1);
}

bool exitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string describe(int status, const GameProcess& game) {
  std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                        : "exit status " + std::to_string(WEXITSTATUS(status));
  return how + "\nstdout:\n" + game.output + "\nstderr:\n" + game.errors;
}

}  // namespace

TEST(GameProcess, AScriptThatEndsWithoutQuittingSavesItsGrid) {
  Entry entry = firstEmptyCell();
  TempFolder data, scripts;
  TempFolder::writeText(scripts / "play.txt", "until playing 600\n" + entry.commands());
  GameProcess game({gameArgs(data, scripts / "play.txt")});
  ASSERT_TRUE(game.started());
  int status = game.finish();
  ASSERT_TRUE(exitedCleanly(status)) << describe(status, game);
  EXPECT_EQ(savedDigit(data, entry), entry.digit);
}

TEST(GameProcess, TheSpaceKeySavesAPngCaptureInTheScreenshotFolder) {
  TempFolder data, scripts;
  TempFolder::writeText(scripts / "capture.txt", "until scene IntroScene 600\nkey space\nframes 2\n");
  std::vector<std::string> args = {"--headless",      "--script",  scripts / "capture.txt",
                                   "--data-dir",      data.path(), "--asset-dir",
                                   WENDRIP_ASSET_DIR, "--lang",    "EN",
                                   "--seed",          "1"};
  GameProcess game({args});
  ASSERT_TRUE(game.started());
  int status = game.finish();
  ASSERT_TRUE(exitedCleanly(status)) << describe(status, game);
  std::vector<std::filesystem::path> captures;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data / "Screenshots", ec))
    captures.push_back(entry.path());
  ASSERT_EQ(captures.size(), 1u) << game.errors;
  const std::string name = captures[0].filename().string();
  EXPECT_EQ(name.rfind("ScreenShot_1080x1920_", 0), 0u) << name;
  EXPECT_EQ(captures[0].extension(), ".png");
  EXPECT_EQ(TempFolder::readText(captures[0].string()).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(GameProcess, SigtermAndSigintEndTheGameThroughItsQuitPath) {
  Entry entry = firstEmptyCell();
  for (int sig : {SIGTERM, SIGINT}) {
    TempFolder data, scripts;
    // The game plays on after the entry until the signal comes.
    TempFolder::writeText(scripts / "play.txt", "until playing 600\n" + entry.commands() + "frames 10000000\n");
    GameProcess game({gameArgs(data, scripts / "play.txt")});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForOutput("\"cmd\":\"press\"")) << game.output << game.errors;
    ::kill(game.pid(), sig);
    int status = game.finish();
    ASSERT_TRUE(exitedCleanly(status)) << "signal " << sig << ": " << describe(status, game);
    EXPECT_EQ(savedDigit(data, entry), entry.digit) << "signal " << sig;
  }
}

TEST(GameProcess, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFiles) {
  Entry first = firstEmptyCell(0), second = firstEmptyCell(1);
  TempFolder data, scripts;
  TempFolder::writeText(scripts / "first.txt", "until playing 600\n" + first.commands() + "app quit\n");
  GameProcess once({gameArgs(data, scripts / "first.txt")});
  ASSERT_TRUE(exitedCleanly(once.finish())) << once.errors;
  std::string grid = TempFolder::readText(data / kGrid);
  ASSERT_FALSE(grid.empty());

  // The limit lets the working copy of the grid file be made, but no save of
  // the grid, which is larger.
  auto gridFile = std::filesystem::file_size(std::filesystem::path(WENDRIP_ASSET_DIR) / kGrid);
  ASSERT_GT(grid.size(), gridFile + 2);
  long limit = static_cast<long>((gridFile + grid.size()) / 2);
  TempFolder::writeText(scripts / "second.txt", "until playing 600\n" + second.commands() + "app pause\napp quit\n");
  GameProcess limited({gameArgs(data, scripts / "second.txt"), limit});
  int status = limited.finish();
  ASSERT_TRUE(exitedCleanly(status)) << describe(status, limited);
  EXPECT_EQ(TempFolder::readText(data / kGrid), grid);
  EXPECT_NE(limited.errors.find("the old content is kept"), std::string::npos) << limited.errors;
  EXPECT_NE(limited.errors.find("the grid could not be saved"), std::string::npos) << limited.errors;
  EXPECT_EQ(savedDigit(data, first), first.digit);
}

TEST(GameProcess, OutputLostToAFullDiskFailsTheRun) {
  TempFolder data, scripts;
  TempFolder::writeText(scripts / "scene.txt", "frames 1\nscene\n");
  GameProcess game({gameArgs(data, scripts / "scene.txt"), -1, true});
  int status = game.finish();
  ASSERT_TRUE(WIFEXITED(status)) << describe(status, game);
  EXPECT_NE(WEXITSTATUS(status), 0) << describe(status, game);

  GameProcess help({{"--help"}, -1, true});
  status = help.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << describe(status, help);
}

namespace {

// The width and height a PNG file's header gives; 0, 0 for a file that is none.
std::pair<int, int> pngSize(const std::string& path) {
  const std::string bytes = TempFolder::readText(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int n = 0;
    for (std::size_t i = at; i < at + 4; ++i) n = n * 256 + static_cast<unsigned char>(bytes[i]);
    return n;
  };
  return {word(16), word(20)};
}

}  // namespace

TEST(GameProcess, TheWindowOpensWhereThePlayerLeftItOrAsOnAFirstRun) {
  testing_support::VirtualDisplay display(1600, 1200);
  if (!display.ready()) GTEST_SKIP() << "no virtual display: " << display.why();
  namespace Keys = platform::WindowPrefKeys;
  // The display's graphics libraries keep allocations past the leak report
  // (see tests/sdl/CMakeLists.txt), which would fail the game's exit.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  testing_support::EnvironmentVariable noLeakReport("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") +
                                                                        (sanitizer && *sanitizer ? ":" : "") +
                                                                        "detect_leaks=0");
  const platform::WindowPlacement kept{100, 50, 700, 900, false}, firstRun{530, 120, 540, 960, false};
  struct Case {
    const char* what;
    std::optional<platform::WindowPlacement> stored;
    bool spoiled;  // the width kept as a text
    const char* ratio;
    std::pair<int, int> drawn;  // the game's screen, in pixels
    platform::WindowPlacement keptAfter;
  };
  const Case cases[] = {
      {"a first run", std::nullopt, false, nullptr, {540, 960}, firstRun},
      {"where it was left", kept, false, nullptr, {700, 900}, kept},
      {"a width that is a text", kept, true, nullptr, {540, 960}, firstRun},
      {"at twice the pixels", kept, false, "2", {1400, 1800}, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::EnvironmentVariable ratio(platform::SdlWindow::kPixelRatioVariable,
                                               c.ratio ? std::optional<std::string>(c.ratio) : std::nullopt);
    TempFolder data;
    const std::string prefsPath = data / GameApp::kPreferenceFile;
    if (c.stored) {
      platform::FilePreferenceStore prefs(prefsPath);
      platform::writeWindowPlacement(prefs, *c.stored);
      if (c.spoiled) prefs.setString(Keys::Width, "700");
      ASSERT_TRUE(prefs.save());
    }
    const std::string shot = data / "shot.png";
    GameProcess game({{"--data-dir", data.path(), "--asset-dir", WENDRIP_ASSET_DIR, "--lang", "EN", "--capture", shot,
                       "--capture-frames", "5"}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForOutput(shot)) << game.output << game.errors;
    ::kill(game.pid(), SIGTERM);
    int status = game.finish();
    ASSERT_TRUE(exitedCleanly(status)) << describe(status, game);
    EXPECT_EQ(pngSize(shot), c.drawn);
    platform::FilePreferenceStore after(prefsPath);
    std::string problem;
    EXPECT_EQ(platform::readWindowPlacement(after, {{0, 0, 1600, 1200}}, problem), c.keptAfter) << problem;
  }
}

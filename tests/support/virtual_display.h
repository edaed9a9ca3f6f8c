#pragma once
// A virtual X display (Xvfb) for the length of a test, with SDL pointed at
// it: the windows the test opens go there, as on a desktop without a window
// manager. Where Xvfb is missing or does not start, the display is not
// ready and `why()` says so, for the test to skip with.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

#include "environment_variable.h"

namespace testing_support {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1600, int height = 1200) {
    const std::optional<std::string> server = findOnPath("Xvfb");
    if (!server) {
      why_ = "Xvfb is not installed (Debian package xvfb)";
      return;
    }
    int numberPipe[2];
    if (::pipe(numberPipe) != 0) {
      why_ = "no pipe for Xvfb's display number";
      return;
    }
    const std::string fd = std::to_string(numberPipe[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server starts over whenever its last window closes,
    // and a window opened meanwhile finds no display.
    std::vector<std::string> args = {*server, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(numberPipe[0]);
      // The server's chatter stays out of the test's output.
      if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(numberPipe[1]);
    if (pid_ < 0) {
      ::close(numberPipe[0]);
      why_ = "Xvfb could not be started";
      return;
    }
    // Xvfb writes its display's number once it takes connections.
    std::string number;
    pollfd wait{numberPipe[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(numberPipe[0]);
    if (number.empty()) {
      why_ = "Xvfb did not start";
      stop();
      return;
    }
    display_.emplace("DISPLAY", ":" + number);
    driver_.emplace("SDL_VIDEODRIVER", std::string("x11"));
  }
  ~VirtualDisplay() {
    driver_.reset();
    display_.reset();
    stop();
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ready() const { return display_.has_value(); }
  const std::string& why() const { return why_; }

 private:
  void stop() { stopChild(pid_); }

  pid_t pid_ = -1;
  std::string why_;
  std::optional<EnvironmentVariable> display_;
  std::optional<EnvironmentVariable> driver_;
};

}  // namespace testing_support

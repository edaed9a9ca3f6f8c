#pragma once
// A D-Bus session bus of the test's own (dbus-daemon) for the length of a
// test: no service is started on demand on it, so only what the test puts
// there answers. Where dbus-daemon is missing or does not start, the bus is
// not ready and `why()` says so, for the test to skip with.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace testing_support {

class SessionBus {
 public:
  SessionBus() {
    const std::optional<std::string> daemon = findOnPath("dbus-daemon");
    if (!daemon) {
      why_ = "dbus-daemon is not installed (Debian package dbus-daemon)";
      return;
    }
    folder_ = std::filesystem::temp_directory_path() /
              ("wendrip-bus-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
           "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig><type>session</type><listen>unix:dir=" << folder_.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
        << "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        << "<allow own=\"*\"/></policy></busconfig>\n";
    int addressPipe[2];
    if (::pipe(addressPipe) != 0) {
      why_ = "no pipe for the bus's address";
      return;
    }
    std::vector<std::string> args = {*daemon, "--config-file=" + (folder_ / "bus.conf").string(), "--nofork",
                                     "--print-address=" + std::to_string(addressPipe[1])};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(addressPipe[0]);
      // The daemon goes with the test, even one that crashes, and keeps none of its output open.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(addressPipe[1]);
    if (pid_ < 0) {
      ::close(addressPipe[0]);
      why_ = "dbus-daemon could not be started";
      return;
    }
    // The daemon writes its address once it takes connections.
    pollfd wait{addressPipe[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 10000) > 0 && ::read(addressPipe[0], &c, 1) == 1 && c != '\n') address_ += c;
    ::close(addressPipe[0]);
    if (address_.empty()) {
      why_ = "dbus-daemon did not start";
      stop();
    }
  }
  ~SessionBus() {
    stop();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool ready() const { return !address_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& address() const { return address_; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  void stop() { stopChild(pid_); }

  pid_t pid_ = -1;
  std::string why_, address_;
  std::filesystem::path folder_;
};

}  // namespace testing_support

#pragma once
// Runs a writer in a child process and kills it with SIGKILL at a chosen
// moment, as a power cut or the system's task killer would.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/log.h"

namespace testing_support {

// The child runs `writer`, which calls ready() once set up and then writes
// until killed; the kill comes `delay` after ready(), so it falls at a
// moment of the writing rather than of the start. True when the child died
// by the signal (not on its own).
inline bool killWriterAfter(const std::function<void(const std::function<void()>& ready)>& writer,
                            std::chrono::microseconds delay) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipeEnds[0]);
    platform::Log::setEnabled(false);
    ::alarm(20);  // never outlive a parent that failed to kill
    writer([&] {
      if (::write(pipeEnds[1], "r", 1) != 1) ::_exit(2);
    });
    ::_exit(3);
  }
  // Only the child may hold the writing end: if it dies before saying it is
  // ready, the read ends instead of waiting for ever.
  ::close(pipeEnds[1]);
  char byte = 0;
  bool started = ::read(pipeEnds[0], &byte, 1) == 1;
  ::close(pipeEnds[0]);
  if (started) std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace testing_support

#include "app/process_signals.h"

#include <csignal>

namespace {

// A signal reaches the process, not one game, so its flag is the process's
// own; the handler only sets it, the one thing it may safely do.
volatile std::sig_atomic_t quitFlag = 0;

void onQuitSignal(int) { quitFlag = 1; }

}  // namespace

void installProcessSignals() {
  struct sigaction action = {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A write past the file-size limit then fails with EFBIG and takes the
  // usual path: the old file kept, the failure logged.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool quitSignalled() { return quitFlag != 0; }

#pragma once
// The desktop's light or dark preference, from the settings portal on the
// session bus (org.freedesktop.portal.Settings, "org.freedesktop.appearance"
// "color-scheme": 1 prefers dark, 2 light, 0 none), asked on a thread of its
// own so no frame ever waits for the bus: ReadOne, or Read from a portal too
// old for it, each given a short time to answer; then the portal's
// SettingChanged signals, followed until the source goes. Where no bus or no
// portal answers the preference is none, which the game draws light. What
// happened on the bus is said in the log from the thread that asks current().

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/colour_scheme.h"

namespace platform {

class PortalColourScheme : public ColourSchemeSource {
 public:
  struct Options {
    // The bus to ask; empty is the session bus the environment names
    // (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's "bus").
    std::string busAddress;
    // How long the portal has to answer a question.
    std::chrono::milliseconds answerTime{500};
  };

  PortalColourScheme() : PortalColourScheme(Options{}) {}
  explicit PortalColourScheme(Options options);
  // Stops following: returns once the thread has seen it, within a question's
  // time at the most.
  ~PortalColourScheme() override;
  PortalColourScheme(const PortalColourScheme&) = delete;
  PortalColourScheme& operator=(const PortalColourScheme&) = delete;

  // The first call starts asking; every call returns at once.
  ColourScheme current() const override;
  // Whether the first question has had its outcome (an answer, an error, no
  // answer in time, no bus), for tests.
  bool asked() const { return asked_.load(); }

 private:
  void run() const;
  void note(std::string line) const;

  Options options_;
  mutable std::once_flag started_;
  mutable std::thread thread_;
  // Written by the asking thread.
  mutable std::atomic<ColourScheme> scheme_{ColourScheme::NoPreference};
  mutable std::atomic<bool> asked_{false};
  std::atomic<bool> stop_{false};
  mutable std::mutex notesMutex_;
  mutable std::vector<std::string> notes_;  // for the log, said by current()
};

}  // namespace platform

#pragma once
// The game's usage reports. Every screen reports through this one interface:
// the progress of a grid, the start of the app and the miscellaneous actions
// (help, bonus, rating). The log below keeps each report in the order it was
// made, where the tests and the headless dumps read them; the analytics
// service and the web report take them from the same calls.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace reporting {

class Analytics {
 public:
  virtual ~Analytics() = default;
  // A grid was finished, reset or left: its clock and the time spent on the
  // play screen since the last grid report, in seconds.
  virtual void AnalyticsAvancementGrilleFlurry(const std::string& status, float time, float timeInMainScene) = 0;
  // A start of the app.
  virtual void AnalyticsFirstStartEventFlurry(const std::string& LEvent) = 0;
  // An action of the player; with sendAll the web report carries the
  // counters too.
  virtual void AnalyticsMiscEventsFlurry(const std::string& LEvent, bool sendAll) = 0;
};

struct Report {
  enum class Kind { GridProgress, Start, Misc };
  Kind kind = Kind::Misc;
  std::string status;
  float time = 0;             // GridProgress
  float timeInMainScene = 0;  // GridProgress
  bool sendAll = false;       // Misc
  friend bool operator==(const Report&, const Report&) = default;
};

const char* kindName(Report::Kind kind);

// Keeps the newest reports, at most kKept of them, so a long run cannot
// fill the memory with them.
class ReportLog : public Analytics {
 public:
  static constexpr std::size_t kKept = 4096;

  void AnalyticsAvancementGrilleFlurry(const std::string& status, float time, float timeInMainScene) override;
  void AnalyticsFirstStartEventFlurry(const std::string& LEvent) override;
  void AnalyticsMiscEventsFlurry(const std::string& LEvent, bool sendAll) override;

  const std::deque<Report>& reports() const { return reports_; }

 private:
  void keep(Report report);
  std::deque<Report> reports_;
};

}  // namespace reporting

#pragma once
// The game's usage reports for real: each call records its analytics event
// with the platform's analytics service and hands the web report to the
// application object's sender, which returns at once. It belongs to one run:
// everything it reads comes from the engine and the run it is given, so two
// games in one process report apart. The calls are kept in the report log
// too, where the dumps and the tests read them.

#include <functional>
#include <string>

#include "platform/http.h"
#include "reporting/analytics.h"
#include "reporting/report_tables.h"

namespace platform {
class Engine;
}

namespace reporting {

class AnalyticsStaticClass : public ReportLog {
 public:
  struct Sources {
    // The run's identifier, its last season, level and grid, and its counters.
    std::function<RunFacts()> run;
    // Sends one web report and returns at once.
    std::function<void(const platform::FormFields&)> sendWebReport;
  };

  // The device, the screen and the analytics service come from the engine,
  // which outlives every script of it.
  AnalyticsStaticClass(platform::Engine& engine, Sources sources);

  void AnalyticsAvancementGrilleFlurry(const std::string& status, float time, float timeInMainScene) override;
  void AnalyticsFirstStartEventFlurry(const std::string& LEvent) override;
  void AnalyticsMiscEventsFlurry(const std::string& LEvent, bool sendAll) override;

  // The analytics service needs no setting up and keeps no time of its own.
  void InitAnalytics() {}
  void StartAnalyticsChrono() {}
  void StopAnalyticsChrono() {}

  // The device's facts as a report reads them, the clock read now.
  DeviceFacts deviceFacts() const;

 private:
  RunFacts runFacts() const;
  void record(const char* event, const platform::EventParameters& parameters);
  void send(const platform::FormFields& fields);

  platform::Engine& engine_;
  Sources sources_;
};

}  // namespace reporting

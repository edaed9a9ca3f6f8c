#include "reporting/analytics_static_class.h"

#include "platform/analytics_service.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace reporting {

AnalyticsStaticClass::AnalyticsStaticClass(platform::Engine& engine, Sources sources)
    : engine_(engine), sources_(std::move(sources)) {}

DeviceFacts AnalyticsStaticClass::deviceFacts() const {
  DeviceFacts facts;
  facts.screenWidth = engine_.screenWidth();
  facts.screenHeight = engine_.screenHeight();
  if (const platform::Device* device = engine_.services().device) {
    facts.now = device->now();
    facts.version = device->appVersion();
    facts.language = device->systemLanguageName();
    facts.os = device->osDescription();
    facts.model = device->deviceModel();
  } else {
    facts.language = std::string(platform::kUnknownLanguage);
  }
  return facts;
}

RunFacts AnalyticsStaticClass::runFacts() const { return sources_.run ? sources_.run() : RunFacts{}; }

void AnalyticsStaticClass::record(const char* event, const platform::EventParameters& parameters) {
  // The service's outcome is its own: a report never waits for it.
  if (platform::AnalyticsService* service = engine_.services().analytics) service->recordEvent(event, parameters);
}

void AnalyticsStaticClass::send(const platform::FormFields& fields) {
  if (sources_.sendWebReport) sources_.sendWebReport(fields);
}

// Each report reads the clock once for its event and once more for its web report.

void AnalyticsStaticClass::AnalyticsAvancementGrilleFlurry(const std::string& status, float time,
                                                           float timeInMainScene) {
  ReportLog::AnalyticsAvancementGrilleFlurry(status, time, timeInMainScene);
  const RunFacts run = runFacts();
  record(kGridEvent, gridEventParameters(run, deviceFacts(), status, time));
  send(gridWebReport(run, deviceFacts(), status, time, timeInMainScene));
}

void AnalyticsStaticClass::AnalyticsFirstStartEventFlurry(const std::string& LEvent) {
  ReportLog::AnalyticsFirstStartEventFlurry(LEvent);
  const RunFacts run = runFacts();
  record(kStartEvent, startEventParameters(run, deviceFacts(), LEvent));
  send(startWebReport(run, deviceFacts(), LEvent));
}

void AnalyticsStaticClass::AnalyticsMiscEventsFlurry(const std::string& LEvent, bool sendAll) {
  ReportLog::AnalyticsMiscEventsFlurry(LEvent, sendAll);
  const RunFacts run = runFacts();
  record(kMiscEvent, miscEventParameters(run, deviceFacts(), LEvent));
  send(miscWebReport(run, deviceFacts(), LEvent, sendAll));
}

}  // namespace reporting

#include "reporting/analytics.h"

#include "platform/log.h"

namespace reporting {

const char* kindName(Report::Kind kind) {
  switch (kind) {
    case Report::Kind::GridProgress: return "grid";
    case Report::Kind::Start: return "start";
    case Report::Kind::Misc: return "misc";
  }
  return "misc";
}

void ReportLog::AnalyticsAvancementGrilleFlurry(const std::string& status, float time, float timeInMainScene) {
  keep({Report::Kind::GridProgress, status, time, timeInMainScene, false});
}

void ReportLog::AnalyticsFirstStartEventFlurry(const std::string& LEvent) {
  keep({Report::Kind::Start, LEvent, 0, 0, false});
}

void ReportLog::AnalyticsMiscEventsFlurry(const std::string& LEvent, bool sendAll) {
  keep({Report::Kind::Misc, LEvent, 0, 0, sendAll});
}

void ReportLog::keep(Report report) {
  platform::Log::info(std::string("report ") + kindName(report.kind) + " \"" + report.status + "\"");
  if (reports_.size() == kKept) reports_.pop_front();
  reports_.push_back(std::move(report));
}

}  // namespace reporting

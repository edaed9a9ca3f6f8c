#include "reporting/web_report.h"

#include <string>

#include "platform/log.h"
#include "platform/settings.h"

namespace reporting {

using platform::Log;

const char* WebReportSender::endpointKey() const {
  return debugBuild_ ? platform::SettingKeys::ReportTestEndpoint : platform::SettingKeys::ReportEndpoint;
}

void WebReportSender::send(const platform::FormFields& fields) const {
  const char* key = endpointKey();
  const std::string endpoint = settings_ ? settings_->get(key) : std::string();
  if (endpoint.empty()) {
    Log::info(std::string("a web report is dropped: the setting ") + key + " is empty");
    return;
  }
  if (!http_) {
    Log::info("a web report is dropped: the engine has no web client");
    return;
  }
  // The outcome is only logged, so the request keeps nothing of its sender
  // and may finish after it.
  http_->postForm(endpoint, fields, kReportTimeoutSeconds, [](const platform::HttpResponse& response) {
    const bool failed = !response.error.empty() || response.status == 0 || response.status >= 400;
    if (!failed) {
      Log::info(kReportSentLine);
      return;
    }
    std::string why = response.error;
    if (why.empty()) why = response.status == 0 ? "no answer" : "HTTP " + std::to_string(response.status);
    Log::warning(kReportFailedLine + why);
  });
}

}  // namespace reporting

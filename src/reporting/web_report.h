#pragma once
// The web report: one run's fields sent to the maker's report endpoint as a
// form POST, fire and forget. The outcome is only logged.

#include "platform/http.h"

namespace platform {
class Settings;
}

namespace reporting {

// The outcome lines of a web report.
inline constexpr char kReportFailedLine[] = "erreur d'envoi des données: ";
inline constexpr char kReportSentLine[] = "Données envoyées!";
// A web report has this long for all of it, connection included.
inline constexpr double kReportTimeoutSeconds = 1.0;

// Sends web reports through the platform's web client to the endpoint the
// build's settings name: the test endpoint on a debug build, the production
// one otherwise. Either may be missing (null), which drops every report with
// a log line.
class WebReportSender {
 public:
  WebReportSender(platform::HttpClient* http, const platform::Settings* settings, bool debugBuild)
      : http_(http), settings_(settings), debugBuild_(debugBuild) {}

  // The setting that names the endpoint.
  const char* endpointKey() const;
  // One request with a second for all of it, never retried; returns at once.
  // Dropped with a log line when the endpoint's setting is empty.
  void send(const platform::FormFields& fields) const;

 private:
  platform::HttpClient* http_;
  const platform::Settings* settings_;
  bool debugBuild_;
};

}  // namespace reporting

#include "reporting/report_tables.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace reporting {

std::int32_t wholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  // Compared as doubles: the float nearest to the 32-bit maximum lies above it.
  const double t = std::trunc(static_cast<double>(seconds));
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

std::int32_t tenSecondBucket(float seconds) { return wholeSeconds(seconds) / 10 * 10; }

std::string padded(std::int64_t value, int digits) {
  char text[32];
  if (value < 0) {
    // The magnitude of the smallest 64-bit value does not fit in it, but in its unsigned twin it does.
    std::snprintf(text, sizeof text, "-%0*llu", digits, 0ull - static_cast<unsigned long long>(value));
  } else {
    std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(value));
  }
  return text;
}

std::string hourText(const platform::LocalDateTime& when) { return padded(when.hour, 2) + "h"; }

std::string timestampText(const platform::LocalDateTime& when) {
  return padded(when.year, 4) + "/" + padded(when.month, 2) + "/" + padded(when.day, 2) + " " + padded(when.hour, 2) +
         ":" + padded(when.minute, 2) + ":" + padded(when.second, 2);
}

std::string gridFileText(std::int32_t level, std::int32_t grid) { return padded(level, 2) + "-" + padded(grid, 5); }

std::string screenText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

namespace {

// The fields every web report ends or closes with: what was played on.
void addDeviceFields(platform::FormFields& fields, const DeviceFacts& device) {
  fields.emplace_back("Version", device.version);
  fields.emplace_back("Screen", screenText(device.screenWidth, device.screenHeight));
  fields.emplace_back("Lang", device.language);
  fields.emplace_back("OS", device.os);
  fields.emplace_back("Model", device.model);
}

}  // namespace

platform::EventParameters gridEventParameters(const RunFacts& run, const DeviceFacts& device, const std::string& status,
                                              float time) {
  return {{"ID", std::to_string(run.RandomID)},
          {"LEvent", status},
          {"Time", hourText(device.now)},
          {"Season", padded(run.DerniereSaisonJouee, 3)},
          {"Level", padded(run.DernierNiveauJoue, 2)},
          {"Grid", std::to_string(run.DerniereGrilleJouee)},
          {"GridFile", gridFileText(run.DernierNiveauJoue, run.DerniereGrilleJouee)},
          {"duration", std::to_string(tenSecondBucket(time))}};
}

platform::FormFields gridWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& status,
                                   float time, float timeInMainScene) {
  platform::FormFields fields = {{"ID", std::to_string(run.RandomID)},
                                 {"LEvent", status},
                                 {"Time", timestampText(device.now)},
                                 {"Season", padded(run.DerniereSaisonJouee, 3)},
                                 {"GridFile", "#" + gridFileText(run.DernierNiveauJoue, run.DerniereGrilleJouee) + "#"},
                                 {"duration", std::to_string(wholeSeconds(time))}};
  addDeviceFields(fields, device);
  fields.emplace_back("RealDuration", std::to_string(wholeSeconds(timeInMainScene)));
  fields.emplace_back("Command", "K_PID3");
  return fields;
}

platform::EventParameters startEventParameters(const RunFacts& run, const DeviceFacts& device,
                                               const std::string& LEvent) {
  return {{"ID", std::to_string(run.RandomID)},
          {"LEvent", LEvent},
          {"Time", hourText(device.now)},
          {"Width", std::to_string(device.screenWidth)},
          {"Height", std::to_string(device.screenHeight)},
          {"Lang", device.language}};
}

platform::FormFields startWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& LEvent) {
  platform::FormFields fields = {
      {"ID", std::to_string(run.RandomID)}, {"LEvent", LEvent}, {"Time", timestampText(device.now)}};
  addDeviceFields(fields, device);
  fields.emplace_back("Command", "K_PID2");
  return fields;
}

platform::EventParameters miscEventParameters(const RunFacts& run, const DeviceFacts& device,
                                              const std::string& LEvent) {
  return {{"ID", std::to_string(run.RandomID)},
          {"LEvent", LEvent},
          {"Time", hourText(device.now)},
          {"NombreDeLancements", std::to_string(run.launches)},
          {"NombreDeJoursLances", std::to_string(run.daysPlayed)},
          {"NombreDePartiesGagnees", std::to_string(run.gridsWon)},
          {"FIN", "$"}};
}

platform::FormFields miscWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& LEvent,
                                   bool sendAll) {
  platform::FormFields fields = {
      {"ID", std::to_string(run.RandomID)}, {"LEvent", LEvent}, {"Time", timestampText(device.now)}};
  if (sendAll) {
    fields.emplace_back("Lanc", std::to_string(run.launches));
    fields.emplace_back("Jours", std::to_string(run.daysPlayed));
    fields.emplace_back("Gagnees", std::to_string(run.gridsWon));
    fields.emplace_back("TotGagne", std::to_string(run.gridsWonTotal));
    fields.emplace_back("Banners", std::to_string(run.coins));
  }
  // The endpoint reads the kind of report before the device fields here.
  fields.emplace_back("Command", "K_PID1");
  addDeviceFields(fields, device);
  return fields;
}

}  // namespace reporting

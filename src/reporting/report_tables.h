#pragma once
// The parameters of the three usage reports, built from the facts of the
// moment: one list for the analytics event and one for the web report, each
// in the order the receiving end expects them. Pure functions, so a table of
// cases checks every key and every format without an engine.

#include <cstdint>
#include <string>

#include "platform/analytics_service.h"
#include "platform/device.h"
#include "platform/http.h"

namespace reporting {

// What the run knows at the time of a report.
struct RunFacts {
  std::int32_t RandomID = -1;
  std::int32_t DerniereSaisonJouee = 0;
  std::int32_t DernierNiveauJoue = -1;
  std::int32_t DerniereGrilleJouee = 0;
  // The usage counters and the coin balance as the reports read them: -1
  // when the store has none.
  std::int32_t launches = -1;       // "NombreDeLancements"
  std::int32_t daysPlayed = -1;     // "NombreDeJoursLances"
  std::int32_t gridsWon = -1;       // "NombreDePartiesGagnees"
  std::int32_t gridsWonTotal = -1;  // "NombreDePartiesGagneesTotal"
  std::int32_t coins = -1;          // "Coins"
};

// What the device says at the time of a report.
struct DeviceFacts {
  platform::LocalDateTime now;
  std::string version;
  std::string language;  // the English name of the device's language, "Italian", or "Unknown"
  std::string os;
  std::string model;
  int screenWidth = 0;
  int screenHeight = 0;
};

// Seconds as a whole number, truncated toward zero. A time that is no number
// counts as 0 and one beyond the 32-bit range as its end, so a broken clock
// still gives a report that reads.
std::int32_t wholeSeconds(float seconds);
// The whole seconds rounded down to ten: 59.9 gives 50.
std::int32_t tenSecondBucket(float seconds);
// At least `digits` digits, the sign before them: 3 as 2 digits is "03", -1 "-01".
std::string padded(std::int64_t value, int digits);
// "09h".
std::string hourText(const platform::LocalDateTime& when);
// "2024/05/17 09:04:33".
std::string timestampText(const platform::LocalDateTime& when);
// Level and grid as the reports name a grid: "03-00042".
std::string gridFileText(std::int32_t level, std::int32_t grid);
// "1080x2340".
std::string screenText(int width, int height);

inline constexpr char kGridEvent[] = "K-GridEvent";
inline constexpr char kStartEvent[] = "K-Start";
inline constexpr char kMiscEvent[] = "K-MiscEvent";

platform::EventParameters gridEventParameters(const RunFacts& run, const DeviceFacts& device, const std::string& status,
                                              float time);
platform::FormFields gridWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& status,
                                   float time, float timeInMainScene);

platform::EventParameters startEventParameters(const RunFacts& run, const DeviceFacts& device,
                                               const std::string& LEvent);
platform::FormFields startWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& LEvent);

// The event always carries the three counters; the web report only with sendAll.
platform::EventParameters miscEventParameters(const RunFacts& run, const DeviceFacts& device,
                                              const std::string& LEvent);
platform::FormFields miscWebReport(const RunFacts& run, const DeviceFacts& device, const std::string& LEvent,
                                   bool sendAll);

}  // namespace reporting

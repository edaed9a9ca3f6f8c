#pragma once
// The analytics service of the desktop and the headless driver: a journal of
// events in the data folder that a person can read, one JSON object a line,
// with the time, the event's name and its parameters in their order:
//
//   {"time":"2026-12-24 09:04:33","event":"K-GridEvent","parameters":[["ID","42"],...]}
//
// The journal passes to "analytics.1.jsonl" (replacing an older one) once it
// is past 1 MB. Each event is one small append; a write that fails loses that
// event, logs once until writes work again, and never stops the game. The
// journal is only ever appended to and read as text, never parsed, and only
// as a file of its own: a link, a folder or a pipe in its place is set aside.
//
// When a collector address is given, the lines not yet delivered go to it as
// a form POST with one field "events", a batch at a time, at most one under
// way and a few seconds apart. How far delivery got is kept beside the
// journal, so a line is not sent again after a success nor lost after a
// failure, in this run or the next, even when the game is killed as the
// journal passes to the older name.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics_service.h"
#include "platform/device.h"

namespace platform {

class HttpClient;

class AnalyticsJournal : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRotatedFileName = "analytics.1.jsonl";
  // How far the collector got in each of the two files.
  static constexpr const char* kDeliveredFileName = "analytics.delivered";
  static constexpr std::uint64_t kRotateBytes = std::uint64_t{1} << 20;
  // At most this much of the journal goes in one delivery, in whole lines.
  static constexpr std::uint64_t kBatchBytes = 64 * 1024;
  static constexpr double kDeliveryIntervalSeconds = 5;
  static constexpr double kDeliveryTimeoutSeconds = 5;
  static constexpr const char* kEventsField = "events";

  using Clock = std::function<LocalDateTime()>;

  AnalyticsJournal(std::string dataFolder, Clock clock);
  ~AnalyticsJournal() override;
  AnalyticsJournal(const AnalyticsJournal&) = delete;
  AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

  void recordEvent(const std::string& name, const EventParameters& parameters) override;

  // Where the journal goes; an empty address, or no client, sends nothing.
  void setCollector(HttpClient* http, std::string url);
  // Starts a delivery when lines wait, none is under way and the last one
  // started at least kDeliveryIntervalSeconds before `now` (the engine's
  // time). Called once per frame; costs nothing when there is nothing to do.
  void tick(double now);

  bool deliveryUnderWay() const { return inFlight_.active; }
  // Bytes of the current file and of the rotated one already delivered.
  std::uint64_t deliveredInCurrent() const { return delivered_.current; }
  std::uint64_t deliveredInRotated() const { return delivered_.rotated; }
  const std::string& path() const { return path_; }

  // The steps of passing the journal to the older name, in their order.
  enum class RotationStep {
    LimitPassed,      // the line that took the file past kRotateBytes is written
    MarkSaysPassing,  // the delivery mark says which file is passing, by its size
    Renamed,          // the file has the older name
    MarkMoved,        // the mark is the older file's and the new file starts from nothing
  };
  // Called after each step, so a test can stop the game between two of them.
  void setRotationStepHook(std::function<void(RotationStep)> hook) { rotationStepHook_ = std::move(hook); }

  // One line of the journal, without its line end.
  static std::string formatLine(const LocalDateTime& when, const std::string& name, const EventParameters& parameters);

 private:
  struct Delivered {
    std::uint64_t current = 0;
    std::uint64_t rotated = 0;
  };
  struct InFlight {
    bool active = false;
    bool fromRotated = false;
    std::uint64_t end = 0;       // the file's offset the batch reaches
    std::uint64_t rotation = 0;  // rotations counted when it started
  };

  // The current file opened to append, -1 (and why) when it cannot be.
  int openForAppend(std::string& why);
  // A link, a folder or a pipe where the current file belongs is moved out
  // of the way (it is never written through); true when it was.
  bool setAsideWhatIsNoFile();
  void loadDelivered();
  // A mark written as the journal passed to the older name: which of the two
  // names the file of that size has now says whose mark is whose.
  void settlePassing(std::uint64_t passingSize);
  // With a size, the mark says the current file of that size is passing to
  // the older name. False (logged) when it cannot be written.
  bool saveDelivered(std::optional<std::uint64_t> passingSize = std::nullopt);
  void rotate();
  void reached(RotationStep step);
  void writeFailed(const std::string& why);
  void deliverFrom(bool rotated);
  void delivered(const InFlight& batch, bool ok);

  std::string folder_;
  std::string path_;
  std::string rotatedPath_;
  std::string deliveredPath_;
  Clock clock_;
  std::uint64_t size_ = 0;         // of the current file, as last seen
  std::uint64_t rotatedSize_ = 0;  // of the rotated file
  bool needsLineEnd_ = false;      // the file ends inside a line
  bool failing_ = false;           // the last write failed and was logged
  bool rotationFailed_ = false;    // the journal could not pass to the older name in this run

  HttpClient* http_ = nullptr;
  std::string url_;
  Delivered delivered_;
  InFlight inFlight_;
  std::uint64_t rotations_ = 0;
  bool delivering_ = false;        // a delivery was ever started
  bool collectorFailing_ = false;  // the last delivery failed and was logged
  double lastDelivery_ = 0;
  std::function<void(RotationStep)> rotationStepHook_;
  // Answers that come after the journal went find this expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform

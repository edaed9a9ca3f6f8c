#include "platform/analytics_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/paths.h"
#include "platform/atomic_write.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/local_files.h"
#include "platform/log.h"

namespace platform {

namespace {

// The journal's files are its own: a link is never followed (it could lead
// out of the data folder) and a pipe never waited on.
constexpr int kOwnFileOnly = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The size of a regular file, 0 when there is none (or a link in its place).
std::uint64_t fileSize(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Up to `count` bytes of a file from `offset`; fewer at its end, none when it cannot be read.
std::string readAt(const std::string& path, std::uint64_t offset, std::uint64_t count) {
  int fd = ::open(path.c_str(), O_RDONLY | kOwnFileOnly);
  if (fd < 0) return {};
  if (!isRegularFile(fd)) {
    ::close(fd);
    return {};
  }
  std::string bytes(static_cast<std::size_t>(count), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

std::string errorText() { return std::strerror(errno); }

// The file at `path` opened to append, created when missing; -1 (and why)
// when it cannot be, or when something other than a file stands there.
int openToAppend(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | kOwnFileOnly, 0644);
  if (fd < 0) {
    why = errorText();
  } else if (!isRegularFile(fd)) {
    why = "it is not a file";
    ::close(fd);
    fd = -1;
  }
  return fd;
}

// What stands at a path, in the words of a log line.
std::string kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  return "not a plain file";
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string dataFolder, Clock clock)
    : folder_(std::move(dataFolder)),
      path_(base::joinPath(folder_, kFileName)),
      rotatedPath_(base::joinPath(folder_, kRotatedFileName)),
      deliveredPath_(base::joinPath(folder_, kDeliveredFileName)),
      clock_(std::move(clock)) {
  size_ = fileSize(path_);
  rotatedSize_ = fileSize(rotatedPath_);
  // A line cut short by a crash is closed before the next one starts.
  if (size_ > 0) needsLineEnd_ = readAt(path_, size_ - 1, 1) != "\n";
  loadDelivered();
}

AnalyticsJournal::~AnalyticsJournal() = default;

std::string AnalyticsJournal::formatLine(const LocalDateTime& when, const std::string& name,
                                         const EventParameters& parameters) {
  // Pairs in an array keep their order, which an object would not promise.
  nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
  for (const auto& [key, value] : parameters) pairs.push_back({key, value});
  nlohmann::ordered_json line;
  line["time"] = formatDateTime(when);
  line["event"] = name;
  line["parameters"] = std::move(pairs);
  // Bytes that are not UTF-8 become U+FFFD rather than an exception.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsJournal::recordEvent(const std::string& name, const EventParameters& parameters) {
  std::string line = formatLine(clock_ ? clock_() : LocalDateTime{}, name, parameters) + "\n";
  std::string why;
  int fd = openForAppend(why);
  if (fd < 0) {
    writeFailed(why);
    return;
  }
  if (needsLineEnd_) line.insert(0, "\n");
  // One append of a few hundred bytes: the frame hardly notices it.
  std::size_t written = 0;
  while (written < line.size()) {
    ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? errorText() : "nothing was written";
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0) size_ = static_cast<std::uint64_t>(info.st_size);
  ::close(fd);
  if (written < line.size()) {
    if (written > 0) needsLineEnd_ = true;
    writeFailed(why);
    return;
  }
  needsLineEnd_ = false;
  if (failing_) Log::info("the analytics journal is written again");
  failing_ = false;
  if (size_ > kRotateBytes && !rotationFailed_) rotate();
}

int AnalyticsJournal::openForAppend(std::string& why) {
  int fd = openToAppend(path_, why);
  // Once a set-aside failed, the journal stays quiet until it can write again.
  if (fd >= 0 || failing_ || !setAsideWhatIsNoFile()) return fd;
  return openToAppend(path_, why);
}

bool AnalyticsJournal::setAsideWhatIsNoFile() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  LocalFileSystem disk(folder_, folder_);
  if (!setAside(disk, path_, ".unusable",
                "is " + kindOf(info.st_mode) + ", not a file of the analytics journal, so a new one begins"))
    return false;
  size_ = 0;
  needsLineEnd_ = false;
  if (delivered_.current != 0) {
    delivered_.current = 0;
    saveDelivered();
  }
  return true;
}

void AnalyticsJournal::writeFailed(const std::string& why) {
  if (failing_) return;
  failing_ = true;
  Log::warning("an analytics event is lost: " + path_ + " cannot be written (" + why +
               "); the next ones are lost quietly until it can");
}

void AnalyticsJournal::rotate() {
  reached(RotationStep::LimitPassed);
  // The mark first says which file is passing, by its size, so that a start
  // after a kill between the rename and the mark's rewrite finds which name
  // the file has and whose mark is whose. When a step fails the journal
  // grows on, and tries again at the next start.
  if (!saveDelivered(size_)) {
    Log::warning("the analytics journal cannot pass to " + rotatedPath_ +
                 " while its delivery mark cannot be written; it grows on");
    rotationFailed_ = true;
    return;
  }
  reached(RotationStep::MarkSaysPassing);
  if (::rename(path_.c_str(), rotatedPath_.c_str()) != 0) {
    Log::warning("the analytics journal cannot pass to " + rotatedPath_ + " (" + errorText() + "); it grows on");
    rotationFailed_ = true;
    saveDelivered();
    return;
  }
  reached(RotationStep::Renamed);
  if (!url_.empty() && delivered_.rotated < rotatedSize_)
    Log::warning("the older analytics journal went before the collector had all of it");
  delivered_.rotated = delivered_.current;
  rotatedSize_ = size_;
  delivered_.current = 0;
  size_ = 0;
  ++rotations_;
  saveDelivered();
  reached(RotationStep::MarkMoved);
}

void AnalyticsJournal::reached(RotationStep step) {
  if (rotationStepHook_) rotationStepHook_(step);
}

void AnalyticsJournal::loadDelivered() {
  ReadResult read = readWholeFile(deliveredPath_, 4096);
  if (read.status == ReadStatus::Missing) return;  // nothing delivered yet
  const std::string text(read.bytes.begin(), read.bytes.end());
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::warning("the analytics delivery mark " + deliveredPath_ + " is unreadable; the journal goes out whole");
    return;
  }
  auto offset = [&doc](const char* key) -> std::optional<std::uint64_t> {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_unsigned()) return std::nullopt;
    return it->get<std::uint64_t>();
  };
  delivered_.current = offset("current").value_or(0);
  delivered_.rotated = offset("rotated").value_or(0);
  // A mark without "passing" is the mark at rest, the only form it had before
  // it learnt to say so: it is taken as it is.
  if (doc.contains("passing")) settlePassing(offset("passing").value_or(0));
  // A mark past the end of its file belongs to a file that was replaced.
  if (delivered_.current > size_) delivered_.current = 0;
  if (delivered_.rotated > rotatedSize_) delivered_.rotated = 0;
}

void AnalyticsJournal::settlePassing(std::uint64_t passingSize) {
  // Nothing is appended between the mark and the rename, and nothing to the
  // older file ever: the file that was passing has exactly its size.
  if (passingSize > 0 && size_ == passingSize) return;  // the kill came before the rename
  if (passingSize > 0 && rotatedSize_ == passingSize) {
    // It came after: the older file is the one the current mark was for,
    // and the one before it, with its mark, is gone.
    delivered_.rotated = delivered_.current;
    delivered_.current = 0;
    return;
  }
  Log::warning("the analytics delivery mark " + deliveredPath_ + " names a journal of " + std::to_string(passingSize) +
               " bytes that is neither file; each mark is taken as it fits its file");
}

bool AnalyticsJournal::saveDelivered(std::optional<std::uint64_t> passingSize) {
  nlohmann::json doc = {{"current", delivered_.current}, {"rotated", delivered_.rotated}};
  if (passingSize) doc["passing"] = *passingSize;
  if (writeFileAtomically(deliveredPath_, doc.dump())) return true;
  Log::warning("the analytics delivery mark cannot be written to " + deliveredPath_);
  return false;
}

void AnalyticsJournal::setCollector(HttpClient* http, std::string url) {
  http_ = http;
  url_ = std::move(url);
}

void AnalyticsJournal::tick(double now) {
  if (!http_ || url_.empty() || inFlight_.active) return;
  if (delivering_ && now - lastDelivery_ < kDeliveryIntervalSeconds) return;
  // The older lines go first.
  bool rotated = delivered_.rotated < rotatedSize_;
  if (!rotated && delivered_.current >= size_) return;
  delivering_ = true;
  lastDelivery_ = now;
  deliverFrom(rotated);
}

void AnalyticsJournal::deliverFrom(bool rotated) {
  const std::string& file = rotated ? rotatedPath_ : path_;
  std::uint64_t& mark = rotated ? delivered_.rotated : delivered_.current;
  std::uint64_t& size = rotated ? rotatedSize_ : size_;
  const std::uint64_t offset = mark;
  std::string chunk = readAt(file, offset, kBatchBytes);
  if (chunk.empty()) {
    // The file went or shrank under the journal: start again from what is there.
    size = fileSize(file);
    mark = std::min(mark, size);
    if (mark == offset) mark = size;
    return;
  }
  // A mark inside a line (a file changed by hand) starts at the next line.
  std::size_t start = 0;
  if (offset > 0 && readAt(file, offset - 1, 1) != "\n") {
    std::size_t lineEnd = chunk.find('\n');
    start = lineEnd == std::string::npos ? chunk.size() : lineEnd + 1;
  }
  std::size_t last = chunk.rfind('\n');
  if (last == std::string::npos || last + 1 <= start) {
    // No whole line in a full batch: a line longer than any event makes is skipped.
    if (chunk.size() == kBatchBytes || start > 0) {
      if (chunk.size() == kBatchBytes) Log::warning("an over-long line of the analytics journal is not delivered");
      mark = offset + (start > 0 ? start : chunk.size());
      saveDelivered();
    }
    return;
  }
  InFlight batch{true, rotated, offset + last + 1, rotations_};
  inFlight_ = batch;
  FormFields fields = {{kEventsField, chunk.substr(start, last - start)}};
  std::weak_ptr<bool> alive = alive_;
  http_->postForm(url_, fields, kDeliveryTimeoutSeconds, [this, alive, batch](const HttpResponse& response) {
    if (alive.expired()) return;
    // A collector out of reach is told once, not at every try.
    if (!response.ok && !collectorFailing_)
      Log::info("the analytics collector did not take the journal (" +
                (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error) +
                "); it goes again later, quietly until it is taken");
    collectorFailing_ = !response.ok;
    delivered(batch, response.ok);
  });
}

void AnalyticsJournal::delivered(const InFlight& batch, bool ok) {
  inFlight_.active = false;
  if (!ok) return;
  std::uint64_t* mark = nullptr;
  if (batch.rotation == rotations_)
    mark = batch.fromRotated ? &delivered_.rotated : &delivered_.current;
  else if (batch.rotation + 1 == rotations_ && !batch.fromRotated)
    mark = &delivered_.rotated;  // the file it came from passed to the older name meanwhile
  if (!mark) return;             // its file is gone
  *mark = std::max(*mark, batch.end);
  saveDelivered();
}

}  // namespace platform

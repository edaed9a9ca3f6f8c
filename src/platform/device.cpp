/*
 * Reads and writes dates as text, draws random numbers, and answers for the desktop device.
 * DesktopDevice prefers a fixed locale or time when one is set and otherwise asks the system at
 * each call. Screen sleep, full screen and capture go to hooks, and a missing hook leaves the
 * first two merely remembered while a capture fails. A link is checked first, then started as a
 * child process whose pid is kept until a later launch or the destructor collects it. Refused
 * captures and links end in a log line and false, not an exception.
 */
#include "platform/device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "base/paths.h"
#include "base/version.h"
#include "platform/local_files.h"
#include "platform/log.h"

extern char** environ;

namespace platform {

// ---- dates ----

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly; parseDateTime checks it before
// calling.
int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Exactly `width` decimal digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
  // Text that ends too soon gives nullopt, as does a sign or a space among the digits, which the
  // library's number parsers would let through.
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string twoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

// Zero padding to fixed widths makes the order of the texts the order of the dates, for years up
// to 9999.
std::string formatDate(const LocalDateTime& when) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", when.year, when.month, when.day);
  return buffer;
}

std::string formatDateTime(const LocalDateTime& when) {
  return formatDate(when) + " " + twoDigits(when.hour) + ":" + twoDigits(when.minute) + ":" + twoDigits(when.second);
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
  // Only these two lengths go on, so the fixed positions read below, up to 9 or up to 18, lie
  // inside the text.
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  LocalDateTime when{*year, *month, *day, 0, 0, 0};
  // The month's range is tested before daysInMonth uses it as an index. "2023-02-29" fails here
  // because 2023 is no leap year and February has 28 days; "2000-02-29" passes because 2000
  // divides by 400.
  if (when.year < 1 || when.month < 1 || when.month > 12 || when.day < 1 ||
      when.day > daysInMonth(when.year, when.month))
    return std::nullopt;
  if (text.size() == 10) return when;

  auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') return std::nullopt;
  if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  when.hour = *hour;
  when.minute = *minute;
  when.second = *second;
  return when;
}

// ---- random numbers ----

float RandomSource::range(float min, float max) {
  // 24 random bits: every value of [0, 1) a float can hold at that spacing.
  // The arithmetic is done in double and rounded once, the same everywhere.
  double unit = static_cast<double>(next() >> 8) / 16777216.0;
  // Subtracting in double keeps two large floats of opposite sign from overflowing. The final
  // rounding is what can reach max: for range(1, 2) the largest draw gives 2 - 2^-24, a tie
  // between two floats that rounds to 2.
  double span = static_cast<double>(max) - static_cast<double>(min);
  return static_cast<float>(static_cast<double>(min) + span * unit);
}

std::int32_t RandomSource::intRange(std::int32_t min, std::int32_t maxExclusive) {
  // An empty range returns without using a draw, so the sequence that follows from a seed does not
  // shift.
  if (maxExclusive <= min) return min;
  // The subtraction is done in 64 bits because the span can reach 2^32 - 1, more than an int32
  // holds.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Draws at or above the last whole multiple of the span would favour the
  // low results; they are drawn again.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  // For a span of 10 the limit is 429496729 * 10 = 4294967290, so the six draws from there to
  // 4294967295 are repeated. At least half of the possible draws pass for any span, so the loop is
  // short.
  std::uint64_t draw;
  do draw = next();
  while (draw >= limit);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

// ---- the desktop device ----

namespace {

// std::random_device may throw where the system has no source to offer. The time mixed with the
// process id then still tells apart two runs begun in the same second.
std::uint32_t freshSeed() {
  try {
    std::random_device device;
    return device();
  } catch (const std::exception&) {
    return static_cast<std::uint32_t>(std::time(nullptr)) ^ static_cast<std::uint32_t>(::getpid());
  }
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Mail and web links with something after the scheme, and no byte a
// program's argument parsing or a terminal could take for something else.
std::string linkRefusal(std::string_view url) {
  constexpr std::size_t kMaxLink = 4096;
  if (url.size() > kMaxLink) return "longer than " + std::to_string(kMaxLink) + " characters";
  // Bytes above 0x7F pass, so a link with unescaped UTF-8 is not refused here.
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return "contains a space or a control character";
  }
  // An empty answer means the link is accepted. "mailto:" alone has 7 characters, no more than its
  // scheme, and is refused.
  for (std::string_view scheme : {"mailto:", "http://", "https://"})
    if (startsWithNoCase(url, scheme)) return url.size() > scheme.size() ? "" : "has nothing after the scheme";
  return "is not a mail or web link";
}

}  // namespace

DesktopDevice::DesktopDevice()
    : appVersion_(base::kVersion),
#ifdef NDEBUG
      debugBuild_(false),
#else
      debugBuild_(true),
#endif
      random_(freshSeed()) {
}

// Does not wait for an opener that is still running; that one simply outlives the device.
DesktopDevice::~DesktopDevice() { reapLaunched(); }

std::string DesktopDevice::systemLocale() const {
  if (fixedLocale_) return *fixedLocale_;
  // The order is the usual precedence of the locale variables, and one set to an empty string
  // counts as not set.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

std::string DesktopDevice::systemLanguageName() const {
  const std::string locale = systemLocale();
  const std::string_view name = languageName(locale);
  // C and POSIX are no language to name; a real one the table lacks is said once.
  if (name == kUnknownLanguage && namesALanguage(locale)) {
    // Only the last language is remembered, so switching between two unlisted ones logs again at
    // each change. The member is mutable because this getter is const.
    if (std::string language = localeLanguage(locale); language != unlistedLanguageSaid_) {
      Log::warning("The reports name no language for the locale \"" + locale.substr(0, 64) + "\": \"Lang\" is \"" +
                   std::string(kUnknownLanguage) + "\"");
      unlistedLanguageSaid_ = std::move(language);
    }
  }
  return std::string(name);
}

std::string DesktopDevice::osDescription() const {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release;
}

std::string DesktopDevice::deviceModel() const {
  utsname names{};
  if (::uname(&names) != 0) return "Desktop";
  return std::string("Desktop ") + names.machine;
}

LocalDateTime DesktopDevice::now() const {
  if (fixedNow_) return *fixedNow_;
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  // On failure the default LocalDateTime is returned, midnight on 1970-01-01.
  if (!::localtime_r(&seconds, &local)) return {};
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void DesktopDevice::setScreenSleep(ScreenSleep mode) {
  // Stored before the hook runs, so a hook that asks screenSleep() already sees the new mode.
  screenSleep_ = mode;
  if (screenSleepHook_) screenSleepHook_(mode);
}

void DesktopDevice::setFullScreen(bool on) {
  // fullScreen() returns this value only while no state hook is installed.
  fullScreen_ = on;
  if (fullScreenHook_) fullScreenHook_(on);
}

std::optional<std::string> DesktopDevice::capturePath(const std::string& path, std::string& error) const {
  if (path.empty()) {
    error = "a screen capture needs a file name";
    return std::nullopt;
  }
  // Without a capture folder there is nothing to stay inside, and the path is returned as given.
  if (captureFolder_.empty()) return path;
  // Captures stay in the capture folder: no step up out of it, and a full path only when it names a place inside.
  std::filesystem::path given(path);
  for (const auto& step : given)
    if (step == "..") {
      error = "the screen capture \"" + path + "\" may not climb out of the capture folder with \"..\"";
      return std::nullopt;
    }
  if (!base::isFullPath(path)) return base::joinPath(captureFolder_, path);
  std::filesystem::path folder = std::filesystem::path(captureFolder_).lexically_normal();
  // Works on the text alone, so the file need not exist yet. With the folder /shots,
  // /shots/a/b.png gives a/b.png and is accepted; /other/b.png gives ../other/b.png and is
  // refused, as is the folder itself, which gives ".".
  std::filesystem::path inside = given.lexically_normal().lexically_relative(folder);
  if (path.find("://") != std::string::npos || !given.is_absolute() || inside.empty() || *inside.begin() == ".." ||
      inside == ".") {
    error = "the screen capture \"" + path + "\" is outside the capture folder " + captureFolder_;
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> DesktopDevice::captureTarget(const std::string& path, std::string& error) const {
  auto target = capturePath(path, error);
  if (!target) return std::nullopt;
  // A bare file name, or a file directly under the root, has no folder to create. For
  // /shots/a/b.png the folder is /shots/a.
  if (auto slash = target->rfind('/');
      slash != std::string::npos && slash > 0 && !createFolders(target->substr(0, slash))) {
    error = "the folder of the screen capture " + *target + " cannot be created";
    return std::nullopt;
  }
  return target;
}

bool DesktopDevice::captureScreen(const std::string& path) {
  if (!captureHook_) {
    Log::warning("No screen to capture \"" + path + "\" from");
    return false;
  }
  std::string error;
  auto resolved = captureTarget(path, error);
  if (!resolved) {
    Log::warning("Cannot capture the screen: " + error);
    return false;
  }
  const std::string& target = *resolved;
  if (!captureHook_(target)) {
    Log::warning("The screen capture to \"" + target + "\" failed");
    return false;
  }
  return true;
}

bool DesktopDevice::openLink(const std::string& url) {
  // The log quotes at most 200 characters, since a link may be refused for its very length.
  if (std::string why = linkRefusal(url); !why.empty()) {
    Log::warning("Link not opened: \"" + url.substr(0, 200) + "\" " + why);
    return false;
  }
  // The link is a single argument and, having passed the check, begins with its scheme, so the
  // opener cannot take it for an option.
  std::vector<std::string> argv = {linkOpener_, url};
  bool started = linkLauncher_ ? linkLauncher_(argv) : launch(argv);
  if (!started) Log::warning("Link not opened: \"" + url + "\"");
  return started;
}

bool DesktopDevice::launch(const std::vector<std::string>& argv) {
  reapLaunched();
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn
  // returns. The list ends with a null pointer, as exec requires.
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // The opener gets no input of ours; it keeps our output for its messages.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns the error number itself, so errno is not
  // consulted. Success means only that the child was started, not that the link opened.
  int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::warning("Cannot start \"" + argv[0] + "\": " + std::strerror(error));
    return false;
  }
  launched_.push_back(pid);
  return true;
}

// Openers hand the link to the desktop and end soon; they are collected at
// the next launch so that none lingers as a zombie for the whole run.
void DesktopDevice::reapLaunched() {
  std::vector<pid_t> running;
  for (pid_t pid : launched_) {
    int status = 0;
    // WNOHANG makes waitpid return 0 at once for a child still running, and only those are kept. A
    // pid that has ended, or that waitpid reports an error for, leaves the list, so it is never
    // waited for twice.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) running.push_back(pid);
  }
  launched_ = std::move(running);
}

}  // namespace platform

#pragma once
// Facts about the device and the few things the game asks of it: language,
// version, local time, random numbers, the screen's sleep and full-screen
// modes, screen captures, links, and the system bars.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour_scheme.h"
#include "platform/languages.h"

namespace platform {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// "yyyy-MM-dd", the form dates are stored and compared in.
std::string formatDate(const LocalDateTime& when);
// "yyyy-MM-dd HH:mm:ss".
std::string formatDateTime(const LocalDateTime& when);
// Either of the two forms above ("T" may stand for the space); nullopt for
// anything else, including days that do not exist.
std::optional<LocalDateTime> parseDateTime(std::string_view text);

enum class ScreenSleep { SystemSetting, NeverSleep };

// Colours are ARGB, alpha in the top byte.
struct SystemBars {
  bool statusBarVisible = true;
  bool navigationBarVisible = true;
  std::uint32_t statusBarColor = 0xFF000000;
  std::uint32_t navigationBarColor = 0xFF000000;
};

// Uniform random numbers from a Mersenne twister whose distributions are
// written here: the standard ones differ between standard libraries, and the
// same seed must give the same game on every build.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}
  void seed(std::uint32_t seed) { engine_.seed(seed); }
  std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
  // Between min and max, both possible.
  float range(float min, float max);
  // min <= n < maxExclusive, without modulo bias; min when the range is empty.
  std::int32_t intRange(std::int32_t min, std::int32_t maxExclusive);

 private:
  std::mt19937 engine_;
};

class Device {
 public:
  virtual ~Device() = default;

  // One of the game's language codes, see languageForLocale.
  virtual std::string systemLanguage() const = 0;
  // The English name of the system's language, whichever it is ("Italian"),
  // see languageName.
  virtual std::string systemLanguageName() const = 0;
  virtual std::string appVersion() const = 0;
  virtual bool isDebugBuild() const = 0;
  virtual std::string osDescription() const = 0;
  virtual std::string deviceModel() const = 0;
  virtual LocalDateTime now() const = 0;

  virtual float randomRange(float min, float max) = 0;
  virtual std::int32_t randomInt(std::int32_t min, std::int32_t maxExclusive) = 0;
  virtual void seedRandom(std::uint32_t seed) = 0;

  virtual ScreenSleep screenSleep() const = 0;
  virtual void setScreenSleep(ScreenSleep mode) = 0;
  virtual bool fullScreen() const = 0;
  virtual void setFullScreen(bool on) = 0;
  // Writes the screen as a PNG file; false (and a log line) when it could not.
  virtual bool captureScreen(const std::string& path) = 0;
  // Mail and web links only; false (and a log line) for anything else.
  virtual bool openLink(const std::string& url) = 0;

  virtual const SystemBars& systemBars() const = 0;
  virtual void setStatusBarVisible(bool visible) = 0;
  virtual void setNavigationBarVisible(bool visible) = 0;
  virtual void setStatusBarColor(std::uint32_t argb) = 0;
  virtual void setNavigationBarColor(std::uint32_t argb) = 0;

  // The colours the system prefers, as last heard (colour_scheme.h); never waits.
  virtual ColourScheme colourScheme() const = 0;
};

// The device of the desktop front end and of the headless driver. What only
// a window can do (capture, full screen, keeping the screen awake) is
// forwarded to hooks the front end installs.
class DesktopDevice : public Device {
 public:
  using LinkLauncher = std::function<bool(const std::vector<std::string>& argv)>;

  DesktopDevice();
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  // The locale fixed by setLocale, else the first of LC_ALL, LC_MESSAGES and
  // LANG that is set (in the browser, LANG carries the page's navigator
  // language); empty when none is.
  std::string systemLocale() const;
  // Fixes the locale whatever the environment says (tests); nullopt reads it again.
  void setLocale(std::optional<std::string> locale) { fixedLocale_ = std::move(locale); }
  std::string systemLanguage() const override { return languageForLocale(systemLocale()); }
  // A language the table lacks is "Unknown", and said once in the log.
  std::string systemLanguageName() const override;
  std::string appVersion() const override { return appVersion_; }
  void setAppVersion(std::string version) { appVersion_ = std::move(version); }
  bool isDebugBuild() const override { return debugBuild_; }
  void setDebugBuild(bool debug) { debugBuild_ = debug; }
  std::string osDescription() const override;
  std::string deviceModel() const override;

  // The clock, unless a fixed time is set (tests, the headless driver).
  LocalDateTime now() const override;
  void setNow(std::optional<LocalDateTime> fixed) { fixedNow_ = fixed; }

  float randomRange(float min, float max) override { return random_.range(min, max); }
  std::int32_t randomInt(std::int32_t min, std::int32_t maxExclusive) override {
    return random_.intRange(min, maxExclusive);
  }
  void seedRandom(std::uint32_t seed) override { random_.seed(seed); }

  ScreenSleep screenSleep() const override { return screenSleep_; }
  void setScreenSleep(ScreenSleep mode) override;
  void setScreenSleepHook(std::function<void(ScreenSleep)> hook) { screenSleepHook_ = std::move(hook); }
  // What the window says, when it has told how to ask it (the player may
  // leave full screen by the desktop's own means); else the last asked.
  bool fullScreen() const override { return fullScreenState_ ? fullScreenState_() : fullScreen_; }
  void setFullScreen(bool on) override;
  void setFullScreenHook(std::function<void(bool)> hook) { fullScreenHook_ = std::move(hook); }
  void setFullScreenStateHook(std::function<bool()> hook) { fullScreenState_ = std::move(hook); }

  // A relative path is taken from the capture folder (when one is set), and
  // the folders on the way are created before the hook writes the file.
  bool captureScreen(const std::string& path) override;
  // Where a capture named `path` is written: a relative path inside the
  // capture folder, or a full path that lies in it. nullopt, with `error`
  // set, for an empty path, a ".." step, or a place outside the folder.
  std::optional<std::string> capturePath(const std::string& path, std::string& error) const;
  // capturePath, with the capture's folder made ready to write in.
  std::optional<std::string> captureTarget(const std::string& path, std::string& error) const;
  void setCaptureHook(std::function<bool(const std::string& path)> hook) { captureHook_ = std::move(hook); }
  void setCaptureFolder(std::string folder) { captureFolder_ = std::move(folder); }

  // Runs `<opener> <url>` as a program of its own, never through a shell, so
  // nothing in the link is ever interpreted.
  bool openLink(const std::string& url) override;
  void setLinkOpener(std::string program) { linkOpener_ = std::move(program); }
  // Replaces the program launch itself (tests).
  void setLinkLauncher(LinkLauncher launcher) { linkLauncher_ = std::move(launcher); }

  const SystemBars& systemBars() const override { return bars_; }
  void setStatusBarVisible(bool visible) override { bars_.statusBarVisible = visible; }
  void setNavigationBarVisible(bool visible) override { bars_.navigationBarVisible = visible; }
  void setStatusBarColor(std::uint32_t argb) override { bars_.statusBarColor = argb; }
  void setNavigationBarColor(std::uint32_t argb) override { bars_.navigationBarColor = argb; }

  // What the source says (the desktop's portal, the page's media query, a
  // test's stand-in); no preference without one, as in the headless driver.
  ColourScheme colourScheme() const override {
    return colourSchemes_ ? colourSchemes_->current() : ColourScheme::NoPreference;
  }
  void setColourSchemeSource(std::shared_ptr<const ColourSchemeSource> source) { colourSchemes_ = std::move(source); }

 private:
  bool launch(const std::vector<std::string>& argv);
  void reapLaunched();

  std::optional<std::string> fixedLocale_;
  mutable std::string unlistedLanguageSaid_;  // the last language logged as lacking a name
  std::string appVersion_;
  bool debugBuild_;
  std::optional<LocalDateTime> fixedNow_;
  RandomSource random_;
  ScreenSleep screenSleep_ = ScreenSleep::SystemSetting;
  std::function<void(ScreenSleep)> screenSleepHook_;
  bool fullScreen_ = false;
  std::function<void(bool)> fullScreenHook_;
  std::function<bool()> fullScreenState_;
  std::function<bool(const std::string&)> captureHook_;
  std::string captureFolder_;
  std::string linkOpener_ = "xdg-open";
  LinkLauncher linkLauncher_;
  std::vector<pid_t> launched_;  // opener processes not yet reaped
  SystemBars bars_;
  std::shared_ptr<const ColourSchemeSource> colourSchemes_;
};

}  // namespace platform

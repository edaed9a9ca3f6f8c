#include "platform/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <thread>

#include "platform/log.h"
#include "temp_folder.h"

using platform::DesktopDevice;
using platform::LocalDateTime;
using platform::LogCapture;
using platform::RandomSource;
using testing_support::TempFolder;

namespace {

// Sets locale variables for one test and puts the old ones back.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_[name] = value;
  }
  ~LocaleEnvironment() {
    for (const char* name : kNames) {
      auto it = saved_.find(name);
      if (it == saved_.end())
        ::unsetenv(name);
      else
        ::setenv(name, it->second.c_str(), 1);
    }
  }
  void set(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        ::setenv(kNames[i], values[i], 1);
      else
        ::unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved_;
};

}  // namespace

TEST(DeviceLanguage, LocaleNamesMapToTheGameLanguages) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP.UTF-8", "JP"},
      {"fr_FR", "FR"},
      {"fr_CA.utf8@euro", "FR"},
      {"de_AT.UTF-8", "DE"},
      {"pt_BR", "PT"},
      {"es_MX.UTF-8", "ES"},
      {"es", "ES"},
      {"DE_de", "DE"},
      {"en_GB.UTF-8", "EN"},
      {"it_IT", "EN"},
      {"C", "EN"},
      {"POSIX", "EN"},
      {"", "EN"},
      {"frr_DE", "EN"},
      {"french", "EN"},
      {"zh-Hans", "EN"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(platform::languageForLocale(locale), code) << locale;
}

// The reports name every language the device may speak, the game's own six as
// they always did; the game's choice of its texts is not changed by it.
TEST(DeviceLanguage, LocaleNamesGiveTheEnglishNameOfTheirLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"it_IT.UTF-8", "Italian"},
      {"it-IT", "Italian"},
      {"it", "Italian"},
      {"IT_it", "Italian"},
      {"pt_BR", "Portuguese"},
      {"zh-Hans-CN", "Chinese"},
      {"zh_Hans-CN.UTF-8", "Chinese"},  // the browser's "zh-Hans-CN" as the page's LANG
      {"nb_NO", "Norwegian Bokmål"},
      {"nl_BE.UTF-8", "Dutch"},
      {"ar_EG", "Arabic"},
      {"ru_RU.KOI8-R", "Russian"},
      {"pl_PL", "Polish"},
      {"tr_TR", "Turkish"},
      {"ko_KR.EUC-KR", "Korean"},
      {"sv_FI", "Swedish"},
      {"sr_RS@latin", "Serbian"},
      {"fil_PH", "Filipino"},
      {"iw_IL", "Hebrew"},
      {"af_ZA", "Afrikaans"},  // the table's first and last
      {"zu_ZA", "Zulu"},
      {"fr_CA.utf8@euro", "French"},
      {"de_AT.UTF-8", "German"},
      {"en_GB.UTF-8", "English"},
      {"ja_JP.UTF-8", "Japanese"},
      {"pt_PT", "Portuguese"},
      {"ES_mx", "Spanish"},
      {"C", "Unknown"},
      {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"_IT", "Unknown"},
      {"xx_XX", "Unknown"},
      {"a", "Unknown"},   // before the table's first code
      {"zz", "Unknown"},  // past its last
      {"frr_DE", "Unknown"},
      {"french", "Unknown"},
      {"ita", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(platform::languageName(locale), name) << locale;
}

TEST(DeviceLanguage, OnlyTheCAndPosixLocalesAndNothingNameNoLanguage) {
  for (const char* none : {"", "C", "c.UTF-8", "POSIX", "posix@euro", "_IT"})
    EXPECT_FALSE(platform::namesALanguage(none)) << none;
  for (const char* some : {"it_IT", "xx", "ca_ES", "french"}) EXPECT_TRUE(platform::namesALanguage(some)) << some;
}

TEST(DeviceLanguage, TheFirstLocaleVariableSetDecides) {
  LocaleEnvironment environment;
  DesktopDevice device;
  struct Case {
    const char *lcAll, *lcMessages, *lang, *expected, *name;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", "de_DE", "fr_FR", "JP", "Japanese"},
      {nullptr, "de_DE", "fr_FR", "DE", "German"},
      {"", "", "fr_FR", "FR", "French"},  // empty counts as not set
      {nullptr, nullptr, "pt_PT.UTF-8", "PT", "Portuguese"},
      {nullptr, "it_IT", "pt_PT.UTF-8", "EN", "Italian"},
      {nullptr, nullptr, nullptr, "EN", "Unknown"},
  };
  for (const auto& c : cases) {
    environment.set(c.lcAll, c.lcMessages, c.lang);
    EXPECT_EQ(device.systemLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
    EXPECT_EQ(device.systemLanguageName(), c.name) << (c.lang ? c.lang : "(none)");
  }
  // A fixed locale stands for the environment, until it is let go.
  environment.set("ja_JP.UTF-8", nullptr, nullptr);
  device.setLocale("ko_KR.UTF-8");
  EXPECT_EQ(device.systemLocale(), "ko_KR.UTF-8");
  EXPECT_EQ(device.systemLanguage(), "EN");
  EXPECT_EQ(device.systemLanguageName(), "Korean");
  device.setLocale(std::nullopt);
  EXPECT_EQ(device.systemLanguageName(), "Japanese");
}

TEST(DeviceLanguage, ALanguageTheTableLacksIsSaidOnceInTheLog) {
  DesktopDevice device;
  LogCapture log;
  device.setLocale("xx_XX.UTF-8");
  EXPECT_EQ(device.systemLanguageName(), "Unknown");
  EXPECT_EQ(device.systemLanguageName(), "Unknown");
  EXPECT_EQ(log.lines(), 1) << log.text();
  EXPECT_TRUE(log.contains("xx_XX.UTF-8")) << log.text();
  // No language at all, one with a name, or the same lacking one again is nothing to say.
  for (const char* quiet : {"C", "POSIX", "", "it_IT", "xx"}) {
    device.setLocale(quiet);
    device.systemLanguageName();
  }
  EXPECT_EQ(log.lines(), 1) << log.text();
  // Another lacking language is said in its turn.
  device.setLocale("qq");
  EXPECT_EQ(device.systemLanguageName(), "Unknown");
  EXPECT_EQ(log.lines(), 2) << log.text();
}

// The first output of a Mersenne twister seeded with 5489 is 3499211612 on
// every standard library; what the distributions make of it is fixed too.
TEST(RandomSource, GivesTheSameNumbersOnEveryBuild) {
  RandomSource random(5489);
  EXPECT_EQ(random.intRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
            static_cast<std::int32_t>(3499211612u - 2147483648u));
  random.seed(5489);
  EXPECT_EQ(random.range(0, 1), static_cast<float>(3499211612u >> 8) / 16777216.0f);
  random.seed(5489);
  EXPECT_EQ(random.range(-1, 1), static_cast<float>(2 * (3499211612u >> 8) - 16777216.0) / 16777216.0f);

  DesktopDevice a, b;
  a.seedRandom(42);
  b.seedRandom(42);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.randomInt(0, 2147483637), b.randomInt(0, 2147483637));
    ASSERT_EQ(a.randomRange(0, 6.28f), b.randomRange(0, 6.28f));
  }
}

TEST(RandomSource, StaysInRangeAndIsEvenlySpread) {
  RandomSource random(1);
  struct Range {
    std::int32_t min, maxExclusive;
  };
  for (auto [min, max] : {Range{0, 1}, Range{-3, 3}, Range{0, 999999}, Range{0, 2147483637},
                          Range{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}}) {
    for (int i = 0; i < 2000; ++i) {
      std::int32_t n = random.intRange(min, max);
      ASSERT_GE(n, min);
      ASSERT_LT(n, max);
    }
  }
  EXPECT_EQ(random.intRange(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(random.intRange(5, -5), 5);
  EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);

  constexpr int kDraws = 120000, kBuckets = 12;
  int ints[kBuckets] = {}, floats[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) {
    ++ints[random.intRange(0, kBuckets)];
    float f = random.range(-1, 1);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ++floats[std::min(kBuckets - 1, static_cast<int>((f + 1) / 2 * kBuckets))];
  }
  for (int b = 0; b < kBuckets; ++b) {
    EXPECT_NEAR(ints[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "integer bucket " << b;
    EXPECT_NEAR(floats[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "float bucket " << b;
  }
}

TEST(DeviceDates, ParseAndFormatRealDaysOnly) {
  const std::pair<const char*, std::optional<LocalDateTime>> cases[] = {
      {"2024-02-29", LocalDateTime{2024, 2, 29, 0, 0, 0}},
      {"2000-02-29 23:59:59", LocalDateTime{2000, 2, 29, 23, 59, 59}},
      {"2023-12-31T00:00:07", LocalDateTime{2023, 12, 31, 0, 0, 7}},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-1-01", std::nullopt},
      {"2024-01-01 24:00:00", std::nullopt},
      {"2024-01-01 12:60:00", std::nullopt},
      {"2024-01-01x12:00:00", std::nullopt},
      {"2024-01-01 12:00", std::nullopt},
      {"+024-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    auto parsed = platform::parseDateTime(text);
    EXPECT_EQ(parsed, expected) << text;
  }
  LocalDateTime when{2024, 3, 5, 7, 8, 9};
  EXPECT_EQ(platform::formatDate(when), "2024-03-05");
  EXPECT_EQ(platform::formatDateTime(when), "2024-03-05 07:08:09");
  EXPECT_EQ(platform::parseDateTime(platform::formatDateTime(when)), when);

  DesktopDevice device;
  device.setNow(when);
  EXPECT_EQ(device.now(), when);
  device.setNow(std::nullopt);
  EXPECT_GE(device.now().year, 2024) << "the real clock is back";
}

TEST(DeviceLinks, OnlyMailAndWebLinksReachTheOpenerAsOneArgument) {
  DesktopDevice device;
  std::vector<std::vector<std::string>> launched;
  device.setLinkLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  const char* accepted[] = {
      "https://www.example.com/app?id=1&ref=credits",
      "HTTP://EXAMPLE.COM",
      "mailto:contact@example.com?subject=email%20about%20Wendrip&body=Hello%2C",
      "https://example.com/$(reboot);`id`|'\"",
  };
  const char* refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=x",
      "fb://page/1",
      "--help",
      "http://",
      "mailto:",
      "https://a b",
      "https://a\nb",
      "https://a\tb",
      "ftp://example.com",
  };
  for (const char* url : accepted) EXPECT_TRUE(device.openLink(url)) << url;
  LogCapture log;
  for (const char* url : refused) EXPECT_FALSE(device.openLink(url)) << url;
  EXPECT_FALSE(device.openLink("https://" + std::string(5000, 'a')));
  EXPECT_EQ(log.lines(), static_cast<int>(std::size(refused)) + 1);

  ASSERT_EQ(launched.size(), std::size(accepted));
  for (std::size_t i = 0; i < launched.size(); ++i)
    EXPECT_EQ(launched[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
}

// The real launch: a stand-in opener records the arguments it was given.
TEST(DeviceLinks, TheOpenerRunsWithoutAShell) {
  TempFolder folder;
  const std::string opener = folder / "opener";
  const std::string record = folder / "arguments";
  TempFolder::writeText(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record + ".part\"\nmv \"" + record +
                                    ".part\" \"" + record + "\"\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);

  DesktopDevice device;
  device.setLinkOpener(opener);
  const std::string url = "https://example.com/?q=$(touch${IFS}" + folder.path() + "/pwned)&x=`id`;exit";
  ASSERT_TRUE(device.openLink(url));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(TempFolder::readText(record), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));

  LogCapture log;
  device.setLinkOpener(folder / "no-such-opener");
  EXPECT_FALSE(device.openLink("https://example.com"));
  EXPECT_TRUE(log.contains("no-such-opener"));
}

TEST(DeviceCapture, GoesToTheFrontEndWithItsFolderReady) {
  TempFolder folder;
  DesktopDevice device;
  {
    LogCapture log;
    EXPECT_FALSE(device.captureScreen("Screenshots/ScreenShot_1x2_3.png"));
    EXPECT_EQ(log.lines(), 1) << "no window, no capture";
  }
  std::vector<std::string> written;
  bool succeed = true;
  device.setCaptureHook([&](const std::string& path) {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path())) << path;
    written.push_back(path);
    return succeed;
  });
  device.setCaptureFolder(folder.path());
  EXPECT_TRUE(device.captureScreen("Screenshots/ScreenShot_1080x1920_42.png"));
  EXPECT_TRUE(device.captureScreen(folder / "elsewhere/absolute.png"));
  succeed = false;
  LogCapture log;
  EXPECT_FALSE(device.captureScreen("failing.png"));
  EXPECT_EQ(log.lines(), 1);
  EXPECT_EQ(written, (std::vector<std::string>{folder / "Screenshots/ScreenShot_1080x1920_42.png",
                                               folder / "elsewhere/absolute.png", folder / "failing.png"}));
}

TEST(DeviceCapture, NeverWritesOutsideTheCaptureFolder) {
  TempFolder folder;
  DesktopDevice device;
  std::vector<std::string> written;
  device.setCaptureHook([&](const std::string& path) {
    written.push_back(path);
    return true;
  });
  device.setCaptureFolder(folder / "Captures");
  struct Case {
    std::string path;
    const char* why;
  };
  const Case refused[] = {
      {"", "needs a file name"},
      {"../escape.png", "may not climb out"},
      {"Shots/../../escape.png", "may not climb out"},
      {folder / "Captures/../escape.png", "may not climb out"},
      {folder / "escape.png", "is outside the capture folder"},
      {folder / "Captures", "is outside the capture folder"},
      {folder / "CapturesMore/escape.png", "is outside the capture folder"},
      {"https://example.com/escape.png", "is outside the capture folder"},
  };
  for (const auto& c : refused) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(device.capturePath(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    EXPECT_FALSE(device.captureScreen(c.path)) << c.path;
    EXPECT_TRUE(log.contains(c.why)) << log.text();
  }
  EXPECT_TRUE(written.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.png"));
  EXPECT_TRUE(device.captureScreen(folder / "Captures/./Shots/inside.png"));
  EXPECT_EQ(written, (std::vector<std::string>{folder / "Captures/./Shots/inside.png"}));
}

TEST(DeviceScreen, SleepAndFullScreenReachTheFrontEnd) {
  DesktopDevice device;
  device.setScreenSleep(platform::ScreenSleep::NeverSleep);  // no hook yet: only remembered
  std::vector<platform::ScreenSleep> sleeps;
  std::vector<bool> fullScreens;
  device.setScreenSleepHook([&](platform::ScreenSleep mode) { sleeps.push_back(mode); });
  device.setFullScreenHook([&](bool on) { fullScreens.push_back(on); });
  EXPECT_EQ(device.screenSleep(), platform::ScreenSleep::NeverSleep);
  device.setScreenSleep(platform::ScreenSleep::SystemSetting);
  device.setFullScreen(true);
  EXPECT_EQ(sleeps, (std::vector<platform::ScreenSleep>{platform::ScreenSleep::SystemSetting}));
  EXPECT_EQ(fullScreens, (std::vector<bool>{true}));
  EXPECT_TRUE(device.fullScreen());
  // Once the window tells its own state, that is the answer: the player may
  // have left full screen by the desktop's means.
  bool windowFullScreen = false;
  device.setFullScreenStateHook([&] { return windowFullScreen; });
  EXPECT_FALSE(device.fullScreen());
  windowFullScreen = true;
  EXPECT_TRUE(device.fullScreen());
}

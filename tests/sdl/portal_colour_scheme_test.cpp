// The desktop's light or dark preference over a real session bus of the
// test's own, from a small settings portal the test serves on it: its
// answer, its changes, an older portal, one that never answers, none at all,
// and no bus. The game's question never waits: every current() returns at
// once whatever the bus does.

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "environment_variable.h"
#include "platform/log.h"
#include "platform/sdl/portal_colour_scheme.h"
#include "session_bus.h"

using platform::ColourScheme;
using platform::PortalColourScheme;
using testing_support::SessionBus;

namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";

// A settings portal on the bus: answers the colour scheme as told, and sends
// the changes it is given.
class FakePortal {
 public:
  enum class Kind { Answers, OnlyRead, Neither, Silent, NotFound };

  FakePortal(const std::string& address, Kind kind, dbus_uint32_t value) : kind_(kind), value_(value) {
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (bus_ && dbus_bus_register(bus_, &error) &&
        dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      ready_ = true;
    dbus_error_free(&error);
    if (ready_) thread_ = std::thread([this] { serve(); });
  }
  ~FakePortal() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  bool ready() const { return ready_; }
  int questions() const { return questions_; }

  // A SettingChanged signal, sent from the portal's thread: to whoever
  // listens, or `direct` to the last one that asked, whatever it listens to.
  void change(std::string ns, std::string key, dbus_uint32_t value, bool direct = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    changes_.push_back({std::move(ns), std::move(key), value, direct});
  }

 private:
  struct Change {
    std::string ns, key;
    dbus_uint32_t value;
    bool direct;
  };

  static void appendVariant(DBusMessage* m, dbus_uint32_t value, bool twice) {
    DBusMessageIter it, outer, inner;
    dbus_message_iter_init_append(m, &it);
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, twice ? "v" : "u", &outer);
    if (twice) {
      dbus_message_iter_open_container(&outer, DBUS_TYPE_VARIANT, "u", &inner);
      dbus_message_iter_append_basic(&inner, DBUS_TYPE_UINT32, &value);
      dbus_message_iter_close_container(&outer, &inner);
    } else {
      dbus_message_iter_append_basic(&outer, DBUS_TYPE_UINT32, &value);
    }
    dbus_message_iter_close_container(&it, &outer);
  }

  void answer(DBusMessage* call) {
    if (const char* sender = dbus_message_get_sender(call)) {
      std::lock_guard<std::mutex> lock(mutex_);
      asker_ = sender;
    }
    const bool readOne = dbus_message_is_method_call(call, kSettings, "ReadOne");
    const bool read = dbus_message_is_method_call(call, kSettings, "Read");
    if (!readOne && !read) return;
    ++questions_;
    DBusMessage* reply = nullptr;
    if (kind_ == Kind::Silent) return;
    if (kind_ == Kind::NotFound)
      reply = dbus_message_new_error(call, "org.freedesktop.portal.Error.NotFound", "no such setting");
    else if ((readOne && kind_ == Kind::OnlyRead) || kind_ == Kind::Neither)
      reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no such method here");
    else {
      reply = dbus_message_new_method_return(call);
      appendVariant(reply, value_, read);
    }
    dbus_connection_send(bus_, reply, nullptr);
    dbus_message_unref(reply);
  }

  void serve() {
    while (!stop_ && dbus_connection_read_write(bus_, 20)) {
      while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
        answer(m);
        dbus_message_unref(m);
      }
      std::vector<Change> changes;
      std::string asker;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        changes.swap(changes_);
        asker = asker_;
      }
      for (const Change& c : changes) {
        DBusMessage* signal = dbus_message_new_signal("/org/freedesktop/portal/desktop", kSettings, "SettingChanged");
        const char* ns = c.ns.c_str();
        const char* key = c.key.c_str();
        dbus_message_append_args(signal, DBUS_TYPE_STRING, &ns, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
        DBusMessageIter it, v;
        dbus_message_iter_init_append(signal, &it);
        dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "u", &v);
        dbus_message_iter_append_basic(&v, DBUS_TYPE_UINT32, &c.value);
        dbus_message_iter_close_container(&it, &v);
        if (c.direct && !asker.empty()) dbus_message_set_destination(signal, asker.c_str());
        dbus_connection_send(bus_, signal, nullptr);
        dbus_message_unref(signal);
      }
      dbus_connection_flush(bus_);
    }
  }

  Kind kind_;
  dbus_uint32_t value_;
  DBusConnection* bus_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> questions_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Change> changes_;
  std::string asker_;
};

using Clock = std::chrono::steady_clock;

// Asks as the game does, frame after frame, until `done` holds or `within`
// passes; no single question may take a frame's time.
bool askUntil(const PortalColourScheme& source, const std::function<bool(ColourScheme)>& done,
              std::chrono::milliseconds* slowest = nullptr,
              std::chrono::milliseconds within = std::chrono::seconds(5)) {
  const auto end = Clock::now() + within;
  std::chrono::milliseconds longest{0};
  bool held = false;
  while (!held && Clock::now() < end) {
    const auto before = Clock::now();
    const ColourScheme now = source.current();
    longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before));
    held = done(now);
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (slowest) *slowest = longest;
  return held;
}

bool is(const PortalColourScheme& source, ColourScheme scheme) {
  return askUntil(source, [scheme](ColourScheme s) { return s == scheme; });
}

PortalColourScheme::Options on(const SessionBus& bus) {
  PortalColourScheme::Options o;
  o.busAddress = bus.address();
  o.answerTime = std::chrono::milliseconds(300);
  return o;
}

}  // namespace

TEST(PortalColourScheme, TheDesktopsAnswerAndEachOfItsChangesAreHeard) {
  SessionBus bus;
  if (!bus.ready()) GTEST_SKIP() << bus.why();
  FakePortal portal(bus.address(), FakePortal::Kind::Answers, 1);
  ASSERT_TRUE(portal.ready());
  platform::LogCapture log;
  PortalColourScheme source(on(bus));
  std::chrono::milliseconds slowest{};
  EXPECT_TRUE(askUntil(
      source, [](ColourScheme s) { return s == ColourScheme::Dark; }, &slowest));
  EXPECT_LT(slowest.count(), 5) << "a question waited for the bus";
  EXPECT_TRUE(source.asked());
  EXPECT_EQ(portal.questions(), 1);
  // Another setting of the portal changes nothing; this one does, each time.
  portal.change("org.freedesktop.appearance", "accent-color", 2);
  portal.change("org.gnome.desktop.interface", "color-scheme", 2);
  // Sent to the game alone, past what it asked the bus to hear.
  portal.change("org.freedesktop.appearance", "accent-color", 2, true);
  portal.change("org.gnome.desktop.interface", "color-scheme", 2, true);
  EXPECT_FALSE(askUntil(
      source, [](ColourScheme s) { return s != ColourScheme::Dark; }, nullptr, std::chrono::milliseconds(300)));
  portal.change("org.freedesktop.appearance", "color-scheme", 2);
  EXPECT_TRUE(is(source, ColourScheme::Light));
  portal.change("org.freedesktop.appearance", "color-scheme", 0);
  EXPECT_TRUE(is(source, ColourScheme::NoPreference));
  portal.change("org.freedesktop.appearance", "color-scheme", 1);
  EXPECT_TRUE(is(source, ColourScheme::Dark));
  // A value the portal does not define reads as none.
  portal.change("org.freedesktop.appearance", "color-scheme", 7);
  EXPECT_TRUE(is(source, ColourScheme::NoPreference));
  source.current();
  EXPECT_TRUE(log.contains("the desktop prefers dark colours (the settings portal)")) << log.text();
  EXPECT_TRUE(log.contains("the desktop prefers light colours (a change the settings portal told)")) << log.text();
  EXPECT_TRUE(log.contains("preference 7 is none the game knows")) << log.text();
}

TEST(PortalColourScheme, EachWayThePortalCanFailReadsAsNoPreferenceAndIsSaid) {
  SessionBus bus;
  if (!bus.ready()) GTEST_SKIP() << bus.why();
  struct Case {
    const char* name;
    std::optional<FakePortal::Kind> portal;  // none: no portal on the bus
    dbus_uint32_t value;
    ColourScheme heard;
    const char* said;
  };
  const Case cases[] = {
      {"an older portal with Read only", FakePortal::Kind::OnlyRead, 1, ColourScheme::Dark,
       "the desktop prefers dark colours (the settings portal's Read)"},
      {"a portal with neither", FakePortal::Kind::Neither, 1, ColourScheme::NoPreference,
       "the settings portal says org.freedesktop.DBus.Error.UnknownMethod"},
      {"a portal that never answers", FakePortal::Kind::Silent, 1, ColourScheme::NoPreference,
       "the settings portal did not answer within 300 ms"},
      {"a portal without the setting", FakePortal::Kind::NotFound, 1, ColourScheme::NoPreference,
       "the settings portal says org.freedesktop.portal.Error.NotFound"},
      {"no portal", std::nullopt, 0, ColourScheme::NoPreference, "no settings portal on the session bus"},
      {"a portal preferring light", FakePortal::Kind::Answers, 2, ColourScheme::Light,
       "the desktop prefers light colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<FakePortal> portal;
    if (c.portal) {
      portal.emplace(bus.address(), *c.portal, c.value);
      ASSERT_TRUE(portal->ready());
    }
    platform::LogCapture log;
    const auto start = Clock::now();
    {
      PortalColourScheme source(on(bus));
      std::chrono::milliseconds slowest{};
      EXPECT_TRUE(askUntil(
          source, [&](ColourScheme) { return source.asked(); }, &slowest));
      EXPECT_LT(slowest.count(), 5) << "a question waited for the bus";
      EXPECT_EQ(source.current(), c.heard);
      EXPECT_TRUE(log.contains(c.said)) << log.text();
    }
    // The source goes at once, even from a portal that never answered.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  }
}

TEST(PortalColourScheme, WithoutABusThePreferenceIsNoneAtOnce) {
  platform::LogCapture log;
  PortalColourScheme::Options o;
  o.busAddress = "unix:path=" + (std::filesystem::temp_directory_path() / "wendrip-no-bus-here").string();
  PortalColourScheme source(o);
  EXPECT_TRUE(askUntil(source, [&](ColourScheme) { return source.asked(); }));
  EXPECT_EQ(source.current(), ColourScheme::NoPreference);
  EXPECT_TRUE(log.contains("cannot be reached")) << log.text();
  EXPECT_TRUE(log.contains("the game reads it as none")) << log.text();
}

TEST(PortalColourScheme, AskedNeverItNeverTouchesTheBus) {
  SessionBus bus;
  if (!bus.ready()) GTEST_SKIP() << bus.why();
  FakePortal portal(bus.address(), FakePortal::Kind::Answers, 1);
  ASSERT_TRUE(portal.ready());
  {
    PortalColourScheme source(on(bus));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(source.asked());
  }
  EXPECT_EQ(portal.questions(), 0);
}

TEST(PortalColourScheme, TheSessionBusIsTheOneTheEnvironmentNamesAndNoneIsStartedWhereItNamesNone) {
  SessionBus bus;
  if (!bus.ready()) GTEST_SKIP() << bus.why();
  FakePortal portal(bus.address(), FakePortal::Kind::Answers, 1);
  ASSERT_TRUE(portal.ready());
  const auto empty = std::filesystem::temp_directory_path() / ("wendrip-runtime-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  testing_support::EnvironmentVariable runtime("XDG_RUNTIME_DIR", empty.string());
  {
    testing_support::EnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    PortalColourScheme source;
    EXPECT_TRUE(is(source, ColourScheme::Dark));
  }
  {
    // As on a machine with no desktop: nothing named, no bus in the runtime folder.
    testing_support::EnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    platform::LogCapture log;
    PortalColourScheme source;
    EXPECT_TRUE(askUntil(source, [&](ColourScheme) { return source.asked(); }));
    EXPECT_EQ(source.current(), ColourScheme::NoPreference);
    EXPECT_TRUE(log.contains("the desktop's colour preference: no session bus; the game reads it as none"))
        << log.text();
  }
  EXPECT_EQ(portal.questions(), 1);
  std::filesystem::remove_all(empty);
}

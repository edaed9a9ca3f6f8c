#include "platform/sdl/portal_colour_scheme.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/log.h"

namespace platform {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";
// How long the thread waits for a signal before it looks whether to stop.
constexpr int kListenMilliseconds = 100;

struct Error {
  DBusError e;
  Error() { dbus_error_init(&e); }
  ~Error() { dbus_error_free(&e); }
  bool set() const { return dbus_error_is_set(&e); }
  std::string text() const { return std::string(e.name ? e.name : "") + ": " + (e.message ? e.message : ""); }
  bool is(const char* name) const { return dbus_error_has_name(&e, name); }
};

struct Message {
  DBusMessage* m = nullptr;
  explicit Message(DBusMessage* message) : m(message) {}
  ~Message() {
    if (m) dbus_message_unref(m);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
};

// The whole number a value holds, through any variants around it (ReadOne
// gives one, the older Read two); nullopt for anything else.
std::optional<long long> numberIn(DBusMessageIter* it, int depth = 0) {
  switch (dbus_message_iter_get_arg_type(it)) {
    case DBUS_TYPE_VARIANT: {
      if (depth >= 4) return std::nullopt;
      DBusMessageIter inner;
      dbus_message_iter_recurse(it, &inner);
      return numberIn(&inner, depth + 1);
    }
    case DBUS_TYPE_UINT32: {
      dbus_uint32_t v = 0;
      dbus_message_iter_get_basic(it, &v);
      return v;
    }
    case DBUS_TYPE_INT32: {
      dbus_int32_t v = 0;
      dbus_message_iter_get_basic(it, &v);
      return v;
    }
    case DBUS_TYPE_BYTE: {
      unsigned char v = 0;
      dbus_message_iter_get_basic(it, &v);
      return v;
    }
    default: return std::nullopt;
  }
}

std::optional<std::string> stringIn(DBusMessageIter* it) {
  if (dbus_message_iter_get_arg_type(it) != DBUS_TYPE_STRING) return std::nullopt;
  const char* s = nullptr;
  dbus_message_iter_get_basic(it, &s);
  return std::string(s ? s : "");
}

// The session bus's address: the environment's, else the user's bus in the
// runtime folder where there is one; empty for none (never one started for
// the game, as libdbus would start one on an X display).
std::string sessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
  }
  return {};
}

}  // namespace

PortalColourScheme::PortalColourScheme(Options options) : options_(std::move(options)) {}

PortalColourScheme::~PortalColourScheme() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

ColourScheme PortalColourScheme::current() const {
  std::call_once(started_, [this] { thread_ = std::thread([this] { run(); }); });
  std::vector<std::string> said;
  {
    std::lock_guard<std::mutex> lock(notesMutex_);
    said.swap(notes_);
  }
  for (const auto& line : said) Log::info(line);
  return scheme_.load();
}

void PortalColourScheme::note(std::string line) const {
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.push_back(std::move(line));
}

void PortalColourScheme::run() const {
  dbus_threads_init_default();
  const int answerMs = static_cast<int>(options_.answerTime.count());
  const std::string address = options_.busAddress.empty() ? sessionBusAddress() : options_.busAddress;
  if (address.empty()) {
    note("the desktop's colour preference: no session bus; the game reads it as none");
    asked_ = true;
    return;
  }
  Error error;
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error.e);
  if (bus) {
    // A bus that goes away ends the following, never the game.
    dbus_connection_set_exit_on_disconnect(bus, false);
    // The bus's greeting, given the question's time as every call here is.
    Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
    Message named(hello.m ? dbus_connection_send_with_reply_and_block(bus, hello.m, answerMs, &error.e) : nullptr);
    const char* name = nullptr;
    if (named.m && dbus_message_get_args(named.m, &error.e, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) && name) {
      dbus_bus_set_unique_name(bus, name);
    } else {
      dbus_connection_close(bus);
      dbus_connection_unref(bus);
      bus = nullptr;
    }
  }
  if (!bus) {
    note("the desktop's colour preference: the session bus at " + address + " cannot be reached (" + error.text() +
         "); the game reads it as none");
    asked_ = true;
    return;
  }
  // Sent without waiting for the bus's answer: a change heard is a change.
  const std::string rule = std::string("type='signal',interface='") + kSettings + "',member='SettingChanged',arg0='" +
                           kNamespace + "',arg1='" + kKey + "'";
  dbus_bus_add_match(bus, rule.c_str(), nullptr);

  auto ask = [&](const char* method, Error& failed) -> std::optional<long long> {
    Message call(dbus_message_new_method_call(kPortal, kPortalPath, kSettings, method));
    if (!call.m) return std::nullopt;
    const char* ns = kNamespace;
    const char* key = kKey;
    dbus_message_append_args(call.m, DBUS_TYPE_STRING, &ns, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    Message reply(dbus_connection_send_with_reply_and_block(bus, call.m, answerMs, &failed.e));
    if (!reply.m) return std::nullopt;
    DBusMessageIter it;
    if (!dbus_message_iter_init(reply.m, &it)) return std::nullopt;
    return numberIn(&it);
  };
  auto heard = [&](long long value, const std::string& how) {
    if (std::optional<ColourScheme> scheme = colourSchemeFromPortal(value)) {
      scheme_ = *scheme;
      note("the desktop prefers " + std::string(colourSchemeName(*scheme)) + " colours (" + how + ")");
    } else {
      scheme_ = ColourScheme::NoPreference;
      note("the desktop's colour preference " + std::to_string(value) + " is none the game knows (" + how +
           "); it reads as none");
    }
  };

  Error failed;
  std::optional<long long> value = ask("ReadOne", failed);
  std::string how = "the settings portal";
  if (!value && failed.is(DBUS_ERROR_UNKNOWN_METHOD)) {
    // A portal older than ReadOne has Read.
    Error older;
    value = ask("Read", older);
    how = "the settings portal's Read";
    if (!value) {
      dbus_error_free(&failed.e);
      dbus_move_error(&older.e, &failed.e);
    }
  }
  if (value) {
    heard(*value, how);
  } else if (failed.is(DBUS_ERROR_NO_REPLY) || failed.is(DBUS_ERROR_TIMEOUT)) {
    note("the desktop's colour preference: the settings portal did not answer within " + std::to_string(answerMs) +
         " ms; the game reads it as none");
  } else if (failed.is(DBUS_ERROR_SERVICE_UNKNOWN) || failed.is(DBUS_ERROR_NAME_HAS_NO_OWNER)) {
    note("the desktop's colour preference: no settings portal on the session bus; the game reads it as none");
  } else if (failed.set()) {
    note("the desktop's colour preference: the settings portal says " + failed.text() + "; the game reads it as none");
  } else {
    note("the desktop's colour preference: the settings portal's answer holds no number; the game reads it as none");
  }
  asked_ = true;

  // The changes, until the source goes or the bus does.
  while (!stop_ && dbus_connection_read_write(bus, kListenMilliseconds)) {
    while (DBusMessage* raw = dbus_connection_pop_message(bus)) {
      Message m(raw);
      if (!dbus_message_is_signal(m.m, kSettings, "SettingChanged")) continue;
      DBusMessageIter it;
      if (!dbus_message_iter_init(m.m, &it)) continue;
      const std::optional<std::string> ns = stringIn(&it);
      if (!ns || *ns != kNamespace || !dbus_message_iter_next(&it)) continue;
      const std::optional<std::string> key = stringIn(&it);
      if (!key || *key != kKey || !dbus_message_iter_next(&it)) continue;
      if (std::optional<long long> changed = numberIn(&it)) heard(*changed, "a change the settings portal told");
    }
  }
  if (!stop_) note("the desktop's colour preference: the session bus went away; the last one heard stays");
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
}

}  // namespace platform

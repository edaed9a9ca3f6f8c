#pragma once
// Remote settings fetched over HTTP: a GET of the address kept under
// "remote_settings_url" answers with one JSON object of names to integers,
//   {"Bonus_Day": 5, "Help-Cost-Hint": 12}
// A good answer replaces every value the service held and tells each
// subscriber, inside the client's poll, so on the main thread. Anything else
// (a failed request, a status that is not 2xx, a body that is not such an
// object or is too large) changes nothing and tells nobody. Within a good
// document a value that is not an integer in the 32-bit range is left out,
// with a log line, and the others apply. With no address set the service
// opens no connection at all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remote_settings.h"

namespace platform {

class HttpClient;
struct HttpResponse;
class Settings;

// The named integers of a remote-settings document, and what was left out.
struct RemoteSettingsDocument {
  std::map<std::string, std::int32_t, std::less<>> values;
  // One line per value that is not an integer in range, in document order.
  std::vector<std::string> ignored;
};

// Reads a document: false, with `why`, when it is not a JSON object of at most
// kMaxBytes, nested at most kMaxNesting deep. A name given twice keeps its
// last value. Numbers written with a fraction or an exponent are not
// integers here, whatever their value.
bool readRemoteSettings(std::string_view text, RemoteSettingsDocument& document, std::string& why);

class HttpRemoteSettings : public RemoteSettingsService {
 public:
  // The whole request, connection included, has this long to answer.
  static constexpr double kTimeoutSeconds = 5;
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr int kMaxNesting = 16;
  // Values left out of one document are logged one a line up to this many.
  static constexpr std::size_t kMaxIgnoredLogged = 20;

  // The client and the settings outlive the service.
  HttpRemoteSettings(HttpClient& http, const Settings& settings);
  ~HttpRemoteSettings() override;
  HttpRemoteSettings(const HttpRemoteSettings&) = delete;
  HttpRemoteSettings& operator=(const HttpRemoteSettings&) = delete;

  void subscribe(std::function<void()> onUpdate) override;
  // Starts a GET unless one is under way already or no address is set.
  void fetch() override;
  std::int32_t getInt(const std::string& name, std::int32_t defaultValue) const override;

  bool fetchUnderWay() const { return underWay_; }

 private:
  void arrived(const HttpResponse& response);

  HttpClient& http_;
  const Settings& settings_;
  std::vector<std::function<void()>> subscribers_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  bool underWay_ = false;
  bool saidNoAddress_ = false;
  // Points at the service while it lives and at nothing once it is gone, so
  // an answer that comes later reaches nothing.
  std::shared_ptr<HttpRemoteSettings*> self_;
};

}  // namespace platform

#include "platform/http_remote_settings.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Walks the document without building it: only the names at the top level
// and their values are kept, and nothing deeper than the nesting budget is
// read at all.
class DocumentReader : public json::json_sax_t {
 public:
  explicit DocumentReader(RemoteSettingsDocument& document) : document_(document) {}

  bool null() override { return scalar("null"); }
  bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return integer(value); }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
      return outOfRange(std::to_string(value));
    return integer(static_cast<number_integer_t>(value));
  }
  bool number_float(number_float_t, const string_t& text) override { return scalar(text); }
  bool string(string_t&) override { return scalar("a text"); }
  bool binary(binary_t&) override { return scalar("binary data"); }
  bool start_object(std::size_t) override { return open(true, "an object"); }
  bool key(string_t& name) override {
    if (depth_ == 1) name_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false, "a list"); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const json::exception&) override {
    if (failure_.empty())
      failure_ = "it is not JSON (it breaks off or goes wrong at byte " + std::to_string(position) + ")";
    return false;
  }

  const std::string& failure() const { return failure_; }

 private:
  bool integer(number_integer_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      return outOfRange(std::to_string(value));
    if (depth_ == 0) return notAnObject();
    if (depth_ == 1) document_.values[name_] = static_cast<std::int32_t>(value);
    return true;
  }
  bool outOfRange(const std::string& text) { return scalar(text); }
  // A value that is no integer: left out when it stands at the top level.
  bool scalar(const std::string& what) {
    if (depth_ == 0) return notAnObject();
    if (depth_ == 1) leaveOut(what);
    return true;
  }
  bool open(bool isObject, const char* what) {
    if (depth_ == 0 && !isObject) return notAnObject();
    if (depth_ == 1) leaveOut(what);
    if (++depth_ > HttpRemoteSettings::kMaxNesting) {
      failure_ = "it is nested deeper than " + std::to_string(HttpRemoteSettings::kMaxNesting) + " levels";
      return false;
    }
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  void leaveOut(const std::string& what) {
    // A name given again drops the value it had before, as it would replace it.
    document_.values.erase(name_);
    document_.ignored.push_back("\"" + name_ + "\" is " + what + ", not a 32-bit integer");
  }
  bool notAnObject() {
    failure_ = "it is not a JSON object of names";
    return false;
  }

  RemoteSettingsDocument& document_;
  std::string name_;
  int depth_ = 0;
  std::string failure_;
};

}  // namespace

bool readRemoteSettings(std::string_view text, RemoteSettingsDocument& document, std::string& why) {
  if (text.size() > HttpRemoteSettings::kMaxBytes) {
    why = "it is " + std::to_string(text.size()) + " bytes long, more than the " +
          std::to_string(HttpRemoteSettings::kMaxBytes) + " allowed";
    return false;
  }
  RemoteSettingsDocument read;
  DocumentReader reader(read);
  if (!json::sax_parse(text.begin(), text.end(), &reader)) {
    why = reader.failure().empty() ? "it is not JSON" : reader.failure();
    return false;
  }
  document = std::move(read);
  return true;
}

HttpRemoteSettings::HttpRemoteSettings(HttpClient& http, const Settings& settings)
    : http_(http), settings_(settings), self_(std::make_shared<HttpRemoteSettings*>(this)) {}

HttpRemoteSettings::~HttpRemoteSettings() { *self_ = nullptr; }

void HttpRemoteSettings::subscribe(std::function<void()> onUpdate) {
  if (onUpdate) subscribers_.push_back(std::move(onUpdate));
}

void HttpRemoteSettings::fetch() {
  std::string url = settings_.get(SettingKeys::RemoteSettingsUrl);
  if (url.empty()) {
    if (!saidNoAddress_)
      Log::info(std::string("Remote settings are not fetched: the setting ") + SettingKeys::RemoteSettingsUrl +
                " is empty");
    saidNoAddress_ = true;
    return;
  }
  // The answer under way brings the newest values as well as a second one would.
  if (underWay_) return;
  underWay_ = true;
  std::weak_ptr<HttpRemoteSettings*> self = self_;
  http_.get(url, kTimeoutSeconds, [self, url](const HttpResponse& response) {
    if (auto alive = self.lock()) {
      (*alive)->arrived(response);
    } else {
      Log::info("Remote settings from " + url + " arrived after the game let them go; they are dropped");
    }
  });
}

void HttpRemoteSettings::arrived(const HttpResponse& response) {
  underWay_ = false;
  std::string url = settings_.get(SettingKeys::RemoteSettingsUrl);
  if (!response.ok || response.status < 200 || response.status > 299) {
    std::string why = response.status ? "status " + std::to_string(response.status) : std::string("no answer");
    if (!response.error.empty()) why += ", " + response.error;
    Log::warning("Remote settings could not be fetched from " + url + ": " + why + "; the settings stay as they were");
    return;
  }
  RemoteSettingsDocument document;
  std::string why;
  std::string_view body(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  if (!readRemoteSettings(body, document, why)) {
    Log::warning("The remote settings from " + url + " are not used: " + why + "; the settings stay as they were");
    return;
  }
  // A document full of such values says so in a few lines, not thousands.
  for (std::size_t i = 0; i < document.ignored.size() && i < kMaxIgnoredLogged; ++i)
    Log::warning("A remote setting is ignored: " + document.ignored[i]);
  if (document.ignored.size() > kMaxIgnoredLogged)
    Log::warning("... and " + std::to_string(document.ignored.size() - kMaxIgnoredLogged) +
                 " more remote settings are ignored");
  values_ = std::move(document.values);
  Log::info("Remote settings taken from " + url + ": " + std::to_string(values_.size()) + " named integers");
  // A subscriber may subscribe another or let the service go while it runs.
  std::shared_ptr<HttpRemoteSettings*> self = self_;
  std::vector<std::function<void()>> subscribers = subscribers_;
  for (const auto& onUpdate : subscribers) {
    if (!*self) return;
    onUpdate();
  }
}

std::int32_t HttpRemoteSettings::getInt(const std::string& name, std::int32_t defaultValue) const {
  auto it = values_.find(name);
  return it == values_.end() ? defaultValue : it->second;
}

}  // namespace platform

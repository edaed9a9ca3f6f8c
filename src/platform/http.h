#pragma once
// Web requests. Results arrive as main-thread events at a frame boundary,
// never inside the call.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

struct HttpResponse {
  bool ok = false;    // transport succeeded and the status is below 400
  int status = 0;     // HTTP status, 0 when no answer came
  std::string error;  // network or HTTP error text when !ok
  Bytes body;
};

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// A request without a time limit could stay under way for the whole run, so
// there always is one: at least a millisecond, at most ten minutes.
inline long httpTimeoutMilliseconds(double seconds) {
  constexpr double kLongest = 600.0;
  if (!std::isfinite(seconds) || seconds <= 0) return 1;
  return std::max(1L, std::lround(std::min(seconds, kLongest) * 1000.0));
}

// Every request runs on its own, without blocking the caller; its outcome is
// delivered once, on the main thread, when the engine polls the client at a
// frame boundary. A request may still be under way when the client goes: it
// is dropped without a call.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  virtual ~HttpClient() = default;
  // The timeout covers the whole request, connection included.
  virtual void get(const std::string& url, double timeoutSeconds, Callback done) = 0;
  // An HTML form (application/x-www-form-urlencoded, UTF-8), the fields in
  // their order; no field gives an empty body.
  virtual void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback done) = 0;
  // Advances the requests under way and delivers the finished ones; called by
  // the engine once per frame. Never waits.
  virtual void poll() {}
};

}  // namespace platform

#pragma once
// Web requests. Results arrive as main-thread events at a frame boundary,
// never inside the call.

#include <functional>
#include <map>
#include <string>

#include "platform/files.h"

namespace platform {

struct HttpResponse {
  bool ok = false;    // transport succeeded and status is 2xx
  int status = 0;     // HTTP status, 0 when no answer came
  std::string error;  // network or HTTP error text when !ok
  Bytes body;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  virtual ~HttpClient() = default;
  virtual void get(const std::string& url, double timeoutSeconds, Callback done) = 0;
  virtual void postForm(const std::string& url, const std::map<std::string, std::string>& fields, double timeoutSeconds,
                        Callback done) = 0;
};

}  // namespace platform

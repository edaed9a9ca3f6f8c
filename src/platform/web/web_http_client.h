#pragma once
// The web client of the browser build: each request is the browser's fetch,
// its answer kept until the engine polls at a frame boundary, as the native
// client delivers its own.

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/http.h"

namespace platform {

class WebHttpClient : public HttpClient {
 public:
  // The longest answer kept; a longer one is an error, as in the native client.
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;

  WebHttpClient();
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  void get(const std::string& url, double timeoutSeconds, Callback done) override;
  void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback done) override;
  void poll() override;

  // Requests under way or answered and not yet delivered.
  std::size_t pending() const { return waiting_.size() + ready_.size(); }

  // From the browser (web_page.js): the answer to request `id`.
  static void answered(int id, HttpResponse response);

 private:
  void start(const std::string& url, const std::string* form, double timeoutSeconds, Callback done);

  std::map<int, Callback> waiting_;
  std::vector<std::pair<Callback, HttpResponse>> ready_;
};

}  // namespace platform

#pragma once
// The native web client, on libcurl's multi interface: a request is set up
// and handed to the client's worker thread, which libcurl runs on (look-up,
// connection, handshake, transfer), and the call returns; poll(), at each
// frame boundary, only collects the finished ones and delivers them, in the
// order they finished. The certificate store is read once, on the worker,
// and shared by every later handshake.
//
// Only http and https are spoken; https is always verified (certificate and
// host name); redirects are not followed; no proxy is taken from the
// environment, so a request goes exactly where its address says.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/http.h"

namespace platform {

class CurlHttpClient final : public HttpClient {
 public:
  // The largest answer body kept; a longer one fails the request.
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;

  struct Options {
    // The certificate bundle HTTPS trusts: a file of PEM certificates; empty
    // for the bundle libcurl was built with.
    std::string certificateFile;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  // Drops every request under way without calling back.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void get(const std::string& url, double timeoutSeconds, Callback done) override;
  void postForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback done) override;
  void poll() override;

  // Requests not yet delivered, refused ones included.
  std::size_t pending() const;
  // Every get and postForm since the client was made, refused ones included.
  std::size_t requestsAsked() const;
  // Requests handed to libcurl since the client was made: 0 means no
  // connection was ever attempted.
  std::size_t transfersStarted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

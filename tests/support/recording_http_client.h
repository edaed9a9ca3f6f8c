#pragma once
// A web client that sends nothing: it keeps each request in call order and
// answers one when the test says so, as the real client would at a frame
// boundary.

#include <string>
#include <vector>

#include "platform/http.h"

namespace testing_support {

class RecordingHttpClient : public platform::HttpClient {
 public:
  struct Call {
    std::string method;
    std::string url;
    platform::FormFields fields;
    double timeoutSeconds = 0;
    Callback done;
    bool answered = false;
  };

  void get(const std::string& url, double timeoutSeconds, Callback done) override {
    calls.push_back({"GET", url, {}, timeoutSeconds, std::move(done)});
  }
  void postForm(const std::string& url, const platform::FormFields& fields, double timeoutSeconds,
                Callback done) override {
    calls.push_back({"POST", url, fields, timeoutSeconds, std::move(done)});
  }

  // Delivers the outcome of call `index`, once.
  void answer(std::size_t index, const platform::HttpResponse& response) {
    Call& call = calls.at(index);
    if (call.answered) return;
    call.answered = true;
    if (call.done) call.done(response);
  }
  static platform::HttpResponse ok() { return {true, 200, {}, {}}; }
  static platform::HttpResponse status(int code) { return {false, code, "HTTP " + std::to_string(code), {}}; }
  static platform::HttpResponse networkError(std::string why) { return {false, 0, std::move(why), {}}; }

  std::vector<Call> calls;
};

}  // namespace testing_support

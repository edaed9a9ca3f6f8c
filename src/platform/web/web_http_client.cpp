#include "platform/web/web_http_client.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/form_encoding.h"
#include "platform/web/web_page_js.h"

namespace platform {
namespace {

// Which client asked each request under way; a client that goes takes its own out.
std::map<int, WebHttpClient*>& owners() {
  static std::map<int, WebHttpClient*> map;
  return map;
}
int nextId = 1;

}  // namespace

WebHttpClient::WebHttpClient() = default;

WebHttpClient::~WebHttpClient() {
  for (const auto& [id, done] : waiting_) owners().erase(id);
}

void WebHttpClient::get(const std::string& url, double timeoutSeconds, Callback done) {
  start(url, nullptr, timeoutSeconds, std::move(done));
}

void WebHttpClient::postForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback done) {
  const std::string form = encodeForm(fields);
  start(url, &form, timeoutSeconds, std::move(done));
}

void WebHttpClient::start(const std::string& url, const std::string* form, double timeoutSeconds, Callback done) {
  int id = nextId++;
  waiting_.emplace(id, std::move(done));
  owners()[id] = this;
  wendrip_http_start(id, form ? 1 : 0, url.c_str(), form ? form->data() : nullptr,
                     form ? static_cast<int>(form->size()) : 0,
                     static_cast<double>(httpTimeoutMilliseconds(timeoutSeconds)));
}

void WebHttpClient::answered(int id, HttpResponse response) {
  auto owner = owners().find(id);
  if (owner == owners().end()) return;  // its client is gone
  WebHttpClient* client = owner->second;
  owners().erase(owner);
  auto it = client->waiting_.find(id);
  if (it == client->waiting_.end()) return;
  client->ready_.emplace_back(std::move(it->second), std::move(response));
  client->waiting_.erase(it);
}

void WebHttpClient::poll() {
  std::vector<std::pair<Callback, HttpResponse>> ready;
  ready.swap(ready_);
  for (auto& [done, response] : ready)
    if (done) done(response);
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void wendrip_http_done(int id, int status, const char* error, const unsigned char* body,
                                                       int length) {
  platform::HttpResponse response;
  response.status = status;
  std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  if (error && *error) {
    response.error = error;
  } else if (size > platform::WebHttpClient::kMaxBodyBytes) {
    response.error = "the answer is longer than " + std::to_string(platform::WebHttpClient::kMaxBodyBytes) + " bytes";
  } else if (status >= 400) {
    response.error = "HTTP " + std::to_string(status);
    response.body.assign(body, body + size);
  } else {
    response.ok = status > 0;
    if (!response.ok) response.error = "no answer";
    response.body.assign(body, body + size);
  }
  platform::WebHttpClient::answered(id, std::move(response));
}

#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <string_view>
#include <utility>

#include "base/version.h"
#include "platform/form_encoding.h"
#include "platform/log.h"

namespace platform {

namespace {

// libcurl's process-wide set-up, done once on first use and kept for the run.
bool curlReady() {
  static const bool ready = [] {
    CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) Log::error(std::string("the web client cannot start: ") + curl_easy_strerror(result));
    return result == CURLE_OK;
  }();
  return ready;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

bool isWebAddress(std::string_view url) {
  return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

}  // namespace

struct CurlHttpClient::Impl {
  // One request under way: the easy handle and everything it points into.
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // the form sent; libcurl reads it in place
    char errorText[CURL_ERROR_SIZE] = {};
    Bytes received;
    bool tooLarge = false;
    Callback done;

    ~Transfer() {
      if (easy) curl_easy_cleanup(easy);
      if (headers) curl_slist_free_all(headers);
    }
  };

  Options options;
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  // Outcomes waiting for the next poll, in the order they came.
  std::deque<std::pair<Callback, HttpResponse>> ready;
  std::size_t asked = 0;
  std::size_t started = 0;

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer.received.size() + bytes > kMaxBodyBytes) {
      transfer.tooLarge = true;
      return 0;  // anything short of `bytes` stops the transfer
    }
    transfer.received.insert(transfer.received.end(), data, data + bytes);
    return bytes;
  }

  void fail(Callback done, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    ready.emplace_back(std::move(done), std::move(response));
  }

  // `form` is null for a GET.
  void start(const std::string& url, const std::string* form, double timeoutSeconds, Callback done) {
    ++asked;
    if (!isWebAddress(url)) {
      fail(std::move(done), "only http and https addresses are allowed, not \"" + url + "\"");
      return;
    }
    if (!multi) {
      fail(std::move(done), "the web client could not start");
      return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
      fail(std::move(done), "the web client could not make a request");
      return;
    }
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    static const std::string userAgent = "Wendrip/" + std::string(base::kVersion);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.certificateFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.certificateFile.c_str());
    // An empty proxy turns off the proxies named in the environment: a report
    // goes to the address in the settings and nowhere else.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // No signal for the resolver's time limit: the game has other work on
    // this thread, and a signal could land anywhere in it.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    long timeout = httpTimeoutMilliseconds(timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    if (form) {
      transfer->body = *form;
      // No "Expect: 100-continue": waiting for the server's go-ahead could
      // use up a short time limit before the form is even sent.
      transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
      transfer->headers = curl_slist_append(transfer->headers, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      fail(std::move(transfer->done), "the web client could not start the request");
      return;
    }
    ++started;
    running.emplace(easy, std::move(transfer));
  }

  static HttpResponse outcome(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    if (result != CURLE_OK) {
      if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        response.error = "the answer is longer than " + std::to_string(kMaxBodyBytes) + " bytes";
      else
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
    } else if (status >= 400) {
      response.error = "HTTP " + std::to_string(status);
    } else {
      response.ok = true;
    }
    response.body = std::move(transfer.received);
    return response;
  }

  void advance() {
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      CURLcode result = message->data.result;
      auto it = running.find(easy);
      if (it == running.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(it->second);
      running.erase(it);
      curl_multi_remove_handle(multi, easy);
      HttpResponse response = outcome(*transfer, result);
      ready.emplace_back(std::move(transfer->done), std::move(response));
    }
  }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (curlReady()) impl_->multi = curl_multi_init();
  if (!impl_->multi) Log::error("the web client cannot start: no request will be sent");
}

CurlHttpClient::~CurlHttpClient() {
  if (!impl_->multi) return;
  for (auto& [easy, transfer] : impl_->running) curl_multi_remove_handle(impl_->multi, easy);
  impl_->running.clear();
  curl_multi_cleanup(impl_->multi);
}

void CurlHttpClient::get(const std::string& url, double timeoutSeconds, Callback done) {
  impl_->start(url, nullptr, timeoutSeconds, std::move(done));
}

void CurlHttpClient::postForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback done) {
  std::string form = encodeForm(fields);
  impl_->start(url, &form, timeoutSeconds, std::move(done));
}

void CurlHttpClient::poll() {
  if (!impl_->running.empty()) impl_->advance();
  if (impl_->ready.empty()) return;
  // A callback may start new requests; those wait for the next poll.
  auto finished = std::move(impl_->ready);
  impl_->ready.clear();
  for (auto& [done, response] : finished)
    if (done) done(response);
}

std::size_t CurlHttpClient::pending() const { return impl_->running.size() + impl_->ready.size(); }

std::size_t CurlHttpClient::requestsAsked() const { return impl_->asked; }

std::size_t CurlHttpClient::transfersStarted() const { return impl_->started; }

}  // namespace platform

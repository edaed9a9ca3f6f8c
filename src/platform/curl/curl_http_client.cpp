#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/version.h"
#include "platform/form_encoding.h"
#include "platform/log.h"

// The worker waits on libcurl's poll, which a new request or the client's
// end cuts short.
#if LIBCURL_VERSION_NUM < 0x074400
#error "The native web client needs libcurl 7.68 or later (curl_multi_poll and curl_multi_wakeup)"
#endif

namespace platform {

namespace {

// How long libcurl keeps the certificate store it read from the bundle: a
// day, so a long session still sees an updated bundle.
constexpr long kCertificateStoreSeconds = 24 * 60 * 60;
// The worker's longest wait with nothing to do; any request ends it at once.
constexpr int kIdleWaitMilliseconds = 1000;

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
  // The bundle HTTPS trusts, null when libcurl names none.
  const char* bundle = nullptr;
  CURLM* multi = nullptr;
  std::size_t asked = 0;  // the frame's thread alone counts the asking

  // What the frame's thread and the worker hand each other, under `mutex`.
  std::mutex mutex;
  // Requests set up and waiting for the worker, in the order they were made.
  std::deque<std::unique_ptr<Transfer>> handedOver;
  // Outcomes waiting for the next poll, in the order they came.
  std::deque<std::pair<Callback, HttpResponse>> ready;
  std::size_t underWay = 0;  // handed over and not yet in `ready`
  std::size_t started = 0;
  bool stopping = false;

  // libcurl's side of every request runs here, from the first request on:
  // name look-up, connection, handshake (the certificate store read with the
  // first one), sending and receiving. No frame waits for any of it.
  std::thread worker;
  // The worker's alone while it runs.
  std::map<CURL*, std::unique_ptr<Transfer>> running;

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
    std::lock_guard<std::mutex> lock(mutex);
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
    trustBundle(easy);
    // An empty proxy turns off the proxies named in the environment: a report
    // goes to the address in the settings and nowhere else.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // No signal for the resolver's time limit: the game has other work on
    // other threads, and a signal could land anywhere in it.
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
    if (!worker.joinable()) {
      try {
        worker = std::thread([this] { work(); });
      } catch (const std::system_error& e) {
        Log::error(std::string("the web client cannot start its worker: ") + e.what());
        fail(std::move(transfer->done), "the web client could not start the request");
        return;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      handedOver.push_back(std::move(transfer));
      ++underWay;
    }
    curl_multi_wakeup(multi);
  }

  // HTTPS trusts one bundle file, the one given or libcurl's own. libcurl
  // keeps the store it reads from a lone file with the client and gives it to
  // every later handshake; a certificate folder beside the file would have
  // the whole store read again for each connection, so with a file there is
  // no folder.
  void trustBundle(CURL* easy) const {
    if (!bundle) return;  // a build that trusts a folder alone keeps it
    curl_easy_setopt(easy, CURLOPT_CAINFO, bundle);
    curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
#if LIBCURL_VERSION_NUM >= 0x075700
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, kCertificateStoreSeconds);
#endif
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

  void finish(Transfer& transfer, HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex);
    ready.emplace_back(std::move(transfer.done), std::move(response));
    --underWay;
  }

  // The worker: takes the requests handed over, lets libcurl move every one
  // on, hands back the finished ones, and waits for the network, libcurl's
  // next time limit or a new request. The client's end stops it; what is
  // still running is then the client's to drop.
  void work() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> arrived;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        arrived.swap(handedOver);
      }
      for (auto& transfer : arrived) {
        CURL* easy = transfer->easy;
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
          HttpResponse response;
          response.error = "the web client could not start the request";
          finish(*transfer, std::move(response));
          continue;
        }
        {
          std::lock_guard<std::mutex> lock(mutex);
          ++started;
        }
        running.emplace(easy, std::move(transfer));
      }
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
        finish(*transfer, outcome(*transfer, result));
      }
      curl_multi_poll(multi, nullptr, 0, kIdleWaitMilliseconds, nullptr);
    }
  }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (curlReady()) impl_->multi = curl_multi_init();
  if (!impl_->multi) {
    Log::error("the web client cannot start: no request will be sent");
    return;
  }
  const std::string& given = impl_->options.certificateFile;
  impl_->bundle = given.empty() ? curl_version_info(CURLVERSION_NOW)->cainfo : given.c_str();
}

CurlHttpClient::~CurlHttpClient() {
  if (!impl_->multi) return;
  if (impl_->worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
  }
  // The callbacks of what is dropped go here, on the thread that made them.
  for (auto& [easy, transfer] : impl_->running) curl_multi_remove_handle(impl_->multi, easy);
  impl_->running.clear();
  impl_->handedOver.clear();
  impl_->ready.clear();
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
  // A callback may start new requests; those wait for the next poll.
  std::deque<std::pair<Callback, HttpResponse>> finished;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    finished.swap(impl_->ready);
  }
  for (auto& [done, response] : finished)
    if (done) done(response);
}

std::size_t CurlHttpClient::pending() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->underWay + impl_->ready.size();
}

std::size_t CurlHttpClient::requestsAsked() const { return impl_->asked; }

std::size_t CurlHttpClient::transfersStarted() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->started;
}

}  // namespace platform

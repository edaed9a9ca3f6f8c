#pragma once
// A real HTTP server on 127.0.0.1, on a port the system picks, run by the test
// itself on background threads. It records every request as it arrives and
// answers each with the answer set for its path (or the default one): a
// status, a body, and an optional delay that holds that answer back without
// holding back the others. Given a certificate and its key, it speaks HTTPS.
// Nothing here reaches past the loopback address.

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

using FieldList = std::vector<std::pair<std::string, std::string>>;

// Decodes one application/x-www-form-urlencoded value: "+" is a space, "%XX"
// a byte; a "%" without two hexadecimal digits stays as it is.
inline std::string decodeFormComponent(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The fields of a form body in the order they stand on the wire, duplicates
// kept. An empty body has no field; "name" without "=" has an empty value.
inline FieldList decodeForm(std::string_view body) {
  FieldList fields;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      std::size_t eq = pair.find('=');
      if (eq == std::string_view::npos) {
        fields.emplace_back(decodeFormComponent(pair), std::string());
      } else {
        fields.emplace_back(decodeFormComponent(pair.substr(0, eq)), decodeFormComponent(pair.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return fields;
}

struct RecordedRequest {
  std::string method;       // "GET", "POST", ...
  std::string path;         // without the query
  std::string contentType;  // the Content-Type header, "" when absent
  std::string body;         // the raw body
  FieldList fields;         // the body decoded as a form, in wire order
  FieldList headers;        // every header as received (names as the server keeps them)
  // When it arrived: when its connection was accepted.
  std::chrono::steady_clock::time_point arrived;

  std::string header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          }))
        return value;
    return {};
  }
};

// What the server answers.
struct ServerAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::chrono::milliseconds delay{0};  // held back this long after the request arrived
  FieldList headers = {};              // further headers ("Location", ...)
};

namespace detail {

// When the connection a worker serves was accepted, and whether its first
// request is still to come.
struct ConnectionStamp {
  std::chrono::steady_clock::time_point accepted;
  bool firstRequest = false;
};
inline ConnectionStamp& connectionStamp() {
  thread_local ConnectionStamp stamp;
  return stamp;
}

// The server's workers, which stamp each connection as the accepting thread
// hands it over, so requests on parallel connections are ordered as they
// reached the server, not as the workers happened to wake.
class StampingPool : public httplib::TaskQueue {
 public:
  explicit StampingPool(std::size_t workers) : pool_(workers) {}
  void enqueue(std::function<void()> fn) override {
    auto accepted = std::chrono::steady_clock::now();
    pool_.enqueue([fn = std::move(fn), accepted] {
      connectionStamp() = ConnectionStamp{accepted, true};
      fn();
    });
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
};

}  // namespace detail

class LocalHttpServer {
 public:
  LocalHttpServer() : LocalHttpServer(std::make_unique<httplib::Server>(), "http") {}
  // HTTPS with this certificate and key; the server keeps its own references.
  LocalHttpServer(X509* certificate, EVP_PKEY* key)
      : LocalHttpServer(std::make_unique<httplib::SSLServer>(certificate, key), "https") {}

  ~LocalHttpServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();  // held-back answers go out at once
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>"; path starts with "/".
  std::string url(std::string_view path = "/") const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // The answer to every path that has none of its own.
  void setAnswer(ServerAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_ = std::move(answer);
  }
  // The answer to one path (without the query).
  void setAnswer(const std::string& path, ServerAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }
  // Shorthands on the default answer.
  void setStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_.status = status;
  }
  void setDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_.delay = delay;
  }
  // A document served with status 200 at one path, for GET requests.
  void serve(const std::string& path, std::string body, std::string contentType = "application/json") {
    setAnswer(path, ServerAnswer{200, std::move(body), std::move(contentType), std::chrono::milliseconds(0)});
  }

  // Every request so far, in the order they arrived. A request may be
  // recorded just after one that arrived later on another connection: wait
  // for the count you expect before reading the order.
  std::vector<RecordedRequest> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::size_t requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }
  // Waits until at least `count` requests arrived; false when the time ran out.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
  }

 private:
  LocalHttpServer(std::unique_ptr<httplib::Server> server, std::string scheme)
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    if (!server_->is_valid()) throw std::runtime_error("the local HTTP server could not be set up");
    // Enough workers that several held-back answers never hold up a prompt one.
    server_->new_task_queue = [] { return new detail::StampingPool(16); };
    // One request a connection: each then arrives on a connection of its own,
    // and connections are accepted in the order the client opened them.
    server_->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    server_->Get(".*", handler);
    // A POST's body is read here rather than by the library, which answers
    // 413 to a form past 8 KB before any handler sees it: the analytics
    // journal sends batches of up to 64 KB.
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) {
      httplib::Request whole = request;
      read([&whole](const char* data, std::size_t length) {
        whole.body.append(data, length);
        return true;
      });
      handle(whole, response);
    });
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the local HTTP server could not bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server whose loop runs, so wait for it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running()) {
      if (std::chrono::steady_clock::now() > until) {
        server_->stop();
        thread_.detach();
        throw std::runtime_error("the local HTTP server did not start");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.contentType = request.get_header_value("Content-Type");
    record.body = request.body;
    record.fields = decodeForm(request.body);
    for (const auto& [key, value] : request.headers) record.headers.emplace_back(key, value);
    auto& stamp = detail::connectionStamp();
    record.arrived = stamp.firstRequest ? stamp.accepted : std::chrono::steady_clock::now();
    stamp.firstRequest = false;
    ServerAnswer answer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      auto it = answers_.find(request.path);
      answer = it != answers_.end() ? it->second : defaultAnswer_;
      auto at = std::upper_bound(requests_.begin(), requests_.end(), record.arrived,
                                 [](auto when, const RecordedRequest& r) { return when < r.arrived; });
      requests_.insert(at, std::move(record));
      changed_.notify_all();
      if (answer.delay.count() > 0) changed_.wait_for(lock, answer.delay, [&] { return stopping_; });
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    // These statuses carry no body; one sent anyway would be read as the
    // start of the next answer on the same connection.
    bool bodiless = answer.status < 200 || answer.status == 204 || answer.status == 304;
    if (!bodiless) response.set_content(answer.body, answer.contentType.c_str());
  }

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  ServerAnswer defaultAnswer_;
  std::map<std::string, ServerAnswer> answers_;
  std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that nothing listens on: bound, read and closed again,
// so a connection to it is refused.
inline int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("no socket for a closed port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  if (!bound) throw std::runtime_error("no port could be bound on 127.0.0.1");
  return ntohs(address.sin_port);
}

// "http://127.0.0.1:<a closed port><path>".
inline std::string closedPortUrl(std::string_view path = "/") {
  return "http://127.0.0.1:" + std::to_string(closedPort()) + std::string(path);
}

// A server on 127.0.0.1 that takes one connection and says nothing on it, not
// even a TLS greeting, until it is released or its silence runs out; then it
// hangs up.
class SilentServer {
 public:
  explicit SilentServer(std::chrono::milliseconds silence) : silence_(silence) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listener_ >= 0) ::close(listener_);
      throw std::runtime_error("the silent server could not listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SilentServer() {
    release();
    thread_.join();
    ::close(listener_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // "https://127.0.0.1:<port><path>".
  std::string httpsUrl(std::string_view path = "/") const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  // True once a connection was taken; false when none came in time.
  bool waitForConnection(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return accepted_; });
  }
  // A connection is held and nothing was said on it yet.
  bool holdingSilence() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_ && !hungUp_;
  }
  // Ends the silence now: the connection is closed.
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  void serve() {
    int connection = -1;
    pollfd waiting{listener_, POLLIN, 0};
    auto until = std::chrono::steady_clock::now() + silence_;
    while (connection < 0 && std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (released_) break;
      }
      if (::poll(&waiting, 1, 10) > 0) connection = ::accept(listener_, nullptr, nullptr);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (connection >= 0) {
      accepted_ = true;
      changed_.notify_all();
      changed_.wait_until(lock, std::chrono::steady_clock::now() + silence_, [&] { return released_; });
      ::close(connection);
    }
    hungUp_ = true;
  }

  std::chrono::milliseconds silence_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool accepted_ = false;
  bool released_ = false;
  bool hungUp_ = false;
};

}  // namespace testing_support

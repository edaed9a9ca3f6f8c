#pragma once
// In-memory folders and web requests for the grid file tests.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/http.h"

class MemoryFileSystem : public platform::FileSystem {
 public:
  std::string asset = "/assets";
  std::string data = "/data";
  std::map<std::string, platform::Bytes> files;
  std::set<std::string> unreadable;  // exist, but reading them fails
  bool failWrites = false;
  mutable std::vector<std::string> reads;  // every path read whole, in order

  std::string assetFolder() const override { return asset; }
  std::string dataFolder() const override { return data; }
  bool exists(const std::string& path) const override { return files.count(path) > 0; }
  std::optional<std::uint64_t> fileSize(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<platform::Bytes> readAllBytes(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end() || unreadable.count(path)) return std::nullopt;
    reads.push_back(path);
    return it->second;
  }
  bool writeAllBytes(const std::string& path, const platform::Bytes& bytes) override {
    if (failWrites) return false;
    files[path] = bytes;
    return true;
  }
  bool copy(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end() || failWrites) return false;
    files[to] = it->second;
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    platform::Bytes bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return true;
  }
  bool createFolder(const std::string&) override { return true; }
  std::vector<std::string> list(const std::string& folder, std::string_view pattern) const override {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (const auto& [path, bytes] : files) {
      if (path.compare(0, prefix.size(), prefix) != 0) continue;
      std::string name = path.substr(prefix.size());
      if (name.find('/') == std::string::npos && platform::matchesPattern(name, pattern)) names.push_back(name);
    }
    return names;
  }
};

// Keeps every request until the test delivers its answer, as the frame loop
// would at a frame boundary.
class QueuedHttpClient : public platform::HttpClient {
 public:
  struct Request {
    std::string url;
    Callback done;
  };
  std::vector<Request> pending;

  void get(const std::string& url, double, Callback done) override { pending.push_back({url, std::move(done)}); }
  void postForm(const std::string& url, const platform::FormFields&, double, Callback done) override {
    pending.push_back({url, std::move(done)});
  }

  void answer(const platform::HttpResponse& response) {
    Request r = std::move(pending.front());
    pending.erase(pending.begin());
    r.done(response);
  }
};

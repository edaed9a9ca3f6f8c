#pragma once
// A file system held in memory, for engine tests that need layout files.

#include <map>
#include <string>
#include <vector>

#include "platform/files.h"

namespace testing_support {

class MemoryFileSystem : public platform::FileSystem {
 public:
  std::map<std::string, std::string> files;  // full path -> content
  mutable std::vector<std::string> reads;    // every path read whole, in order

  void put(const std::string& path, const std::string& content) { files[path] = content; }
  void putLayout(const std::string& resourcePath, const std::string& json) {
    put("/assets/layouts/" + resourcePath + ".json", json);
  }

  std::string assetFolder() const override { return "/assets"; }
  std::string dataFolder() const override { return "/data"; }
  bool exists(const std::string& path) const override { return files.count(path) > 0; }
  std::optional<std::uint64_t> fileSize(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<platform::Bytes> readAllBytes(const std::string& path) const override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    reads.push_back(path);
    return platform::Bytes(it->second.begin(), it->second.end());
  }
  bool writeAllBytes(const std::string& path, const platform::Bytes& bytes) override {
    files[path] = std::string(bytes.begin(), bytes.end());
    return true;
  }
  bool copy(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    files[to] = it->second;
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool rename(const std::string& from, const std::string& to) override {
    if (!copy(from, to)) return false;
    files.erase(from);
    return true;
  }
  bool createFolder(const std::string&) override { return true; }
  std::vector<std::string> list(const std::string& folder, std::string_view pattern) const override {
    std::vector<std::string> names;
    std::string prefix = folder + "/";
    for (const auto& [path, content] : files) {
      if (path.compare(0, prefix.size(), prefix) != 0) continue;
      std::string name = path.substr(prefix.size());
      if (name.find('/') == std::string::npos && platform::matchesPattern(name, pattern)) names.push_back(name);
    }
    return names;
  }
};

}  // namespace testing_support

#pragma once
// The browser build's two folders. The asset folder is the page's "assets"
// folder, named by its address, so grid files come by web request; the files
// the game reads at once (layouts, language files, settings) travel with the
// page in a local copy, which the same address reaches. The data folder is
// the browser's persistent storage (WebPage::loadData).

#include <string>

#include "platform/local_files.h"

namespace platform {

class WebFileSystem : public LocalFileSystem {
 public:
  // `localAssets`: the copy that travels with the page; `assetUrl`: the
  // address of the asset folder, empty for the local copy alone.
  WebFileSystem(std::string localAssets, std::string dataFolder, std::string assetUrl);

  std::string assetFolder() const override { return assetUrl_.empty() ? LocalFileSystem::assetFolder() : assetUrl_; }

  bool exists(const std::string& path) const override { return LocalFileSystem::exists(local(path)); }
  std::optional<std::uint64_t> fileSize(const std::string& path) const override {
    return LocalFileSystem::fileSize(local(path));
  }
  std::optional<Bytes> readAllBytes(const std::string& path) const override {
    return LocalFileSystem::readAllBytes(local(path));
  }
  bool copy(const std::string& from, const std::string& to) override { return LocalFileSystem::copy(local(from), to); }
  std::vector<std::string> list(const std::string& folder, std::string_view pattern) const override {
    return LocalFileSystem::list(local(folder), pattern);
  }

  // A path under the asset address as a path of the local copy; any other path as it is.
  std::string local(const std::string& path) const;

 private:
  std::string assetUrl_;
};

}  // namespace platform

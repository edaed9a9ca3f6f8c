#include "platform/web/web_files.h"

#include <utility>

namespace platform {

WebFileSystem::WebFileSystem(std::string localAssets, std::string dataFolder, std::string assetUrl)
    : LocalFileSystem(std::move(localAssets), std::move(dataFolder)), assetUrl_(std::move(assetUrl)) {
  while (!assetUrl_.empty() && assetUrl_.back() == '/') assetUrl_.pop_back();
}

std::string WebFileSystem::local(const std::string& path) const {
  if (assetUrl_.empty() || path.compare(0, assetUrl_.size(), assetUrl_) != 0) return path;
  std::string rest = path.substr(assetUrl_.size());
  if (!rest.empty() && rest.front() != '/') return path;  // another folder that starts alike
  return LocalFileSystem::assetFolder() + rest;
}

}  // namespace platform

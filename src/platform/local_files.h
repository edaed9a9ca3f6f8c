#pragma once
// The two folders on a local disk: the read-only asset folder and the
// writable data folder, created when missing and cleared of the temporaries
// of writes that were killed.

#include <string>

#include "platform/files.h"

namespace platform {

// Creates a folder and the missing folders above it; true when it exists
// afterwards.
bool createFolders(const std::string& path);

class LocalFileSystem : public FileSystem {
 public:
  LocalFileSystem(std::string assetFolder, std::string dataFolder);

  std::string assetFolder() const override { return assetFolder_; }
  std::string dataFolder() const override { return dataFolder_; }

  bool exists(const std::string& path) const override;
  bool blockedByOther(const std::string& path) const override;
  std::optional<std::uint64_t> fileSize(const std::string& path) const override;
  std::optional<Bytes> readAllBytes(const std::string& path) const override;
  bool writeAllBytes(const std::string& path, const Bytes& bytes) override;
  bool copy(const std::string& from, const std::string& to) override;
  bool remove(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;
  // Creates the missing folders along the path too; true when it exists.
  bool createFolder(const std::string& path) override { return createFolders(path); }
  std::vector<std::string> list(const std::string& folder, std::string_view pattern) const override;

 private:
  std::string assetFolder_;
  std::string dataFolder_;
};

}  // namespace platform

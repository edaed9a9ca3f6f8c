#pragma once
// The game's two folders: the read-only asset folder (on some devices only
// reachable as a URL, read through a web request) and the writable data folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Folder paths as the game joins them with base::joinPath: folder + "/" + name. The asset
  // folder may be a URL ("…://…").
  virtual std::string assetFolder() const = 0;
  virtual std::string dataFolder() const = 0;

  virtual bool exists(const std::string& path) const = 0;
  // Something other than a file is in the way at this path (a folder), so
  // nothing can be written there until it is moved.
  virtual bool blockedByOther(const std::string& /*path*/) const { return false; }
  // The size in bytes of the file at `path`, read from the folder without
  // opening the file, so that a file can be refused by its size before it is
  // read; nullopt when there is no file there.
  virtual std::optional<std::uint64_t> fileSize(const std::string& path) const = 0;
  // Whole-file read; nullopt (and a log line) when the file cannot be read.
  virtual std::optional<Bytes> readAllBytes(const std::string& path) const = 0;
  // Atomic: a temporary file beside the target, flushed, then renamed over
  // it. On failure the old content stays and false is returned.
  virtual bool writeAllBytes(const std::string& path, const Bytes& bytes) = 0;
  // Atomic copy, replacing the destination; false when the source is missing.
  virtual bool copy(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& path) = 0;
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool createFolder(const std::string& path) = 0;
  // Names (not paths) of the files in a folder whose names match a pattern
  // where "?" is one character and "*" any run; sorted.
  virtual std::vector<std::string> list(const std::string& folder, std::string_view pattern) const = 0;
};

// "?" matches one character, "*" any run (also empty); everything else itself.
bool matchesPattern(std::string_view name, std::string_view pattern);

// How many set-aside copies of one file are kept; the oldest goes first.
inline constexpr int kSetAsideKept = 10;

// Moves a file whose content cannot be used out of the way, under a name of
// its own: path + suffix, then path + suffix + "-2", "-3", … in order, so an
// earlier copy is never replaced. Beyond kSetAsideKept copies the oldest is
// removed first. Each step is logged, with `why` the file was set aside.
// The new name, or nullopt (logged) when the file could not be moved.
std::optional<std::string> setAside(FileSystem& files, const std::string& path, std::string_view suffix,
                                    const std::string& why);

}  // namespace platform

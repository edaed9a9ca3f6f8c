#include "platform/local_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "platform/atomic_write.h"
#include "platform/log.h"

namespace platform {
namespace {

// The game joins folder + "/" + name, so a folder given with its own
// trailing slash would make "//" paths in every log line.
std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One UTF-8 sequence: a lead byte and the continuation bytes after it.
std::size_t characterLength(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

}  // namespace

// Greedy matching that remembers only the last "*": linear in practice and
// never exponential, whatever the pattern.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += characterLength(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      // Let the last "*" swallow one more character and try again from there.
      p = starAt + 1;
      resumeAt += characterLength(name, resumeAt);
      n = resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

LocalFileSystem::LocalFileSystem(std::string assetFolder, std::string dataFolder)
    : assetFolder_(withoutTrailingSlash(std::move(assetFolder))),
      dataFolder_(withoutTrailingSlash(std::move(dataFolder))) {
  if (!createFolder(dataFolder_)) {
    Log::error("The data folder \"" + dataFolder_ + "\" cannot be created");
    return;
  }
  // A save killed half-way (a grid, the working copy) left its temporary.
  removeStaleTemporariesIn(dataFolder_);
}

bool LocalFileSystem::exists(const std::string& path) const {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool LocalFileSystem::blockedByOther(const std::string& path) const {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
}

std::optional<std::uint64_t> LocalFileSystem::fileSize(const std::string& path) const {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<Bytes> LocalFileSystem::readAllBytes(const std::string& path) const {
  ReadResult file = readWholeFile(path);
  if (file.status == ReadStatus::Ok) return std::move(file.bytes);
  Log::warning("Cannot read \"" + path + "\": " + file.error);
  return std::nullopt;
}

bool LocalFileSystem::writeAllBytes(const std::string& path, const Bytes& bytes) {
  return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool LocalFileSystem::copy(const std::string& from, const std::string& to) {
  auto bytes = readAllBytes(from);
  return bytes && writeAllBytes(to, *bytes);
}

bool LocalFileSystem::remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) Log::warning("Cannot remove \"" + path + "\": " + std::strerror(errno));
  return false;
}

bool LocalFileSystem::rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  Log::warning("Cannot rename \"" + from + "\" to \"" + to + "\": " + std::strerror(errno));
  return false;
}

bool createFolders(const std::string& path) {
  if (path.empty()) return false;
  // Each folder along the way, "a", "a/b", "a/b/c".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
      Log::warning("Cannot create the folder \"" + prefix + "\": " + std::strerror(errno));
      return false;
    }
    if (slash == std::string::npos) break;
  }
  return isFolder(path);
}

std::vector<std::string> LocalFileSystem::list(const std::string& folder, std::string_view pattern) const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    Log::warning("Cannot list \"" + folder + "\": " + std::strerror(errno));
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !matchesPattern(name, pattern)) continue;
    if (exists(base::joinPath(folder, name))) names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform

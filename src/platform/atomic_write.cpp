#include "platform/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // what mkstemp fills in

using base::folderOf;
using base::nameOf;

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename itself lives in the folder's entry; without this a power cut
// right after a save could bring back the old file.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') {
    Log::error("Cannot write \"" + path + "\": not a file name");
    return false;
  }
  std::string temp = path + std::string(kTempMark) + std::string(kTempRandomChars, 'X');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Log::error("Cannot write \"" + path + "\": " + errnoText());
    return false;
  }
  ::fchmod(fd, 0644);  // mkstemp's 0600 would hide saves from backup tools

  std::string failure;
  if (!writeAll(fd, bytes))
    failure = "write: " + errnoText();
  else if (::fsync(fd) != 0)
    failure = "flush: " + errnoText();
  if (::close(fd) != 0 && failure.empty()) failure = "close: " + errnoText();
  if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0) failure = "rename: " + errnoText();

  if (!failure.empty()) {
    ::unlink(temp.c_str());
    Log::error("Cannot write \"" + path + "\" (" + failure + "); the old content is kept");
    return false;
  }
  syncFolder(folderOf(path));
  return true;
}

ReadResult readWholeFile(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  // Non-blocking open so that a named pipe in place of a file cannot hang us.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    result.error = errnoText();
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = "not a regular file";
    ::close(fd);
    return result;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    ::close(fd);
    return result;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  // The announced size only sizes the first reservation; the loop trusts
  // what actually arrives, and stops one byte past the cap.
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    std::size_t have = result.bytes.size();
    std::size_t want = std::min(kChunk, maxBytes + 1 - have);
    result.bytes.resize(have + want);
    ssize_t n = ::read(fd, result.bytes.data() + have, want);
    if (n < 0 && errno == EINTR) {
      result.bytes.resize(have);
      continue;
    }
    if (n < 0) {
      result.error = errnoText();
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    result.bytes.resize(have + static_cast<std::size_t>(n));
    if (n == 0) break;
    if (result.bytes.size() > maxBytes) {
      result.status = ReadStatus::TooLarge;
      result.error = "grew past the " + std::to_string(maxBytes) + " bytes allowed";
      result.bytes.clear();
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  result.status = ReadStatus::Ok;
  return result;
}

namespace {

// The target's name when `name` is one of writeFileAtomically's temporaries
// ("<target>.tmp-XXXXXX"), else nothing.
std::optional<std::string_view> temporaryTarget(std::string_view name) {
  const std::size_t tail = kTempMark.size() + kTempRandomChars;
  if (name.size() <= tail || name.substr(name.size() - tail, kTempMark.size()) != kTempMark) return std::nullopt;
  for (char c : name.substr(name.size() - kTempRandomChars))
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
  return name.substr(0, name.size() - tail);
}

// Removes the temporaries in `folder` whose target is `target`, or every
// temporary when `target` is empty.
void removeTemporaries(const std::string& folder, std::string_view target) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    auto of = temporaryTarget(name);
    if (of && (target.empty() || *of == target)) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const auto& name : stale) {
    std::string full = base::joinPath(folder, name);
    if (::unlink(full.c_str()) == 0) Log::info("Removed the unfinished write \"" + full + "\"");
  }
}

}  // namespace

void removeStaleTemporaries(const std::string& path) {
  const std::string name = nameOf(path);
  if (!name.empty()) removeTemporaries(folderOf(path), name);
}

void removeStaleTemporariesIn(const std::string& folder) { removeTemporaries(folder, {}); }

}  // namespace platform

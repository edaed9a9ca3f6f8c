#include <algorithm>
#include <cstdint>

#include "base/paths.h"
#include "platform/files.h"
#include "platform/log.h"

namespace platform {
namespace {

// The copy's number in its name: 1 for the bare suffix, n for "-n"; 0 for a
// name that is not one of the copies (say "-x" or "-07").
std::int64_t copyNumber(std::string_view name, std::string_view stem) {
  if (name.size() < stem.size() || name.substr(0, stem.size()) != stem) return 0;
  std::string_view rest = name.substr(stem.size());
  if (rest.empty()) return 1;
  if (rest.size() < 2 || rest.size() > 12 || rest[0] != '-' || rest[1] == '0') return 0;
  std::int64_t n = 0;
  for (char c : rest.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 2 ? n : 0;
}

std::string copyName(const std::string& stem, std::int64_t n) { return n == 1 ? stem : stem + "-" + std::to_string(n); }

}  // namespace

std::optional<std::string> setAside(FileSystem& files, const std::string& path, std::string_view suffix,
                                    const std::string& why) {
  const std::string folder = base::folderOf(path);
  const std::string name = base::nameOf(path);
  const std::string stem = name + std::string(suffix);
  std::vector<std::int64_t> numbers;
  for (const auto& other : files.list(folder, stem + "*"))
    if (std::int64_t n = copyNumber(other, stem)) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());

  // The next number follows the newest copy, so the numbers keep the order
  // in which the files were set aside even after the oldest are gone.
  std::int64_t next = numbers.empty() ? 1 : numbers.back() + 1;
  // A folder set aside before is in the way too, though no file.
  auto taken = [&files](const std::string& copy) { return files.exists(copy) || files.blockedByOther(copy); };
  while (taken(base::joinPath(folder, copyName(stem, next)))) ++next;
  constexpr auto kKept = static_cast<std::size_t>(kSetAsideKept);
  std::size_t removable = numbers.size() + 1 > kKept ? numbers.size() + 1 - kKept : 0;
  for (std::size_t i = 0; i < removable; ++i) {
    std::string oldest = base::joinPath(folder, copyName(stem, numbers[i]));
    if (files.remove(oldest))
      Log::warning("Removed \"" + oldest + "\", the oldest of the set-aside copies of \"" + path + "\" (" +
                   std::to_string(kSetAsideKept) + " are kept)");
  }

  const std::string aside = base::joinPath(folder, copyName(stem, next));
  if (!files.rename(path, aside)) {
    Log::error("\"" + path + "\" " + why + " and could not be set aside as \"" + aside + "\"");
    return std::nullopt;
  }
  Log::error("\"" + path + "\" " + why + "; set aside as \"" + aside + "\"");
  return aside;
}

}  // namespace platform

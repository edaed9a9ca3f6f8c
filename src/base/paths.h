#pragma once
// File paths as every layer joins them: a folder, one slash, a name. The
// asset folder may be a URL ("…://…"), so paths are plain strings, not
// filesystem paths.

#include <string>
#include <string_view>

namespace base {

// folder + "/" + name; a folder that already ends in a slash ("/", "https://host/")
// gets no second one.
inline std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// A path that names its folder itself ("/…", "C:\…", "…://…") rather than a
// bare file name.
inline bool isFullPath(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  if (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) return true;
  return name.find("://") != std::string_view::npos;
}

// The folder a path names its file in: "." for a bare name, "/" for a file
// at the root.
inline std::string folderOf(std::string_view path) {
  auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// The file's own name, without its folder.
inline std::string nameOf(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace base

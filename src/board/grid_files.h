#pragma once
// Where grids live and what they are called.
//
// A grid file is delivered in the read-only asset folder; the grid being
// opened is copied to the working copy "Copy" in the data folder; the player's
// state of a grid is its saved grid, in the data folder under the grid file's
// own name.

#include <functional>
#include <string>
#include <string_view>

#include "board/binary_grid.h"
#include "platform/files.h"
#include "platform/http.h"

inline constexpr std::string_view kTutorialGridName = "00-99999.grid";
inline constexpr std::string_view kCopyFileName = "Copy";

// "001-02-00042.grid": season in three digits, level in two, the 0-based grid
// number in five.
std::string gridFileName(int season, int level, int gridNumber);
// The names of a level's saved grids: "001-02-?????.grid".
std::string savedGridPattern(int season, int level);

// folder + "/" + name.
std::string joinPath(std::string_view folder, std::string_view name);
// A path that names its folder itself ("/…", "C:\…", "…://…") rather than a
// bare file name.
bool isFullPath(std::string_view name);

enum class GridReadStatus { Ok, Missing, Unreadable };
struct GridReadResult {
  GridReadStatus status = GridReadStatus::Missing;
  BinaryGrid grid;    // the record when Ok
  std::string error;  // why, when Unreadable
};
// Reads one record from a file; never throws, never half-fills.
GridReadResult readBinaryGrid(const platform::FileSystem& files, const std::string& path);
// Writes one record; atomic, so a failed save leaves the old file whole.
bool writeBinaryGrid(platform::FileSystem& files, const std::string& path, const BinaryGrid& grid);

// Copies the grid file `fileName` of the asset folder to `newFileName` in the
// data folder, replacing what was there.
//
// Completion: `done(ok)` runs exactly once. When the asset folder is a local
// folder it runs before UnpackMobileFile returns. When the asset folder is a
// URL ("…://…") the file is fetched with a web request and `done` runs later,
// on the main thread at a frame boundary, after the bytes are written; `files`
// must outlive the request. The caller reads the copy only once `done(true)`
// has run.
//
// A failed copy (missing file, request error, write error) is logged with the
// file's name and leaves no file at the destination: the destination is
// removed first, so a stale copy of another grid can never be read in its
// place.
void UnpackMobileFile(platform::FileSystem& files, platform::HttpClient& http, const std::string& fileName,
                      const std::string& newFileName, std::function<void(bool ok)> done = {});

struct LoadGrids {
  // The saved grid `fileName` (a bare name in the data folder, or a full path
  // used as it is). When there is none: a record built with init(16, 16)
  // whose sizeX and sizeY are -1, everything else 0. A saved grid that cannot
  // be read gives that same record and one log line naming the file and why.
  static BinaryGrid GetGridInfo(const platform::FileSystem& files, const std::string& fileName);
};

#pragma once
// Grid files and saved grids on disk: reading and writing one record through
// the platform's files, and copying a grid file into the data folder. What the
// files are called is board/grid_names.h; the bytes are board/grid_codec.h.

#include <functional>
#include <string>

#include "board/binary_grid.h"
#include "platform/files.h"
#include "platform/http.h"

// CannotRead: the file is there but reading it failed (permissions, an I/O
// error), so its content is unknown and must be left alone. NotAGrid: the
// file is no grid record: its bytes say so, or it is larger than any record
// can be (kMaxGridRecordBytes), and then it is not read at all.
enum class GridReadStatus { Ok, Missing, CannotRead, NotAGrid };
struct GridReadResult {
  GridReadStatus status = GridReadStatus::Missing;
  BinaryGrid grid;    // the record when Ok
  std::string error;  // why, when CannotRead or NotAGrid
};
// Reads one record from a file; never throws, never half-fills, never reads
// a file too large to be a record.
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

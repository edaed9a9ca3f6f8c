#include "gridfiles/grid_files.h"

#include <optional>
#include <utility>

#include "base/paths.h"
#include "board/grid_codec.h"
#include "platform/log.h"

namespace {

// Grid files are fetched whole; a stuck request must not hold the screen forever.
constexpr double kFetchTimeoutSeconds = 30;

}  // namespace

GridReadResult readBinaryGrid(const platform::FileSystem& files, const std::string& path) {
  GridReadResult result;
  if (!files.exists(path)) {
    result.status = GridReadStatus::Missing;
    return result;
  }
  // A runaway file would hold the frame for as long as it takes to read.
  const std::optional<std::uint64_t> size = files.fileSize(path);
  if (size && *size > kMaxGridRecordBytes) {
    result.status = GridReadStatus::NotAGrid;
    result.error = "its " + std::to_string(*size) + " bytes are more than a grid record can be (" +
                   std::to_string(kMaxGridRecordBytes) + "), so it is not read";
    return result;
  }
  std::optional<platform::Bytes> bytes = files.readAllBytes(path);
  if (!bytes) {
    result.status = GridReadStatus::CannotRead;
    result.error = "the file cannot be read";
    return result;
  }
  if (!decodeBinaryGrid(*bytes, result.grid, result.error)) {
    result.status = GridReadStatus::NotAGrid;
    result.grid = BinaryGrid();
    return result;
  }
  result.status = GridReadStatus::Ok;
  return result;
}

bool writeBinaryGrid(platform::FileSystem& files, const std::string& path, const BinaryGrid& grid) {
  if (files.writeAllBytes(path, encodeBinaryGrid(grid))) return true;
  platform::Log::error("Cannot write the grid " + path);
  return false;
}

void UnpackMobileFile(platform::FileSystem& files, platform::HttpClient& http, const std::string& fileName,
                      const std::string& newFileName, std::function<void(bool ok)> done) {
  const std::string destination = base::joinPath(files.dataFolder(), newFileName);
  const std::string source = base::joinPath(files.assetFolder(), fileName);
  auto finish = [done = std::move(done)](bool ok) {
    if (done) done(ok);
  };
  // The working copy of the grid opened before must not pass for this one.
  if (files.exists(destination)) files.remove(destination);

  if (source.find("://") != std::string::npos) {
    platform::FileSystem* fs = &files;
    http.get(source, kFetchTimeoutSeconds, [fs, source, destination, finish](const platform::HttpResponse& response) {
      if (!response.ok) {
        platform::Log::warning("Grid file not found: " + source + " (" + response.error + ")");
        finish(false);
        return;
      }
      if (!fs->writeAllBytes(destination, response.body)) {
        platform::Log::error("Cannot write the copy of " + source + " to " + destination);
        fs->remove(destination);
        finish(false);
        return;
      }
      finish(true);
    });
    return;
  }
  if (!files.exists(source)) {
    platform::Log::warning("Grid file not found: " + source);
    finish(false);
    return;
  }
  if (!files.copy(source, destination)) {
    platform::Log::error("Cannot copy " + source + " to " + destination);
    files.remove(destination);
    finish(false);
    return;
  }
  finish(true);
}

BinaryGrid LoadGrids::GetGridInfo(const platform::FileSystem& files, const std::string& fileName) {
  const std::string path = base::isFullPath(fileName) ? fileName : base::joinPath(files.dataFolder(), fileName);
  GridReadResult read = readBinaryGrid(files, path);
  if (read.status == GridReadStatus::Ok) return std::move(read.grid);
  if (read.status != GridReadStatus::Missing)
    platform::Log::warning("Saved grid " + path + " cannot be read: " + read.error);
  BinaryGrid none;
  none.init(16, 16);
  none.sizeX = -1;
  none.sizeY = -1;
  return none;
}

// wendrip-grid: reads, writes and checks grid files.
//
//   wendrip-grid decode FILE          the record as JSON on standard output
//   wendrip-grid encode JSON-FILE OUT the record written as a grid stream
//   wendrip-grid check FILE           every reason the game could not deliver it
//
// Exit status 0 on success (check: no problem), 1 otherwise.

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "board/grid_check.h"
#include "board/grid_codec.h"
#include "board/grid_json.h"
#include "platform/atomic_write.h"

namespace {

constexpr const char* kUsage =
    "usage: wendrip-grid decode FILE\n"
    "       wendrip-grid encode JSON-FILE OUT\n"
    "       wendrip-grid check FILE\n";

// A record's JSON is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxJsonInput = std::size_t{16} << 20;

int failure(const std::string& message) {
  std::fprintf(stderr, "wendrip-grid: %s\n", message.c_str());
  return 1;
}

bool readInput(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes, std::string& error) {
  platform::ReadResult read = platform::readWholeFile(path, maxBytes);
  if (read.status != platform::ReadStatus::Ok) {
    error = path + ": " +
            (read.status == platform::ReadStatus::Missing    ? std::string("no such file")
             : read.status == platform::ReadStatus::TooLarge ? std::string("too large for a grid file")
                                                             : read.error);
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

bool readGrid(const std::string& path, BinaryGrid& grid, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!readInput(path, kMaxGridRecordBytes, bytes, error)) return false;
  std::string why;
  if (!decodeBinaryGrid(bytes, grid, why)) {
    error = path + ": not a grid: " + why;
    return false;
  }
  return true;
}

// A grid's JSON nests four deep (the record, an array, its items, a column);
// deeper text is refused before it is parsed, since each level costs the
// parser memory and is of no use to a grid.
constexpr int kMaxJsonDepth = 8;

bool nestsTooDeep(const std::vector<std::uint8_t>& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::uint8_t c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

int decodeCommand(const std::string& path) {
  BinaryGrid grid;
  std::string error;
  if (!readGrid(path, grid, error)) return failure(error);
  std::fputs(gridToJsonText(grid).c_str(), stdout);
  return 0;
}

int encodeCommand(const std::string& jsonPath, const std::string& outPath) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readInput(jsonPath, kMaxJsonInput, bytes, error)) return failure(error);
  if (nestsTooDeep(bytes))
    return failure(jsonPath + ": nested more than " + std::to_string(kMaxJsonDepth) +
                   " deep, deeper than a grid's JSON");
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) return failure(jsonPath + ": not valid JSON");
  BinaryGrid grid;
  if (!gridFromJson(j, grid, error)) return failure(jsonPath + ": " + error);
  std::vector<std::uint8_t> stream = encodeBinaryGrid(grid);
  // What the reader would refuse is not written, and the reason is the
  // reader's own, word for word what check says of such a file.
  BinaryGrid readBack;
  std::string why;
  if (!decodeBinaryGrid(stream, readBack, why)) return failure(jsonPath + ": not a grid: " + why);
  if (!platform::writeFileAtomically(outPath,
                                     std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size())))
    return failure(outPath + ": cannot be written");
  return 0;
}

int checkCommand(const std::string& path) {
  BinaryGrid grid;
  std::string error;
  if (!readGrid(path, grid, error)) return failure(error);
  std::vector<std::string> problems = findGridProblems(grid);
  for (const std::string& p : problems) std::printf("%s: %s\n", path.c_str(), p.c_str());
  if (!problems.empty()) return 1;
  std::printf("%s: ok\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "decode" && argc == 3) return decodeCommand(argv[2]);
  if (command == "encode" && argc == 4) return encodeCommand(argv[2], argv[3]);
  if (command == "check" && argc == 3) return checkCommand(argv[2]);
  std::fputs(kUsage, stderr);
  return 1;
}

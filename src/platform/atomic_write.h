#pragma once
// Whole-file reads and writes of local files. A write never leaves a torn
// file behind: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary is renamed over the target, so a
// kill at any moment leaves either the old or the new content.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads refuse anything larger: no save, layout or grid comes near it, and a
// runaway file must not take the memory with it.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// False (with a log line) when the write failed; the old content, if any, is
// then untouched and no temporary is left behind.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::vector<std::uint8_t> bytes;
  std::string error;  // why, when not Ok
};

// Reads a regular file of at most maxBytes without trusting its announced
// size for the allocation. Does not log: the caller knows what the file is.
ReadResult readWholeFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

// Temporaries of a writer that was killed before its rename. Only names
// made by writeFileAtomically for this target are removed.
void removeStaleTemporaries(const std::string& path);
// The same for every target in a folder, as at the start of a run, when no
// write of this game can be under way.
void removeStaleTemporariesIn(const std::string& folder);

}  // namespace platform

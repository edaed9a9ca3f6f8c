/*
 * Turns the five stored window values into a placement that fits one of the given displays, and
 * writes placements back. Reading goes from key presence to value types, then to size limits and
 * the display under the centre, and stops at the first failure with its reason in `problem`. The
 * keeper holds at most one pending placement beside the last one it wrote. Reported changes set or
 * drop the pending one, and ticks write it once its wait is over.
 */
#include "platform/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// readWindowPlacement picks its numbers by index in this order, so the two must change together.
constexpr const char* kKeys[] = {WindowPrefKeys::Width, WindowPrefKeys::Height, WindowPrefKeys::X, WindowPrefKeys::Y,
                                 WindowPrefKeys::FullScreen};

// The key's whole number, or nullopt with `problem` set.
std::optional<std::int32_t> wholeNumber(const PreferenceStore& prefs, const char* key, std::string& problem) {
  switch (prefs.typeOf(key)) {
    case PreferenceType::Int: return prefs.getInt(key, 0);
    case PreferenceType::None: problem = std::string(key) + " is missing"; break;
    case PreferenceType::Float: problem = std::string(key) + " holds a fraction, not a whole number"; break;
    case PreferenceType::String: problem = std::string(key) + " holds a text, not a whole number"; break;
  }
  return std::nullopt;
}

// The right and bottom edges are exclusive, so a point on the seam of two adjoining displays
// belongs to just one.
bool contains(const DisplayArea& d, std::int64_t x, std::int64_t y) {
  return x >= d.x && y >= d.y && x < std::int64_t{d.x} + d.width && y < std::int64_t{d.y} + d.height;
}

std::string sizeText(std::int64_t w, std::int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::optional<WindowPlacement> readWindowPlacement(const PreferenceStore& prefs,
                                                   const std::vector<DisplayArea>& displays, std::string& problem) {
  problem.clear();
  bool anyKept = false;
  // One key is enough to count as kept, so a partly filled store is reported as a problem, not
  // taken for a first run.
  for (const char* key : kKeys) anyKept = anyKept || prefs.hasKey(key);
  if (!anyKept) return std::nullopt;

  std::optional<std::int32_t> numbers[5];
  for (std::size_t i = 0; i < 5; ++i)
    if (!(numbers[i] = wholeNumber(prefs, kKeys[i], problem))) return std::nullopt;
  // From here on the values are 32-bit; sums and centres are taken in 64.
  const std::int64_t width = *numbers[0], height = *numbers[1], x = *numbers[2], y = *numbers[3];
  const std::int32_t fullScreen = *numbers[4];
  if (fullScreen != 0 && fullScreen != 1) {
    problem = std::string(WindowPrefKeys::FullScreen) + " is " + std::to_string(fullScreen) + ", neither 0 nor 1";
    return std::nullopt;
  }
  if (width < kMinWindowSide || height < kMinWindowSide || width > kMaxWindowSide || height > kMaxWindowSide) {
    problem = "the kept size " + sizeText(width, height) + " is not between " +
              sizeText(kMinWindowSide, kMinWindowSide) + " and " + sizeText(kMaxWindowSide, kMaxWindowSide);
    return std::nullopt;
  }
  // The display under the window's centre is the one it is on.
  const DisplayArea* on = nullptr;
  for (const DisplayArea& d : displays)
    if (d.width > 0 && d.height > 0 && contains(d, x + width / 2, y + height / 2)) {
      on = &d;
      break;
    }
  if (!on) {
    problem = "the kept place " + std::to_string(x) + ", " + std::to_string(y) + " is off every display";
    return std::nullopt;
  }
  // This also keeps the upper bounds of the clamps below from falling under their lower ones,
  // which std::clamp requires.
  if (width > on->width || height > on->height) {
    problem = "the kept size " + sizeText(width, height) + " is larger than its display, " +
              sizeText(on->width, on->height);
    return std::nullopt;
  }
  WindowPlacement p;
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  // Wholly on its display: an edge past the display's is brought back in.
  p.x = static_cast<int>(std::clamp<std::int64_t>(x, on->x, std::int64_t{on->x} + on->width - width));
  // With a display at y 0, 1080 high, a window 600 high kept at 700 has its centre at 1000 and
  // moves up to 480.
  p.y = static_cast<int>(std::clamp<std::int64_t>(y, on->y, std::int64_t{on->y} + on->height - height));
  p.fullScreen = fullScreen == 1;
  return p;
}

void writeWindowPlacement(PreferenceStore& prefs, const WindowPlacement& p) {
  prefs.setInt(WindowPrefKeys::Width, p.width);
  prefs.setInt(WindowPrefKeys::Height, p.height);
  prefs.setInt(WindowPrefKeys::X, p.x);
  prefs.setInt(WindowPrefKeys::Y, p.y);
  prefs.setInt(WindowPrefKeys::FullScreen, p.fullScreen ? 1 : 0);
}

void WindowPlacementKeeper::changed(const WindowPlacement& placement, double now) {
  if (written_ == placement) {
    pending_.reset();
    return;
  }
  // A repeated report leaves `since_` alone; otherwise steady reports would put the write off
  // forever.
  if (pending_ == placement) return;
  pending_ = placement;
  since_ = now;
}

void WindowPlacementKeeper::tick(double now) {
  if (pending_ && now - since_ >= quietSeconds_) write(*pending_);
}

// `written_` starts empty, so a keeper that has written nothing yet writes here whatever the store
// holds.
void WindowPlacementKeeper::flush(const WindowPlacement& placement) {
  if (written_ != placement) write(placement);
  pending_.reset();
}

void WindowPlacementKeeper::write(const WindowPlacement& placement) {
  writeWindowPlacement(prefs_, placement);
  prefs_.save();
  // From tick(), `placement` refers into `pending_`, so it must be copied before the reset.
  written_ = placement;
  pending_.reset();
  ++writes_;
}

}  // namespace platform

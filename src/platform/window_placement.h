#pragma once
// Where the desktop window stands, kept across runs in the preference store:
// its size and place when it is not full screen, and whether it is. What the
// store holds is bounded by the displays there are before a window uses it;
// a change is written once the window has held still a moment, not for every
// pixel of a drag.

#include <optional>
#include <string>
#include <vector>

#include "platform/preferences.h"

namespace platform {

// In the desktop's points (not the drawing's pixels). x, y is the top-left
// corner of the window's inside, y down, as the desktop places it.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A display's whole area, in the same points.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window is never narrower nor shorter than this: its shorter side,
// whichever way it is turned, keeps room for a readable board.
inline constexpr int kMinWindowSide = 480;
// No side of a kept window goes past this.
inline constexpr int kMaxWindowSide = 16384;

namespace WindowPrefKeys {
inline constexpr char Width[] = "Window-Width";
inline constexpr char Height[] = "Window-Height";
inline constexpr char X[] = "Window-X";
inline constexpr char Y[] = "Window-Y";
inline constexpr char FullScreen[] = "Window-FullScreen";
}  // namespace WindowPrefKeys

// The placement the store keeps, made to fit the displays: nullopt with
// `problem` empty when none was ever kept (a first run), nullopt with
// `problem` saying why when what is kept cannot be used (a key missing or
// not a whole number, a size below the minimum or larger than the display
// the window is on, a window whose centre is on no display). A window partly
// off its display is moved wholly onto it.
std::optional<WindowPlacement> readWindowPlacement(const PreferenceStore& prefs,
                                                   const std::vector<DisplayArea>& displays, std::string& problem);

// Writes the five keys; the store is not saved.
void writeWindowPlacement(PreferenceStore& prefs, const WindowPlacement& placement);

// Keeps the window's placement in the store as it changes: a new placement is
// written, and the store saved, once it has stood for `quietSeconds`, so a
// drag writes once; flush() writes at once (the game's end).
class WindowPlacementKeeper {
 public:
  static constexpr double kQuietSeconds = 0.5;

  explicit WindowPlacementKeeper(PreferenceStore& prefs, double quietSeconds = kQuietSeconds)
      : prefs_(prefs), quietSeconds_(quietSeconds) {}

  // The window stands so from `now` on (seconds of the caller's clock).
  void changed(const WindowPlacement& placement, double now);
  // Writes a placement that has stood long enough.
  void tick(double now);
  // Writes `placement` now, unless the store holds it already from this keeper.
  void flush(const WindowPlacement& placement);

  bool waiting() const { return pending_.has_value(); }
  int writes() const { return writes_; }

 private:
  void write(const WindowPlacement& placement);

  PreferenceStore& prefs_;
  double quietSeconds_;
  std::optional<WindowPlacement> pending_;
  double since_ = 0;
  std::optional<WindowPlacement> written_;
  int writes_ = 0;
};

}  // namespace platform

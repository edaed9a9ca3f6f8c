#pragma once
// The coin balance and the short-lived panel that shows it change: the
// amount pops up and fades while the balance counts from its old value to
// the new one, then the panel fades and goes.

#include <cstdint>
#include <limits>
#include <string>

#include "platform/script.h"

namespace platform {
class ScriptRegistry;
class Widget;
}  // namespace platform

// What the coin panel shows on one frame.
struct CoinFrame {
  float changeScale = 1, balanceScale = 1;
  float changeAlpha = 1;
  std::string changeText, balanceText;
  float panelOpacity = 1;
  bool destroy = false;
};

// The panel's animation without its widgets: the change grows and fades and
// the balance counts frame by frame, while the fade of the whole panel and
// its end follow the seconds it has lived.
struct CoinCountAnimation {
  static constexpr float kFadeAfterSeconds = 2.0f;
  static constexpr float kPanelFadePerFrame = 0.03f;
  static constexpr float kLifeSeconds = 3.2f;

  float counter = 0;  // seconds the panel has lived
  float added = 0;
  float increment = 0;
  float totalcoins = 0;
  float count = 0;  // frames counted so far
  std::int32_t nombreDEtapes = 30;
  float bonusScale = 0.5f;
  float incbonusScale = 0.02f;
  float resultScale = 0.7f;
  float incresultScale = 0.012f;
  float bonusAlpha = 1;
  float incAlpha = 0.02f;
  float panelOpacity = 1;

  // Starts counting from `balance` by `change` (positive when coins are added).
  void init(std::int32_t balance, std::int32_t change);
  // Advances by one frame of `dt` seconds and says what to show.
  CoinFrame step(float dt);
};

// The most coins a balance holds: the top of the 32-bit range.
inline constexpr std::int32_t kMostCoins = std::numeric_limits<std::int32_t>::max();

// A balance within 0 … `kMostCoins`: less is none, more is the most.
std::int32_t heldBalance(std::int64_t coins);

// The balance followed by the coin sign, rounded halves to even: "107Ж".
std::string coinText(float balance);

// On the panel "Prefabs/PanelDisplayCoins": shows one change of the balance.
class DisplayCoins : public platform::Script, public CoinCountAnimation {
 public:
  static constexpr char kInitDisplayCoins[] = "InitDisplayCoins";

  platform::Widget* PreviousCoins = nullptr;
  platform::Widget* AddOrSubstract = nullptr;
  platform::Widget* FutureCoins = nullptr;

  void awake() override;
  void update() override;
  const platform::OperationTable& operations() const override;
  // {balance before the change, the change}.
  void InitDisplayCoins(platform::IntPair balanceAndChange);
};

// Every change of the coin balance goes through here.
class PopupCoins : public platform::Script {
 public:
  static constexpr char kPanelTemplate[] = "Prefabs/PanelDisplayCoins";

  // Takes `NombreDeCoinsARetirer` coins off the balance (a negative number
  // adds coins), never below 0 nor above `kMostCoins`; a stored balance
  // outside that range counts from its nearer end, with a log line.
  // `capitalize` also records them as spent; `display` shows the counting
  // panel on top of `leCanvas`, counting from the balance before the change.
  // A missing canvas shows nothing, with a log line, and the balance changes
  // all the same.
  void AffichePopupCoins(std::int32_t NombreDeCoinsARetirer, platform::Widget* leCanvas, bool capitalize, bool display);
};

void registerProgressScripts(platform::ScriptRegistry& registry);

#include "progress/coins.h"

#include <algorithm>
#include <cmath>

#include "base/saturating.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/pref_key_names.h"
#include "progress/theme_keeper.h"

using platform::Log;

namespace {

// The coin sign, "Ж" in UTF-8.
constexpr char kCoinSign[] = "\xD0\x96";

}  // namespace

std::string coinText(float balance) {
  // Rounded as the default rounding mode does, halves to even; a float of a
  // 32-bit balance always fits a long long.
  return std::to_string(static_cast<long long>(std::nearbyint(balance))) + kCoinSign;
}

std::int32_t heldBalance(std::int64_t coins) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, 0, kMostCoins));
}

void CoinCountAnimation::init(std::int32_t balance, std::int32_t change) {
  added = static_cast<float>(change);
  nombreDEtapes = 30;
  increment = added / static_cast<float>(nombreDEtapes);
  totalcoins = static_cast<float>(balance);
  count = 0;
  bonusScale = 0.5f;
  incbonusScale = 0.02f;
  resultScale = 0.7f;
  incresultScale = 0.012f;
  bonusAlpha = 1;
  incAlpha = 0.02f;
}

CoinFrame CoinCountAnimation::step(float dt) {
  CoinFrame frame;
  counter += dt;

  // The labels take this frame's scales; the growth and the fade go on for the next.
  frame.changeScale = bonusScale;
  frame.balanceScale = resultScale;
  if (bonusScale < 1) bonusScale += incbonusScale;
  if (resultScale < 1) resultScale += incresultScale;
  if (bonusAlpha > 0) bonusAlpha -= incAlpha;

  frame.changeAlpha = bonusAlpha;
  frame.changeText = (added > 0 ? "+" : "") + std::to_string(static_cast<long long>(added));

  const float counted = count;
  count += 1;
  if (counted < static_cast<float>(nombreDEtapes)) totalcoins += increment;
  frame.balanceText = coinText(totalcoins);

  if (counter > kFadeAfterSeconds) panelOpacity = std::max(0.0f, panelOpacity - kPanelFadePerFrame);
  frame.panelOpacity = panelOpacity;
  frame.destroy = counter > kLifeSeconds;
  return frame;
}

// ---- the panel ----

void DisplayCoins::awake() {
  PreviousCoins = widget().findDescendant("PreviousCoins");
  AddOrSubstract = widget().findDescendant("AddOrSubstract");
  FutureCoins = widget().findDescendant("FutureCoins");
  for (platform::Widget* label : {PreviousCoins, AddOrSubstract, FutureCoins})
    if (label) label->setText("");
  if (!PreviousCoins || !AddOrSubstract || !FutureCoins)
    Log::warning("the coin panel \"" + widget().path() + "\" lacks one of its labels; it shows what it has");
  counter = 0;
}

const platform::OperationTable& DisplayCoins::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<DisplayCoins>().add(kInitDisplayCoins, &DisplayCoins::InitDisplayCoins).done();
  return table;
}

void DisplayCoins::InitDisplayCoins(platform::IntPair balanceAndChange) {
  if (AddOrSubstract) AddOrSubstract->setText(std::to_string(balanceAndChange.second));
  init(balanceAndChange.first, balanceAndChange.second);
}

void DisplayCoins::update() {
  if (widget().destroyPending()) return;
  // Over whatever the overlay shows (the bonus box and its dimmer) while it
  // counts, so the change reads at full brightness; back on its canvas after.
  if (engine().overlayInUse())
    engine().lift(widget());
  else
    engine().lower(widget());
  const CoinFrame frame = step(engine().deltaTime());
  if (AddOrSubstract) {
    AddOrSubstract->setLocalScale({frame.changeScale, frame.changeScale});
    AddOrSubstract->setOpacity(frame.changeAlpha);
    AddOrSubstract->setText(frame.changeText);
  }
  if (FutureCoins) {
    FutureCoins->setLocalScale({frame.balanceScale, frame.balanceScale});
    FutureCoins->setText(frame.balanceText);
  }
  widget().setOpacity(frame.panelOpacity);
  if (frame.destroy) engine().destroy(widget());
}

// ---- the balance ----

namespace {

// The badge's place: 500 units below the canvas's middle, under the bonus box; a window too low for
// that raises it just enough to keep it whole with a margin, never above the middle.
float badgeHeight(const platform::Widget& canvas, const platform::Widget& panel) {
  constexpr float kBelowTheMiddle = -500;
  constexpr float kMargin = 24;
  const float lowest = -canvas.size().y * canvas.pivot().y + kMargin + panel.size().y * panel.pivot().y;
  return std::min(0.0f, std::max(kBelowTheMiddle, lowest));
}

}  // namespace

void PopupCoins::AffichePopupCoins(std::int32_t NombreDeCoinsARetirer, platform::Widget* leCanvas, bool capitalize,
                                   bool display) {
  platform::PreferenceStore* prefs = engine().services().prefs;
  if (!prefs) {
    Log::error("AffichePopupCoins: the engine has no preference store; the balance stays as it is");
    return;
  }
  // A hand-edited store may hold any number; the change counts from a balance in range.
  const std::int32_t stored = prefs->getInt(PrefKeys::Coins, 0);
  const std::int32_t balance = heldBalance(stored);
  if (balance != stored)
    Log::warning("AffichePopupCoins: the stored balance " + std::to_string(stored) + " counts as " +
                 std::to_string(balance));
  if (display) {
    if (!leCanvas) {
      Log::warning("AffichePopupCoins: no canvas to show the coin panel on; the balance changes unseen");
    } else if (platform::Widget* panel = engine().instantiate(kPanelTemplate, *leCanvas)) {
      // Placed in the canvas's own units, below its middle, and drawn over everything else on it.
      panel->setLocalPosition({0, badgeHeight(*leCanvas, *panel)});
      panel->moveToFront();
      const platform::IntPair balanceAndChange{balance, base::saturate32(-std::int64_t{NombreDeCoinsARetirer})};
      for (const auto& script : panel->scripts()) script->call(DisplayCoins::kInitDisplayCoins, balanceAndChange);
    }
  }
  if (capitalize)
    prefs->setInt(PrefKeys::CoinsSpent,
                  base::saturatingAdd(prefs->getInt(PrefKeys::CoinsSpent, 0), NombreDeCoinsARetirer));
  prefs->setInt(PrefKeys::Coins, heldBalance(std::int64_t{balance} - std::int64_t{NombreDeCoinsARetirer}));
}

void registerProgressScripts(platform::ScriptRegistry& registry) {
  registry.add<DisplayCoins>("DisplayCoins");
  registry.add<PopupCoins>("PopupCoins");
  registry.add<ThemeKeeper>("ThemeKeeper");
}

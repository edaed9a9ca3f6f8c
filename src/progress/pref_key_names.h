#pragma once
// The texts of the preference-store keys, the game's own vocabulary. Every
// layer that reads or writes a key names it from here, and the catalogue of
// keys with their types and defaults is built on these same texts, so each
// key's text is written in exactly one place.

#include <cstdint>

namespace PrefKeys {
inline constexpr char RandomID[] = "RandomID";
inline constexpr char PrivacyStatus[] = "PrivacyStatus";
inline constexpr char NombreDeJoursAvantDemandePrivacy[] = "NombreDeJoursAvantDemandePrivacy";
inline constexpr char NombreDeLancements[] = "NombreDeLancements";
inline constexpr char NombreDeJoursLances[] = "NombreDeJoursLances";
inline constexpr char DernierJourLance[] = "DernierJourLance";
inline constexpr char NombreDePartiesGagnees[] = "NombreDePartiesGagnees";
inline constexpr char NombreDePartiesGagneesTotal[] = "NombreDePartiesGagneesTotal";
inline constexpr char EtatFeedback[] = "EtatFeedback";
inline constexpr char Coins[] = "Coins";
inline constexpr char CoinsSpent[] = "CoinsSpent";
inline constexpr char NombreDeJoursDAffilee[] = "NombreDeJoursDAffilee";
inline constexpr char DateDernierLancement[] = "DateDernierLancement";
inline constexpr char Bonus_Day[] = "Bonus_Day";
inline constexpr char Bonus_Win[] = "Bonus_Win";
inline constexpr char Bonus_RefundRate[] = "Bonus_RefundRate";
inline constexpr char Help_Cost_Check[] = "Help-Cost-Check";
inline constexpr char Help_Cost_Fix[] = "Help-Cost-Fix";
inline constexpr char Help_Cost_Hint[] = "Help-Cost-Hint";
inline constexpr char FirstVersion[] = "FirstVersion";
inline constexpr char Version[] = "Version";
inline constexpr char CanHaveAds[] = "CanHaveAds";
inline constexpr char CanHaveInterstitials[] = "CanHaveInterstitials";
inline constexpr char FirstVideoShown[] = "FirstVideoShown";
inline constexpr char TimeSpentBetweenVideos[] = "TimeSpentBetweenVideos";
}  // namespace PrefKeys

// "DernierJourLance" before any day was counted.
inline constexpr char kNoDayCounted[] = "---";
// "DateDernierLancement" before the first bonus check: no date at all.
inline constexpr char kNoBonusDate[] = "0";
// "Bonus_RefundRate" when the store has none: half the spent coins come back.
inline constexpr std::int32_t kDefaultRefundRate = 50;

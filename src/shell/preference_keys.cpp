#include "shell/preference_keys.h"

#include "platform/log.h"

namespace {

using platform::PreferenceType;

constexpr StartValue literal(std::int32_t v) { return {StartSource::Literal, v}; }
constexpr StartValue literal(float v) { return {StartSource::Literal, v}; }
constexpr StartValue literal(std::string_view v) { return {StartSource::Literal, v}; }
constexpr StartValue computed(StartSource source) { return {source, {}}; }

constexpr ReaderDefault readBy(PrefReader reader, PrefValue value) { return {reader, value}; }

constexpr std::int32_t i(std::int32_t v) { return v; }
constexpr std::string_view s(std::string_view v) { return v; }

constexpr std::array<PreferenceKeyInfo, kPreferenceKeyCount> kKeys = {{
    // The anonymous player identifier; its absence is what makes a first start.
    {PrefKeys::RandomID, PreferenceType::Int, computed(StartSource::RandomIdentifier), {}, {}, i(-1)},
    {PrefKeys::PrivacyStatus,
     PreferenceType::String,
     literal(s(PrivacyStates::Undefined)),
     literal(s(PrivacyStates::NotRequested)),
     {},
     s("nothing"),
     {readBy(PrefReader::DailyTasks, s("")), readBy(PrefReader::PrivacyPanel, s(PrivacyStates::Undefined))}},
    {PrefKeys::NombreDeJoursAvantDemandePrivacy,
     PreferenceType::Int,
     literal(i(0)),
     literal(i(0)),
     {},
     i(0),
     {readBy(PrefReader::StartUp, i(-1))}},
    // The rating counters start at 0 through the reset of the rating bookkeeping.
    {PrefKeys::NombreDeLancements,
     PreferenceType::Int,
     literal(i(0)),
     {},
     {},
     i(0),
     {readBy(PrefReader::Reports, i(-1))}},
    {PrefKeys::NombreDeJoursLances,
     PreferenceType::Int,
     literal(i(0)),
     literal(i(0)),
     {},
     i(0),
     {readBy(PrefReader::StartUp, i(-999)), readBy(PrefReader::Reports, i(-1))}},
    {PrefKeys::DernierJourLance, PreferenceType::String, literal(s(kNoDayCounted)), {}, {}, s("")},
    {PrefKeys::NombreDePartiesGagnees,
     PreferenceType::Int,
     literal(i(0)),
     {},
     {},
     i(0),
     {readBy(PrefReader::Reports, i(-1))}},
    {PrefKeys::NombreDePartiesGagneesTotal,
     PreferenceType::Int,
     literal(i(0)),
     {},
     {},
     i(0),
     {readBy(PrefReader::Reports, i(-1)), readBy(PrefReader::CreditsScreen, i(-1))}},
    {PrefKeys::EtatFeedback, PreferenceType::Int, literal(i(0)), {}, {}, i(0)},
    // A first start finds no coins either, so it gets the same 100.
    {PrefKeys::Coins,
     PreferenceType::Int,
     {},
     literal(i(100)),
     {},
     i(0),
     {readBy(PrefReader::StartUp, i(-1)), readBy(PrefReader::Reports, i(-1))}},
    {PrefKeys::CoinsSpent, PreferenceType::Int, {}, {}, {}, i(0)},
    {PrefKeys::NombreDeJoursDAffilee, PreferenceType::Int, {}, {}, {}, i(0)},
    {PrefKeys::DateDernierLancement, PreferenceType::String, {}, {}, {}, s(kNoBonusDate)},
    // Tuning values: back to these at every start until the remote settings replace them.
    {PrefKeys::Bonus_Day, PreferenceType::Int, {}, {}, literal(i(1)), i(0)},
    {PrefKeys::Bonus_Win, PreferenceType::Int, {}, {}, literal(i(0)), i(0), {}, true},
    {PrefKeys::Bonus_RefundRate, PreferenceType::Int, {}, {}, literal(i(kDefaultRefundRate)), i(kDefaultRefundRate)},
    {PrefKeys::Help_Cost_Check, PreferenceType::Int, {}, {}, literal(i(6)), i(0)},
    {PrefKeys::Help_Cost_Fix, PreferenceType::Int, {}, {}, literal(i(10)), i(0)},
    {PrefKeys::Help_Cost_Hint, PreferenceType::Int, {}, {}, literal(i(10)), i(0)},
    // A store made before versions were recorded was made by 1.0.4.0.
    {PrefKeys::FirstVersion,
     PreferenceType::String,
     computed(StartSource::AppVersion),
     literal(s("1.0.4.0")),
     {},
     s("None")},
    {PrefKeys::Version, PreferenceType::String, {}, {}, computed(StartSource::AppVersion), s("None")},
    {PrefKeys::CanHaveAds, PreferenceType::String, literal(s("true")), {}, {}, s(""), {}, true},
    {PrefKeys::CanHaveInterstitials,
     PreferenceType::String,
     {},
     {},
     computed(StartSource::InterstitialsFlag),
     s(""),
     {},
     true},
    {PrefKeys::FirstVideoShown, PreferenceType::Int, literal(i(0)), {}, {}, i(0)},
    {PrefKeys::TimeSpentBetweenVideos, PreferenceType::Float, literal(0.0f), {}, {}, 0.0f},
}};

}  // namespace

const std::array<PreferenceKeyInfo, kPreferenceKeyCount>& preferenceKeys() { return kKeys; }

const PreferenceKeyInfo* findPreferenceKey(std::string_view name) {
  for (const auto& key : kKeys)
    if (key.name == name) return &key;
  return nullptr;
}

namespace {

template <typename T>
T defaultOf(std::string_view key, PrefReader reader, const char* typeName) {
  if (const PreferenceKeyInfo* info = findPreferenceKey(key)) {
    PrefValue value = info->defaultFor(reader);
    if (const T* typed = std::get_if<T>(&value)) return *typed;
  }
  platform::Log::error("\"" + std::string(key) + "\" is no " + typeName + " key of the preference store");
  return T{};
}

}  // namespace

std::int32_t defaultInt(std::string_view key, PrefReader reader) { return defaultOf<std::int32_t>(key, reader, "int"); }

float defaultFloat(std::string_view key, PrefReader reader) { return defaultOf<float>(key, reader, "float"); }

std::string defaultString(std::string_view key, PrefReader reader) {
  return std::string(defaultOf<std::string_view>(key, reader, "string"));
}

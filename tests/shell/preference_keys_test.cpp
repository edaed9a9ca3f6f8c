// The catalogue of preference keys: exact texts, types, start values and
// the defaults each reader uses.

#include <gtest/gtest.h>

#include <set>

#include "platform/log.h"
#include "shell/preference_keys.h"

using platform::PreferenceType;

namespace {

// Asks which alternative the variant holds at run time, so a catalogue entry whose value was
// written as another type is caught even though it compiles. None has no alternative of its own
// and matches nothing.
bool matchesType(const PrefValue& value, PreferenceType type) {
  switch (type) {
    case PreferenceType::Int: return std::holds_alternative<std::int32_t>(value);
    case PreferenceType::Float: return std::holds_alternative<float>(value);
    case PreferenceType::String: return std::holds_alternative<std::string_view>(value);
    case PreferenceType::None: break;
  }
  return false;
}

TEST(PreferenceKeys, EveryKeyOnceWithValuesOfItsOwnType) {
  std::set<std::string_view> seen;
  for (const auto& key : preferenceKeys()) {
    SCOPED_TRACE(std::string(key.name));
    // insert reports false in second when the text is already in the set. The set keeps views, so
    // the catalogue's texts must stay in place while the loop runs.
    EXPECT_TRUE(seen.insert(key.name).second) << "key text repeats";
    EXPECT_NE(key.type, PreferenceType::None);
    // Compares addresses, not contents: the lookup has to hand back the catalogue's own entry,
    // which is also why the loop takes each key by reference.
    EXPECT_EQ(findPreferenceKey(key.name), &key);
    // A value of the wrong type would be written under the key, or read as
    // the store's "absent" answer.
    EXPECT_TRUE(matchesType(key.defaultValue, key.type));
    for (const auto& other : key.otherDefaults) {
      if (other) {
        EXPECT_TRUE(matchesType(other->value, key.type));
      }
    }
    for (const auto* start : {&key.onFirstStart, &key.whenAbsent, &key.atEveryStart}) {
      // Only a literal start value is stored in the catalogue. For other sources, such as the app
      // version, the value comes from elsewhere at start-up, so there is nothing to check here.
      if (*start && (*start)->source == StartSource::Literal) {
        EXPECT_TRUE(matchesType((*start)->value, key.type));
      }
    }
  }
  EXPECT_EQ(seen.size(), kPreferenceKeyCount);
  EXPECT_EQ(findPreferenceKey("NombreDeGrillesNiveau0"), nullptr);  // a season's key, never used
  EXPECT_EQ(findPreferenceKey("coins"), nullptr);                   // letter case counts
}

TEST(PreferenceKeys, KeysCarryTheirStartValuesAndDefaults) {
  const auto* coins = findPreferenceKey(PrefKeys::Coins);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->type, PreferenceType::Int);
  EXPECT_FALSE(coins->onFirstStart);
  ASSERT_TRUE(coins->whenAbsent);
  EXPECT_EQ(std::get<std::int32_t>(coins->whenAbsent->value), 100);
  EXPECT_EQ(defaultInt(PrefKeys::Coins), 0);
  // An absent key reads as 0 by default but as -1 for these two readers, which a stored balance of
  // 0 cannot be mistaken for.
  EXPECT_EQ(defaultInt(PrefKeys::Coins, PrefReader::StartUp), -1);
  EXPECT_EQ(defaultInt(PrefKeys::Coins, PrefReader::Reports), -1);

  const auto* privacy = findPreferenceKey("PrivacyStatus");
  ASSERT_NE(privacy, nullptr);
  EXPECT_EQ(std::get<std::string_view>(privacy->onFirstStart->value), "UNDEFINED");
  EXPECT_EQ(std::get<std::string_view>(privacy->whenAbsent->value), "PRIVACY_NOT_REQUESTED");
  // The same absent key gives a different text for each of these three readers, so the reader
  // argument cannot be left out or swapped.
  EXPECT_EQ(defaultString(PrefKeys::PrivacyStatus, PrefReader::StartUp), "nothing");
  EXPECT_EQ(defaultString(PrefKeys::PrivacyStatus, PrefReader::DailyTasks), "");
  EXPECT_EQ(defaultString(PrefKeys::PrivacyStatus, PrefReader::PrivacyPanel), "UNDEFINED");

  EXPECT_EQ(defaultInt(PrefKeys::NombreDeJoursLances, PrefReader::StartUp), -999);
  EXPECT_EQ(defaultInt(PrefKeys::NombreDeJoursLances, PrefReader::DailyTasks), 0);
  EXPECT_EQ(defaultInt(PrefKeys::NombreDePartiesGagneesTotal, PrefReader::CreditsScreen), -1);
  EXPECT_EQ(defaultString(PrefKeys::DateDernierLancement), "0");
  EXPECT_EQ(defaultInt(PrefKeys::Bonus_RefundRate), 50);

  // Tuning values are written at every start, over what remote settings stored.
  struct Tuning {
    const char* key;
    std::int32_t value;
  };
  for (const Tuning& t : {Tuning{"Bonus_Day", 1}, Tuning{"Bonus_Win", 0}, Tuning{"Bonus_RefundRate", 50},
                          Tuning{"Help-Cost-Check", 6}, Tuning{"Help-Cost-Fix", 10}, Tuning{"Help-Cost-Hint", 10}}) {
    const auto* key = findPreferenceKey(t.key);
    ASSERT_NE(key, nullptr) << t.key;
    ASSERT_TRUE(key->atEveryStart) << t.key;
    EXPECT_EQ(std::get<std::int32_t>(key->atEveryStart->value), t.value) << t.key;
  }

  const auto* first = findPreferenceKey(PrefKeys::FirstVersion);
  // A first start records the running version here, while a store from an earlier run that lacks
  // the key gets the fixed text 1.0.4.0.
  EXPECT_EQ(first->onFirstStart->source, StartSource::AppVersion);
  EXPECT_EQ(std::get<std::string_view>(first->whenAbsent->value), "1.0.4.0");
  EXPECT_EQ(findPreferenceKey(PrefKeys::RandomID)->onFirstStart->source, StartSource::RandomIdentifier);
  EXPECT_EQ(defaultInt(PrefKeys::RandomID), -1);
  EXPECT_EQ(findPreferenceKey("TimeSpentBetweenVideos")->type, PreferenceType::Float);
  // A key without a start value in all three places stays absent after start-up until something
  // else writes it.
  EXPECT_FALSE(findPreferenceKey(PrefKeys::CoinsSpent)->onFirstStart ||
               findPreferenceKey(PrefKeys::CoinsSpent)->whenAbsent ||
               findPreferenceKey(PrefKeys::CoinsSpent)->atEveryStart);
}

TEST(PreferenceKeys, AskingTheWrongDefaultLogsAndGivesZero) {
  platform::LogCapture log;
  EXPECT_EQ(defaultInt(PrefKeys::PrivacyStatus), 0);
  EXPECT_EQ(defaultString("NoSuchKey"), "");
  EXPECT_EQ(defaultFloat(PrefKeys::Coins), 0.0f);
  // One line per wrong question: an int default of a text key, an unknown key, and a float default
  // of an int key.
  EXPECT_EQ(log.lines(), 3);
  EXPECT_TRUE(log.contains("NoSuchKey"));
}

}  // namespace

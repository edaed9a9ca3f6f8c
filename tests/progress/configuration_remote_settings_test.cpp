// The run's copy of the remote settings: every update writes the nine
// destinations, a setting the update lacks writes 0, a stored value beyond
// its bounds is held to them, and nothing is written between updates or once
// the run's copy is gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "fake_remote_settings.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/configuration_remote_settings.h"
#include "progress/pref_key_names.h"

namespace {

struct TunedRun {
  std::int32_t launches = 100000, grids = 100000, days = 100000;
  testing_support::FakeRemoteSettings service;
  platform::MemoryPreferenceStore prefs;
  std::unique_ptr<ConfigurationRemoteSettings> configuration = std::make_unique<ConfigurationRemoteSettings>(
      service, ConfigurationRemoteSettings::Thresholds{launches, grids, days}, prefs);

  TunedRun() {
    // The local values the start of the app writes.
    for (auto [key, value] : std::map<std::string, std::int32_t>{{PrefKeys::Bonus_Day, 1},
                                                                 {PrefKeys::Bonus_Win, 0},
                                                                 {PrefKeys::Bonus_RefundRate, 50},
                                                                 {PrefKeys::Help_Cost_Check, 6},
                                                                 {PrefKeys::Help_Cost_Fix, 10},
                                                                 {PrefKeys::Help_Cost_Hint, 10}})
      prefs.setInt(key, value);
  }
  std::int32_t pref(const char* key) const { return prefs.getInt(key, -1); }
};

TEST(ConfigurationRemoteSettings, AnUpdateCopiesTheNineValues) {
  TunedRun run;
  run.configuration->GetRemoteSettings();
  run.service.update({{"NombreDeLancementsAvantReview", 3},
                      {"NombreDeGrillesFiniesAvantReview", 4},
                      {"NombreDeJoursDeJeuAvantReview", 5},
                      {"Bonus_Day", 11},
                      {"Bonus_Win", 12},
                      {"Bonus_RefundRate", 13},
                      {"Help-Cost-Check", 14},
                      {"Help-Cost-Fix", 15},
                      {"Help-Cost-Hint", 16},
                      {"SomethingElse", 99}});
  EXPECT_EQ(run.launches, 3);
  EXPECT_EQ(run.grids, 4);
  EXPECT_EQ(run.days, 5);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Day), 11);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Win), 12);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_RefundRate), 13);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Check), 14);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Fix), 15);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Hint), 16);
  EXPECT_FALSE(run.prefs.hasKey("SomethingElse")) << "only the nine are copied";
  EXPECT_FALSE(run.prefs.hasKey("NombreDeJoursDeJeuAvantReview")) << "the thresholds belong to the run, not the store";
}

TEST(ConfigurationRemoteSettings, ASettingTheUpdateLacksSetsItsDestinationToZero) {
  TunedRun run;
  run.configuration->GetRemoteSettings();
  run.service.update({{"NombreDeLancementsAvantReview", 3}, {"NombreDeGrillesFiniesAvantReview", 1}, {"Bonus_Win", 2}});
  EXPECT_EQ(run.launches, 3);
  EXPECT_EQ(run.grids, 1);
  EXPECT_EQ(run.days, 0) << "the day count of the rating request is met at once";
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Day), 0);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Win), 2);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_RefundRate), 0);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Check), 0);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Fix), 0);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Hint), 0);
}

// A value from afar is held to its bounds as it arrives, with one log line
// naming the setting and both values; a value inside them, negative ones
// included, is stored as it came.
TEST(ConfigurationRemoteSettings, HostileValuesAreHeldToTheirBoundsAsTheyArrive) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t remote;
    std::int32_t amount, rate;  // stored as a coin amount or price, and as the refund rate
  };
  const Case cases[] = {
      {kMin, -1000000, 0},
      {-1073741824, -1000000, 0},
      {-1000001, -1000000, 0},
      {-1000000, -1000000, 0},
      {-7, -7, 0},
      {0, 0, 0},
      {13, 13, 13},
      {1000, 1000, 1000},
      {1001, 1001, 1000},
      {1000000, 1000000, 1000},
      {1000001, 1000000, 1000},
      {kMax, 1000000, 1000},
  };
  const char* amounts[] = {PrefKeys::Bonus_Day, PrefKeys::Bonus_Win, PrefKeys::Help_Cost_Check, PrefKeys::Help_Cost_Fix,
                           PrefKeys::Help_Cost_Hint};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    TunedRun run;
    run.configuration->GetRemoteSettings();
    std::map<std::string, std::int32_t> values{{PrefKeys::Bonus_RefundRate, c.remote}};
    for (const char* key : amounts) values[key] = c.remote;
    platform::LogCapture log;
    run.service.update(values);
    int clamped = 0;
    for (const char* key : amounts) {
      SCOPED_TRACE(key);
      EXPECT_EQ(run.pref(key), c.amount);
      const std::string line = std::string("\"") + key + "\": " + std::to_string(c.remote) +
                               " is out of bounds, stored as " + std::to_string(c.amount);
      EXPECT_EQ(log.contains(line), c.amount != c.remote) << log.text();
      clamped += c.amount != c.remote;
    }
    EXPECT_EQ(run.pref(PrefKeys::Bonus_RefundRate), c.rate);
    const std::string rateLine = "\"Bonus_RefundRate\": " + std::to_string(c.remote) + " is out of bounds, stored as " +
                                 std::to_string(c.rate);
    EXPECT_EQ(log.contains(rateLine), c.rate != c.remote) << log.text();
    clamped += c.rate != c.remote;
    EXPECT_EQ(log.lines(), clamped) << "one line for each value held: " << log.text();
  }
}

TEST(ConfigurationRemoteSettings, NothingChangesUntilAnUpdateAndOneSubscriptionServesThemAll) {
  TunedRun run;
  run.configuration->UpdateRemoteSettings();
  EXPECT_EQ(run.service.fetches, 1);
  run.configuration->GetRemoteSettings();
  run.configuration->GetRemoteSettings();
  EXPECT_EQ(run.service.subscribers.size(), 1u);
  EXPECT_EQ(run.launches, 100000);
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Day), 1);
  EXPECT_EQ(run.pref(PrefKeys::Help_Cost_Hint), 10);

  run.service.update({{"Bonus_Day", 5}});
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Day), 5);
  run.configuration->UpdateRemoteSettings();
  EXPECT_EQ(run.service.fetches, 2);
}

TEST(ConfigurationRemoteSettings, AnUpdateAfterTheRunsCopyIsGoneWritesNothing) {
  TunedRun run;
  run.configuration->GetRemoteSettings();
  run.configuration.reset();
  run.service.update({{"Bonus_Day", 5}, {"NombreDeLancementsAvantReview", 2}});
  EXPECT_EQ(run.pref(PrefKeys::Bonus_Day), 1);
  EXPECT_EQ(run.launches, 100000);
}

}  // namespace

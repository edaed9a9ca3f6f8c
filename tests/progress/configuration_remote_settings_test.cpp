// The run's copy of the remote settings: every update writes the nine
// destinations, a setting the update lacks writes 0, and nothing is written
// between updates or once the run's copy is gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fake_remote_settings.h"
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

// The title and credits screens as a player uses them: learn to play opens the
// tutorial, the credits show the version and the links the build's settings
// give, the privacy reset and the way back.

#include <algorithm>
#include <set>
#include <utility>

#include "app_fixture.h"
#include "platform/device.h"
#include "play/main_scene.h"
#include "play/run_state.h"

using testing_support::GameFixture;
using json = nlohmann::json;

namespace {

const std::vector<std::string> kLinks = {"contact_mail=hello@example.org", "social_page=https://example.org/wendrip",
                                         "store_url=https://example.org/store?id=wendrip"};

std::vector<std::string> statuses(GameFixture& game) {
  std::vector<std::string> out;
  const json reports = game.one("dump reports")["reports"];
  for (const auto& r : reports) out.push_back(r["status"].get<std::string>());
  return out;
}

TEST(IntroE2E, TheTitleHidesTheNavigationBarAndLearnToPlayOpensTheTutorialGrid) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\nframes 1\n");
  const platform::SystemBars& bars = game.app->device().systemBars();
  EXPECT_FALSE(bars.navigationBarVisible);
  EXPECT_EQ(bars.navigationBarColor, 0x80FF0000u);
  EXPECT_EQ(bars.statusBarColor, 0x80FF0000u);
  // The consent panel took itself away before it was ever drawn.
  EXPECT_EQ(game.app->engine().find("PanelPrivacy"), nullptr);
  // The tutorial entry flickers: its alpha moves within 237..253.
  json first = game.one("dump widget TextDidact")["widget"];
  game.run("frames 5\n");
  json later = game.one("dump widget TextDidact")["widget"];
  EXPECT_NE(first["textColor"], later["textColor"]);
  // The button's image takes the label's colour, alpha included.
  EXPECT_EQ(game.one("dump widget ButtonDidact")["widget"]["color"], later["textColor"]);

  game.run("press ButtonDidact\nuntil scene MainScene 600\nuntil ready 600\n");
  RunState* run = game.app->engine().findKept<RunState>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->NomDeLaGrille, "00-99999.grid");
  EXPECT_EQ(run->GrilleDidacticiel, 1);
  // No level opened yet in this run: the label of level -1.
  EXPECT_EQ(run->NoDeLaGrille, game.app->text().text("^Level-01"));
}

// "#RRGGBBAA" as the driver writes a colour.
struct Rgba {
  int r, g, b, a;
};
Rgba rgba(const json& text) {
  const std::string t = text.get<std::string>();
  auto at = [&t](int i) { return std::stoi(t.substr(1 + 2 * i, 2), nullptr, 16); };
  return {at(0), at(1), at(2), at(3)};
}

TEST(IntroE2E, TheRingCyclesTheHaloPulsesAndTheFadeCoversTheTitleBeforeTheCredits) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\n");
  int lowest = 255, highest = 0;
  int peak[3] = {0, 0, 0};
  std::set<std::string> ringColours;
  // A whole cycle of the ring, about 126 frames.
  for (int frame = 0; frame < 130; ++frame) {
    game.run("frames 1\n");
    const Rgba ring = rgba(game.one("dump widget PanelHypnotise")["widget"]["color"]);
    // Each channel between 0 and sin(1) of full, the alpha as the layout gives it.
    for (int channel : {ring.r, ring.g, ring.b}) EXPECT_LE(channel, 215);
    peak[0] = std::max(peak[0], ring.r);
    peak[1] = std::max(peak[1], ring.g);
    peak[2] = std::max(peak[2], ring.b);
    EXPECT_EQ(ring.a, 255);
    ringColours.insert(game.one("dump widget PanelHypnotise")["widget"]["color"]);
    const int halo = rgba(game.one("dump widget RawImageButtonClean")["widget"]["color"]).a;
    lowest = std::min(lowest, halo);
    highest = std::max(highest, halo);
  }
  EXPECT_GT(ringColours.size(), 30u);
  // Red, green and blue each come to their height once a cycle.
  for (int channel : peak) EXPECT_GE(channel, 205);
  // The pulse runs its whole range, 0.39 to 0.99, within 45 frames.
  EXPECT_LE(lowest, 101);
  EXPECT_GE(highest, 251);

  game.run("press ButtonCredits\nwait 0.3\n");
  json fade = game.one("dump widget Fade")["widget"];
  EXPECT_TRUE(fade["active"].get<bool>());
  EXPECT_GT(fade["opacity"].get<float>(), 0.3f);
  EXPECT_EQ(game.one("scene")["scene"], "IntroScene");
  game.run("until scene Credits 60\n");
}

TEST(IntroE2E, TheBackKeyOnTheTitleQuitsAQuarterOfASecondLater) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\nkey back\nwait 0.2\n");
  EXPECT_FALSE(game.app->engine().quitRequested());
  game.run("wait 0.1\n");
  EXPECT_TRUE(game.app->engine().quitRequested());
}

TEST(CreditsE2E, TheBadgeShowsPast9999WinsOnly) {
  struct Case {
    int wins;  // -1: never written
    bool badge;
  };
  for (const Case& c : {Case{10000, true}, Case{9999, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.wins);
    GameFixture game;
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until scene IntroScene 600\n");
    if (c.wins >= 0)
      game.app->prefs().setInt("NombreDePartiesGagneesTotal", c.wins);
    else
      game.app->prefs().deleteKey("NombreDePartiesGagneesTotal");
    game.run("press ButtonCredits\nuntil scene Credits 120\nframes 1\n");
    EXPECT_EQ(game.one("dump widget ButtonJaime")["widget"]["active"], c.badge);
    EXPECT_EQ(game.one("dump widget TextVersion")["widget"]["text"], "Version " + game.app->device().appVersion());
  }
}

TEST(CreditsE2E, TheLinksOpenWhatTheSettingsSayAndReportEachPress) {
  GameFixture game(GameFixture::Setup{}, {}, kLinks);
  ASSERT_TRUE(game.started) << game.startError;
  std::vector<std::string> links;
  game.app->device().setLinkLauncher([&links](const std::vector<std::string>& argv) {
    links.push_back(argv.back());
    return true;
  });
  game.run(
      "until scene IntroScene 600\npress ButtonCredits\nuntil scene Credits 120\n"
      "press ButtonMail\npress ButtonStore\npress ButtonSocial\n");
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], "mailto:hello@example.org?subject=email%20about%20Wendrip&body=Hello%2C");
  EXPECT_EQ(links[1], "https://example.org/store?id=wendrip");
  EXPECT_EQ(links[2], "https://example.org/wendrip");
  std::vector<std::string> got = statuses(game);
  const std::vector<std::string> tail(got.end() - 4, got.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"CreditPage", "Credit-Mail", "Credit-Store", "Credit-Facebook"}));
}

TEST(CreditsE2E, WithoutAContactOrSocialSettingThoseButtonsAreHidden) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\npress ButtonCredits\nuntil scene Credits 120\nframes 1\n");
  EXPECT_EQ(game.one("dump widget ButtonMail")["widget"]["active"], false);
  EXPECT_EQ(game.one("dump widget ButtonSocial")["widget"]["active"], false);
  // The shipped store link is there.
  EXPECT_EQ(game.one("dump widget ButtonStore")["widget"]["active"], true);
}

// Whichever links the settings leave out, the shown ones close ranks under the
// card, the same gap between each, and stay within their column on every screen.
TEST(CreditsE2E, TheShownLinksCloseRanksEvenlyAtEveryScreenSize) {
  struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{}, {"ButtonStore", "ButtonPrivacy"}},
      {{"contact_mail=hello@example.org"}, {"ButtonMail", "ButtonStore", "ButtonPrivacy"}},
      {{"social_page=https://example.org/wendrip", "store_url="}, {"ButtonSocial", "ButtonPrivacy"}},
      {kLinks, {"ButtonMail", "ButtonStore", "ButtonSocial", "ButtonPrivacy"}},
  };
  const std::vector<std::string> links = {"ButtonMail", "ButtonStore", "ButtonSocial", "ButtonPrivacy"};
  for (const Case& c : cases) {
    GameFixture game(GameFixture::Setup{}, {}, c.settings);
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until scene IntroScene 600\npress ButtonCredits\nuntil scene Credits 120\n");
    for (const auto& name : links) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
      EXPECT_EQ(game.one("dump widget " + name)["widget"]["active"], shown) << name;
    }
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
      SCOPED_TRACE(c.shown.front() + " on " + std::to_string(width) + "x" + std::to_string(height));
      game.app->engine().setScreenSize(width, height);
      game.run("frames 1\n");
      // Rectangles are [x, y, width, height], y up.
      const json column = game.one("dump widget Liens")["widget"]["rect"];
      float top = column[1].get<float>() + column[3].get<float>();
      std::vector<float> gaps;
      for (const auto& name : c.shown) {
        const json rect = game.one("dump widget " + name)["widget"]["rect"];
        const float bottom = rect[1].get<float>(), height = rect[3].get<float>();
        EXPECT_GT(height, 0) << name;
        gaps.push_back(top - (bottom + height));
        top = bottom;
      }
      // The first link at the column's top, the same gap between the others.
      EXPECT_NEAR(gaps.front(), 0, 0.01f);
      for (std::size_t i = 2; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], gaps[1], 0.01f) << c.shown[i];
      EXPECT_GT(gaps[1], 0);
      EXPECT_GE(top, column[1].get<float>() - 0.01f) << "the last link leaves its column";
    }
  }
}

TEST(CreditsE2E, ThePrivacyResetAndTheBackKeyReturnToTheTitle) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run(
      "until scene IntroScene 600\npress ButtonCredits\nuntil scene Credits 120\n"
      "press ButtonPrivacy\nuntil scene IntroScene 120\n");
  EXPECT_EQ(game.app->prefs().getString("PrivacyStatus", ""), "RESET");
  game.run("press ButtonCredits\nuntil scene Credits 120\nkey back\nuntil scene IntroScene 120\n");
  EXPECT_FALSE(game.app->engine().quitRequested());
}

}  // namespace

// The Theme option as a player meets it: the shipped colours by default, the
// dark theme from the first frame or from the frame after the option changes,
// the system's preference followed while the game runs, and a theme file
// that cannot be read leaving the shipped colours, said in the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "platform/colour_scheme.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "progress/play_options.h"
#include "recording_renderer.h"

using platform::Color;
using platform::ColourScheme;
using testing_support::GameFixture;

namespace {

// Both backgrounds are compared with the colour a frame is cleared to. This one is #F4F6FA, the
// same fill that the broken theme file further down tries to replace.
constexpr Color kLightBackground{0xF4, 0xF6, 0xFA, 255};
constexpr Color kDarkBackground{0x0F, 0x13, 0x1A, 255};

// Draws a frame as the window would and keeps what it clears to.
class Frame : public testing_support::RecordingRenderer {
 public:
  Color clear;
  void beginFrame(int width, int height, Color colour) override {
    // The base class still has to see the call, as textColour reads the operations it records.
    RecordingRenderer::beginFrame(width, height, colour);
    clear = colour;
  }
};

// Draws straight from the engine without running a driver command, so a check right after setTheme
// sees what the very next draw shows.
Color background(GameFixture& game) {
  Frame frame;
  game.app->engine().draw(frame);
  return frame.clear;
}

// The colour the text `text` is drawn in first on the frame, or none.
std::optional<Color> textColour(GameFixture& game, const std::string& text) {
  Frame frame;
  game.app->engine().draw(frame);
  for (const auto& op : frame.ops)
    if (op.what == text) return op.color;
  return std::nullopt;
}

// Stores the value first and announces it second, so whoever reacts to the announcement finds the
// new value. ASSERT_TRUE needs a void function, and a failure leaves only this helper, not the
// calling test.
void setTheme(GameFixture& game, Theme theme) {
  ASSERT_TRUE(storeOption(game.app->prefs(), OptionId::Theme, static_cast<std::int32_t>(theme)));
  game.app->engine().announceOptionsChanged();
}

}  // namespace

TEST(Themes, TheGameStartsInTheShippedColoursAndTheOptionChangesThemAtTheNextFrame) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  // No theme object at all stands for the shipped colours; the switch back to Light below has to
  // return to this state.
  EXPECT_EQ(game.app->engine().colourTheme(), nullptr);
  EXPECT_EQ(background(game), kLightBackground);
  // Kept as a baseline, so the way back to Light is checked on text as well as on the background,
  // without fixing the title's colour here.
  const std::optional<Color> lightTitle = textColour(game, "Wendrip");
  ASSERT_TRUE(lightTitle);

  setTheme(game, Theme::Dark);
  EXPECT_EQ(background(game), kDarkBackground);
  EXPECT_TRUE(game.app->engine().pictureChanged());
  // The grid goes on where it was: the same screen, its clock running.
  game.run("frames 2\n");
  EXPECT_EQ(game.one("scene")["scene"], "MainScene");
  // Waiting for play takes 0 frames, so changing the theme did not interrupt it.
  EXPECT_TRUE(game.one("until playing 0")["frames"] == 0);

  setTheme(game, Theme::Light);
  EXPECT_EQ(game.app->engine().colourTheme(), nullptr);
  EXPECT_EQ(background(game), kLightBackground);
  EXPECT_EQ(textColour(game, "Wendrip"), lightTitle);
}

TEST(Themes, EachStoredValueDrawsItsThemeFromTheFirstFrame) {
  struct Case {
    const char* stored;  // the preference file's value of Option-Theme, or none
    // Empty when no source is given to the device, which differs from a source that answers
    // NoPreference.
    std::optional<ColourScheme> system;
    bool dark;
  };
  // Value 1 is dark whatever the system says, and 2 is dark only when the system says Dark. No
  // value, 0, the out-of-range 3 and -1, and a string in place of a number all stay light; those
  // rows have a dark system, so following it by mistake would show.
  const Case cases[] = {
      {nullptr, ColourScheme::Dark, false},
      {R"({"int": 0})", ColourScheme::Dark, false},
      {R"({"int": 1})", std::nullopt, true},
      {R"({"int": 1})", ColourScheme::Light, true},
      {R"({"int": 2})", ColourScheme::Dark, true},
      {R"({"int": 2})", ColourScheme::Light, false},
      {R"({"int": 2})", ColourScheme::NoPreference, false},
      {R"({"int": 2})", std::nullopt, false},
      {R"({"int": 3})", ColourScheme::Dark, false},
      {R"({"int": -1})", ColourScheme::Dark, false},
      {R"({"string": "1"})", ColourScheme::Dark, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " with the system " +
                 (c.system ? std::string(platform::colourSchemeName(*c.system)) : "silent"));
    // The process id keeps parallel runs apart, and emptying the folder first keeps one case's
    // store from reaching the next.
    const auto data = std::filesystem::temp_directory_path() / ("wendrip-theme-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // For a stored 1 the file reads {"version": 1, "values": {"Option-Theme": {"int": 1}}}; with
    // none, the values are an empty object. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before the game starts.
    std::ofstream(data / "prefs.json") << R"({"version": 1, "values": {)"
                                       << (c.stored ? std::string(R"("Option-Theme": )") + c.stored : "") << "}}";
    GameFixture::Setup setup{"EN", {}, data};
    GameFixture game(setup);
    ASSERT_TRUE(game.started) << game.startError;
    // Set before the first frame is run, since that frame is already checked.
    if (c.system) game.app->device().setColourSchemeSource(std::make_shared<platform::SettableColourScheme>(*c.system));
    game.run("frames 1\n");
    EXPECT_EQ(game.app->engine().screenName(), "StartScene") << "the first frame is the start screen's";
    EXPECT_EQ(background(game), c.dark ? kDarkBackground : kLightBackground);
    game.run("until scene IntroScene 600\n");
    // Checked again on the intro screen, so the theme has to survive the change of screen.
    EXPECT_EQ(background(game), c.dark ? kDarkBackground : kLightBackground);
    // The app goes before the folder it was given for its data is removed.
    game.app.reset();
    std::filesystem::remove_all(data);
  }
}

TEST(Themes, TheSystemsThemeFollowsThePreferenceWhileTheGameRuns) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  // The test keeps its own pointer to the source so that it can change the preference under the
  // running game.
  auto system = std::make_shared<platform::SettableColourScheme>(ColourScheme::NoPreference);
  game.app->device().setColourSchemeSource(system);
  game.run("until playing 600\n");
  setTheme(game, Theme::System);
  EXPECT_EQ(background(game), kLightBackground) << "no preference is the shipped colours";
  const struct {
    ColourScheme scheme;
    Color drawn;
  } steps[] = {{ColourScheme::Dark, kDarkBackground},
               {ColourScheme::Light, kLightBackground},
               {ColourScheme::Dark, kDarkBackground},
               {ColourScheme::NoPreference, kLightBackground}};
  for (const auto& s : steps) {
    // Nothing is announced here, unlike in setTheme: one frame has to be enough for the game to
    // notice by itself.
    system->set(s.scheme);
    game.run("frames 1\n");
    EXPECT_EQ(background(game), s.drawn) << platform::colourSchemeName(s.scheme);
  }
  // The option set apart from the system: the system no longer counts.
  system->set(ColourScheme::Dark);
  // Both halves set the system to the opposite of the option, so either check would fail if the
  // system still counted.
  setTheme(game, Theme::Light);
  game.run("frames 3\n");
  EXPECT_EQ(background(game), kLightBackground);
  system->set(ColourScheme::Light);
  setTheme(game, Theme::Dark);
  game.run("frames 3\n");
  EXPECT_EQ(background(game), kDarkBackground);
}

TEST(Themes, AThemeFileThatCannotBeReadLeavesTheShippedColoursAndIsSaidOnce) {
  // The built asset folder, but for its themes.
  const auto assets = std::filesystem::temp_directory_path() / ("wendrip-theme-assets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(assets);
  std::filesystem::create_directories(assets / "themes");
  // Everything but the themes is linked, while themes is a real folder of its own. Removing or
  // writing dark.json below therefore touches only the temporary copy, never the built assets.
  for (const auto& entry : std::filesystem::directory_iterator(WENDRIP_ASSET_DIR))
    if (entry.path().filename() != "themes")
      std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
  // The casts give both entries one type, which the braced list needs. The null entry stands for a
  // missing file.
  for (const char* broken :
       {static_cast<const char*>(R"({"fills": {"#F4F6FA": "dark"}})"), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(broken ? "a theme file that is no theme" : "no theme file");
    std::filesystem::remove(assets / "themes" / "dark.json");
    if (broken) std::ofstream(assets / "themes" / "dark.json") << broken;
    // Made before the game, so that messages from its start are caught as well.
    platform::LogCapture log;
    GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}}, assets);
    ASSERT_TRUE(game.started) << game.startError;
    game.run("until playing 600\n");
    setTheme(game, Theme::Dark);
    setTheme(game, Theme::Light);
    // Dark is asked for a second time after Light, which is what would bring out a repeated
    // message.
    setTheme(game, Theme::Dark);
    game.run("frames 2\n");
    EXPECT_EQ(background(game), kLightBackground);
    EXPECT_EQ(game.app->engine().colourTheme(), nullptr);
    const std::string said = broken ? "is refused: fills.\"#F4F6FA\": \"dark\" is no colour" : "cannot be read";
    const std::string& text = log.text();
    const auto first = text.find(said);
    EXPECT_NE(first, std::string::npos) << text;
    // Searching on from just past the first match finds any second one.
    EXPECT_EQ(text.find(said, first + 1), std::string::npos) << "said once: " << text;
    EXPECT_NE(text.find("the shipped colours stay"), std::string::npos) << text;
    // The grid plays on.
    game.run("cell 0 0\npress ButtonValue5\nframes 2\n");
  }
  // remove_all deletes the links themselves and does not follow them into the built assets.
  std::filesystem::remove_all(assets);
}

TEST(Themes, TheDriversOptionCommandSetsTheOptionAsTheSettingsWouldAndRefusesWhatItCannotTake) {
  GameFixture game(GameFixture::Setup{"EN", "000-04-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until playing 600\n");
  // The reply gives the value as text, "1", while the store holds the number 1, which is why the
  // two checks differ in type.
  const nlohmann::json set = game.one("option Theme 1");
  EXPECT_EQ(set["option"], "Theme");
  EXPECT_EQ(set["value"], "1");
  EXPECT_EQ(game.app->prefs().getInt("Option-Theme", -1), 1);
  EXPECT_EQ(background(game), kDarkBackground);
  // Covers a number above the range, one below it, a word, an option with a smaller range of its
  // own, an unknown name and a missing value.
  const struct {
    const char* line;
    const char* error;
  } refused[] = {
      {"option Theme 3", "option: Theme takes a whole number from 0 to 2"},
      {"option Theme -1", "option: Theme takes a whole number from 0 to 2"},
      {"option Theme dark", "option: Theme takes a whole number from 0 to 2"},
      {"option SameDigit 2", "option: SameDigit takes a whole number from 0 to 1"},
      {"option Colours 1",
       "option: unknown option \"Colours\"; the options are HighlightArea, SameDigit, DigitsLeft, "
       "AutoMarks, DigitFirst, SteadyErrors, Theme"},
      {"option Theme", "usage: option NAME VALUE"},
  };
  for (const auto& r : refused) {
    int status = 0;
    const auto out = game.run(std::string(r.line) + "\n", &status);
    EXPECT_EQ(status, 1) << r.line;
    ASSERT_FALSE(out.empty()) << r.line;
    // The default of value() turns a reply without an error into a failed search, not an
    // exception.
    EXPECT_NE(out.back().value("error", "").find(r.error), std::string::npos) << out.back();
  }
  // Theme is still 1 from the accepted command, so none of the refused lines wrote to the store.
  EXPECT_EQ(game.app->prefs().getInt("Option-Theme", -1), 1) << "a refused value changes nothing";
  game.run("option Theme 0\n");
  EXPECT_EQ(background(game), kLightBackground);
}

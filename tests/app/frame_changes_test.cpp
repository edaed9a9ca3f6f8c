// Which frames of the real game change the picture: the window draws only
// those, so a still screen costs next to nothing and a moving one moves.

#include "app_fixture.h"

using testing_support::GameFixture;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Steps the game and counts the frames whose picture differs from the one before.
int changedFrames(GameFixture& game, int frames) {
  platform::Engine& engine = game.app->engine();
  engine.pictureChanged();
  int changed = 0;
  for (int i = 0; i < frames; ++i) {
    engine.step(kDt);
    if (engine.pictureChanged()) ++changed;
  }
  return changed;
}

}  // namespace

TEST(FrameChanges, APlayScreenWithOnlyItsTimerRunningChangesOnceASecond) {
  GameFixture game(GameFixture::Setup{"EN", "000-00-00001.grid", {}});
  ASSERT_TRUE(game.started) << game.startError;
  // Built, revealed, and the command bar's captions faded out.
  game.run("frames 300\n");
  auto board = game.one("dump board")["board"];
  ASSERT_TRUE(board["boardCreated"]);
  ASSERT_FALSE(board["timerInPause"]);
  // Five seconds: the label's whole seconds tick five times.
  int changed = changedFrames(game, 300);
  EXPECT_GE(changed, 4);
  EXPECT_LE(changed, 6);

  // A touched cell shows at once, then the screen is still again.
  game.run("cell 4 4\n");
  EXPECT_EQ(changedFrames(game, 1), 1);
  EXPECT_LE(changedFrames(game, 30), 1);
}

TEST(FrameChanges, TheTitleScreenMovesEveryFrameAndTheCreditsScreenIsStill) {
  GameFixture game;
  ASSERT_TRUE(game.started) << game.startError;
  game.run("until scene IntroScene 600\n");
  // The ring's colour cycle and the play button's pulse never rest.
  EXPECT_EQ(changedFrames(game, 60), 60);
  // The fade to the credits runs every frame of it; then nothing moves.
  game.run("press ButtonCredits\n");
  EXPECT_GE(changedFrames(game, 20), 20);
  game.run("until scene Credits 120\nframes 2\n");
  EXPECT_EQ(changedFrames(game, 60), 0);
}

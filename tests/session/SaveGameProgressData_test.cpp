// The game scene's own save: the storage rules act on the scene's level, score and progress, and the
// next scene of the mode continues from what was stored.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/SavedGame.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

// Writes numbers to the store, starts a game scene on them, calls the session's save with one of
// three reasons and checks both places the result must reach: the live session and the stored
// entries. The entries must be written before startGame, because the scene takes its level, score
// and progress from them. Leaving keeps all three, a game over puts them back to 1, 0 and 0, and a
// level-up adds one to the level and clears the stored progress.
class SaveGameProgressDataTest : public BoardFixture {};

TEST_F(SaveGameProgressDataTest, LeavingAClassicGameStoresItAsItIsAndTheNextSceneContinues) {
    store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 4);
    store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", 950);
    store().setInt("GLINTMERE_CLASSIC_SAVED_PROGRESS", 300);
    GameScene* game = startGame(MODE_CLASSIC);
    ASSERT_NE(game, nullptr);
    // Both values differ from the stored 950 and 300, so finding 1200 and 550 afterwards shows
    // that the save took the scene's numbers and not the ones it was loaded with.
    game->session().score = 1200;
    game->session().levelScore = 550;

    game->session().saveGameProgressData(SAVE_LEAVE);

    EXPECT_EQ(game->session().level, 4);
    EXPECT_EQ(game->session().score, 1200);
    EXPECT_EQ(game->session().levelScore, 550);
    EXPECT_EQ(loadSavedGame(MODE_CLASSIC, store()), (SavedGame{4, 1200, 550}));
    GameScene* next = startGame(MODE_CLASSIC);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->session().level, 4);
    EXPECT_EQ(next->session().score, 1200);
    EXPECT_EQ(next->session().levelScore, 550);
}

TEST_F(SaveGameProgressDataTest, AClassicGameOverResetsTheSceneAndKeepsTheBetterBest) {
    store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", 7);
    store().setInt("GLINTMERE_CLASSIC_SAVED_SCORES", 800);
    // The two bests are judged apart: the loaded score of 800 beats 700 and replaces it, while
    // level 7 falls short of 9 and leaves it alone.
    store().setInt("GLINTMERE_CLASSIC_BEST_SCORES", 700);
    store().setInt("GLINTMERE_CLASSIC_BEST_LEVEL", 9);
    GameScene* game = startGame(MODE_CLASSIC);
    ASSERT_NE(game, nullptr);

    game->session().saveGameProgressData(SAVE_GAME_OVER);

    EXPECT_EQ(game->session().level, 1);
    EXPECT_EQ(game->session().score, 0);
    EXPECT_EQ(game->session().levelScore, 0);
    EXPECT_EQ(store().getInt("GLINTMERE_CLASSIC_BEST_SCORES", 0), 800);
    EXPECT_EQ(store().getInt("GLINTMERE_CLASSIC_BEST_LEVEL", 1), 9);
    EXPECT_EQ(loadSavedGame(MODE_CLASSIC, store()), (SavedGame{1, 0, 0}));
}

TEST_F(SaveGameProgressDataTest, ALevelUpMovesTheSceneOnInEveryMode) {
    struct Case {
        int mode;
        const char* levelKey;
    };
    for (const Case& c : {Case{MODE_CLASSIC, "GLINTMERE_CLASSIC_SAVED_LEVEL"},
                          Case{MODE_ARCADE, "GLINTMERE_ARCADE_SAVED_LEVEL"},
                          Case{MODE_TIME_ATTACK, "GLINTMERE_TIME_ATTACK_SAVED_LEVEL"},
                          Case{MODE_ENDLESS, "GLINTMERE_ENDLESS_SAVED_LEVEL"}}) {
        SCOPED_TRACE(c.mode);
        // Starting at level 2 makes the expected 3 distinct from the default of 1 that the read
        // below would give for an absent entry.
        store().setInt(c.levelKey, 2);
        GameScene* game = startGame(c.mode);
        ASSERT_NE(game, nullptr);
        game->session().score = 900;

        game->session().saveGameProgressData(SAVE_LEVEL_UP);

        EXPECT_EQ(game->session().level, 3);
        EXPECT_EQ(game->session().score, 900);
        EXPECT_EQ(store().getInt(c.levelKey, 1), 3);
        EXPECT_EQ(loadSavedGame(c.mode, store()).levelScore, 0);
    }
}

}  // namespace
}  // namespace boardtest

// Every picture, frame, font and sound the game scene asks for exists among the generated assets: a
// move that sets off every kind of jewel, blast, label and praise picture, in each mode, logs no asset
// that could not be found.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "app/Modes.h"
#include "engine/base/Log.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

// Thunders and bombs of all eight colours above a column thunder that a swap lines up in row 3:
// (2, 1) with (3, 1) makes R Rv R, and the blast reaches everything above.
const std::vector<std::string> kEverySpecial = {
    "Rh Gh Ah Yh Vh Wh Bh Dh",  // row 7
    "Gv Av Yv Vv Wv Bv Dv Rv", "Ab Yb Vb Wb Bb Db Rb Gb", "Y V W B D R G M",
    "R G R A B W V Y",         "A Rv Y W V B A G",        "Y A B V Y G W A",
    "B W G A W V B Y",  // row 0
};

bool mentionsMissingAsset(const std::string& line) {
    for (const char* sign :
         {"SPRITE FRAME:", "TEXTURE:", "BITMAP FONT:", "LABEL:", "SOUND:", "SPRITE SHEET:"}) {
        if (line.rfind(sign, 0) == 0) return true;
    }
    return false;
}

class GameSceneAssetsTest : public BoardFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GameSceneAssetsTest, AMoveThatSetsOffEverythingFindsAllItsAssets) {
    isSoundOn = true;
    isMusicOn = true;
    engine::Log::clearRecent();
    GameScene* game = startGame(GetParam());
    ASSERT_NE(game, nullptr);
    setBoard(kEverySpecial);

    tapCell(2, 1);
    tapCell(3, 1);
    // The move is worth more than the first level asks: the level-up's picture and sound are asked for.
    stepUntilIdleOrEnded();

    EXPECT_GT(game->session().score, 1200) << "the chain reached the specials";
    for (const std::string& line : engine::Log::recentLines()) {
        EXPECT_FALSE(mentionsMissingAsset(line)) << line;
    }
}

std::string modeName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Classic", "Arcade", "TimeAttack", "Endless"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, GameSceneAssetsTest,
                         ::testing::Values(MODE_CLASSIC, MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS),
                         modeName);

}  // namespace
}  // namespace boardtest

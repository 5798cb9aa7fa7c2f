// The game scene's side of the launcher: the `game` dump, where a cell is on screen, and set-board.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/render/Sprite.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardLayout.h"

namespace boardtest {
namespace {

// Drives a live game scene through the launcher's entry points and checks what comes back. State
// goes in through the saved game, through scene fields set by hand or through setBoard, and is
// read back from the "game" section of the state dump, from boardRows() or from the jewels
// themselves. The order matters: saved values must be stored before the scene starts, and setBoard
// is accepted only once the deal has finished and no move is running. A refusal comes back as a
// message, success as an empty optional.
class GameSceneScriptTest : public BoardFixture {
protected:
    // Builds a new dump on each call, so a result is a snapshot: later changes to the scene show
    // only in another call.
    nlohmann::json gameDump() const {
        nlohmann::json dump;
        game()->addToStateDump(dump);
        return dump["game"];
    }
};

TEST_F(GameSceneScriptTest, TheDumpCarriesTheScenesState) {
    // Stored before startGame because the scene reads its level and score while it is created.
    store().setInt("GLINTMERE_ARCADE_SAVED_LEVEL", 3);
    store().setInt("GLINTMERE_ARCADE_SAVED_SCORES", 420);
    GameScene* scene = startGame(MODE_ARCADE);
    ASSERT_NE(scene, nullptr);
    scene->comboCount = 2;
    scene->moveScore = 90;
    scene->session().doubleScoreCharge = 1;
    scene->session().hintCharge = 2;
    scene->session().transformCharge = 3;
    scene->session().removeColorCharge = 4;
    scene->session().isDoubleScore = true;
    scene->session().afterAdAction = 2;
    // The selection is dumped as row then column, so this tap must come out as [6, 1] and not [1,
    // 6].
    tapCell(6, 1);

    const nlohmann::json game = gameDump();
    EXPECT_EQ(game["level"], 3);
    EXPECT_EQ(game["score"], 420);
    EXPECT_EQ(game["displayedScore"], 420);
    EXPECT_EQ(game["levelScore"], 0);
    EXPECT_EQ(game["targetScore"], 7500);
    EXPECT_EQ(game["gameState"], 1);
    EXPECT_EQ(game["isBusy"], false);
    EXPECT_EQ(game["numColors"], 7);
    EXPECT_EQ(game["comboCount"], 2);
    EXPECT_EQ(game["moveScore"], 90);
    EXPECT_EQ(game["selected"], nlohmann::json::array({6, 1}));
    EXPECT_EQ(game["arcadeTotalTime"], 180);
    // The time left is compared with the scene's own field, not a constant, because starting the
    // game has already used up some of the 180 seconds. No frame runs between the dump and this
    // line, so the two agree exactly.
    EXPECT_EQ(game["arcadeTimeLeft"], scene->session().arcadeTimeLeft);
    EXPECT_LT(scene->session().arcadeTimeLeft, 180.0f) << "the clock runs in play";
    EXPECT_EQ(game["timeAttackDrainRate"], 0);
    EXPECT_EQ(game["charges"],
              (nlohmann::json{{"doubleScore", 1}, {"hint", 2}, {"transform", 3}, {"removeColor", 4}}));
    EXPECT_EQ(game["isDoubleScore"], true);
    EXPECT_EQ(game["isHintActive"], false);
    EXPECT_EQ(game["hints"], nlohmann::json::array());
    // The expected count is asked of the scene because the dealt board is not fixed by this test;
    // the next line rules out two matching zeros.
    EXPECT_EQ(game["possibleMoves"], scene->findPossibleMatches()->size());
    EXPECT_GT(game["possibleMoves"], 0);
    EXPECT_EQ(game["shuffling"], false);
    EXPECT_EQ(game["isLevelUp"], false);
    EXPECT_EQ(game["isLevelUpAnimDone"], false);
    EXPECT_EQ(game["afterAdAction"], 2);
    EXPECT_EQ(game["popup"], nullptr);
    EXPECT_EQ(game["cellBgs"].size(), 8u);
    EXPECT_EQ(game["cellBgs"][0], "00011000");
    ASSERT_EQ(game["board"].size(), 8u);
    EXPECT_EQ(game["board"].get<std::vector<std::string>>(), boardRows());
}

TEST_F(GameSceneScriptTest, TheDumpListsTheHintPicturesThePossibleMovesAndAShuffle) {
    ASSERT_NE(startGame(MODE_ENDLESS), nullptr);
    // Two swaps: the red at (0, 0) up into the gap of column 0, the red at (3, 7) into row 3's.
    const auto layout =
        boardchain::BoardLayout().put(0, 0, "R").column(2, 0, "R R").row(3, 4, "R R").put(3, 7, "R");
    ASSERT_EQ(game()->setBoard(layout.rowsBottomFirst()), std::nullopt);
    GameScene* scene = game();
    EXPECT_EQ(gameDump()["possibleMoves"], 2);
    // Possible moves are counted without being shown: two exist here, yet the list of hint
    // pictures stays empty until showHints runs.
    EXPECT_EQ(gameDump()["hints"], nlohmann::json::array());

    scene->showHints();
    // A hint picture stands halfway between the two cells of its swap. Cells are 72 apart and (0,
    // 0) is at (68, 186), so the swap of rows 0 and 1 gives y = 186 + 36 = 222. In row 3 the swap
    // of columns 6 and 7 gives x = (500 + 572) / 2 = 536 and y = 186 + 3 * 72 = 402. The vertical
    // swap is turned by 90 degrees, the horizontal one by 0.
    EXPECT_EQ(gameDump()["hints"], (nlohmann::json{{{"x", 68}, {"y", 222}, {"rotation", 90}},
                                                   {{"x", 536}, {"y", 402}, {"rotation", 0}}}));

    scene->shuffleJewelsBoard();
    // Both flags are up as soon as the call returns, before a frame has run.
    EXPECT_EQ(gameDump()["shuffling"], true);
    EXPECT_EQ(gameDump()["isBusy"], true);
    stepUntilIdle();
    EXPECT_EQ(gameDump()["shuffling"], false);
}

TEST_F(GameSceneScriptTest, TheBoardPrintsEachJewelAsItsToken) {
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    setBoard(BoardSketch().setRow(0, 0, {"Rh", "Gv", "Ab", "M", ".", "D", "Db", "Y"}));
    GameScene* scene = game();
    // A hole prints as "." so that the tokens after it keep their column positions.
    EXPECT_EQ(gameDump()["board"][0], "Rh Gv Ab M . D Db Y");
    // The dump reads the jewels themselves, not what was written.
    scene->board[0][7]->special = SPECIAL_THUNDER_COLUMN;
    EXPECT_EQ(gameDump()["board"][0], "Rh Gv Ab M . D Db Yv");
}

TEST_F(GameSceneScriptTest, SetBoardDropsTheSelectionAndTheOldJewels) {
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    tapCell(2, 2);
    ASSERT_NE(scene->selectedJewel, nullptr);
    // Counted with a full board in place. Swapping 64 jewels for 64 must give the same number
    // again; old jewels left on the layer would raise it.
    const std::size_t children = scene->boardLayer->getChildren().size();
    const BoardSketch sketch;
    setBoard(sketch);
    EXPECT_EQ(scene->selectedJewel, nullptr);
    EXPECT_FALSE(scene->selectedSquare->isVisible());
    EXPECT_EQ(scene->boardLayer->getChildren().size(), children);
    EXPECT_EQ(boardRows(), sketch.rowsBottomFirst());
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Jewel* jewel = jewelAt(row, col);
            ASSERT_NE(jewel, nullptr);
            EXPECT_EQ(jewel->getParent(), scene->boardLayer);
            // Order 2 puts jewels above Arcade's cell backgrounds at 1 and below the selection
            // square at 3.
            EXPECT_EQ(jewel->getLocalZOrder(), 2);
            EXPECT_EQ(jewel->getPosition(), engine::Vec2(cellX(col), cellY(row)));
        }
    }
    // A board with holes has fewer jewels on the layer.
    setBoard(BoardSketch().set(0, 0, ".").set(7, 7, "."));
    EXPECT_EQ(scene->boardLayer->getChildren().size(), children - 2);
}

TEST_F(GameSceneScriptTest, SetBoardRefusesWhatItCannotDo) {
    // Starting without waiting leaves the jewels still dropping, which is the first of the states
    // in which setBoard refuses.
    GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> good = BoardSketch().rowsBottomFirst();
    EXPECT_EQ(scene->setBoard(good), "the board is still being dealt");
    step(kDropFrames);
    ASSERT_EQ(scene->session().gameState, 1);
    const std::vector<std::string> before = boardRows();

    std::vector<std::string> bad = good;
    // Only the last token of row 4 is wrong, and rows 0 to 3 are valid. The unchanged board below
    // therefore shows that nothing is placed before the whole input has been checked. Rows and
    // columns in the message count from 0.
    bad[4] = "R G A Y V W B X";
    EXPECT_EQ(scene->setBoard(bad), "row 4, column 7: 'X' is not a board cell");
    EXPECT_EQ(scene->setBoard({good.begin(), good.begin() + 7}), "a board has 8 rows, not 7");
    EXPECT_EQ(boardRows(), before);

    // Set by hand in place of a real move, so that the refusal can be tested without any jewel
    // moving.
    scene->isBusy = true;
    EXPECT_EQ(scene->setBoard(good), "the board is busy with a move");
    EXPECT_EQ(boardRows(), before);
    scene->isBusy = false;
    EXPECT_EQ(scene->setBoard(good), std::nullopt);
    EXPECT_EQ(boardRows(), good);
}

TEST_F(GameSceneScriptTest, CellCentresAreWhereATapFindsTheirJewel) {
    struct Case {
        const char* name;
        engine::Size frame;
    };
    for (const Case& c : std::vector<Case>{{"640x960", {640, 960}},
                                           {"720x1280", {720, 1280}},
                                           {"768x1024 tablet", {768, 1024}},
                                           {"480x640 tablet", {480, 640}},
                                           {"1080x2400", {1080, 2400}}}) {
        SCOPED_TRACE(c.name);
        director().reset();
        GameScene* scene = startGame(MODE_CLASSIC, c.frame);
        ASSERT_NE(scene, nullptr);
        // Two opposite corners and two inner cells. No two of them are neighbours, so each tap is
        // expected to pass the selection on to the tapped jewel.
        for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {7, 7}, {3, 6}, {6, 2}}) {
            SCOPED_TRACE(::testing::Message() << row << "," << col);
            tapCell(row, col);
            EXPECT_EQ(scene->selectedJewel, jewelAt(row, col));
        }
    }
    // Indices run from 0 to 7; one step past either end gives no position instead of a point off
    // the board.
    EXPECT_EQ(game()->boardCellCentre(8, 0), std::nullopt);
    EXPECT_EQ(game()->boardCellCentre(0, -1), std::nullopt);
}

}  // namespace
}  // namespace boardtest

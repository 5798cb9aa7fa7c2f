/*
 * Checks the shared board fixture itself: it starts a Classic game, lays out a board from text,
 * then reads it back as text, as jewels and as a cell position.
 */
#include "tests/support/BoardFixture.h"

#include "app/Modes.h"

namespace boardtest {
namespace {

class BoardFixtureTest : public BoardFixture {};

TEST_F(BoardFixtureTest, StartsAPlayableGameAndSetsABoard) {
    GameScene* scene = startGame(MODE_CLASSIC);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().gameState, 1);
    EXPECT_FALSE(scene->isBusy);

    setBoard({
        "R G A Y V W B D",
        "G A Y V W B D R",
        "A Y V W B D R G",
        "Y V W B D R G A",
        "V W B D R G A Y",
        "W B D R G A Y V",
        "B D R G A Y V W",
        "Rh Gv Ab Y M . B D",
    });
    const std::vector<std::string> rows = boardRows();
    ASSERT_EQ(rows.size(), 8u);
    // Rows are written top first but indexed from the bottom, so the last string given is rows[0].
    EXPECT_EQ(rows[0], "Rh Gv Ab Y M . B D");
    EXPECT_EQ(rows[7], "R G A Y V W B D");
    // The dot in column 5 leaves a null cell.
    EXPECT_EQ(jewelAt(0, 5), nullptr);
    ASSERT_NE(jewelAt(0, 4), nullptr);
    EXPECT_EQ(jewelAt(0, 4)->special, SPECIAL_COLOR);
    EXPECT_EQ(cellCentre(0, 0), engine::Vec2(68, 186));
}

}  // namespace
}  // namespace boardtest

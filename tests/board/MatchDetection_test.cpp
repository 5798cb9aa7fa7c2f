/*
 * Checks how the board finds lines and special pairs by laying out exact boards and calling the
 * scene's detection methods directly, with no touches. The neighbour lists come first, with their
 * order and where they stop, then the yes-or-no checks for one jewel and for a pair, and last the
 * scan of the whole board. Every test gets a fresh classic game from SetUp and replaces its board
 * with a sketch in which the letters are placed by row and column, row 0 at the bottom. The scan
 * is the one method here that changes the board.
 */
#include <string>
#include <vector>

#include "app/Modes.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

struct Cell {
    int row, col;
    bool operator==(const Cell&) const = default;
};

// Lets the test library print cells as (row,col) when lists differ.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "(" << cell.row << "," << cell.col << ")";
}

class MatchDetectionTest : public BoardFixture {
protected:
    // The base set-up has to run before a game can be started. The ASSERT stops a test from
    // running without a scene.
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    }

    // Keeps the list's order, which the tests compare as well as its contents. An entry that is
    // not a Jewel becomes (-1, -1), so it shows up as a mismatch instead of being dropped.
    static std::vector<Cell> cellsOf(const engine::RefArray* list) {
        std::vector<Cell> cells;
        for (engine::Ref* object : *list) {
            auto* jewel = dynamic_cast<Jewel*>(object);
            cells.push_back(jewel != nullptr ? Cell{jewel->row, jewel->col} : Cell{-1, -1});
        }
        return cells;
    }

    std::vector<Cell> rowList(int row, int col) const {
        return cellsOf(game()->getSameNeighboursOnRow(jewelAt(row, col)));
    }
    std::vector<Cell> colList(int row, int col) const {
        return cellsOf(game()->getSameNeighboursOnCol(jewelAt(row, col)));
    }
    bool matches(int row, int col) const { return game()->checkMatchByJewel(jewelAt(row, col)); }
};

// The list starts with the jewel asked about, then walks to lower columns and then to higher ones.
// From column 3 of columns 1 to 5 that gives 3, 2, 1, 4, 5. A jewel with no equal neighbour still
// lists itself, as the column list shows.
TEST_F(MatchDetectionTest, ALineOfFiveListsTheJewelThenItsLeftThenItsRightNearestFirst) {
    setBoard(BoardSketch().setRow(2, 1, {"R", "R", "R", "R", "R"}));
    EXPECT_EQ(rowList(2, 3), (std::vector<Cell>{{2, 3}, {2, 2}, {2, 1}, {2, 4}, {2, 5}}));
    EXPECT_EQ(rowList(2, 1), (std::vector<Cell>{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}));
    EXPECT_EQ(rowList(2, 5), (std::vector<Cell>{{2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}}));
    EXPECT_EQ(colList(2, 3), (std::vector<Cell>{{2, 3}}));
}

// The same order turned upright: from row 4 of rows 2 to 6 the list is 4, 3, 2, 5, 6. A jewel at
// the end of the line matches as well as one in the middle.
TEST_F(MatchDetectionTest, AColumnListGoesDownFirstThenUp) {
    BoardSketch sketch;
    for (int row = 2; row <= 6; ++row) sketch.set(row, 4, "G");
    setBoard(sketch);
    EXPECT_EQ(colList(4, 4), (std::vector<Cell>{{4, 4}, {3, 4}, {2, 4}, {5, 4}, {6, 4}}));
    EXPECT_EQ(colList(2, 4), (std::vector<Cell>{{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}));
    EXPECT_TRUE(matches(6, 4));
}

TEST_F(MatchDetectionTest, ThundersAndBombsCountByTheirColour) {
    setBoard(BoardSketch().setRow(0, 2, {"R", "Rb", "R"}).setRow(5, 0, {"Wh", "Wv", "W"}));
    EXPECT_EQ(rowList(0, 2), (std::vector<Cell>{{0, 2}, {0, 3}, {0, 4}}));
    EXPECT_TRUE(matches(0, 2));
    EXPECT_TRUE(matches(0, 3));
    EXPECT_EQ(rowList(5, 1), (std::vector<Cell>{{5, 1}, {5, 0}, {5, 2}}));
}

// A multicolour jewel ends a walk from either side and lists only itself when asked, even between
// two reds or among its own kind. Three entries are needed for a match: two reds beside a
// multicolour give a list of two and no match, while three reds beside it match.
TEST_F(MatchDetectionTest, AMulticolourJewelNeverExtendsALine) {
    struct Case {
        const char* name;
        std::vector<std::string> tokens;  // row 3 from column 0
        Cell tested;
        std::vector<Cell> list;
        bool match;
    };
    const std::vector<Case> cases = {
        {"two reds then the multicolour", {"R", "R", "M"}, {3, 0}, {{3, 0}, {3, 1}}, false},
        {"the multicolour then two reds", {"M", "R", "R"}, {3, 2}, {{3, 2}, {3, 1}}, false},
        {"a red between the multicolour and two reds",
         {"M", "R", "R", "R"},
         {3, 1},
         {{3, 1}, {3, 2}, {3, 3}},
         true},
        {"the multicolour itself among reds", {"R", "M", "R"}, {3, 1}, {{3, 1}}, false},
        {"three multicolour jewels", {"M", "M", "M"}, {3, 1}, {{3, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(BoardSketch().setRow(3, 0, c.tokens));
        EXPECT_EQ(rowList(c.tested.row, c.tested.col), c.list);
        EXPECT_EQ(matches(c.tested.row, c.tested.col), c.match);
    }
}

TEST_F(MatchDetectionTest, MulticolourJewelsInAColumnMatchNothing) {
    setBoard(BoardSketch().set(1, 6, "M").set(2, 6, "M").set(3, 6, "M"));
    EXPECT_EQ(colList(2, 6), (std::vector<Cell>{{2, 6}}));
    EXPECT_FALSE(matches(2, 6));
}

TEST_F(MatchDetectionTest, WalksStopAtTheBoardsEdgesAndAtEmptyCells) {
    setBoard(BoardSketch()
                 .setRow(7, 0, {"B", "B", "B"})
                 .setRow(0, 5, {"Y", "Y", "Y"})
                 .setRow(4, 2, {"V", ".", "V", "V"}));
    EXPECT_EQ(rowList(7, 0), (std::vector<Cell>{{7, 0}, {7, 1}, {7, 2}}));
    EXPECT_EQ(colList(7, 0).size(), 1u);
    EXPECT_EQ(rowList(0, 7), (std::vector<Cell>{{0, 7}, {0, 6}, {0, 5}}));
    EXPECT_EQ(colList(0, 7).size(), 1u);
    EXPECT_EQ(rowList(4, 4), (std::vector<Cell>{{4, 4}, {4, 5}}));
    EXPECT_FALSE(matches(4, 4));
    EXPECT_FALSE(matches(4, 2));
}

// One line is enough: (5, 3) matches only through its column and (3, 5) only through its row,
// while the corner has three in both.
TEST_F(MatchDetectionTest, ACrossingMatchesThroughEitherLine) {
    // An L: row 3 columns 3 to 5, column 3 rows 3 to 5, meeting at (3, 3).
    setBoard(BoardSketch().setRow(3, 3, {"A", "A", "A"}).set(4, 3, "A").set(5, 3, "A"));
    EXPECT_EQ(rowList(3, 3).size(), 3u);
    EXPECT_EQ(colList(3, 3), (std::vector<Cell>{{3, 3}, {4, 3}, {5, 3}}));
    EXPECT_TRUE(matches(3, 3));
    EXPECT_TRUE(matches(5, 3));
    EXPECT_TRUE(matches(3, 5));
}

TEST_F(MatchDetectionTest, SpecialPairsAreAMulticolourWithAnythingOrTwoSpecials) {
    struct Case {
        const char* a;
        const char* b;
        bool special;
    };
    // Colour plays no part here: two specials pair up even when one is red and the other green. A
    // single thunder or bomb beside a plain jewel is not a pair; only the multicolour goes with
    // anything.
    const std::vector<Case> cases = {
        {"M", "G", true},   {"G", "M", true},   {"M", "M", true},   {"M", "Rb", true},
        {"Rh", "M", true},  {"Rh", "Gv", true}, {"Rb", "Gb", true}, {"Rh", "Gb", true},
        {"Rb", "G", false}, {"G", "Rh", false}, {"R", "G", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        setBoard(BoardSketch().set(6, 3, c.a).set(6, 4, c.b));
        EXPECT_EQ(game()->checkSpecialMatches(jewelAt(6, 3), jewelAt(6, 4)), c.special);
        // On this board no line forms, so only a special pair stands.
        EXPECT_EQ(game()->checkMatches(jewelAt(6, 3), jewelAt(6, 4)), c.special);
    }
}

// The two jewels are four rows apart, so checkMatches does not require neighbours. The order of
// its arguments does not matter either, and a lone bomb with a plain jewel fails because neither
// makes a line.
TEST_F(MatchDetectionTest, APairStandsWhenEitherJewelMakesALine) {
    // (1, 2) makes a line with (1, 0) and (1, 1); (5, 5) makes none.
    setBoard(BoardSketch().setRow(1, 0, {"Y", "Y", "Y"}).set(5, 5, "Rb"));
    EXPECT_TRUE(game()->checkMatches(jewelAt(1, 2), jewelAt(5, 5)));
    EXPECT_TRUE(game()->checkMatches(jewelAt(5, 5), jewelAt(1, 2)));
    EXPECT_FALSE(game()->checkMatches(jewelAt(5, 5), jewelAt(5, 4)));
}

TEST_F(MatchDetectionTest, AScanThatFindsTwoLinesCountsOneCascadeStep) {
    setBoard(BoardSketch().setRow(1, 0, {"R", "R", "R"}).set(4, 6, "G").set(5, 6, "G").set(6, 6, "G"));
    GameScene* scene = game();
    // Starts above zero so that adding one (3) can be told from adding one for each line (4) and
    // from starting again (1).
    scene->comboCount = 2;
    EXPECT_TRUE(scene->checkMatchesOnBoard());
    EXPECT_EQ(scene->comboCount, 3);
    // Both lines were handed to the resolution, which took their jewels off the board.
    for (const Cell& cell : std::vector<Cell>{{1, 0}, {1, 1}, {1, 2}, {4, 6}, {5, 6}, {6, 6}}) {
        SCOPED_TRACE(::testing::PrintToString(cell));
        EXPECT_EQ(jewelAt(cell.row, cell.col), nullptr);
    }
    // The jewels just beyond the ends of both lines stay: only the matched cells are emptied.
    EXPECT_NE(jewelAt(1, 3), nullptr);
    EXPECT_NE(jewelAt(3, 6), nullptr);
    EXPECT_NE(jewelAt(7, 6), nullptr);
}

TEST_F(MatchDetectionTest, AScanThatFindsNoLineChangesNothing) {
    // Three multicolours in a row and an empty cell must not count as a line. The scan then leaves
    // comboCount at 4 rather than resetting it, and does not fill the gap.
    setBoard(BoardSketch().setRow(2, 2, {"M", "M", "M"}).set(5, 1, "."));
    const std::vector<std::string> before = boardRows();
    GameScene* scene = game();
    scene->comboCount = 4;
    EXPECT_FALSE(scene->checkMatchesOnBoard());
    EXPECT_EQ(scene->comboCount, 4);
    EXPECT_EQ(boardRows(), before);
}

}  // namespace
}  // namespace boardtest

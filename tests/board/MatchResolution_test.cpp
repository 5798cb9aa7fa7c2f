// Lines through a swapped jewel turned into points and special jewels, played through real touches
// and checked in the frame in which the swap is resolved (before the refill changes anything); and
// crossings that only a cascade scan can meet, resolved through the refill's own call-back.

#include <string>
#include <utility>
#include <vector>

#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using Cell = std::pair<int, int>;

class MatchResolutionTest : public BoardChainTest {};

struct ShapeCase {
    const char* name;
    BoardLayout layout;
    Move swap;  // the first cell is tapped first: its jewel is the one resolved
    Cell newCell;
    std::string newToken;  // "." when the shape leaves no special jewel
    std::vector<Cell> emptied;
    std::vector<std::pair<Cell, std::string>> kept;
    int tag;
    const char* sound;
};

std::vector<ShapeCase> shapeCases() {
    return {
        {"horizontal three",
         BoardLayout().row(0, 0, "R R G R"),
         {0, 3, 0, 2},
         {0, 2},
         ".",
         {{0, 0}, {0, 1}},
         {{{0, 3}, "G"}},
         30,
         "match_3"},
        {"vertical three",
         BoardLayout().column(0, 5, "R R G R"),
         {3, 5, 2, 5},
         {2, 5},
         ".",
         {{0, 5}, {1, 5}},
         {{{3, 5}, "G"}},
         30,
         "match_3"},
        // The vertical pair through the moved jewel stays: only the row of four counts.
        {"horizontal four with a vertical pair",
         BoardLayout().row(1, 0, "R R G R").put(2, 2, "R").put(0, 2, "R"),
         {2, 2, 1, 2},
         {1, 2},
         "Rv",
         {{1, 0}, {1, 1}, {1, 3}},
         {{{0, 2}, "R"}, {{2, 2}, "G"}},
         40,
         "special_jewel_appear"},
        {"vertical four",
         BoardLayout().column(3, 6, "R G R R").put(4, 5, "R"),
         {4, 5, 4, 6},
         {4, 6},
         "Rh",
         {{3, 6}, {5, 6}, {6, 6}},
         {{{4, 5}, "G"}},
         40,
         "special_jewel_appear"},
        {"horizontal five",
         BoardLayout().row(5, 0, "R R V R R").put(6, 2, "R"),
         {6, 2, 5, 2},
         {5, 2},
         "M",
         {{5, 0}, {5, 1}, {5, 3}, {5, 4}},
         {{{6, 2}, "V"}},
         50,
         "special_jewel_appear"},
        {"vertical five",
         BoardLayout().column(2, 1, "R R Y R R").put(4, 0, "R"),
         {4, 0, 4, 1},
         {4, 1},
         "M",
         {{2, 1}, {3, 1}, {5, 1}, {6, 1}},
         {{{4, 0}, "Y"}},
         50,
         "special_jewel_appear"},
        // Two lines of three meeting at the moved jewel: one bomb there, no "match_3".
        {"L cornered at the moved jewel",
         BoardLayout().row(2, 0, "R R G R").column(3, 2, "R R"),
         {2, 3, 2, 2},
         {2, 2},
         "Rb",
         {{2, 0}, {2, 1}, {3, 2}, {4, 2}},
         {{{2, 3}, "G"}},
         40,
         "special_jewel_appear"},
        // A row of five crossed by a column of three at the moved jewel is a crossing, not a line of five.
        {"row of five crossed at the moved jewel",
         BoardLayout().row(4, 1, "R R G R R").column(5, 3, "R R").put(3, 3, "R"),
         {3, 3, 4, 3},
         {4, 3},
         "Rb",
         {{4, 1}, {4, 2}, {4, 4}, {4, 5}, {5, 3}, {6, 3}},
         {{{3, 3}, "G"}},
         40,
         "special_jewel_appear"},
    };
}

TEST_F(MatchResolutionTest, EachShapeScoresItsTagAndLeavesItsJewel) {
    for (const ShapeCase& shape : shapeCases()) {
        SCOPED_TRACE(shape.name);
        GameScene* scene = startOn(shape.layout);
        ASSERT_NE(scene, nullptr);
        isSoundOn = true;

        swapAndResolve(shape.swap.row1, shape.swap.col1, shape.swap.row2, shape.swap.col2);

        EXPECT_EQ(token(shape.newCell.first, shape.newCell.second), shape.newToken);
        for (const Cell& cell : shape.emptied) EXPECT_EQ(token(cell.first, cell.second), ".");
        for (const auto& [cell, kept] : shape.kept) EXPECT_EQ(token(cell.first, cell.second), kept);

        const int gone = static_cast<int>(shape.emptied.size()) + 1;
        EXPECT_EQ(labelTexts(*scene),
                  std::vector<std::string>(static_cast<std::size_t>(gone), std::to_string(shape.tag)));
        EXPECT_EQ(scene->moveScore, gone * shape.tag);
        EXPECT_EQ(scene->session().score, gone * shape.tag);
        EXPECT_EQ(scene->comboCount, 0);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{shape.sound});
        EXPECT_EQ(countOf(increments(), ACH_27.value()), gone) << "a jewel destroyed twice or not at all";

        if (shape.newToken != ".") {
            Jewel* born = jewelAt(shape.newCell.first, shape.newCell.second);
            ASSERT_NE(born, nullptr);
            EXPECT_EQ(born->getParent(), scene->boardLayer);
            EXPECT_EQ(born->getLocalZOrder(), 2);
            EXPECT_EQ(born->getPosition(),
                      engine::Vec2(cellX(shape.newCell.second), cellY(shape.newCell.first)));
            EXPECT_EQ(born->getOpacity(), 255) << "the new jewel was caught by its own line";
        }
        for (engine::LabelBMFont* label : scoreLabels(*scene)) EXPECT_TRUE(usesFont(*label, "score_red.fnt"));
        director().reset();
    }
}

// The thunder's blast takes the rest of the row, the line's last member included, before that member's
// own turn comes: it is not destroyed, scored or counted a second time.
TEST_F(MatchResolutionTest, ALineOfThreeHoldingARowThunderClearsTheRowOnce) {
    GameScene* scene = startOn(BoardLayout().row(3, 0, "R Rh G R"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;

    swapAndResolve(3, 3, 3, 2);

    EXPECT_EQ(rowsOf(*scene)[3], ". . . . . . . .");
    EXPECT_EQ(labelTexts(*scene), std::vector<std::string>(8, "40"));
    EXPECT_EQ(scene->session().score, 8 * 40);
    EXPECT_EQ(scene->moveScore, 8 * 40);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"thunder1", "match_3"}));
    EXPECT_EQ(countOf(increments(), ACH_15.value()), 1);
    EXPECT_EQ(countOf(increments(), ACH_27.value()), 8);
    EXPECT_EQ(countOf(increments(), ACH_30.value()), 8);
    const std::vector<std::string> neutral = BoardLayout().rowsBottomFirst();
    EXPECT_EQ(rowsOf(*scene)[2], neutral[2]);
    EXPECT_EQ(rowsOf(*scene)[4], neutral[4]);
}

TEST_F(MatchResolutionTest, ResolvingTheSamePivotAgainDoesNothing) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R G R"));
    ASSERT_NE(scene, nullptr);
    swapAndResolve(0, 3, 0, 2);
    ASSERT_EQ(scene->session().score, 90);

    // The line's jewels are still in their vanishing animation.
    std::vector<Jewel*> vanishing;
    for (engine::Node* node : scene->boardLayer->getChildren()) {
        if (auto* jewel = dynamic_cast<Jewel*>(node); jewel && !scene->isOnBoard(jewel))
            vanishing.push_back(jewel);
    }
    ASSERT_EQ(vanishing.size(), 3u);
    for (Jewel* jewel : vanishing) scene->processingForNormalMatched(jewel);

    EXPECT_EQ(scene->session().score, 90);
    EXPECT_EQ(scoreLabels(*scene).size(), 3u);
}

// Crossings whose corner is not the jewel the scan meets first: the scan goes through rows from the
// bottom, left to right, so it meets a T with its bar on top at the foot of its stem and an L or a T
// with its bar below at the bar's left end. The bomb goes where the two lines meet. The refill's scan
// is one cascade step, so every jewel scores 40 + 10.
struct CrossingCase {
    const char* name;
    BoardLayout layout;
    Cell corner;
    std::vector<Cell> emptied;
};

TEST_F(MatchResolutionTest, CrossingsMetAwayFromTheirCornerPutTheBombAtTheCorner) {
    const std::vector<CrossingCase> cases = {
        {"T with its stem hanging below the row",
         BoardLayout().row(4, 1, "R R R").column(2, 2, "R R"),
         {4, 2},
         {{2, 2}, {3, 2}, {4, 1}, {4, 3}}},
        {"T with its stem standing on the row",
         BoardLayout().row(2, 1, "R R R").column(3, 2, "R R"),
         {2, 2},
         {{2, 1}, {2, 3}, {3, 2}, {4, 2}}},
        {"L cornered at the row's far end",
         BoardLayout().row(2, 1, "R R R").column(3, 3, "R R"),
         {2, 3},
         {{2, 1}, {2, 2}, {3, 3}, {4, 3}}},
        {"L cornered at the column's top",
         BoardLayout().column(1, 5, "R R R").row(3, 6, "R R"),
         {3, 5},
         {{1, 5}, {2, 5}, {3, 6}, {3, 7}}},
    };
    for (const CrossingCase& crossing : cases) {
        SCOPED_TRACE(crossing.name);
        GameScene* scene = startGame(MODE_CLASSIC);
        ASSERT_NE(scene, nullptr);
        deal(crossing.layout, true);
        isSoundOn = true;
        scene->isBusy = true;

        scene->fixJewelsBoard();  // a full board: the scan runs 0.15 s later
        step(8);
        EXPECT_EQ(scene->comboCount, 0);
        step(1);

        EXPECT_EQ(scene->comboCount, 1);
        EXPECT_EQ(token(crossing.corner.first, crossing.corner.second), "Rb");
        for (const Cell& cell : crossing.emptied) EXPECT_EQ(token(cell.first, cell.second), ".");
        EXPECT_EQ(labelTexts(*scene), std::vector<std::string>(5, "50"));
        EXPECT_EQ(scene->moveScore, 5 * 50);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"special_jewel_appear"});
        director().reset();
    }
}

// A crossing's jewels go in one order, which the floating labels show: the row's line first, then the
// column's, each in its list order (the jewel the line was built from, then its side towards column or
// row 0, nearest first, then the other side). That holds whether the crossing is at the resolved jewel
// (rule 1) or at another member of its row (rule 2) or of its column (rule 3); the corner, in both lines,
// goes with the first.
struct CrossingOrderCase {
    const char* name;
    BoardLayout layout;
    bool swapped;  // resolved by the swap (2, 2) -> (3, 2); otherwise met by the refill's scan
    Cell bomb;
    std::vector<Cell> order;
};

TEST_F(MatchResolutionTest, ACrossingGoesRowFirstThenColumnEachInItsListOrder) {
    const std::vector<CrossingOrderCase> cases = {
        {"rule 1: crossed at the moved jewel, in the middle of its row",
         BoardLayout().row(3, 1, "R G R").column(4, 2, "R R").put(2, 2, "R"),
         true,
         {3, 2},
         {{3, 2}, {3, 1}, {3, 3}, {4, 2}, {5, 2}}},
        {"rule 2: the row met at its left end, crossed at its far end",
         BoardLayout().row(2, 1, "R R R").column(3, 3, "R R"),
         false,
         {2, 3},
         {{2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}}},
        {"rule 3: the column met at its foot, crossed at its top",
         BoardLayout().column(1, 5, "R R R").row(3, 6, "R R"),
         false,
         {3, 5},
         {{3, 5}, {3, 6}, {3, 7}, {1, 5}, {2, 5}}},
        {"rule 3: the stem met at its foot, crossed in the middle of the row above",
         BoardLayout().row(4, 1, "R R R").column(2, 2, "R R"),
         false,
         {4, 2},
         {{4, 2}, {4, 1}, {4, 3}, {2, 2}, {3, 2}}},
    };
    for (const CrossingOrderCase& crossing : cases) {
        SCOPED_TRACE(crossing.name);
        GameScene* scene = startGame(MODE_CLASSIC);
        ASSERT_NE(scene, nullptr);
        if (crossing.swapped) {
            deal(crossing.layout);
            swapAndResolve(2, 2, 3, 2);
        } else {
            deal(crossing.layout, true);
            scene->isBusy = true;
            scene->fixJewelsBoard();  // a full board: the scan runs 0.15 s later
            step(9);
        }
        EXPECT_EQ(labelCells(*scene), crossing.order);
        EXPECT_EQ(token(crossing.bomb.first, crossing.bomb.second), "Rb");
        director().reset();
    }
}

}  // namespace
}  // namespace boardchain

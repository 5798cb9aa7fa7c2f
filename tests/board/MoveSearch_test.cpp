// The move search against a brute-force oracle (every neighbouring pair swapped on a copy of the board
// and a line of three looked for, or the pair a special combination) over many random boards with
// special jewels and holes; the rules' edge cases on fixture boards; and the hint pictures that mark
// every possible swap.

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/model/BoardText.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

using Place = std::pair<int, int>;
// One swap whichever way round it is written: the smaller cell first.
using Swap = std::pair<Place, Place>;

Swap swapOf(Place a, Place b) { return a < b ? Swap{a, b} : Swap{b, a}; }

// The neutral board's token at a cell (BoardLayout's pattern), so a test can mark a jewel as special
// without changing its colour.
std::string neutralAt(int row, int col) {
    static constexpr const char* kColours[] = {"G", "A", "Y", "V", "W", "B", "D"};
    return kColours[(col + 2 * row) % 7];
}

// A board at rest with holes: no line of three; each cell empty with probability `holes`; about one
// jewel in ten a thunder or bomb, and on full boards a few multicolour jewels (which count as a move
// whatever their neighbours, so they are kept off boards with holes).
BoardCells randomBoard(std::mt19937& random, double holes, int colours) {
    BoardCells cells{};
    std::uniform_int_distribution<int> colour(0, colours - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::bernoulli_distribution hole(holes);
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            BoardCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (hole(random)) continue;
            const int roll = percent(random);
            if (holes == 0 && roll < 2) {
                cell = BoardCell{false, JEWEL_MULTICOLOR, SPECIAL_COLOR};
                continue;
            }
            const JEWEL_SPECIAL_TYPE special = roll < 5    ? SPECIAL_THUNDER_ROW
                                               : roll < 8  ? SPECIAL_THUNDER_COLUMN
                                               : roll < 11 ? SPECIAL_BOMB
                                                           : SPECIAL_NONE;
            do {
                cell = BoardCell{false, static_cast<JEWEL_TYPE>(colour(random)), special};
            } while (lineAt(cells, row, col));
        }
    }
    return cells;
}

std::set<Swap> oracleSwaps(const BoardCells& cells) {
    std::set<Swap> swaps;
    for (const Move& move : standingSwaps(cells, true))
        swaps.insert(swapOf({move.row1, move.col1}, {move.row2, move.col2}));
    return swaps;
}

std::vector<Swap> recordsOf(const engine::RefArray& list) {
    std::vector<Swap> records;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* info = list.atAs<SwapInfo>(i);
        records.push_back({{info->firstCell().row, info->firstCell().col},
                           {info->secondCell().row, info->secondCell().col}});
    }
    return records;
}

class MoveSearchTest : public BoardChainTest {
protected:
    void dealCells(const BoardCells& cells) {
        const auto problem = game()->setBoard(printBoardRows(cells));
        ASSERT_FALSE(problem.has_value()) << *problem;
    }

    [[nodiscard]] std::vector<Swap> possibleSwaps() const {
        return recordsOf(*engine::RefPtr<engine::RefArray>(game()->findPossibleMatches()));
    }

    [[nodiscard]] std::set<Swap> possibleSwapSet() const {
        std::set<Swap> swaps;
        for (const auto& [first, second] : possibleSwaps()) swaps.insert(swapOf(first, second));
        return swaps;
    }

    [[nodiscard]] std::vector<Swap> swapsAround(int row, int col) const {
        return recordsOf(*engine::RefPtr<engine::RefArray>(game()->getPossibleSwap(jewelAt(row, col))));
    }

    // The hint pictures now listed: where each stands and how it is turned.
    [[nodiscard]] std::vector<std::pair<engine::Vec2, float>> hintPlaces() const {
        std::vector<std::pair<engine::Vec2, float>> places;
        for (engine::Ref* object : *game()->hints) {
            const auto* picture = dynamic_cast<engine::Sprite*>(object);
            places.emplace_back(picture->getPosition(), picture->getRotation());
        }
        return places;
    }
};

TEST_F(MoveSearchTest, OnRandomBoardsTheSearchFindsExactlyTheSwapsThatStand) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    std::mt19937 random(20240611);
    int boardsWithMoves = 0;
    int boardsWithout = 0;
    for (int i = 0; i < 400; ++i) {
        const BoardCells cells = randomBoard(random, 0.25 * (i % 4), i % 2 == 0 ? 7 : 8);
        dealCells(cells);
        SCOPED_TRACE(testing::Message() << "board " << i << ":\n"
                                        << testing::PrintToString(printBoardRows(cells)));
        const std::set<Swap> oracle = oracleSwaps(cells);

        ASSERT_EQ(scene->checkNoMoreMatch(), oracle.empty());
        const std::vector<Swap> records = possibleSwaps();
        ASSERT_EQ(possibleSwapSet(), oracle);
        ASSERT_EQ(records.size(), oracle.size()) << "a swap was listed twice";
        (oracle.empty() ? boardsWithout : boardsWithMoves) += 1;
    }
    EXPECT_GT(boardsWithMoves, 100);
    EXPECT_GT(boardsWithout, 20);
}

TEST_F(MoveSearchTest, TheRulesOnBoardsWrittenForThem) {
    struct Case {
        const char* name;
        BoardLayout layout;
        std::vector<Swap> swaps;  // what findPossibleMatches lists, in its order
    };
    const std::vector<Case> cases = {
        {"nothing can line up", BoardLayout(), {}},
        {"two thunders side by side are the only move",
         BoardLayout().put(4, 2, neutralAt(4, 2) + "h").put(4, 3, neutralAt(4, 3) + "v"),
         {{{4, 3}, {4, 2}}}},
        {"a thunder below a bomb",
         BoardLayout().put(4, 6, neutralAt(4, 6) + "v").put(5, 6, neutralAt(5, 6) + "b"),
         {{{5, 6}, {4, 6}}}},
        {"two specials apart are no move",
         BoardLayout().put(4, 2, neutralAt(4, 2) + "h").put(4, 4, neutralAt(4, 4) + "b"),
         {}},
        {"a red thunder lines up with two reds by its colour",
         BoardLayout().row(2, 0, "Rh R").put(2, 3, "R"),
         {{{2, 2}, {2, 3}}}},
        {"a red jumps into the gap between two",
         BoardLayout().put(5, 2, "R").put(5, 4, "Rb").put(6, 3, "R"),
         {{{5, 3}, {6, 3}}}},
        // Were the multicolour jewel red, the gap at (3, 2) would complete a line.
        {"the multicolour jewel is in no colour's line",
         BoardLayout().row(3, 0, "R R").put(3, 3, "M"),
         {{{3, 2}, {3, 3}}, {{3, 4}, {3, 3}}, {{4, 3}, {3, 3}}, {{2, 3}, {3, 3}}}},
        {"a gap that is empty is no move", BoardLayout().row(6, 0, "R R . R"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = startOn(c.layout);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(possibleSwaps(), c.swaps);
        EXPECT_EQ(scene->checkNoMoreMatch(), c.swaps.empty());
        director().reset();
    }
}

TEST_F(MoveSearchTest, AMulticolourJewelIsAMoveAndInACornerHasTwoSwapsNeighbourFirst) {
    GameScene* scene = startOn(BoardLayout().put(0, 0, "M"));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->checkCanMatch(jewelAt(0, 0)));
    EXPECT_FALSE(scene->checkNoMoreMatch());
    EXPECT_EQ(swapsAround(0, 0), (std::vector<Swap>{{{0, 1}, {0, 0}}, {{1, 0}, {0, 0}}}));

    // Alone among empty cells it still counts, although it has no neighbour to swap with.
    std::vector<std::string> rows(kBoardSize, ". . . . . . . .");
    rows[4] = ". . . . M . . .";
    ASSERT_FALSE(scene->setBoard(rows).has_value());
    EXPECT_FALSE(scene->checkNoMoreMatch());
    EXPECT_TRUE(possibleSwaps().empty());
}

TEST_F(MoveSearchTest, ASwapFoundFromBothItsJewelsIsListedOnce) {
    // (1, 3) left lines up the reds; the white it meets, going right, lines up the two whites.
    GameScene* scene = startOn(BoardLayout().row(1, 0, "R R W R W W"));
    ASSERT_NE(scene, nullptr);
    const Swap fromTheRed{{1, 2}, {1, 3}};
    const Swap fromTheWhites{{1, 3}, {1, 2}};
    const std::vector<Swap> fromLeft = swapsAround(1, 0);
    const std::vector<Swap> fromRight = swapsAround(1, 5);
    EXPECT_NE(std::find(fromLeft.begin(), fromLeft.end(), fromTheRed), fromLeft.end());
    EXPECT_NE(std::find(fromRight.begin(), fromRight.end(), fromTheWhites), fromRight.end());

    const std::vector<Swap> all = possibleSwaps();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const Swap& s) {
                                return swapOf(s.first, s.second) == Swap{{1, 2}, {1, 3}};
                            }),
              1);

    engine::RefArray* list = engine::RefArray::create();
    list->add(SwapInfo::create(1, 2, 1, 3));
    EXPECT_TRUE(scene->isContainsSwapInfo(list, SwapInfo::create(1, 3, 1, 2)));
    EXPECT_TRUE(scene->isContainsSwapInfo(list, SwapInfo::create(1, 2, 1, 3)));
    EXPECT_FALSE(scene->isContainsSwapInfo(list, SwapInfo::create(1, 2, 2, 2)));
    EXPECT_FALSE(scene->isContainsSwapInfo(list, SwapInfo::create(2, 3, 1, 3)));
}

TEST_F(MoveSearchTest, HintsSitOnTheEdgeBetweenTheTwoCellsTurnedForAColumn) {
    struct Case {
        const char* name;
        BoardLayout layout;
        engine::Vec2 place;
        float rotation;
    };
    const std::vector<Case> cases = {
        {"row 3, columns 2 and 3", BoardLayout().row(3, 0, "R R").put(3, 3, "R"), {248, 402}, 0},
        {"column 0, rows 0 and 1", BoardLayout().put(0, 0, "R").column(2, 0, "R R"), {68, 222}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = startOn(c.layout);
        ASSERT_NE(scene, nullptr);
        scene->showHints();
        EXPECT_EQ(hintPlaces(), (std::vector<std::pair<engine::Vec2, float>>{{c.place, c.rotation}}));
        const auto* hint = scene->hints->atAs<engine::Sprite>(0);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getParent(), scene->boardLayer);
        EXPECT_EQ(hint->getLocalZOrder(), 3);
        EXPECT_TRUE(
            hint->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("show_hint.png")));
        director().reset();
    }
}

TEST_F(MoveSearchTest, HintsMarkEverySwapInTheSearchsOrderAndGoWhenRemovedOrWhenASwapStands) {
    GameScene* scene = startOn(BoardLayout().row(3, 0, "R R").put(3, 3, "R").put(0, 0, "M"));
    ASSERT_NE(scene, nullptr);
    scene->showHints();
    const std::vector<Swap> swaps = possibleSwaps();
    ASSERT_EQ(swaps.size(), 3u);
    ASSERT_EQ(scene->hints->size(), swaps.size());
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const auto& [first, second] = swaps[i];
        const bool alongRow = first.first == second.first;
        const engine::Vec2 expected =
            alongRow ? engine::Vec2((cellX(first.second) + cellX(second.second)) / 2, cellY(first.first))
                     : engine::Vec2(cellX(first.second), (cellY(first.first) + cellY(second.first)) / 2);
        EXPECT_EQ(hintPlaces()[i], std::make_pair(expected, alongRow ? 0.0f : 90.0f)) << i;
    }

    // Shown again, the old pictures go first.
    const engine::RefPtr<engine::Sprite> old(scene->hints->atAs<engine::Sprite>(0));
    scene->showHints();
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(scene->hints->size(), 3u);

    const engine::RefPtr<engine::Sprite> shown(scene->hints->atAs<engine::Sprite>(0));
    scene->removeHints();
    EXPECT_TRUE(scene->hints->empty());
    EXPECT_EQ(shown->getParent(), nullptr);

    // A swap that stands takes them away before it is resolved; one that comes back leaves them.
    scene->showHints();
    swapAndResolve(5, 5, 5, 6);
    EXPECT_EQ(scene->hints->size(), 3u) << "the swap comes back";
    stepUntilIdle();
    const engine::RefPtr<engine::Sprite> before(scene->hints->atAs<engine::Sprite>(0));
    swapAndResolve(3, 3, 3, 2);
    EXPECT_TRUE(scene->hints->empty());
    EXPECT_EQ(before->getParent(), nullptr);
}

}  // namespace
}  // namespace boardchain

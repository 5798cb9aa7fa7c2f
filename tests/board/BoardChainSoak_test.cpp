// Thousands of random standing swaps on random boards (with thunders, bombs and multicolour jewels),
// played through real touches and the real call-back chain. After every settle the board must be
// whole and at rest: every cell holds a jewel that knows its cell and sits there, no line of three is
// left, no destroyed jewel lingers on the layer, the move's counters are back to 0, and the score has
// not gone down.

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

constexpr int kColours = 7;
// Waiting for a settle in long frames: one link of the chain per frame at most, so the chain runs as it
// would at 60 frames a second, only in fewer steps.
constexpr double kLongFrame = 0.1;
constexpr int kMaxFramesPerMove = 2000;

class BoardChainSoakTest : public BoardChainTest {
protected:
    // A board at rest drawn from `random`: no line of three, about one cell in twenty special.
    static BoardLayout randomBoard(std::mt19937& random) {
        BoardCells cells{};
        std::uniform_int_distribution<int> colour(0, kColours - 1);
        std::uniform_int_distribution<int> percent(0, 199);
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                BoardCell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
                const int roll = percent(random);
                if (roll < 3) {
                    cell = BoardCell{false, JEWEL_MULTICOLOR, SPECIAL_COLOR};
                    continue;
                }
                const JEWEL_SPECIAL_TYPE special = roll < 7    ? SPECIAL_THUNDER_ROW
                                                   : roll < 11 ? SPECIAL_THUNDER_COLUMN
                                                   : roll < 15 ? SPECIAL_BOMB
                                                               : SPECIAL_NONE;
                do {
                    cell = BoardCell{false, static_cast<JEWEL_TYPE>(colour(random)), special};
                } while (lineAt(cells, row, col));
            }
        }
        BoardLayout layout;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) layout.put(row, col, boardToken(at(cells, row, col)));
        }
        return layout;
    }

    // Plays one swap through touches and waits for the settle; false when the board never came back.
    bool playMove(const Move& move) {
        tapCell(move.row1, move.col1);
        tapCell(move.row2, move.col2);
        for (int i = 0; i < kMaxFramesPerMove && game()->isBusy; ++i) director().step(kLongFrame);
        return !game()->isBusy;
    }

    void expectSettledBoard(int previousScore) {
        const GameScene& scene = *game();
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const Jewel* jewel = jewelAt(row, col);
                ASSERT_NE(jewel, nullptr) << "cell (" << row << ", " << col << ") left empty";
                ASSERT_EQ(jewel->row, row);
                ASSERT_EQ(jewel->col, col);
                ASSERT_EQ(jewel->getPosition(), engine::Vec2(cellX(col), cellY(row)))
                    << "not at rest in its cell";
                ASSERT_EQ(jewel->getParent(), scene.boardLayer);
            }
        }
        ASSERT_FALSE(anyLine(cellsOf(scene))) << "a line was left on the board";
        ASSERT_EQ(jewelNodes(scene), 64)
            << "a destroyed jewel is still on the layer, or one was placed twice";
        ASSERT_EQ(scene.comboCount, 0);
        ASSERT_EQ(scene.moveScore, 0);
        ASSERT_GE(scene.session().score, previousScore);
    }
};

TEST_F(BoardChainSoakTest, RandomSwapsOnRandomBoardsAlwaysSettleWhole) {
    constexpr int kBoardsPerSeed = 30;
    constexpr int kSwapsPerBoard = 20;
    for (const unsigned seed : {3u, 17u, 101u, 2024u, 65537u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        std::mt19937 random(seed);
        GameScene* scene = startGame(MODE_ENDLESS);
        ASSERT_NE(scene, nullptr);
        scene->session().targetScore = INT_MAX;  // the level never completes, so the chain always hands back
        scene->session().numColors = kColours;

        int moves = 0;
        for (int board = 0; board < kBoardsPerSeed; ++board) {
            deal(randomBoard(random));
            for (int swap = 0; swap < kSwapsPerBoard; ++swap) {
                const std::vector<Move> standing = standingSwaps(cellsOf(*scene), true);
                if (standing.empty()) break;
                const Move move =
                    standing[std::uniform_int_distribution<std::size_t>(0, standing.size() - 1)(random)];
                const int before = scene->session().score;
                ASSERT_TRUE(playMove(move)) << "the board stayed busy after move " << moves;
                ++moves;
                expectSettledBoard(before);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
        EXPECT_GT(moves, kBoardsPerSeed * kSwapsPerBoard / 2);
        director().reset();
    }
}

}  // namespace
}  // namespace boardchain

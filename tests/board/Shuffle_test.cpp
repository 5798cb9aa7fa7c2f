// The shuffle of a board without moves, stepped frame by frame: the notice and the sounds, the jewels
// shrinking away and growing back, the random pairs that trade cells (predicted here from the same
// seed), and its three endings: another full shuffle, a cascade of the lines it formed, or the board
// handed back. A freshly dealt board without moves is shuffled in every mode.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "board/model/BoardText.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

// From the call that starts a shuffle: the exchange 1.2 s later, the judgement 0.6 s after that.
constexpr int kFramesToExchange = 72;
constexpr int kFramesToJudgement = kFramesToExchange + 36;

// The board after one shuffle drawn from the generator as it stands: the jewels gathered row by row,
// then two drawn at a time, each out of what is left, trade cells.
BoardCells shuffled(BoardCells cells) {
    std::vector<Cell> left;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (!cellAt(cells, {row, col}).empty) left.push_back({row, col});
        }
    }
    const auto take = [&left] {
        const auto index = static_cast<std::size_t>(lrand48() % static_cast<long>(left.size()));
        const Cell cell = left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
        return cell;
    };
    while (left.size() > 1) {
        const Cell a = take();
        const Cell b = take();
        std::swap(cellAt(cells, a), cellAt(cells, b));
    }
    return cells;
}

bool hasMove(const BoardCells& cells) { return !standingSwaps(cells, true).empty(); }

// The first seed from which `wanted` holds of the boards after one and after two shuffles.
template <class Wanted>
long seedWhere(const BoardCells& start, Wanted wanted) {
    for (long seed = 1; seed < 100000; ++seed) {
        srand48(seed);
        const BoardCells once = shuffled(start);
        const BoardCells twice = shuffled(once);
        if (wanted(once, twice)) return seed;
    }
    ADD_FAILURE() << "no seed gives the shuffles wanted";
    return 0;
}

BoardCells cellsOfRows(const std::vector<std::string>& rowsBottomFirst) {
    const ParsedBoard parsed = parseBoardRows(rowsBottomFirst);
    EXPECT_TRUE(parsed.cells) << parsed.error;
    return parsed.cells.value_or(BoardCells{});
}

class ShuffleTest : public BoardChainTest {
protected:
    // A board of only row 0 (seven jewels, one of which is always left out of the pairs): it can have
    // no move but one along the row, and no line but along it.
    static std::vector<std::string> rowZeroOnly(const std::string& row) {
        std::vector<std::string> rows(kBoardSize, ". . . . . . . .");
        rows[0] = row;
        return rows;
    }

    void dealRows(const std::vector<std::string>& rowsBottomFirst) {
        const auto problem = game()->setBoard(rowsBottomFirst);
        ASSERT_FALSE(problem.has_value()) << *problem;
        clearRecords();
    }

    [[nodiscard]] std::vector<engine::Sprite*> notices() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* node : game()->boardLayer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite != nullptr && dynamic_cast<Jewel*>(node) == nullptr &&
                sprite->isFrameDisplayed(
                    engine::SpriteFrameCache::shared().getSpriteFrameByName("nomore.png")))
                found.push_back(sprite);
        }
        return found;
    }

    [[nodiscard]] bool everyJewelScaled(float scale) const {
        for (const auto& row : game()->board) {
            for (const Jewel* jewel : row) {
                if (jewel != nullptr && jewel->getScale() != scale) return false;
            }
        }
        return true;
    }
};

TEST_F(ShuffleTest, ANoticeTheSoundsAndTheJewelsShrinkingAwayThenRandomPairsTradeCells) {
    GameScene* scene = startOn(BoardLayout().put(4, 4, "."));  // 63 jewels: one is left out of the pairs
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    const BoardCells before = cellsOf(*scene);
    srand48(5);
    const BoardCells expected = shuffled(before);
    srand48(5);

    scene->shuffleJewelsBoard();

    EXPECT_TRUE(scene->isBusy);
    EXPECT_TRUE(scene->shuffling);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"no_more_match"});
    const std::vector<engine::Sprite*> shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    const engine::RefPtr<engine::Sprite> notice(shown.front());
    EXPECT_EQ(notice->getPosition(), engine::Vec2(320, 470));
    EXPECT_EQ(notice->getLocalZOrder(), 4);

    // The notice waits 0.2 s, grows to 1.2 in 0.15 s, rises 20 in 0.5 s, fades in 0.3 s and goes.
    step(12);
    EXPECT_FLOAT_EQ(notice->getScale(), 1.0f);
    step(9);
    EXPECT_FLOAT_EQ(notice->getScale(), 1.2f);
    EXPECT_EQ(notice->getPosition(), engine::Vec2(320, 470));
    // The jewels are gone to nothing after 0.5 s.
    step(9);
    EXPECT_TRUE(everyJewelScaled(0));
    step(21);
    EXPECT_EQ(notice->getPosition(), engine::Vec2(320, 490));
    step(17);
    EXPECT_NE(notice->getParent(), nullptr);
    step(1);
    EXPECT_EQ(notice->getParent(), nullptr);

    step(kFramesToExchange - 70);
    EXPECT_EQ(cellsOf(*scene), before) << "not yet: the exchange comes 1.2 s after the notice";
    step(1);
    EXPECT_EQ(printBoardRows(cellsOf(*scene)), printBoardRows(expected));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"no_more_match", "shuffle_board"}));
    // Each jewel stands in its new cell at once, and knows it.
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Jewel* jewel = jewelAt(row, col);
            if (jewel == nullptr) continue;
            EXPECT_EQ(jewel->cell(), (Cell{row, col}));
            EXPECT_EQ(jewel->getPosition(), engine::Vec2(cellX(col), cellY(row)));
        }
    }
    EXPECT_EQ(jewelAt(4, 4), nullptr) << "an empty cell takes no part";

    step(30);
    EXPECT_TRUE(everyJewelScaled(1));
    EXPECT_TRUE(scene->shuffling);
    step(kFramesToJudgement - kFramesToExchange - 30);
    EXPECT_FALSE(scene->shuffling);
}

TEST_F(ShuffleTest, AShuffleThatAgainLeavesNoMoveIsFollowedByAnotherInFull) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    // Three reds, none of them beside another: no move.
    const std::vector<std::string> rows = rowZeroOnly("R G R B R G Y .");
    const BoardCells start = cellsOfRows(rows);
    ASSERT_FALSE(hasMove(start));
    const long seed = seedWhere(start, [](const BoardCells& once, const BoardCells& twice) {
        return !hasMove(once) && !anyLine(once) && hasMove(twice) && !anyLine(twice);
    });
    srand48(seed);
    const BoardCells once = shuffled(start);
    const BoardCells twice = shuffled(once);
    srand48(seed);
    dealRows(rows);

    scene->onInitJewelsActionCompleted();  // as when the dealt board has landed
    ASSERT_TRUE(scene->isBusy);

    step(kFramesToExchange);
    EXPECT_EQ(printBoardRows(cellsOf(*scene)), printBoardRows(once));
    step(kFramesToJudgement - kFramesToExchange);
    EXPECT_TRUE(scene->isBusy);
    EXPECT_TRUE(scene->shuffling) << "a second shuffle has started";
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"no_more_match", "shuffle_board", "no_more_match"}));

    step(kFramesToExchange);
    EXPECT_EQ(printBoardRows(cellsOf(*scene)), printBoardRows(twice));
    step(kFramesToJudgement - kFramesToExchange - 1);
    EXPECT_TRUE(scene->isBusy);
    step(1);
    EXPECT_FALSE(scene->isBusy) << "a move is left: the board is handed back";
    EXPECT_FALSE(scene->shuffling);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"no_more_match", "shuffle_board", "no_more_match", "shuffle_board"}));
    EXPECT_EQ(printBoardRows(cellsOf(*scene)), printBoardRows(twice)) << "no refill: nothing was taken";
}

TEST_F(ShuffleTest, WhenTheGameHasEndedMeanwhileNoFurtherShuffleStartsAndTheBoardStaysBusy) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    dealRows(rowZeroOnly("R G . . . . . ."));  // two jewels: never a move

    scene->shuffleJewelsBoard();
    scene->session().gameState = GAME_STATE_ENDED;
    step(kFramesToJudgement);
    EXPECT_TRUE(scene->isBusy);
    EXPECT_FALSE(scene->shuffling);
    step(kFramesToJudgement);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"no_more_match", "shuffle_board"}));
    EXPECT_TRUE(scene->isBusy);
}

TEST_F(ShuffleTest, LinesTheShuffleFormsAreResolvedAsACascade) {
    GameScene* scene = startGame(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    const BoardCells start = cellsOfRows(BoardLayout().rowsBottomFirst());
    ASSERT_FALSE(hasMove(start));
    // Lines of exactly three that cross nothing, so that every jewel in them goes and nothing is made.
    const auto onlyPlainThrees = [](const BoardCells& cells) {
        bool any = false;
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const int across = runThrough(cells, row, col, 0, 1);
                const int up = runThrough(cells, row, col, 1, 0);
                if (across > 3 || up > 3 || (across >= 3 && up >= 3)) return false;
                any = any || across == 3 || up == 3;
            }
        }
        return any;
    };
    const long seed = seedWhere(start, [&](const BoardCells& once, const BoardCells&) {
        return onlyPlainThrees(once) && hasMove(once);
    });
    srand48(seed);
    const BoardCells once = shuffled(start);
    srand48(seed);
    dealRows(BoardLayout().rowsBottomFirst());

    scene->onInitJewelsActionCompleted();
    step(kFramesToJudgement);

    // One cascade step: each jewel of a plain line of three is worth its 30 and 10 for the step.
    EXPECT_EQ(scene->comboCount, 1);
    std::vector<Cell> inLines;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            if (lineAt(once, row, col)) inLines.push_back({row, col});
        }
    }
    ASSERT_FALSE(inLines.empty());
    for (const Cell& cell : inLines)
        EXPECT_EQ(jewelAt(cell.row, cell.col), nullptr) << cell.row << ", " << cell.col;
    EXPECT_EQ(labelTexts(*scene), std::vector<std::string>(inLines.size(), "40"));
    EXPECT_EQ(scene->moveScore, 40 * static_cast<int>(inLines.size()));
    EXPECT_TRUE(scene->isBusy);
    EXPECT_FALSE(scene->shuffling);

    // The refill follows 0.2 s later, and the cascade hands the board back at its settle.
    step(11);
    EXPECT_EQ(jewelAt(inLines.front().row, inLines.front().col), nullptr);
    step(1);
    EXPECT_NE(jewelAt(inLines.front().row, inLines.front().col), nullptr);
    stepUntilIdle();
    EXPECT_FALSE(anyLine(cellsOf(*scene)));
    EXPECT_EQ(scene->comboCount, 0);
}

TEST_F(ShuffleTest, AFreshlyDealtBoardWithoutAMoveIsShuffledInEveryMode) {
    for (const int mode : {MODE_CLASSIC, MODE_ARCADE, MODE_TIME_ATTACK, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        GameScene* scene = startOn(BoardLayout(), mode);
        ASSERT_NE(scene, nullptr);
        scene->onInitJewelsActionCompleted();
        EXPECT_TRUE(scene->isBusy);
        EXPECT_TRUE(scene->shuffling);
        EXPECT_EQ(scene->session().gameState, GAME_STATE_PLAYING);
        director().reset();
    }
    // A board with a move is left as it is.
    GameScene* scene = startOn(BoardLayout().row(3, 0, "R R").put(3, 3, "R"));
    ASSERT_NE(scene, nullptr);
    scene->onInitJewelsActionCompleted();
    EXPECT_FALSE(scene->isBusy);
    EXPECT_FALSE(scene->shuffling);
}

}  // namespace
}  // namespace boardchain

// Falls, refills, cascades and the settle: which jewel goes where, when it arrives, when the chain
// takes its next step, how a settled move is praised and which achievements it unlocks.

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BoardChainTest.h"

namespace boardchain {
namespace {

class GravityTest : public BoardChainTest {
protected:
    // Empties cells as destruction would, without points or animations.
    void empty(const std::vector<std::pair<int, int>>& cells) {
        for (const auto& [row, col] : cells) {
            Jewel*& entry = game()->board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            ASSERT_NE(entry, nullptr);
            entry->removeFromParentAndCleanup(true);
            entry = nullptr;
        }
    }

    // Every jewel on the board holds the cell it says, at rest there.
    void expectConsistentBoard() {
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const Jewel* jewel = jewelAt(row, col);
                ASSERT_NE(jewel, nullptr) << "cell (" << row << ", " << col << ") empty";
                EXPECT_EQ(jewel->row, row);
                EXPECT_EQ(jewel->col, col);
                EXPECT_EQ(jewel->x, cellX(col));
                EXPECT_EQ(jewel->y, cellY(row));
            }
        }
    }
};

// Frames of 1/60 s that a wait of `seconds` lasts (the engine's tolerance is far below a frame).
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-3)); }

struct ShiftCase {
    const char* name;
    std::vector<std::pair<int, int>> emptied;
    // (from row, to row) of the jewels of column 2 that fall
    std::vector<std::pair<int, int>> falls;
    float time;
};

TEST_F(GravityTest, JewelsFallByTheirGapAndTheLongestColumnSetsTheTime) {
    const std::vector<ShiftCase> cases = {
        {"a full board", {}, {}, 0.15f},
        {"one hole at the bottom", {{0, 2}}, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}}, 0.21f},
        {"holes apart", {{1, 2}, {4, 2}, {5, 2}}, {{2, 1}, {3, 2}, {6, 3}, {7, 4}}, 0.33f},
        // Empty cells at the top move nothing but still count in the time.
        {"holes at the top only", {{7, 2}, {6, 2}}, {}, 0.27f},
        {"a whole column", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}, {}, 0.63f},
        {"the longest gap in another column",
         {{3, 2}, {0, 6}, {1, 6}, {2, 6}},
         {{4, 3}, {5, 4}, {6, 5}, {7, 6}},
         0.33f},
    };
    for (const ShiftCase& shift : cases) {
        SCOPED_TRACE(shift.name);
        GameScene* scene = startOn(BoardLayout());
        ASSERT_NE(scene, nullptr);
        empty(shift.emptied);
        std::vector<std::pair<engine::RefPtr<Jewel>, int>> falling;
        for (const auto& [from, to] : shift.falls) falling.emplace_back(jewelAt(from, 2), to);

        EXPECT_FLOAT_EQ(scene->shiftJewelsBoard(), shift.time);

        for (const auto& [jewel, to] : falling) {
            EXPECT_EQ(jewelAt(to, 2), jewel.get());
            EXPECT_EQ(jewel->row, to);
            EXPECT_EQ(jewel->y, cellY(to));
            EXPECT_NE(jewel->getPosition().y, cellY(to)) << "the picture falls; it does not jump";
        }
        int holes = 0;
        for (int row = 0; row < kBoardSize; ++row) holes += jewelAt(row, 2) == nullptr ? 1 : 0;
        int highestJewel = -1;
        for (int row = 0; row < kBoardSize; ++row) {
            if (jewelAt(row, 2) != nullptr) highestJewel = row;
        }
        EXPECT_EQ(highestJewel, kBoardSize - 1 - holes) << "the holes of the column end up on top";
        director().reset();
    }
}

// A fall of n rows: down to 8 below the cell in n * 0.06 + 0.05 s, 8 above in 0.05 s, home in 0.05 s.
// Five rows make whole frames: 21, 3 and 3.
TEST_F(GravityTest, AFallEndsWithABounceAtItsCell) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    empty({{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}});
    const engine::RefPtr<Jewel> jewel(jewelAt(6, 4));
    const float start = jewel->getPosition().y;
    scene->shiftJewel(jewel.get(), 5);
    EXPECT_EQ(jewelAt(1, 4), jewel.get());
    EXPECT_EQ(jewelAt(6, 4), nullptr);
    EXPECT_EQ(jewel->row, 1);
    EXPECT_EQ(jewel->y, cellY(1));
    EXPECT_EQ(jewel->getPosition().y, start);

    step(20);
    EXPECT_GT(jewel->getPosition().y, cellY(1) - 8);
    step(1);  // 0.35 s
    EXPECT_FLOAT_EQ(jewel->getPosition().y, cellY(1) - 8);
    step(3);
    EXPECT_FLOAT_EQ(jewel->getPosition().y, cellY(1) + 8);
    step(2);
    EXPECT_GT(jewel->getPosition().y, cellY(1));
    step(1);  // 0.45 s
    EXPECT_FLOAT_EQ(jewel->getPosition().y, cellY(1));
    EXPECT_FLOAT_EQ(jewel->getPosition().x, cellX(4));
    EXPECT_EQ(jewel->getNumberOfRunningActions(), 0u);
}

// New jewels start 950 above their cells; one in row 0 is home 0.35 s later, one in row 7 0.42 s.
TEST_F(GravityTest, NewJewelsDropInFromAboveTheScreen) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->fillJewelsBoard(), 0.0f) << "a full board takes nothing";

    empty({{0, 1}, {7, 5}});
    EXPECT_FLOAT_EQ(scene->fillJewelsBoard(), 0.42f);
    Jewel* low = jewelAt(0, 1);
    Jewel* high = jewelAt(7, 5);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    for (Jewel* jewel : {low, high}) {
        EXPECT_EQ(jewel->special, SPECIAL_NONE);
        EXPECT_LT(static_cast<int>(jewel->type), scene->session().numColors);
        EXPECT_EQ(jewel->getParent(), scene->boardLayer);
        EXPECT_EQ(jewel->getLocalZOrder(), 2);
        EXPECT_EQ(jewel->getPosition(), engine::Vec2(jewel->x, jewel->y + 950));
    }

    step(20);
    EXPECT_NE(low->getPosition().y, cellY(0));
    step(1);  // 0.35 s
    EXPECT_FLOAT_EQ(low->getPosition().y, cellY(0));
    EXPECT_NE(high->getPosition().y, cellY(7));
    step(4);
    EXPECT_NE(high->getPosition().y, cellY(7));
    step(1);  // 0.42 s falls in this frame
    EXPECT_FLOAT_EQ(high->getPosition().y, cellY(7));

    empty({{0, 3}});
    EXPECT_FLOAT_EQ(scene->fillJewelsBoard(), 0.35f);
}

TEST_F(GravityTest, AFullBoardIsCheckedAfterTheShortestWait) {
    GameScene* scene = startOn(BoardLayout().withSpareMove());
    ASSERT_NE(scene, nullptr);
    scene->isBusy = true;
    scene->moveScore = 450;  // enough for a praise picture, which marks the settle
    scene->fixJewelsBoard();
    step(8);
    EXPECT_TRUE(praiseShown(*scene).empty());
    EXPECT_EQ(scene->moveScore, 450);
    step(1);  // 0.15 s
    EXPECT_EQ(praiseShown(*scene), std::vector<std::string>{"great.png"});
    EXPECT_EQ(scene->moveScore, 0);
    EXPECT_TRUE(scene->isBusy) << "the hand-back waits for the items' delay";
    step(1);
    EXPECT_FALSE(scene->isBusy);
    expectConsistentBoard();
}

// The refill waits for the longer of the falls and the drop-ins.
TEST_F(GravityTest, TheRefillIsCheckedWhenTheLastJewelIsHome) {
    struct WaitCase {
        const char* name;
        std::vector<std::pair<int, int>> emptied;
        double wait;
    };
    const std::vector<WaitCase> cases = {
        {"one hole in the bottom row", {{0, 0}}, 0.42},  // falls 0.21, drop into row 7 0.42
        {"a whole column",
         {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}},
         0.63},  // falls win
    };
    for (const WaitCase& wait : cases) {
        SCOPED_TRACE(wait.name);
        GameScene* scene = startOn(BoardLayout());
        ASSERT_NE(scene, nullptr);
        empty(wait.emptied);
        scene->isBusy = true;
        scene->moveScore = 450;
        scene->fixJewelsBoard();
        step(framesFor(wait.wait) - 1);
        EXPECT_TRUE(praiseShown(*scene).empty());
        step(1);
        EXPECT_EQ(praiseShown(*scene).size(), 1u);
        expectConsistentBoard();
        director().reset();
    }
}

// Row 0 after the first line goes: the jewels above fall into a yellow line with the moved jewel. The
// cascade is scanned 0.2 s (the wait after a swap) + 0.42 s (the drop into row 7) after the swap's
// resolution, scores 30 + 10 per jewel and counts one step.
TEST_F(GravityTest, AFallThatLinesUpJewelsIsTheNextCascadeStep) {
    GameScene* scene = startOn(BoardLayout().row(0, 0, "R R Y R").row(1, 0, "V Y Y"));
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;

    swapAndResolve(0, 3, 0, 2);
    ASSERT_EQ(scene->session().score, 90);
    step(12 + 25);
    EXPECT_EQ(scene->comboCount, 0);
    EXPECT_EQ(scene->moveScore, 90);
    step(1);

    EXPECT_EQ(scene->comboCount, 1);
    EXPECT_EQ(token(0, 0), "V");
    for (int col : {1, 2, 3}) EXPECT_EQ(token(0, col), ".");
    std::vector<std::string> yellow;
    for (const engine::LabelBMFont* label : scoreLabels(*scene)) {
        if (usesFont(*label, "score_yellow.fnt")) yellow.push_back(label->getString());
    }
    EXPECT_EQ(yellow, (std::vector<std::string>{"40", "40", "40"}));
    EXPECT_EQ(scene->moveScore, 90 + 120);
    EXPECT_EQ(scene->session().score, 90 + 120);

    stepUntilIdle();
    EXPECT_EQ(scene->comboCount, 0);
    EXPECT_EQ(scene->moveScore, 0);
    EXPECT_GE(scene->session().score, 210);
    expectConsistentBoard();
    EXPECT_FALSE(anyLine(cellsOf(*scene)));
    EXPECT_EQ(jewelNodes(*scene), 64);

    nlohmann::json dump;
    scene->addToStateDump(dump);
    EXPECT_EQ(dump["game"]["comboCount"], 0);
    EXPECT_EQ(dump["game"]["moveScore"], 0);
}

// --- the settle ---

struct SettleCase {
    int comboCount;
    int moveScore;
    const char* picture;  // null for none
    std::vector<const GameServiceId*> unlocked;
};

TEST_F(GravityTest, ASettledMoveIsPraisedAndRewardedByItsStepsAndPoints) {
    const std::vector<SettleCase> cases = {
        {0, 0, nullptr, {}},
        {0, 449, nullptr, {}},
        {0, 450, "great.png", {}},
        {2, 0, nullptr, {}},
        {3, 0, "great.png", {&ACH_12}},
        {4, 0, "excellent.png", {&ACH_12}},
        {5, 0, "excellent.png", {&ACH_13}},
        {6, 0, "fantastic.png", {&ACH_13}},
        {7, 0, "fantastic.png", {&ACH_13}},
        {8, 0, "awesome.png", {&ACH_13}},
        {9, 0, "awesome.png", {&ACH_13}},
        {10, 0, "amazing.png", {&ACH_13}},
        {14, 0, "amazing.png", {&ACH_13}},
        {0, 599, "great.png", {}},
        {0, 600, "excellent.png", {}},
        {0, 800, "fantastic.png", {}},
        {0, 999, "fantastic.png", {}},
        {0, 1000, "awesome.png", {&ACH_09}},
        {0, 1200, "amazing.png", {&ACH_09}},
        {0, 1999, "amazing.png", {&ACH_09}},
        {0, 2500, "amazing.png", {&ACH_10}},
        {0, 3000, "amazing.png", {&ACH_11}},
        {3, 2000, "amazing.png", {&ACH_10, &ACH_12}},
    };
    GameScene* scene = startOn(BoardLayout().withSpareMove());
    ASSERT_NE(scene, nullptr);
    isSoundOn = true;
    for (const SettleCase& settle : cases) {
        SCOPED_TRACE(testing::Message() << settle.comboCount << " steps, " << settle.moveScore << " points");
        clearRecords();
        scene->isBusy = true;
        scene->comboCount = settle.comboCount;
        scene->moveScore = settle.moveScore;
        const std::size_t praiseBefore = praiseShown(*scene).size();

        scene->checkBoardAfterFillCompleted();

        std::vector<std::string> expected;
        for (const GameServiceId* id : settle.unlocked) expected.push_back(id->value());
        EXPECT_EQ(unlocks(), expected);
        const std::vector<std::string> praise = praiseShown(*scene);
        if (settle.picture == nullptr) {
            EXPECT_EQ(praise.size(), praiseBefore);
            EXPECT_TRUE(effectsPlayed().empty());
        } else {
            ASSERT_EQ(praise.size(), praiseBefore + 1);
            EXPECT_EQ(praise.back(), settle.picture);
            EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"combo"});
        }
        EXPECT_EQ(scene->comboCount, 0);
        EXPECT_EQ(scene->moveScore, 0);
        step(1);
        EXPECT_FALSE(scene->isBusy);
    }
}

TEST_F(GravityTest, ThePraisePictureRisesFadesAndGoes) {
    GameScene* scene = startOn(BoardLayout().withSpareMove());
    ASSERT_NE(scene, nullptr);
    scene->comboCount = 3;
    scene->checkBoardAfterFillCompleted();
    engine::Sprite* praise = nullptr;
    for (engine::Node* node : scene->boardLayer->getChildren()) {
        if (node->getLocalZOrder() == 4 && dynamic_cast<engine::Sprite*>(node))
            praise = static_cast<engine::Sprite*>(node);
    }
    ASSERT_NE(praise, nullptr);
    const engine::RefPtr<engine::Sprite> held(praise);
    EXPECT_EQ(praise->getPosition(), engine::Vec2(320, 470));

    step(6);  // the 0.1 s wait
    EXPECT_FLOAT_EQ(praise->getScale(), 1.0f);
    step(9);  // then 0.15 s to 1.2
    EXPECT_FLOAT_EQ(praise->getScale(), 1.2f);
    step(30);  // 0.5 s up by 30
    EXPECT_FLOAT_EQ(praise->getPosition().y, 500);
    EXPECT_EQ(praise->getOpacity(), 255);
    step(17);
    EXPECT_NE(praise->getParent(), nullptr);
    EXPECT_LT(praise->getOpacity(), 255);
    step(1);  // 0.3 s of fading: 1.05 s in all
    EXPECT_EQ(praise->getParent(), nullptr);
}

TEST_F(GravityTest, WithoutSoundTheSettlePlaysNothing) {
    GameScene* scene = startOn(BoardLayout());
    ASSERT_NE(scene, nullptr);
    isSoundOn = false;
    scene->comboCount = 12;
    scene->checkBoardAfterFillCompleted();
    EXPECT_EQ(praiseShown(*scene).size(), 1u);
    EXPECT_TRUE(effectsPlayed().empty());
}

}  // namespace
}  // namespace boardchain

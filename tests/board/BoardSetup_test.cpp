// The first board of a level: dealt without a line, dropped in row by row, and handed to the player
// when the last jewel lands.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Modes.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoardFixture.h"

namespace boardtest {
namespace {

class BoardSetupTest : public BoardFixture {
protected:
    // The first line of three equal colours on the board, as "row r" / "column c"; empty when none.
    static std::string firstLine(const GameScene& scene) {
        auto typeAt = [&](int row, int col) {
            const Jewel* jewel = scene.board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            return jewel != nullptr ? static_cast<int>(jewel->type) : -1;
        };
        for (int row = 0; row < kBoardSize; ++row) {
            for (int col = 0; col < kBoardSize; ++col) {
                const int type = typeAt(row, col);
                if (type < 0) return "empty cell " + std::to_string(row) + "," + std::to_string(col);
                if (col + 2 < kBoardSize && typeAt(row, col + 1) == type && typeAt(row, col + 2) == type) {
                    return "row " + std::to_string(row) + " from column " + std::to_string(col);
                }
                if (row + 2 < kBoardSize && typeAt(row + 1, col) == type && typeAt(row + 2, col) == type) {
                    return "column " + std::to_string(col) + " from row " + std::to_string(row);
                }
            }
        }
        return "";
    }
};

TEST_F(BoardSetupTest, NoDealtBoardHoldsALineOfThree) {
    for (int level : {1, 16}) {
        store().setInt("GLINTMERE_CLASSIC_SAVED_LEVEL", level);
        std::vector<bool> coloursSeen(8, false);
        for (long seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", seed " << seed);
            director().reset();
            srand48(seed);
            GameScene* scene = startGameWithoutWaiting(MODE_CLASSIC);
            ASSERT_NE(scene, nullptr);
            ASSERT_EQ(firstLine(*scene), "");
            for (const auto& row : scene->board) {
                for (const Jewel* jewel : row) {
                    ASSERT_EQ(jewel->special, SPECIAL_NONE);
                    ASSERT_LT(static_cast<int>(jewel->type), scene->session().numColors);
                    coloursSeen[static_cast<std::size_t>(jewel->type)] = true;
                }
            }
        }
        // Level 16 brings in dark yellow; before it only seven colours are dealt.
        EXPECT_EQ(coloursSeen[JEWEL_DARK_YELLOW], level == 16);
        for (int colour = JEWEL_RED; colour <= JEWEL_BLUE; ++colour)
            EXPECT_TRUE(coloursSeen[static_cast<std::size_t>(colour)]);
    }
}

TEST_F(BoardSetupTest, AColourIsRefusedWhereItWouldCompleteALineOfThree) {
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    // Row 4: R R . with a red pair beyond; column 6: two greens below (2, 6) and one above (5, 6).
    setBoard(BoardSketch()
                 .setRow(4, 0, {"R", "R", ".", "Y", "R", "R"})
                 .set(0, 6, "G")
                 .set(1, 6, "G")
                 .set(2, 6, ".")
                 .set(3, 6, "W")
                 .set(6, 1, "A")
                 .set(7, 1, "A")
                 .set(5, 2, "B")
                 .set(3, 2, "B"));
    const GameScene* scene = game();
    struct Case {
        const char* name;
        JEWEL_TYPE type;
        int row, col;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"a pair to the left", JEWEL_RED, 4, 2, false},
        {"another colour beside the pair", JEWEL_YELLOW, 4, 2, true},
        {"a pair to the right", JEWEL_RED, 4, 3, false},
        {"a pair below", JEWEL_GREEN, 2, 6, false},
        {"one below is not a pair", JEWEL_WHITE, 2, 6, true},
        {"a pair above", JEWEL_AQUA, 5, 1, false},
        {"between one above and one below", JEWEL_BLUE, 4, 2, false},
        {"a colour seen nowhere near", JEWEL_VIOLET, 4, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scene->isValidJewelType(c.type, c.row, c.col), c.valid);
    }
}

// Frames of 1/60 s: the drop's actions advance from the frame in which the scene enters, so after
// n frames of the running scene they have run n / 60 s.
TEST_F(BoardSetupTest, RowsLandFromTheBottomUpATenthOfASecondApartWithABounce) {
    engine::Scene* root = GameScene::scene();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildren().size(), 1u);
    auto* scene = dynamic_cast<GameScene*>(root->getChildren().front());
    ASSERT_NE(scene, nullptr);
    director().runWithScene(root);
    auto at = [scene](int row, int col) {
        return scene->board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    };
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Jewel* jewel = at(row, col);
            ASSERT_NE(jewel, nullptr);
            EXPECT_EQ(jewel->getParent(), scene->boardLayer);
            EXPECT_EQ(jewel->getLocalZOrder(), 2);
            EXPECT_EQ(jewel->x, cellX(col));
            EXPECT_EQ(jewel->y, cellY(row));
            EXPECT_EQ(jewel->getPosition(), engine::Vec2(cellX(col), static_cast<float>(row * 72 + 1136)));
        }
    }

    // Row r falls for r * 0.1 + 0.5 s to 8 below its cell, rises 8 above in 0.05 s, settles in 0.05 s.
    // heights[f][r]: the height of row r's jewels after f frames.
    constexpr int kFrames = 80;
    std::vector<std::vector<float>> heights;
    for (int frame = 0; frame <= kFrames; ++frame) {
        if (frame > 0) step();
        std::vector<float> rows;
        for (int row = 0; row < kBoardSize; ++row) {
            const float y = at(row, 3)->getPositionY();
            EXPECT_EQ(at(row, 7)->getPositionY(), y) << "a row moves as one";
            rows.push_back(y);
        }
        heights.push_back(rows);
    }
    for (int row = 0; row < kBoardSize; ++row) {
        SCOPED_TRACE(row);
        const int landing = 30 + 6 * row;
        const float y = cellY(row);
        EXPECT_GT(heights[static_cast<std::size_t>(landing - 1)][static_cast<std::size_t>(row)], y - 8);
        EXPECT_FLOAT_EQ(heights[static_cast<std::size_t>(landing)][static_cast<std::size_t>(row)], y - 8);
        EXPECT_FLOAT_EQ(heights[static_cast<std::size_t>(landing + 3)][static_cast<std::size_t>(row)], y + 8);
        EXPECT_FLOAT_EQ(heights[static_cast<std::size_t>(landing + 6)][static_cast<std::size_t>(row)], y);
        EXPECT_FLOAT_EQ(heights[kFrames][static_cast<std::size_t>(row)], y);
        EXPECT_EQ(at(row, 3)->getPositionX(), cellX(3));
    }
}

TEST_F(BoardSetupTest, PlayStartsWhenTheLastJewelHasLanded) {
    // The scene's first frame is the drop's first.
    GameScene* scene = startGameWithoutWaiting(MODE_ENDLESS);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->session().gameState, 0);
    EXPECT_FALSE(scene->isBusy);
    EXPECT_FALSE(director().getScheduler().isUpdateScheduled(scene));
    step(76);
    EXPECT_EQ(scene->session().gameState, 0);
    EXPECT_FALSE(director().getScheduler().isUpdateScheduled(scene));
    step(1);
    EXPECT_EQ(scene->session().gameState, 1);
    EXPECT_TRUE(director().getScheduler().isUpdateScheduled(scene));
    EXPECT_FALSE(scene->isBusy);
    // Every jewel rests in its own cell.
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Jewel* jewel = jewelAt(row, col);
            ASSERT_NE(jewel, nullptr);
            EXPECT_EQ(jewel->row, row);
            EXPECT_EQ(jewel->col, col);
            EXPECT_EQ(jewel->getPosition(), engine::Vec2(cellX(col), cellY(row)));
        }
    }
}

}  // namespace
}  // namespace boardtest

// A game at rest asks for no new pictures: a window showing it sleeps. Drawn through a counting
// renderer under the director's WhenChanged policy, as the desktop window draws.

#include <gtest/gtest.h>

#include "app/Modes.h"
#include "engine/core/Director.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/TestRenderer.h"

namespace boardtest {
namespace {

class BoardAtRestTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        director().setRenderer(&renderer);
        director().setDrawPolicy(engine::Director::DrawPolicy::WhenChanged);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        BoardFixture::TearDown();
    }

    int drawnOver(int frames) {
        const int before = renderer.frames;
        step(frames);
        return renderer.frames - before;
    }

    engine::testing::TestRenderer renderer;
};

TEST_F(BoardAtRestTest, ADealtBoardAtRestDrawsNothingAndATapDrawsTheSelection) {
    ASSERT_NE(startGame(MODE_CLASSIC), nullptr);
    stepUntilIdle();
    step(60);
    EXPECT_EQ(drawnOver(600), 0) << "ten seconds at rest";
    touchDown(cellCentre(3, 3));
    EXPECT_GE(renderer.frames, 1);
    EXPECT_NE(game()->selectedJewel, nullptr);
}

}  // namespace
}  // namespace boardtest

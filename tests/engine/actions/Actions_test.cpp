// Timing of the concrete actions, stepped headless with fixed frame times. "After k frames" means k
// director steps after the action was started between two frames.

#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/ReducedFlashing.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::kFrame;

// Runs actions on nodes of a live scene and compares position, scale, opacity, visibility and
// call-back counts with values worked out from the durations. The fixture starts a scene with one
// node in it; a test starts an action on that node or on one it adds, then moves time on through
// the director, the only clock here. The default frame is 1/60 s, so 0.5 s is 30 frames. Longer
// frames of 0.04 to 0.1 s are used where time left over at the end of one step has to reach the
// next.
class ActionsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runNewScene();
        node_ = Node::create();
        // The parent's reference keeps the node alive once the pool drops its own at the end of
        // the first frame.
        scene_->addChild(node_);
    }

    // Neither pointer owns anything: the director keeps the scene and the scene keeps the node, so
    // both hold only while that scene runs.
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

// Frame counts are totals, not gaps, so a list must be in ascending order: 15 followed by 29 steps
// 14 more frames.
struct Sample {
    int frames;  // total frames stepped since the start
    float x, y;
};

// The count of stepped frames carries over from sample to sample. A sample at frame 0 is checked
// before any step, which shows the state straight after the action was started.
void expectPath(Node* node, const std::vector<Sample>& samples, double dt = kFrame) {
    int stepped = 0;
    for (const Sample& sample : samples) {
        for (; stepped < sample.frames; ++stepped) Director::shared().step(dt);
        EXPECT_NEAR(node->getPositionX(), sample.x, 1e-3) << "after " << sample.frames << " frames";
        EXPECT_NEAR(node->getPositionY(), sample.y, 1e-3) << "after " << sample.frames << " frames";
    }
}

TEST_F(ActionsTest, MoveToInterpolatesFromWhereTheNodeIsWhenItStarts) {
    node_->setPosition(20, 40);
    node_->runAction(MoveTo::create(0.5, {120, 0}));
    node_->setPosition(0, 0);  // after runAction: the start was taken already
    // One frame is 1/30 of the way: 20 + 100/30 = 23.333 and 40 - 40/30 = 38.667. A start taken at
    // the first step would give 4 and 0 instead. The sample at frame 45 shows that the node stays
    // at the target.
    expectPath(
        node_,
        {{0, 0, 0}, {1, 23.333f, 38.667f}, {15, 70, 20}, {29, 116.667f, 1.333f}, {30, 120, 0}, {45, 120, 0}});
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MoveByAddsItsDeltaOverTheDuration) {
    node_->setPosition(10, 10);
    node_->runAction(MoveBy::create(0.3, {30, -60}));
    // 0.3 s is 18 frames. Halfway, at frame 9, the node has moved by (15, -30) to (25, -20), and
    // past the end nothing more is added.
    expectPath(node_, {{9, 25, -20}, {17, 38.333f, -46.667f}, {18, 40, -50}, {20, 40, -50}});
}

TEST_F(ActionsTest, ScaleToUniformAndPerAxis) {
    struct Case {
        float startX, startY;
        double duration;
        float endX, endY;
        int frames;
        float x, y;
    };
    // Half the duration gives the mean of start and end on each axis: 0.4 s is 24 frames, so 12
    // frames from 1 to 0.2 give 0.6. The last row runs far past its 6 frames to show that the
    // scale does not overshoot.
    const Case cases[] = {
        {1, 1, 0.2, 2, 2, 6, 1.5f, 1.5f},     {1, 1, 0.2, 2, 2, 12, 2, 2},
        {1, 1, 0.4, 0.2f, 1, 12, 0.6f, 1},    {1, 1, 0.4, 0.2f, 1, 24, 0.2f, 1},
        {0.5f, 2, 0.1, 1, 1, 3, 0.75f, 1.5f}, {0.5f, 2, 0.1, 1, 1, 100, 1, 1},
    };
    for (const Case& c : cases) {
        // A new node for each case keeps scales and unfinished actions of earlier cases out of the
        // result.
        Node* node = Node::create();
        scene_->addChild(node);
        node->setScaleX(c.startX);
        node->setScaleY(c.startY);
        // Equal ends go through the one-value create, so both factories are covered, the uniform
        // one also from unequal starting scales.
        node->runAction(c.endX == c.endY ? ScaleTo::create(c.duration, c.endX)
                                         : ScaleTo::create(c.duration, c.endX, c.endY));
        stepFrames(c.frames);
        EXPECT_NEAR(node->getScaleX(), c.x, 1e-5) << c.frames;
        EXPECT_NEAR(node->getScaleY(), c.y, 1e-5) << c.frames;
    }
}

TEST_F(ActionsTest, FadeOutGoesFromTheStartingOpacityToZero) {
    struct Case {
        std::uint8_t start;
        int frames;
        int opacity;
    };
    // Opacity is rounded to the nearest whole number: 255 * 12/24 = 127.5 gives 128, and one frame
    // before the end 255/24 = 10.625 gives 11. Cutting off the fraction would give 127 and 10.
    const Case cases[] = {{255, 0, 255}, {255, 12, 128}, {255, 23, 11},
                          {255, 24, 0},  {200, 6, 150},  {200, 30, 0}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene_->addChild(node);
        node->setOpacity(c.start);
        node->runAction(FadeOut::create(0.4));
        stepFrames(c.frames);
        EXPECT_EQ(node->getOpacity(), c.opacity) << "from " << int(c.start) << " after " << c.frames;
    }
}

// Frames 1..n: is the node visible after that frame?
std::vector<bool> visibilityOver(Node* node, int frames) {
    // Entry 0 holds the state after frame 1, which is why callers look up frame - 1.
    std::vector<bool> seen;
    for (int i = 0; i < frames; ++i) {
        Director::shared().step(kFrame);
        seen.push_back(node->isVisible());
    }
    return seen;
}

TEST_F(ActionsTest, OneBlinkHidesAtOnceAndShowsFromHalfway) {
    node_->runAction(Blink::create(0.3, 1));
    // The node is hidden inside runAction already, so no visible frame slips in before the first
    // step.
    EXPECT_FALSE(node_->isVisible());
    const std::vector<bool> seen = visibilityOver(node_, 20);
    for (int frame = 1; frame <= 20; ++frame) {
        // 0.15 s is frame 9; the end at frame 18 restores the visibility the node had.
        EXPECT_EQ(seen[static_cast<std::size_t>(frame - 1)], frame >= 9) << "frame " << frame;
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ThreeBlinksOverOneSecond) {
    node_->runAction(Blink::create(1.0, 3));
    const std::vector<bool> seen = visibilityOver(node_, 62);
    for (int frame = 1; frame <= 62; ++frame) {
        // Each blink takes 20 frames, hidden for the first 10 and shown from the 10th. Frames 20
        // and 40 open the next blink and are hidden; frame 60 also has remainder 0, but there the
        // action has ended, so it needs its own condition.
        const bool expected = frame >= 60 || (frame % 20) >= 10;
        EXPECT_EQ(seen[static_cast<std::size_t>(frame - 1)], expected) << "frame " << frame;
    }
}

TEST_F(ActionsTest, BlinkRestoresAHiddenNodeToHidden) {
    node_->setVisible(false);
    node_->runAction(Blink::create(0.2, 2));
    stepFrames(4);  // second half of the first slice
    EXPECT_TRUE(node_->isVisible());
    // Frame 12 completes the 0.2 s. A blink that ended by simply showing the node would fail here,
    // since the node was hidden before it began.
    stepFrames(8);
    EXPECT_FALSE(node_->isVisible());
}

TEST_F(ActionsTest, BlinkStoppedHalfwayRestoresVisibility) {
    node_->runAction(Blink::create(1.0, 1));
    stepFrames(5);
    // Five frames lie well inside the hidden half of 0.5 s. Were the node visible here, the check
    // after stopping would prove nothing.
    ASSERT_FALSE(node_->isVisible());
    node_->stopAllActions();
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionsTest, UnderReducedFlashingABlinkIsASteadyHalfOpacityWithTheSameTimeAndCallBack) {
    setReducedFlashing(true);
    node_->setOpacity(200);
    int calls = 0;
    int calledAt = 0;
    node_->runAction(Sequence::create({Blink::create(0.3, 3), CallFunc::create([&] { ++calls; })}));
    // A second node whose blink lasts 60 frames is still blinking after the 20 stepped here, so it
    // can be stopped midway.
    RefPtr<Node> stopped(Node::create());
    stopped->setOpacity(255);
    node_->addChild(stopped.get());
    stopped->runAction(Blink::create(1.0, 2));
    for (int frame = 1; frame <= 20; ++frame) {
        stepFrames(1);
        // Notes the first frame in which the call-back has run; later frames leave it alone.
        if (calls == 1 && calledAt == 0) calledAt = frame;
        EXPECT_TRUE(node_->isVisible()) << "frame " << frame;
        // Frame 18 ends the 0.3 s blink and gives the opacity back, so the halved value holds only
        // before it.
        if (frame < 18) {
            EXPECT_EQ(node_->getOpacity(), 100) << "frame " << frame;
        }
    }
    EXPECT_EQ(calledAt, 18) << "the call-back as at full flashing";
    EXPECT_EQ(node_->getOpacity(), 200) << "its opacity back at the end";
    // Halving cuts the fraction off: 255 / 2 gives 127, unlike the rounding of a fade.
    EXPECT_EQ(stopped->getOpacity(), 127);
    stopped->stopAllActions();
    EXPECT_EQ(stopped->getOpacity(), 255) << "and when stopped";
    EXPECT_TRUE(stopped->isVisible());
    // The setting belongs to no node or scene, so it is put back for the tests that follow.
    setReducedFlashing(false);
}

TEST_F(ActionsTest, DelayThenCallbackFiresInTheFrameTheDelayIsReached) {
    struct Case {
        double delay;
        double dt;
        int firingFrame;
    };
    // The call-back fires in the first frame whose total time reaches the delay: 0.25 s at 0.1 s a
    // frame is passed at 0.3, frame 3. Where the delay is a whole number of frames, as with 30
    // frames of 1/30 s, summing fractions must not push it a frame later. A delay of 0 still waits
    // for the first step.
    const Case cases[] = {
        {0.25, 1.0 / 60, 15}, {0.25, 0.1, 3},      {0.26, 1.0 / 60, 16}, {0.1, 0.05, 2},
        {0, 1.0 / 60, 1},     {0.01, 1.0 / 60, 1}, {1.0, 1.0 / 30, 30},
    };
    for (const Case& c : cases) {
        int calls = 0;
        int firedAt = 0;
        node_->runAction(Sequence::create({DelayTime::create(c.delay), CallFunc::create([&] { ++calls; })}));
        // Three extra frames would reveal a second call. They also see the sequence finished
        // before the counters its call-back refers to go out of scope.
        for (int frame = 1; frame <= c.firingFrame + 3; ++frame) {
            director().step(c.dt);
            if (calls == 1 && firedAt == 0) firedAt = frame;
        }
        EXPECT_EQ(calls, 1) << c.delay << " s at " << c.dt;
        EXPECT_EQ(firedAt, c.firingFrame) << c.delay << " s at " << c.dt;
    }
}

TEST_F(ActionsTest, SequenceHandsLeftOverTimeToTheNextStep) {
    // Frame 1 covers 0.07 of the first 0.1 s, so x is 60 * 0.7 = 42; in frame 2 the second move
    // gets 0.04 s and y is 60 * 0.4 = 24.
    node_->runAction(Sequence::create({MoveTo::create(0.1, {60, 0}), MoveTo::create(0.1, {60, 60})}));
    // 0.07 s frames: the first move ends 0.03 s into frame 2 and the second uses the other 0.04 s.
    expectPath(node_, {{1, 42, 0}, {2, 60, 24}, {3, 60, 60}}, 0.07);
}

TEST_F(ActionsTest, SequenceCarriesThroughSeveralShortSteps) {
    std::vector<int> calls;
    node_->runAction(Sequence::create({DelayTime::create(0.02), CallFunc::create([&] { calls.push_back(1); }),
                                       DelayTime::create(0.02), CallFunc::create([&] { calls.push_back(2); }),
                                       MoveBy::create(0.02, {100, 0})}));
    // One step crosses both delays and both call-backs, using 0.04 s. The remaining 0.01 s is half
    // of the move, hence x = 50.
    director().step(0.05);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
}

TEST_F(ActionsTest, ZeroDurationStepsRunInTheirFirstFrame) {
    int calls = 0;
    node_->runAction(Sequence::create({MoveTo::create(0, {5, 5}), CallFunc::create([&] { ++calls; })}));
    // The move has no duration to divide by, yet lands exactly on its target and uses up none of
    // the frame, so the call-back runs in the same step.
    director().step(kFrame);
    EXPECT_EQ(node_->getPosition(), Vec2(5, 5));
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, SpawnRunsItsPartsTogetherAndEndsWithTheLongest) {
    int ends = 0;
    node_->runAction(Sequence::create({Spawn::create({MoveBy::create(0.2, {100, 0}), FadeOut::create(0.4)}),
                                       CallFunc::create([&] { ++ends; })}));
    stepFrames(6);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    // A quarter of the fade is done: 255 * 0.75 = 191.25, rounded to 191, while the shorter move
    // is at its half.
    EXPECT_EQ(node_->getOpacity(), 191);
    stepFrames(6);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node_->getOpacity(), 128);
    // Frame 23 is one short of the fade's 0.4 s. The move ended at frame 12, so a call-back by now
    // would mean the spawn had ended with its shortest part.
    stepFrames(11);
    EXPECT_EQ(ends, 0);
    stepFrames(1);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(ActionsTest, SpawnPassesOnWhatItsLongestPartLeft) {
    node_->runAction(Sequence::create(
        {Spawn::create({DelayTime::create(0.1), DelayTime::create(0.15)}), MoveBy::create(0.1, {100, 0})}));
    // Frame 4 reaches 0.16 s, 0.01 s past the longer delay, so the move has gone 10. Passing on
    // the 0.06 s left by the shorter delay would give 60.
    expectPath(node_, {{3, 0, 0}, {4, 10, 0}, {5, 50, 0}, {7, 100, 0}}, 0.04);
}

TEST_F(ActionsTest, RepeatForeverPulsesWithoutEnd) {
    node_->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.2, 0.9f), ScaleTo::create(0.2, 1.0f)})));
    // One round is 24 frames, so frame 240 closes the tenth round and frame 246 is a quarter into
    // the next. Time lost or gained at each turn would add up and show there.
    const std::pair<int, float> table[] = {{6, 0.95f},  {12, 0.9f}, {18, 0.95f}, {24, 1.0f},
                                           {30, 0.95f}, {36, 0.9f}, {240, 1.0f}, {246, 0.95f}};
    int stepped = 0;
    for (const auto& [frames, scale] : table) {
        stepFrames(frames - stepped);
        stepped = frames;
        EXPECT_NEAR(node_->getScale(), scale, 1e-4) << "after " << frames << " frames";
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftOverTimeIntoTheNextRound) {
    int calls = 0;
    node_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })})));
    // 0.07 s frames reach 0.1, 0.2, 0.3, 0.4 in frames 2, 3, 5 and 6.
    const int expected[] = {0, 1, 2, 2, 3, 4, 4, 5};
    // A round that began anew on a frame edge would fire only every second frame, giving 4 calls
    // after 8 frames instead of 5.
    for (int frame = 1; frame <= 8; ++frame) {
        director().step(0.07);
        EXPECT_EQ(calls, expected[frame - 1]) << "frame " << frame;
    }
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
    int calls = 0;
    // A round of an instant action takes no time, so filling the frame with rounds would never
    // end; one round a step is the rule.
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    stepFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, CallFuncNPassesTheNodeRunningIt) {
    Node* seen = nullptr;
    node_->runAction(CallFuncN::create([&](Node* node) { seen = node; }));
    stepFrames(1);
    EXPECT_EQ(seen, node_);
}

TEST_F(ActionsTest, MethodCallbacksReachTheirObject) {
    struct Counter final : Node {
        int plain = 0;
        Node* withNode = nullptr;
        void onPlain() { ++plain; }
        void onNode(Node* node) { withNode = node; }
    };
    // The counter is not in the scene, so this reference keeps it alive after the pool lets go at
    // the end of the frame.
    RefPtr<Counter> counter(createAutoreleased<Counter>());
    node_->runAction(Sequence::create({CallFunc::create(counter.get(), &Counter::onPlain),
                                       CallFuncN::create(counter.get(), &Counter::onNode)}));
    stepFrames(1);
    EXPECT_EQ(counter->plain, 1);
    // The node handed over is the one running the action, not the object whose method is called.
    EXPECT_EQ(counter->withNode, node_);
}

TEST_F(ActionsTest, DurationsOfComposites) {
    // A sequence adds its parts up, 0.25 + 0.5 + 0, with the call-back counting as zero; a spawn
    // takes its longest part.
    EXPECT_DOUBLE_EQ(
        Sequence::create({DelayTime::create(0.25), MoveBy::create(0.5, {}), CallFunc::create({})})
            ->getDuration(),
        0.75);
    EXPECT_DOUBLE_EQ(Spawn::create({DelayTime::create(0.25), FadeOut::create(0.4)})->getDuration(), 0.4);
}

TEST_F(ActionsTest, InvalidActionsAreRefusedAtCreation) {
    EXPECT_EQ(MoveTo::create(-0.1, {}), nullptr);
    // NaN is neither below nor above zero, so a plain test for negative durations would let it
    // through.
    EXPECT_EQ(DelayTime::create(std::nan("")), nullptr);
    EXPECT_EQ(Blink::create(0.3, 0), nullptr);
    // One null part refuses the whole composite, so a refused inner action is noticed at the
    // outermost create.
    EXPECT_EQ(Sequence::create({DelayTime::create(0.1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    // A step after the refusals shows that nothing half-made was left on the node.
    stepFrames(1);
}

}  // namespace
}  // namespace engine

// Per-frame updates and timers: the frame they first run in, their order, and call-backs that change
// the schedule while it runs.

#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::CountedNode;
using testing::kFrame;

// Stores the frame time before calling the hook, because the hook may remove the node from its
// parent and nothing here touches the node afterwards. An empty hook is skipped, since calling an
// empty std::function throws.
class UpdatingNode final : public Node {
public:
    static UpdatingNode* create() { return createAutoreleased<UpdatingNode>(); }
    void update(float dt) override {
        updates.push_back(dt);
        if (onUpdate) onUpdate();
    }
    std::vector<float> updates;
    std::function<void()> onUpdate;
};

class SchedulerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runNewScene();
    }
    Scene* scene_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(SchedulerTest, UpdateRunsEveryFrameFromTheNextOneWithTheFrameTime) {
    UpdatingNode* node = UpdatingNode::create();
    scene_->addChild(node);
    node->scheduleUpdate();
    EXPECT_TRUE(director().getScheduler().isUpdateScheduled(node));
    stepFrames(3, 0.02);
    // The step takes a double but update receives a float, so the expected values are written as
    // 0.02f to match exactly.
    EXPECT_EQ(node->updates, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    node->unscheduleUpdate();
    stepFrames(2);
    EXPECT_EQ(node->updates.size(), 3u);
}

TEST_F(SchedulerTest, OneShotTimerFiresInTheFrameItsDelayIsReached) {
    struct Case {
        float delay;
        double dt;
        int firingFrame;
    };
    // The frame is the delay divided by the step, rounded up, and at least 1: 0.25 s at 60 frames
    // a second is frame 15, and 0.01 s is already passed in frame 1. In the last row three steps
    // of 0.1 must count as reaching 0.3 despite rounding, or it would fire in frame 4.
    const Case cases[] = {{0.25f, 1.0 / 60, 15}, {0.01f, 1.0 / 60, 1}, {0, 1.0 / 60, 1}, {0.3f, 0.1, 3}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene_->addChild(node);
        int firedAt = 0;
        int frame = 0;
        node->scheduleOnce([&](float) { firedAt = frame; }, c.delay, "once");
        // Counts in the outer variable so the call-back can read the current frame. The five extra
        // frames would expose a second firing, which would overwrite firedAt.
        for (frame = 1; frame <= c.firingFrame + 5; ++frame) director().step(c.dt);
        EXPECT_EQ(firedAt, c.firingFrame) << c.delay;
        EXPECT_FALSE(director().getScheduler().isScheduled(node, "once"));
    }
}

TEST_F(SchedulerTest, ATimerScheduledBeforeTheTimersOfItsFrameWaitsForTheNextFrame) {
    Node* node = Node::create();
    scene_->addChild(node);
    // Posted calls run early in the step, before the timers. A timer made there has no delay and
    // still sits out that frame, unlike one made between steps, which may fire in the very next
    // one.
    MainQueue::post([&] { node->scheduleOnce([&](float) { calls_.push_back("posted"); }, 0, "t"); });
    stepFrames(1);
    EXPECT_TRUE(calls_.empty());
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"posted"}));
}

TEST_F(SchedulerTest, RepeatingTimerKeepsItsRhythm) {
    Node* node = Node::create();
    scene_->addChild(node);
    std::vector<int> frames;
    int frame = 0;
    // The overshoot is carried over: the first firing comes at 0.12 s, yet the next is due at 0.20
    // s, not 0.22 s. Restarting the count at each firing would give frames 3, 6, 9 instead.
    node->schedule([&](float) { frames.push_back(frame); }, 0.1f, "tick");
    for (frame = 1; frame <= 20; ++frame) director().step(0.04);
    // 0.04 s frames pass 0.1, 0.2, ... in frames 3, 5, 8, 10, 13, 15, 18, 20.
    EXPECT_EQ(frames, (std::vector<int>{3, 5, 8, 10, 13, 15, 18, 20}));
}

TEST_F(SchedulerTest, TimersFireInScheduleOrderBeforeUpdates) {
    UpdatingNode* node = UpdatingNode::create();
    scene_->addChild(node);
    node->onUpdate = [&] { calls_.push_back("update"); };
    node->scheduleUpdate();
    Node* other = Node::create();
    scene_->addChild(other);
    // Scheduled first although its node joined the scene last, so schedule order decides, not tree
    // order. Both timers use the key "a" without clashing, because a key belongs to its node.
    other->scheduleOnce([&](float) { calls_.push_back("other"); }, 0, "a");
    node->scheduleOnce([&](float) { calls_.push_back("node"); }, 0, "a");
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"other", "node", "update"}));
}

TEST_F(SchedulerTest, SameKeyReplacesTheTimer) {
    Node* node = Node::create();
    scene_->addChild(node);
    node->scheduleOnce([&](float) { calls_.push_back("first"); }, 0.05f, "k");
    node->scheduleOnce([&](float) { calls_.push_back("second"); }, 0.1f, "k");
    // Ten frames are about 0.17 s, past both delays, so the replaced timer would have shown up by
    // now.
    stepFrames(10);
    EXPECT_EQ(calls_, (std::vector<std::string>{"second"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleOrReplaceTheirOwnTimer) {
    Node* node = Node::create();
    scene_->addChild(node);
    int ticks = 0;
    node->schedule(
        [&](float) {
            if (++ticks == 2) node->unschedule("tick");
        },
        0, "tick");
    node->scheduleOnce(
        [&](float) {
            calls_.push_back("once");
            // Reuses the key of the timer that is just firing. Clearing away the finished timer
            // must not take this new one with it; it fires one frame later.
            node->scheduleOnce([&](float) { calls_.push_back("again"); }, 0, "once");
        },
        0, "once");
    stepFrames(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(calls_, (std::vector<std::string>{"once", "again"}));
}

TEST_F(SchedulerTest, TimersOfNodesOutsideTheRunningSceneWait) {
    RefPtr<Node> node(Node::create());
    node->scheduleOnce([&](float) { calls_.push_back("fired"); }, 0.05f, "t");
    stepFrames(10);
    EXPECT_TRUE(calls_.empty());
    scene_->addChild(node.get());
    // Three frames are exactly the 0.05 s delay, so the ten frames spent outside the scene did not
    // count, nor were they made up for on entering.
    stepFrames(3);
    EXPECT_EQ(calls_, (std::vector<std::string>{"fired"}));
}

TEST_F(SchedulerTest, PauseAllStopsEverythingUntilResumed) {
    UpdatingNode* node = UpdatingNode::create();
    scene_->addChild(node);
    node->scheduleUpdate();
    node->scheduleOnce([&](float) { calls_.push_back("timer"); }, 0.05f, "t");
    Scheduler& scheduler = director().getScheduler();
    scheduler.pauseAll();
    stepFrames(10);
    EXPECT_TRUE(node->updates.empty());
    EXPECT_TRUE(calls_.empty());
    scheduler.resumeAll();
    stepFrames(3);
    EXPECT_EQ(node->updates.size(), 3u);
    EXPECT_EQ(calls_, (std::vector<std::string>{"timer"}));
}

TEST_F(SchedulerTest, AnUpdateThatRemovesItsOwnNodeIsSafe) {
    UpdatingNode* node = UpdatingNode::create();
    scene_->addChild(node);
    // Changes the schedule while the scheduler is walking through it. The node after this one must
    // still get its update in that same frame, hence two updates for two frames.
    node->onUpdate = [node] { node->removeFromParent(); };
    node->scheduleUpdate();
    UpdatingNode* later = UpdatingNode::create();
    scene_->addChild(later);
    later->scheduleUpdate();
    stepFrames(2);
    EXPECT_EQ(later->updates.size(), 2u);
    EXPECT_TRUE(scene_->getChildren().size() == 1);
}

TEST_F(SchedulerTest, ADestroyedNodeLeavesNoUpdateBehind) {
    {
        CountedNode* node = CountedNode::create();
        scene_->addChild(node);
        node->scheduleUpdate();
        scene_->removeChild(node, false);  // no clean-up: the update stays scheduled until destruction
    }
    stepFrames(1);
    // A scheduled update does not hold a reference, so once the pool lets go in the step above,
    // the node is destroyed with its update still registered.
    EXPECT_EQ(CountedNode::alive(), 0);
    stepFrames(2);  // under ASan: no update reaches the destroyed node
}

TEST_F(SchedulerTest, TimersKeepTheirNodeAliveUntilUnscheduled) {
    {
        CountedNode* node = CountedNode::create();
        node->schedule([](float) {}, 0, "forever");
    }
    stepFrames(2);
    EXPECT_EQ(CountedNode::alive(), 1);
    // A timer does hold its node, which has no parent and has already left the pool. Removing the
    // timers therefore drops the last reference at once, without another step.
    director().getScheduler().removeAll();
    EXPECT_EQ(CountedNode::alive(), 0);
}

}  // namespace
}  // namespace engine

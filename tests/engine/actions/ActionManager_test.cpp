// The action manager: order, the frame an action starts advancing in, lifetimes of targets and
// call-back objects, and call-backs that change the tree or the actions under the manager's feet.

#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/MainQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using testing::CountedNode;
using testing::kFrame;

// Each test gets a fresh running scene, and its call-backs write their names into calls_, so that
// one comparison shows both which of them ran and in what order.
class ActionManagerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runNewScene();
    }

    // The scene keeps the node alive, so the plain pointer stays good only while the node remains
    // its child.
    Node* addNode() {
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> calls_;
};

// The order is that of the runAction calls across all nodes. Handling the actions node by node
// would give b, a1, a2, c instead. At 60 frames a second 0.1 s is over in the sixth frame, hence
// five silent frames and then one.
TEST_F(ActionManagerTest, CallbacksDueInOneFrameRunInTheOrderTheirActionsStarted) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    auto record = [this](const char* name) {
        return CallFunc::create([this, name] { calls_.push_back(name); });
    };
    b->runAction(Sequence::create({DelayTime::create(0.1), record("b")}));
    a->runAction(Sequence::create({DelayTime::create(0.1), record("a1")}));
    c->runAction(Sequence::create({DelayTime::create(0.1), record("c")}));
    a->runAction(Sequence::create({DelayTime::create(0.1), record("a2")}));
    stepFrames(5);
    EXPECT_TRUE(calls_.empty());
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"b", "a1", "c", "a2"}));
}

// The new action joins the manager while it is going through its actions. It must not be reached
// in that same pass, even though it is instant and due at once.
TEST_F(ActionManagerTest, AnActionStartedByACallbackFirstAdvancesInTheNextFrame) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(CallFunc::create([&] {
        calls_.push_back("a");
        b->runAction(CallFunc::create([&] { calls_.push_back("b"); }));
    }));
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a"}));
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ActionManagerTest, AnActionStartedEarlierInAFrameThanTheActionsPhaseWaitsForTheNextFrame) {
    // Posted work, input and timers all run before the actions of their frame.
    Node* node = addNode();
    MainQueue::post([&] { node->runAction(CallFunc::create([&] { calls_.push_back("posted"); })); });
    node->scheduleOnce([&](float) { node->runAction(CallFunc::create([&] { calls_.push_back("timer"); })); },
                       0, "t");
    // This frame runs the posted work and the timer, which only start their actions. The next one
    // runs both, in the order they were started.
    stepFrames(1);
    EXPECT_TRUE(calls_.empty());
    stepFrames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"posted", "timer"}));
}

// Time outside the running scene does not count: ten frames leave the node at 0, then three of the
// move's six frames bring it to 50. Leaving without cleanup keeps the half-done move, which
// carries on to 100 once the node is back.
TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(0.1, {100, 0}));
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    scene_->addChild(node.get());
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    node->removeFromParentAndCleanup(false);
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    scene_->addChild(node.get());
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(ActionManagerTest, TheManagerKeepsTargetsAliveUntilTheirActionsEnd) {
    ASSERT_EQ(CountedNode::alive(), 0);
    {
        RefPtr<CountedNode> node(CountedNode::create());
        scene_->addChild(node.get());
        node->runAction(DelayTime::create(0.1));
        node->removeFromParentAndCleanup(false);
        // Leaving the scene paused the node's actions. Resuming them by hand lets the delay run
        // out with the node outside the tree, so that once this block ends and the pool lets go,
        // the manager alone holds it.
        director().getActionManager().resumeTarget(node.get());
    }
    stepFrames(5);
    EXPECT_EQ(CountedNode::alive(), 1);
    stepFrames(1);
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(ActionManagerTest, KeepAliveHoldsTheCallbackObjectUntilTheActionGoes) {
    Node* runner = addNode();
    bool reached = false;
    {
        CountedNode* owner = CountedNode::create();
        // The owner is never put into the scene; handing it over as the second argument is what
        // keeps it alive. The call-back reads the tag set afterwards, which shows that the object
        // is still whole when it is used.
        runner->runAction(Sequence::create(
            {DelayTime::create(0.05),
             CallFunc::create([owner, &reached] { reached = owner->getTag() == 7; }, owner)}));
        owner->setTag(7);
    }
    stepFrames(1);  // the pool lets go of the owner here: only the call-back keeps it
    EXPECT_EQ(CountedNode::alive(), 1);
    stepFrames(2);
    EXPECT_TRUE(reached);
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(ActionManagerTest, ACallbackThatRemovesItsNodeWithCleanupEndsTheSequenceSafely) {
    CountedNode* node = CountedNode::create();
    scene_->addChild(node);
    int after = 0;
    node->runAction(Sequence::create({DelayTime::create(0.05),
                                      CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
                                      CallFunc::create([&] { ++after; })}));
    // A second action on the same node, so that the manager still has one to deal with when the
    // first removes its target. The cleanup must drop this one too, or it would keep the node
    // alive past the third frame.
    node->runAction(MoveBy::create(1.0, {100, 0}));
    stepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(CountedNode::alive(), 0);
    stepFrames(3);
    EXPECT_EQ(after, 0);
}

// Both call-backs are instant and would run in the same frame, so the stop has to take effect
// inside the sequence, between one step and the next.
TEST_F(ActionManagerTest, AnActionStoppedInItsOwnCallbackGoesNoFurther) {
    Node* node = addNode();
    Action* sequence = Sequence::create({CallFunc::create([&] { node->stopAllActions(); }),
                                         CallFunc::create([&] { calls_.push_back("after stop"); })});
    node->runAction(sequence);
    stepFrames(3);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallbackCanRestartTheActionThatCalledIt) {
    Node* node = addNode();
    // Declared before it is created because the call-back needs the sequence that contains it, and
    // so captures this variable by reference. The reference held here also keeps the action alive
    // between being stopped and being run again.
    RefPtr<Action> sequence;
    int rounds = 0;
    sequence = Sequence::create({DelayTime::create(0.05), CallFunc::create([&] {
                                     // Rounds 1 and 2 restart the sequence and round 3 lets it
                                     // end. The run being left must not finish off the new one as
                                     // it unwinds, or the count would stop at 1.
                                     if (++rounds < 3) {
                                         node->stopAction(sequence.get());
                                         node->runAction(sequence.get());
                                     }
                                 })});
    node->runAction(sequence.get());
    stepFrames(20);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Both call-backs fall due in the same frame. The action of a was started first, so it runs first,
// and b's must be dropped although the frame has already begun.
TEST_F(ActionManagerTest, ACallbackThatStopsAnotherNodesActionsPreventsItsDueCallback) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                       calls_.push_back("a");
                                       b->stopAllActions();
                                   })}));
    b->runAction(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { calls_.push_back("b"); })}));
    stepFrames(10);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a"}));
}

TEST_F(ActionManagerTest, ACallbackThatReplacesTheSceneIsSafe) {
    Node* node = addNode();
    RefPtr<Scene> next(Scene::create());
    node->runAction(Sequence::create({DelayTime::create(0.05), CallFunc::create([&] {
                                          director().replaceScene(next.get());
                                          calls_.push_back("replaced");
                                      }),
                                      CallFunc::create([&] { calls_.push_back("same frame"); })}));
    // The call-back runs in the third frame, but the director only changes scenes in the next one.
    // Until then the old scene is still the running one, and the rest of the sequence is carried
    // out.
    stepFrames(3);
    EXPECT_EQ(calls_, (std::vector<std::string>{"replaced", "same frame"}));
    EXPECT_EQ(director().getRunningScene(), scene_);
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
}

TEST_F(ActionManagerTest, StopActionAndStopByTag) {
    Node* node = addNode();
    Action* move = node->runAction(MoveBy::create(1, {60, 0}));
    Action* tagged = MoveBy::create(1, {0, 60});
    tagged->setTag(5);
    node->runAction(tagged);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Six frames are 0.1 s, a tenth of each move, so both coordinates reach 6. The six frames
    // after the stops must add nothing, whether an action was stopped by pointer or by tag.
    stepFrames(6);
    node->stopAction(move);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(6);
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 6, 1e-3);
}

TEST_F(ActionManagerTest, PausedTargetsWaitAndResume) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5, {30, 0}));
    ActionManager& manager = director().getActionManager();
    manager.pauseTarget(node);
    stepFrames(6);
    EXPECT_EQ(node->getPositionX(), 0);
    manager.resumeTarget(node);
    // The pause does not use up the move's time: these six frames are its first 0.1 s of 0.5 s, a
    // fifth of 30. If the paused frames had counted, the node would be at 12.
    stepFrames(6);
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
}

}  // namespace
}  // namespace engine

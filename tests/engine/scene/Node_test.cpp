// The node tree: children and z-order, removal with and without clean-up, transforms and hit tests,
// and what visit draws.

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestRenderer.h"

namespace engine {
namespace {

using testing::CountedNode;

class NodeTest : public testing::EngineTest {};

// Compares each coordinate within a thousandth, since rotation and scaling in floats seldom land
// on exact values. The text in what tells several checks in one test apart when one fails.
void expectPoint(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Reads the children in the order the parent stores them, without sorting, so a wrong z-order
// shows up in the result.
std::vector<int> tagsOf(const Node* node) {
    std::vector<int> tags;
    for (const Node* child : node->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// ---- Children ----

TEST_F(NodeTest, ChildrenAreOrderedByZAndEqualZKeepsInsertionOrder) {
    RefPtr<Node> parent(Node::create());
    // Each pair is z, then tag. Sorted by z this gives tag 5 at -1, tags 2, 4 and 7 at 1, tag 3 at
    // 2, and tags 1 and 6 at 3, with insertion order kept inside each group.
    const std::pair<int, int> added[] = {{3, 1}, {1, 2}, {2, 3}, {1, 4}, {-1, 5}, {3, 6}, {1, 7}};
    for (const auto& [z, tag] : added) parent->addChild(Node::create(), z, tag);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{5, 2, 4, 7, 3, 1, 6}));
    // A reordered child counts as the newest at its new z: tag 2 moves from z 1 to z 2 and lands
    // behind tag 3, which was there first.
    parent->reorderChild(parent->getChildByTag(2), 2);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{5, 4, 7, 3, 2, 1, 6}));
}

TEST_F(NodeTest, ChildByTagAndRemovalByTag) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getChildByTag(41), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, AParentRetainsItsChildrenAndReleasesThemOnRemoval) {
    RefPtr<Node> parent(Node::create());
    CountedNode* child = CountedNode::create();
    parent->addChild(child);
    // A created node is also held by the autorelease pool. Draining leaves the parent's reference
    // as the only one, so the count is 1 and the removal below destroys the child at once; the
    // child pointer must not be used after that.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(CountedNode::alive(), 1);
    EXPECT_EQ(child->referenceCount(), 1u);
    parent->removeChild(child);
    EXPECT_EQ(CountedNode::alive(), 0);

    parent->addChild(CountedNode::create());
    parent->addChild(CountedNode::create());
    AutoreleasePool::shared().drain();
    parent = nullptr;  // a destroyed parent releases its children
    EXPECT_EQ(CountedNode::alive(), 0);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    Node* child = Node::create();
    first->addChild(child);
    // This call and the next two must each change nothing: a child that already has a parent, a
    // null child, and a node added to itself. Had the second parent retained the child before
    // refusing it, the count at the end would be 3.
    second->addChild(child);
    second->addChild(nullptr);
    first->addChild(first.get());
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_TRUE(second->getChildren().empty());
    EXPECT_EQ(first->getChildren().size(), 1u);
    EXPECT_EQ(child->referenceCount(), 2u);  // the pool's and the first parent's
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersOfTheWholeSubtree) {
    Scene* scene = runNewScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    int fired = 0;
    // Each of the three levels gets both an action and a timer, due after 0.1 seconds, so a
    // clean-up that stopped at the removed node itself would let the lower levels add to fired.
    for (Node* node : {parent, child, grandchild}) {
        node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++fired; })}));
        node->scheduleOnce([&](float) { ++fired; }, 0.1f, "timer");
    }
    // Holds the parent while it is outside the scene. Only the parent is detached; it still
    // retains the child, and the child the grandchild, so all three pointers stay valid below.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(true);
    for (Node* node : {parent, child, grandchild}) {
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(director().getScheduler().isScheduled(node, "timer"));
        EXPECT_FALSE(node->isRunning());
    }
    scene->addChild(parent);  // back in the scene: nothing is left to resume
    // Twelve frames of a sixtieth of a second make 0.2 seconds, twice the delay, so anything left
    // running would have fired by now.
    stepFrames(12);
    EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    Scene* scene = runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    int fired = 0;
    node->runAction(MoveBy::create(0.1, {60, 0}));
    node->scheduleOnce([&](float) { ++fired; }, 0.1f, "timer");
    // Three frames are 0.05 seconds, half of the 0.1 second move, which puts the node at x 30 of
    // 60 with the timer half elapsed. The ten frames spent outside the scene must not count; three
    // more after re-adding finish both.
    stepFrames(3);
    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTest, RemoveAllChildrenReleasesAndStopsThem) {
    Scene* scene = runNewScene();
    for (int i = 0; i < 3; ++i) {
        CountedNode* node = CountedNode::create();
        scene->addChild(node);
        node->runAction(MoveBy::create(1, {1, 1}));
    }
    stepFrames(1);
    ASSERT_EQ(CountedNode::alive(), 3);
    // The count has to drop to zero in this call, with no further frame or drain, so neither the
    // pool nor a running action may still be holding a node.
    scene->removeAllChildren();
    EXPECT_EQ(CountedNode::alive(), 0);
}

// Calls for its own removal while the parent is already removing it, which is the re-entrant case.
// The counter goes up after that nested call, so a total of one shows that onExit was not run a
// second time by it.
class ExitRecorder final : public Node {
public:
    static ExitRecorder* create() { return createAutoreleased<ExitRecorder>(); }
    void onExit() override {
        Node::onExit();
        // Removing itself again from onExit must be harmless.
        removeFromParentAndCleanup(true);
        ++exits;
    }
    int exits = 0;
};

TEST_F(NodeTest, OnEnterAndOnExitFollowTheRunningScene) {
    Scene* scene = runNewScene();
    RefPtr<Node> parent(Node::create());
    RefPtr<ExitRecorder> child(ExitRecorder::create());
    parent->addChild(child.get());
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent.get());
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    // The reference count is taken just before the removal and must fall by exactly one. If the
    // nested removal in onExit released the child as well, it would fall by two, and a later
    // release would hit a destroyed node.
    const unsigned references = child->referenceCount();
    parent->removeChild(child.get());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(child->referenceCount(), references - 1);
}

// ---- Geometry ----

TEST_F(NodeTest, PositionPlacesTheAnchorPoint) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    // The anchor lies at (50, 25) inside the content and is placed at (200, 300), so the bottom
    // left corner comes out at (200 - 50, 300 - 25) = (150, 275).
    expectPoint(node->convertToWorldSpace({0, 0}), {150, 275}, "bottom left");
    expectPoint(node->convertToWorldSpace({50, 25}), {200, 300}, "anchor");
    const Rect box = node->getBoundingBox();
    EXPECT_EQ(box, Rect(150, 275, 100, 50));
}

TEST_F(NodeTest, RotationIsClockwiseAroundTheAnchor) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    // A clockwise quarter turn maps an offset (x, y) from the anchor to (y, -x): (50, 0) becomes
    // (0, -50), and (0, 25) becomes (25, 0). The bounding box therefore swaps its sides to 50 by
    // 100.
    node->setRotation(90);
    // The right-hand middle of the content swings down to below the anchor.
    expectPoint(node->convertToWorldSpace({100, 25}), {0, -50}, "right middle");
    expectPoint(node->convertToWorldSpace({50, 50}), {25, 0}, "top middle");
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, -25, 1e-3);
    EXPECT_NEAR(box.origin.y, -50, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST_F(NodeTest, HitTestOnARotatedScaledOffCentreJewel) {
    // A jewel rotated a quarter turn, scaled, with an anchor off the middle: where do world points land
    // in its own space, measured from the anchor?
    RefPtr<Node> jewel(Node::create());
    jewel->setContentSize({100, 50});
    jewel->setAnchorPoint({0.4f, 0.42f});
    jewel->setPosition(200, 300);
    jewel->setRotation(90);
    jewel->setScale(1.5f);
    struct Case {
        Vec2 world;
        Vec2 local;
    };
    // With this turn and scale, a local offset (x, y) from the anchor lands at (200 + 1.5y, 300 -
    // 1.5x). For (60, 29) that is (243.5, 210). The anchor itself lies at (40, 21) in the content,
    // which is the difference between the two conversions checked in the loop.
    const Case uniform[] = {
        {{200, 300}, {0, 0}},     {{230, 300}, {0, 20}},     {{200, 240}, {40, 0}},
        {{185, 330}, {-20, -10}}, {{243.5f, 210}, {60, 29}},  // the top-right corner of the content
    };
    for (const Case& c : uniform) {
        expectPoint(jewel->convertToNodeSpaceAR(c.world), c.local, "uniform scale");
        expectPoint(jewel->convertToNodeSpace(c.world), c.local + Vec2(40, 21), "from the corner");
    }
    jewel->setScaleX(2);
    jewel->setScaleY(0.5f);
    // Scaling happens before the turn, so the x scale stretches along the world's y axis: a local
    // (10, 20) lands at (200 + 0.5 * 20, 300 - 2 * 10) = (210, 280). Applying the scales after the
    // turn would swap them.
    const Case stretched[] = {{{210, 280}, {10, 20}}, {{200, 300}, {0, 0}}, {{189.5f, 420}, {-60, -21}}};
    for (const Case& c : stretched)
        expectPoint(jewel->convertToNodeSpaceAR(c.world), c.local, "x and y apart");
}

TEST_F(NodeTest, WorldTransformsComposeThroughTheParents) {
    RefPtr<Node> outer(Node::create());
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(180);
    outer->addChild(inner);
    // The inner half turn sends (5, 5) to (-5, -5), and its position moves that to (5, -5). The
    // outer node then doubles it and adds (100, 100), giving (110, 90).
    expectPoint(inner->convertToWorldSpace({5, 5}), {110, 90}, "outer scale, inner half turn");
    expectPoint(inner->convertToNodeSpace({110, 90}), {5, 5}, "and back");
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndScaleTowardsTheCentre) {
    Scene* scene = runNewScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    layer->setPosition(0, 50);
    expectPoint(layer->convertToWorldSpace({0, 0}), {0, 50}, "corner at the position");
    layer->setPosition(0, 0);
    // The position places the corner, but scaling still pivots on the anchor in the middle, so a
    // point 90 right of the centre ends up 90 * 8 / 9 = 80 right of it, at 400.
    layer->setScale(8.0f / 9.0f);
    expectPoint(layer->convertToWorldSpace({320, 480}), {320, 480}, "the centre stays");
    expectPoint(layer->convertToWorldSpace({410, 480}), {400, 480}, "90 right of the centre");
    expectPoint(layer->convertToWorldSpace({0, 0}), {320.0f / 9, 480.0f / 9}, "corner moves in");
    Node* jewel = Node::create();
    jewel->setContentSize({72, 72});
    jewel->setAnchorPoint({0.5f, 0.5f});
    jewel->setPosition(410, 480);
    layer->addChild(jewel);
    expectPoint(jewel->convertToNodeSpaceAR({400, 480}), {0, 0}, "hit test through the scaled layer");
    // The 32 units between 400 and 432 in the world divide by 8/9 into 36 in the jewel's space,
    // which is half its width of 72.
    expectPoint(jewel->convertToNodeSpaceAR({432, 480}), {36, 0}, "its right edge");
}

TEST_F(NodeTest, LayersAndScenesTakeTheVisibleSize) {
    // The frame size is set before creation so that the new nodes pick it up. The width stays 640,
    // a scale of 768 / 640 = 1.2, and the height becomes 1024 / 1.2 = 853.333.
    director().setFrameSize({768, 1024});
    RefPtr<Layer> layer(Layer::create());
    RefPtr<Scene> scene(Scene::create());
    for (Node* node : {static_cast<Node*>(layer.get()), static_cast<Node*>(scene.get())}) {
        EXPECT_NEAR(node->getContentSize().width, 640, 1e-3);
        EXPECT_NEAR(node->getContentSize().height, 853.333f, 1e-3);
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(NodeTest, TheCachedTransformFollowsEveryChange) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({10, 10});
    // The transform is read here and again between the later changes, so that a cached one exists
    // each time; a setter that failed to invalidate it would give the previous result.
    expectPoint(node->convertToWorldSpace({10, 10}), {10, 10}, "initial");
    node->setPosition(5, 0);
    expectPoint(node->convertToWorldSpace({10, 10}), {15, 10}, "position");
    node->setAnchorPoint({1, 1});
    expectPoint(node->convertToWorldSpace({10, 10}), {5, 0}, "anchor");
    node->setScaleX(2);
    expectPoint(node->convertToWorldSpace({0, 10}), {-15, 0}, "scale x");
    node->setScaleY(3);
    expectPoint(node->convertToWorldSpace({10, 0}), {5, -30}, "scale y");
    node->setRotation(180);
    // The corner is (-10, -10) from the anchor. Scaling makes that (-20, -30), the half turn (20,
    // 30), and the position adds 5 to x.
    expectPoint(node->convertToWorldSpace({0, 0}), {25, 30}, "rotation");
    node->setContentSize({20, 20});
    node->setRotation(0);
    node->setScale(1);
    expectPoint(node->convertToWorldSpace({0, 0}), {-15, -20}, "content size");
    node->setIgnoreAnchorPointForPosition(true);
    expectPoint(node->convertToWorldSpace({0, 0}), {5, 0}, "ignore anchor");
}

// ---- Drawing ----

class RecordingRenderer final : public testing::TestRenderer {
public:
    std::vector<std::pair<int, float>> drawn;  // tag and opacity
};

// Records its draw calls instead of drawing. The cast in draw is unchecked, so these nodes may
// only be visited with a RecordingRenderer; any other renderer would be undefined behaviour.
class DrawnNode final : public Node {
public:
    static DrawnNode* create(int tag) {
        return createAutoreleased<DrawnNode>([tag](DrawnNode& node) {
            node.setTag(tag);
            return node.init();
        });
    }
    void draw(Renderer& renderer, const AffineTransform&, float opacity) override {
        static_cast<RecordingRenderer&>(renderer).drawn.emplace_back(getTag(), opacity);
    }
};

TEST_F(NodeTest, VisitDrawsInZOrderWithNegativeZBelowTheParent) {
    RefPtr<DrawnNode> root(DrawnNode::create(0));
    root->addChild(DrawnNode::create(1), 1);
    root->addChild(DrawnNode::create(2), -1);
    root->addChild(DrawnNode::create(3), 0);
    root->addChild(DrawnNode::create(4), -2);
    root->getChildByTag(3)->addChild(DrawnNode::create(5), -1);
    RecordingRenderer renderer;
    renderer.renderFrame(*root);
    std::vector<int> order;
    for (const auto& [tag, opacity] : renderer.drawn) order.push_back(tag);
    // A negative z puts a node below its own parent only: tag 5 comes before tag 3 but still after
    // the root, because it sorts inside tag 3's subtree.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 0, 5, 3, 1}));
}

TEST_F(NodeTest, OpacityMultipliesIntoChildrenAndHiddenSubtreesAreSkipped) {
    RefPtr<DrawnNode> root(DrawnNode::create(0));
    DrawnNode* half = DrawnNode::create(1);
    DrawnNode* quarter = DrawnNode::create(2);
    DrawnNode* hidden = DrawnNode::create(3);
    root->addChild(half);
    half->addChild(quarter);
    root->addChild(hidden);
    hidden->addChild(DrawnNode::create(4));
    half->setOpacity(127);
    quarter->setOpacity(127);
    hidden->setVisible(false);
    RecordingRenderer renderer;
    renderer.renderFrame(*root);
    // Tag 4 is visible itself but sits under a hidden node, so just the root, half and quarter are
    // drawn, in that order. The indexes below rely on it: 127 / 255 is about 0.498, and multiplied
    // by itself about 0.248.
    ASSERT_EQ(renderer.drawn.size(), 3u);
    EXPECT_NEAR(renderer.drawn[1].second, 127.0f / 255, 1e-5);
    EXPECT_NEAR(renderer.drawn[2].second, (127.0f / 255) * (127.0f / 255), 1e-5);
    EXPECT_NEAR(quarter->getDisplayedOpacity(), renderer.drawn[2].second, 1e-6);
}

}  // namespace
}  // namespace engine

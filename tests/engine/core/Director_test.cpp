// The director: scene changes at frame boundaries, the view, pause and the drawing loop, the order of
// a frame's phases, input routing to claimers and layers, and a reset that leaves nothing behind.

#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/CountedNode.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestRenderer.h"

namespace engine {
namespace {

using testing::CountedNode;
using testing::kFrame;

// One process-wide list shared by the scenes, layers, claimers and renderer below. Each appends a
// line when it is called, so comparing the whole list checks which calls came, which stayed away,
// and their order across objects. Being static it outlives a single test, and the fixture has to
// empty it.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class DirectorTest : public testing::EngineTest {
protected:
    // Clears after the base set-up, so lines left by an earlier test, or written while the base
    // prepares the engine, cannot show up in this test's expectations.
    void SetUp() override {
        EngineTest::SetUp();
        journal().clear();
    }
};

// Writes a line at each step of a scene's life. Entering is noted after the base call and leaving
// before it, so whatever the base does with the children falls between the two lines. The private
// destructor rules out stack objects and outside deletes, which leaves "released" to mark the
// moment the last reference goes.
class JournalScene final : public Scene {
public:
    static JournalScene* create(std::string name) {
        return createAutoreleased<JournalScene>([&](JournalScene& scene) {
            scene.name_ = std::move(name);
            return scene.init();
        });
    }
    void onEnter() override {
        Scene::onEnter();
        journal().push_back(name_ + " enter");
    }
    void onExit() override {
        journal().push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal().push_back(name_ + " cleanup");
        Scene::cleanup();
    }

private:
    ~JournalScene() override { journal().push_back(name_ + " released"); }
    std::string name_;
};

// ---- Scenes ----

TEST_F(DirectorTest, ANewSceneRunsFromTheStartOfTheNextFrame) {
    // The request is only noted here: until a step begins there is no running scene, and onEnter
    // has not been called.
    director().runWithScene(JournalScene::create("menu"));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    stepFrames(1);
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"menu enter"}));

    // A bare pointer is enough because it is compared before the next step. That step releases the
    // menu, after which the pointer must not be used.
    Scene* menu = director().getRunningScene();
    JournalScene* game = JournalScene::create("game");
    director().replaceScene(game);
    EXPECT_EQ(director().getRunningScene(), menu);
    EXPECT_EQ(director().getNextScene(), game);
    journal().clear();
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), game);
    EXPECT_EQ(director().getNextScene(), nullptr);
    // The old scene leaves and is cleaned up before the new one enters, so the two are not active
    // together. Its last reference goes after "game enter", so it is still valid memory throughout
    // the switch.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"menu exit", "menu cleanup", "game enter", "menu released"}));
}

TEST_F(DirectorTest, ReplacedScenesStopTheirActionsAndTimers) {
    // Holding a reference keeps the replaced scene alive. The counter can then stay at 0 only
    // because the switch stopped the work, not because the scene was destroyed, and the action
    // manager can still be asked about it afterwards.
    RefPtr<Scene> first(runNewScene());
    int fired = 0;
    first->runAction(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++fired; }, first.get())}));
    first->scheduleOnce([&](float) { ++fired; }, 0.1f, "late");
    director().replaceScene(Scene::create());
    // Twenty frames of 1/60 s are about 0.33 s, well past the 0.1 s that both the action and the
    // timer wait for.
    stepFrames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(director().getActionManager().numberOfRunningActionsInTarget(first.get()), 0u);
}

// The second request overwrites the first before a frame starts. The plain scene from runNewScene
// writes no lines, so the journal shows just the two journalling scenes.
TEST_F(DirectorTest, OnlyTheLastSceneAskedForInAFrameRuns) {
    runNewScene();
    director().replaceScene(JournalScene::create("skipped"));
    director().replaceScene(JournalScene::create("taken"));
    stepFrames(1);
    // The skipped scene never enters; the pool lets go of it at the end of the frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"taken enter", "skipped released"}));
}

TEST_F(DirectorTest, ASceneChangeAskedForDuringAFrameWaitsForTheNext) {
    Scene* first = runNewScene();
    RefPtr<Scene> second(Scene::create());
    // With no delay the timer fires in the first step, but the timers run after the point where
    // scenes change. The request therefore stays pending for the rest of that frame and is carried
    // out at the start of the second step.
    first->scheduleOnce([&](float) { director().replaceScene(second.get()); }, 0, "swap");
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), first);
    stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), second.get());
}

// ---- View ----

TEST_F(DirectorTest, FixedWidthViewAndPointConversions) {
    struct Case {
        Size frame;
        float visibleHeight;
    };
    // The width is pinned to 640, so the visible height is frame height * 640 / frame width. For
    // 768x1024 that is 1024 * 640 / 768 = 853.333, and for 1080x2340 it is 1386.667. The design
    // resolution itself stays 640x960 whatever the frame's shape.
    const Case cases[] = {
        {{640, 960}, 960}, {{768, 1024}, 853.333f}, {{1080, 2340}, 1386.667f}, {{320, 480}, 960}};
    for (const Case& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionFixedWidth({640, 960});
        EXPECT_EQ(director().getDesignResolution(), Size(640, 960));
        EXPECT_NEAR(director().getVisibleSize().width, 640, 1e-3);
        EXPECT_NEAR(director().getVisibleSize().height, c.visibleHeight, 1e-3);
        // Frame points count y down from the top, design points count it up from the bottom. The
        // frame's origin therefore maps to the full visible height, and its bottom right corner to
        // y = 0.
        const Vec2 topLeft = director().frameToDesign({0, 0});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, c.visibleHeight, 1e-3);
        const Vec2 bottomRight = director().frameToDesign({c.frame.width, c.frame.height});
        EXPECT_NEAR(bottomRight.x, 640, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3);
        // The two conversions must undo each other. On the 320x480 frame one pixel is two design
        // units, so (100, 200) becomes (200, 960 - 400) = (200, 560) and comes back as (100, 200).
        const Vec2 back = director().designToFrame(director().frameToDesign({100, 200}));
        EXPECT_NEAR(back.x, 100, 1e-3);
        EXPECT_NEAR(back.y, 200, 1e-3);
    }
    director().setFrameSize({0, 100});  // refused: the old size stays
    // 320x480 is the last row of the table above; reordering or extending the table changes this
    // expectation.
    EXPECT_EQ(director().getFrameSize(), Size(320, 480));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
}

// ---- The frame ----

class CountingRenderer final : public testing::TestRenderer {
protected:
    // Drawing writes to the same journal as input, timers and actions, so its place among them can
    // be checked, not just the number of frames drawn.
    void onFrame(Node&) override { journal().push_back("draw"); }
};

// Hears touches and keys from creation on, and writes one journal line per call. The journal holds
// touch ids only; tests that need positions read them from received, which has one entry per touch
// call in the order the calls came.
class InputLayer : public Layer {
public:
    static InputLayer* create(std::string name) {
        return createAutoreleased<InputLayer>([&](InputLayer& layer) {
            layer.name_ = std::move(name);
            if (!layer.init()) return false;
            layer.setTouchEnabled(true);
            layer.setKeypadEnabled(true);
            return true;
        });
    }
    void onTouchesBegan(const std::vector<Touch>& touches) override { record("began", touches); }
    void onTouchesMoved(const std::vector<Touch>& touches) override { record("moved", touches); }
    void onTouchesEnded(const std::vector<Touch>& touches) override { record("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch>& touches) override { record("cancelled", touches); }
    void onBackKey() override { journal().push_back(name_ + " back"); }
    void onKey(const KeyEvent& key) override {
        // Indexed by the numeric value of KeyPhase, so these words must follow the enum's order:
        // down, repeat, up. A new or moved phase needs the same change here, or the lookup gives a
        // wrong word or reads past the end.
        static const char* const phases[] = {"down", "repeat", "up"};
        journal().push_back(name_ + " key " + key.name + " " + phases[static_cast<int>(key.phase)]);
    }
    void onFocusLost() override { journal().push_back(name_ + " focus lost"); }
    // For subclasses that are built without create, which is where the name is otherwise set.
    void setName(std::string name) { name_ = std::move(name); }

    std::vector<std::vector<Touch>> received;

private:
    // Joins the ids of one call into one line, which makes grouping visible: two touches delivered
    // together give "top began 1 2", while two separate calls would give two lines.
    void record(const char* phase, const std::vector<Touch>& touches) {
        std::string line = name_ + " " + phase;
        for (const Touch& touch : touches) line += " " + std::to_string(touch.id);
        journal().push_back(line);
        received.push_back(touches);
    }
    std::string name_;
};

// The work is set up in a different order from the one expected: the timer and action come before
// the posted call and the touch. The journal's order can therefore come only from the phases of
// the step, not from the order of these calls.
TEST_F(DirectorTest, AFrameRunsItsPhasesInOrder) {
    Scene* scene = runNewScene();
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    InputLayer* layer = InputLayer::create("layer");
    scene->addChild(layer);
    scene->scheduleOnce([](float) { journal().push_back("timer"); }, 0, "t");
    scene->runAction(CallFunc::create([] { journal().push_back("action"); }));
    MainQueue::post([] { journal().push_back("posted"); });
    director().queueTouch(TouchPhase::Began, 1, {10, 10});
    // Nothing but the autorelease pool refers to this node, so the count falling to 0 after the
    // step shows that the pool is drained within the frame.
    CountedNode::create();
    ASSERT_EQ(CountedNode::alive(), 1);
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"posted", "layer began 1", "timer", "action", "draw"}));
    EXPECT_EQ(renderer.lastScene, scene);
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotDrawingOrInput) {
    Scene* scene = runNewScene();
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    InputLayer* layer = InputLayer::create("layer");
    scene->addChild(layer);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.1, {60, 0}));
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.05f, "t");
    director().pause();
    EXPECT_TRUE(director().isPaused());
    director().queueBackKey();
    // Ten frames are about 0.17 s, longer than both the 0.1 s move and the 0.05 s timer. Either
    // would have finished here if time ran on while paused.
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(renderer.frames, 10);
    EXPECT_EQ(journal(), (std::vector<std::string>{"layer back", "draw", "draw", "draw", "draw", "draw",
                                                   "draw", "draw", "draw", "draw", "draw"}));
    director().resume();
    // Three frames are 0.05 s, half of the 0.1 s move, so the node stands at 30 of 60 and the
    // timer has just come due. Had the paused frames counted, the position would be 60.
    stepFrames(3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, StoppedAnimationMakesStepDoNothing) {
    Scene* scene = runNewScene();
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    InputLayer* layer = InputLayer::create("layer");
    scene->addChild(layer);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.1, {60, 0}));
    // Taken as a baseline because the fixture has already run the engine to get a scene on stage,
    // so the count cannot be assumed to be zero.
    const auto frames = director().getFrameCount();
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    director().queueTouch(TouchPhase::Began, 1, {1, 1});
    stepFrames(5);
    EXPECT_EQ(renderer.frames, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(director().getFrameCount(), frames);
    EXPECT_TRUE(layer->received.empty());
    director().startAnimation();
    // The move starts from its beginning: three frames give 30 of 60, so the five steps made while
    // stopped added no time to it.
    stepFrames(3);
    EXPECT_EQ(renderer.frames, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(layer->received.size(), 1u);  // the touch waited for the loop
}

// ---- Input ----

class FakeClaimer final : public Node, public TouchClaimer {
public:
    static FakeClaimer* create(std::string name, float left, float right) {
        return createAutoreleased<FakeClaimer>([&](FakeClaimer& claimer) {
            claimer.name_ = std::move(name);
            claimer.left_ = left;
            claimer.right_ = right;
            return claimer.init();
        });
    }
    // Hands itself out through the Node interface, so code that walks the tree can reach the
    // claiming calls without knowing this class.
    TouchClaimer* asTouchClaimer() override { return this; }
    // Looks at x alone, with both ends included; y plays no part. Refusals are written down as
    // well, so a test sees who was asked and in what order. With the range 50 to 100, x = 60 is
    // claimed and x = 20 declined.
    bool claimTouch(const Touch& touch) override {
        const bool mine = touch.location.x >= left_ && touch.location.x <= right_;
        journal().push_back(name_ + (mine ? " claims " : " declines ") + std::to_string(touch.id));
        return mine;
    }
    void claimedTouchMoved(const Touch& touch) override {
        journal().push_back(name_ + " moved " + describe(touch));
    }
    void claimedTouchEnded(const Touch& touch) override {
        journal().push_back(name_ + " ended " + describe(touch));
    }
    void claimedTouchCancelled(const Touch& touch) override {
        journal().push_back(name_ + " cancelled " + std::to_string(touch.id));
    }

private:
    // Gives the id with the current, previous and start points, cut to whole numbers so the
    // expected text stays short, as in "1 at 70,5 from 60,0 start 60,0". Tests should use whole
    // coordinates, since a fraction would be lost here.
    static std::string describe(const Touch& touch) {
        auto text = [](Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
        return std::to_string(touch.id) + " at " + text(touch.location) + " from " +
               text(touch.previousLocation) + " start " + text(touch.startLocation);
    }
    std::string name_;
    float left_ = 0, right_ = 0;
};

// Adds two listening layers at depths 0 and 5 to a running scene, so "top" is expected ahead of
// "bottom" wherever both hear something. The scene owns them; the bare pointers hold only while
// the layers stay in it.
class InputTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene_ = runNewScene();
        bottom_ = InputLayer::create("bottom");
        top_ = InputLayer::create("top");
        scene_->addChild(bottom_, 0);
        scene_->addChild(top_, 5);
    }
    Scene* scene_ = nullptr;
    InputLayer* bottom_ = nullptr;
    InputLayer* top_ = nullptr;
};

// Neighbouring touches of the same phase are merged into one event, and a change of phase starts
// the next. The five queued touches become began 1 2, moved 1 and ended 1 2, and each event
// reaches both layers before the next is sent.
TEST_F(InputTest, LayersGetAllTouchesOfAnEventTogetherTopmostFirst) {
    director().queueTouch(TouchPhase::Began, 1, {10, 20});
    director().queueTouch(TouchPhase::Began, 2, {30, 40});
    director().queueTouch(TouchPhase::Moved, 1, {15, 25});
    director().queueTouch(TouchPhase::Ended, 1, {16, 26});
    director().queueTouch(TouchPhase::Ended, 2, {31, 41});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"top began 1 2", "bottom began 1 2", "top moved 1",
                                                   "bottom moved 1", "top ended 1 2", "bottom ended 1 2"}));
    // The third event's first touch is id 1. Its previous point is the one from the move, (15,
    // 25), while its start stays at (10, 20). Touch 2 did not move, so its previous point is still
    // where it began.
    const Touch& ended = top_->received[2][0];
    EXPECT_EQ(ended.location, Vec2(16, 26));
    EXPECT_EQ(ended.previousLocation, Vec2(15, 25));
    EXPECT_EQ(ended.startLocation, Vec2(10, 20));
    EXPECT_EQ(top_->received[2][1].previousLocation, Vec2(30, 40));
}

TEST_F(InputTest, TouchDisabledLayersAndLayersOutsideTheSceneHearNothing) {
    bottom_->setTouchEnabled(false);
    // This layer has touches enabled and is kept alive by the reference, so its silence comes from
    // having no place in the running scene.
    RefPtr<InputLayer> outside(InputLayer::create("outside"));
    director().queueTouch(TouchPhase::Began, 1, {10, 20});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"top began 1"}));
}

TEST_F(InputTest, TheTopmostVisibleClaimerTakesATouchAndKeepsItFromLayers) {
    FakeClaimer* low = FakeClaimer::create("low", 0, 100);
    FakeClaimer* high = FakeClaimer::create("high", 50, 100);
    bottom_->addChild(low);
    top_->addChild(high);
    director().queueTouch(TouchPhase::Began, 1, {60, 0});   // both could: the topmost wins
    director().queueTouch(TouchPhase::Began, 2, {20, 0});   // only the lower one
    director().queueTouch(TouchPhase::Began, 3, {300, 0});  // nobody: goes to the layers
    stepFrames(1);
    // Asking stops at the first claim, which is why "low" has no line for touch 1. The claimers
    // are asked about all three touches before the layers hear of the one that is left.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"high claims 1", "high declines 2", "low claims 2", "high declines 3",
                                        "low declines 3", "top began 3", "bottom began 3"}));
    journal().clear();
    director().queueTouch(TouchPhase::Moved, 1, {70, 5});
    director().queueTouch(TouchPhase::Moved, 3, {310, 5});
    director().queueTouch(TouchPhase::Ended, 1, {80, 6});
    director().queueTouch(TouchPhase::Ended, 2, {20, 1});
    stepFrames(1);
    // Each claimed touch goes to its own claimer one by one, with its own history, and the layers
    // get no line for it. Touch 3 was claimed by nobody at its start and so stays with the layers.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"high moved 1 at 70,5 from 60,0 start 60,0", "top moved 3",
                                        "bottom moved 3", "high ended 1 at 80,6 from 70,5 start 60,0",
                                        "low ended 2 at 20,1 from 20,0 start 20,0"}));
}

// Both hidden claimers sit in the upper layer and their range covers x = 10, so either would win
// if it were asked. There is not even a "declines" line for them: visibility, including that of
// the parents, is checked before the question.
TEST_F(InputTest, HiddenClaimersAndClaimersUnderAHiddenParentAreSkipped) {
    FakeClaimer* hidden = FakeClaimer::create("hidden", 0, 100);
    hidden->setVisible(false);
    top_->addChild(hidden);
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    FakeClaimer* underHidden = FakeClaimer::create("under", 0, 100);
    hiddenParent->addChild(underHidden);
    top_->addChild(hiddenParent);
    FakeClaimer* shown = FakeClaimer::create("shown", 0, 100);
    bottom_->addChild(shown);
    director().queueTouch(TouchPhase::Began, 1, {10, 0});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"shown claims 1"}));
}

TEST_F(InputTest, ClaimedTouchesStayWithTheirClaimerAfterItIsHidden) {
    FakeClaimer* menu = FakeClaimer::create("menu", 0, 100);
    top_->addChild(menu);
    director().queueTouch(TouchPhase::Began, 1, {10, 0});
    stepFrames(1);
    // Visibility counts when a touch begins, not later. The owner must still hear the end or
    // cancel, or a pressed control would stay pressed.
    menu->setVisible(false);
    director().queueTouch(TouchPhase::Cancelled, 1, {10, 0});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"menu claims 1", "menu cancelled 1"}));
}

TEST_F(InputTest, AClaimerRemovedWhileItHoldsATouchHearsNoMore) {
    FakeClaimer* menu = FakeClaimer::create("menu", 0, 100);
    top_->addChild(menu);
    director().queueTouch(TouchPhase::Began, 1, {10, 0});
    stepFrames(1);
    // Taking the claimer out of the scene drops its hold on the touch. The move and end that
    // follow do not fall through to the layers either, as they never saw this touch begin.
    menu->removeFromParent();
    director().queueTouch(TouchPhase::Moved, 1, {12, 0});
    director().queueTouch(TouchPhase::Ended, 1, {12, 0});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"menu claims 1"}));
}

TEST_F(InputTest, ALayerRemovedByAnEarlierHandlerOfTheSameEventIsSkipped) {
    class ClosingLayer final : public InputLayer {
    public:
        InputLayer* victim = nullptr;
        // Writes its own line first and then removes a layer that is still waiting for the same
        // event. Depths 10, 5 and 0 put the victim last, so the director has to check that a layer
        // is still in the scene just before calling it.
        void onTouchesBegan(const std::vector<Touch>& touches) override {
            InputLayer::onTouchesBegan(touches);
            victim->removeFromParent();
        }
    };
    // InputLayer::create would build the base class, so the set-up is repeated here for the
    // subclass and the name is given afterwards.
    ClosingLayer* closing = createAutoreleased<ClosingLayer>([](ClosingLayer& layer) {
        if (!layer.init()) return false;
        layer.setTouchEnabled(true);
        return true;
    });
    closing->victim = bottom_;
    closing->setName("closing");
    scene_->addChild(closing, 10);
    director().queueTouch(TouchPhase::Began, 1, {10, 0});
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"closing began 1", "top began 1"}));
}

TEST_F(InputTest, TheBackKeyGoesToEveryKeypadLayer) {
    InputLayer* deaf = InputLayer::create("deaf");
    deaf->setKeypadEnabled(false);
    scene_->addChild(deaf);
    director().queueBackKey();
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"top back", "bottom back"}));
}

// Escape and Backspace on the keyboard and "b" on the pad count as back keys: their press arrives
// as onBackKey, and their repeats and releases are dropped. Three presses heard by two layers make
// the six "back" lines. Other keys, such as P, arrive in each phase.
TEST_F(InputTest, KeysGoToEveryKeypadLayerInEveryPhaseAndTheBackKeysPressIsTheBackKey) {
    InputLayer* deaf = InputLayer::create("deaf");
    deaf->setKeypadEnabled(false);
    scene_->addChild(deaf);
    const auto key = [](KeyDevice device, const char* name, KeyPhase phase) {
        director().queueKey(KeyEvent{device, name, phase});
    };
    key(KeyDevice::Keyboard, "P", KeyPhase::Down);
    key(KeyDevice::Keyboard, "P", KeyPhase::Repeat);
    key(KeyDevice::Keyboard, "P", KeyPhase::Up);
    key(KeyDevice::Keyboard, "Escape", KeyPhase::Down);
    key(KeyDevice::Keyboard, "Escape", KeyPhase::Repeat);
    key(KeyDevice::Keyboard, "Escape", KeyPhase::Up);
    key(KeyDevice::Keyboard, "Backspace", KeyPhase::Down);
    key(KeyDevice::Pad, "b", KeyPhase::Down);
    key(KeyDevice::Pad, "b", KeyPhase::Up);
    key(KeyDevice::Pad, "start", KeyPhase::Down);
    stepFrames(1);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"top key P down", "bottom key P down", "top key P repeat",
                                        "bottom key P repeat", "top key P up", "bottom key P up", "top back",
                                        "bottom back", "top back", "bottom back", "top back", "bottom back",
                                        "top key start down", "bottom key start down"}));
}

TEST_F(InputTest, KeysTouchesAndTheBackKeyKeepTheOrderTheyWereQueuedIn) {
    director().queueTouch(TouchPhase::Began, 1, {10, 20});
    director().queueKey(KeyEvent{KeyDevice::Keyboard, "Up", KeyPhase::Down});
    director().queueBackKey();
    director().queueTouch(TouchPhase::Ended, 1, {10, 20});
    // Switched off after the input was queued but before the step. The top layer still hears
    // nothing, so these flags are read when the input is delivered, not when it is queued.
    top_->setKeypadEnabled(false);
    top_->setTouchEnabled(false);
    stepFrames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"bottom began 1", "bottom key Up down", "bottom back",
                                                   "bottom ended 1"}));
}

TEST_F(InputTest, TheInputObserverHearsWhatComesFromOutsideAStepAsItIsQueued) {
    class EchoingLayer final : public InputLayer {
    public:
        static EchoingLayer* create() {
            return createAutoreleased<EchoingLayer>([](EchoingLayer& layer) {
                if (!layer.init()) return false;
                layer.setKeypadEnabled(true);
                return true;
            });
        }
        // A step that makes input of its own: that input comes again whenever the step does.
        void onBackKey() override { Director::shared().queueTouch(TouchPhase::Began, 3, {1, 2}); }
    };
    scene_->addChild(EchoingLayer::create(), 20);
    std::vector<std::string> heard;
    const std::uint64_t start = director().getFrameCount();
    // Writes the number of frames since the start and the kind of input by its place in the
    // variant: 0 for a touch, 1 for a key, 2 for the back key. "1 2" is thus a back key queued
    // after one frame.
    director().setInputObserver([&heard, start](const QueuedInput& input) {
        heard.push_back(std::to_string(director().getFrameCount() - start) + " " +
                        std::to_string(input.index()));
    });
    director().queueTouch(TouchPhase::Began, 1, {10, 20});
    director().queueKey(KeyEvent{KeyDevice::Pad, "a", KeyPhase::Down});
    stepFrames(1);
    director().queueBackKey();
    // The back key makes the echoing layer queue a touch during the step. The observer is not told
    // of it, or there would be a fourth line ending in 0.
    stepFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 0", "0 1", "1 2"}));
    // The observer refers to the local list, so it must be taken off before the test returns and
    // the list is gone.
    director().setInputObserver(nullptr);
}

TEST_F(InputTest, FocusLostGoesToEveryKeypadLayerAtOnce) {
    bottom_->setKeypadEnabled(false);
    // No step follows: the message is delivered inside this call instead of waiting in the input
    // queue. The keypad flag decides who hears it.
    director().sendFocusLost();
    EXPECT_EQ(journal(), (std::vector<std::string>{"top focus lost"}));
}

TEST_F(InputTest, MovesOfAnUnknownTouchStartWhereTheyAre) {
    // No touch with id 9 has begun, so there is no history to take points from. The move is still
    // delivered, with its own position as both start and previous point.
    director().queueTouch(TouchPhase::Moved, 9, {50, 60});
    stepFrames(1);
    ASSERT_EQ(top_->received.size(), 1u);
    EXPECT_EQ(top_->received[0][0].startLocation, Vec2(50, 60));
    EXPECT_EQ(top_->received[0][0].previousLocation, Vec2(50, 60));
}

// ---- Reset ----

TEST_F(DirectorTest, ResetLeavesNothingAlive) {
    Scene* scene = runNewScene();
    CountedNode* holder = CountedNode::create();
    scene->addChild(holder);
    // A call-back that keeps the scene alive, a timer, a repeating action, a node outside the scene
    // with its own actions, a pending scene, a claimed touch and queued input.
    holder->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([] {}, scene)})));
    holder->schedule([](float) {}, 0.1f, "tick");
    // Has no parent, and the pool lets go of it during the three frames below, so only its own
    // running work can keep it alive until the reset.
    CountedNode* loose = CountedNode::create();
    loose->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    loose->scheduleUpdate();
    FakeClaimer* menu = FakeClaimer::create("menu", 0, 100);
    scene->addChild(menu);
    director().queueTouch(TouchPhase::Began, 1, {10, 0});
    stepFrames(3);
    Scene* pending = Scene::create();
    pending->addChild(CountedNode::create());
    director().replaceScene(pending);
    director().queueBackKey();
    // The three are the holder, the loose node and the child of the pending scene. Checking first
    // makes sure the reset has something to release.
    ASSERT_EQ(CountedNode::alive(), 3);
    director().reset();
    EXPECT_EQ(CountedNode::alive(), 0);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    EXPECT_EQ(director().getFrameSize(), Size(640, 960));
    stepFrames(1);  // the dropped input and scene stay dropped
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

}  // namespace
}  // namespace engine

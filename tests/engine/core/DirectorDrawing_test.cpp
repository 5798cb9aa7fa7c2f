// The director's drawing policy and its idea of when the next step has work: under WhenChanged a
// frame is drawn only after something on screen changed, and secondsUntilDue tells a sleeping loop
// how long it may wait.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine/actions/Actions.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/Animation.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestRenderer.h"

namespace engine::testing {
namespace {

// Counts the frames a test renderer receives while scenes stand still, change or animate, and
// separately asks the director how long it could sleep. The drawing tests rebuild a small scene,
// let it settle and then measure how many frames later steps draw. A change marks the picture as
// outdated and drawing clears that mark, so a change must cost one frame and a still scene none.
// The timing tests give waits in seconds, with 0 for work due at once and infinity for none.
constexpr double kNever = std::numeric_limits<double>::infinity();

SpriteFrame* frameOf(Color4B colour) {
    return SpriteFrame::create(Texture::createWithSurface(makePicture(8, 8, solid(colour)), "frame"));
}

// What a running scene shows: a sprite, a label, a bar and an empty node.
struct Shown {
    Scene* scene = nullptr;
    // Held by reference because a test may take the sprite off a frame and put it back later, past
    // the pool's drain. The plain pointers below belong to the scene.
    RefPtr<SpriteFrame> red, green;
    Sprite* sprite = nullptr;
    LabelBMFont* label = nullptr;
    ProgressTimer* bar = nullptr;
    Node* other = nullptr;
};

// A fresh run of that scene, drawn under WhenChanged and stepped until it is still.
class DirectorDrawingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Log::setEcho(false);
        start();
    }
    void TearDown() override {
        // Lets go of the frames and forgets the scene's nodes before the shared director, fonts
        // and textures are cleaned up.
        shown = Shown{};
        EngineTest::TearDown();
        BitmapFont::clearLoadedFonts();
        TextureCache::shared().removeAllTextures();
        Log::setEcho(true);
    }

    // Called again for each case of a table, so no case inherits the changes of the one before.
    void start() {
        // The old pointers go first, since the reset that follows can destroy the scene they point
        // into.
        shown = Shown{};
        director().reset();
        director().setRenderer(&renderer);
        director().setDrawPolicy(Director::DrawPolicy::WhenChanged);
        // The renderer outlives a restart, so its count starts over with each run.
        renderer.frames = 0;
        shown.scene = runNewScene();
        shown.red = frameOf(kRed);
        shown.green = frameOf(kGreen);
        shown.sprite = Sprite::createWithSpriteFrame(shown.red.get());
        shown.label = LabelBMFont::create("AB", kRenderFixtures + "font.fnt");
        shown.bar = ProgressTimer::create(Sprite::createWithSpriteFrame(shown.green.get()));
        shown.bar->setPercentage(50);
        shown.other = Node::create();
        shown.scene->addChild(shown.sprite, 1);
        shown.scene->addChild(shown.label, 2);
        shown.scene->addChild(shown.bar, 3);
        shown.scene->addChild(shown.other, 4);
        stepFrames(2);
    }

    // Frames drawn by `frames` more steps.
    int drawnOver(int frames) {
        // Works on the difference, so frames drawn earlier in the same run do not matter.
        const int before = renderer.frames;
        stepFrames(frames);
        return renderer.frames - before;
    }

    TestRenderer renderer;
    Shown shown;
};

TEST_F(DirectorDrawingTest, AStillSceneIsDrawnAndThenNotAgain) {
    // The first frame entered the scene, the second showed its new children.
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(drawnOver(120), 0);
    // The number stays at 2 although the director has stepped on for another 120 frames.
    EXPECT_EQ(director().getLastDrawnFrame(), 2u);
    EXPECT_FALSE(director().needsRedraw());
}

TEST_F(DirectorDrawingTest, EveryChangeOnScreenDrawsTheNextFrameOnce) {
    const struct {
        const char* name;
        // The scene's parts are passed in at the call because start replaces them after this table
        // is built.
        std::function<void(Shown&)> change;
    } cases[] = {
        {"moved", [](Shown& t) { t.sprite->setPosition(10, 20); }},
        {"scaled", [](Shown& t) { t.sprite->setScaleY(2); }},
        {"turned", [](Shown& t) { t.sprite->setRotation(90); }},
        {"anchored elsewhere", [](Shown& t) { t.sprite->setAnchorPoint(Vec2(0, 0)); }},
        {"faded", [](Shown& t) { t.sprite->setOpacity(100); }},
        {"hidden", [](Shown& t) { t.sprite->setVisible(false); }},
        {"another frame", [](Shown& t) { t.sprite->setSpriteFrame(t.green.get()); }},
        {"another text", [](Shown& t) { t.label->setString("BA"); }},
        {"bar extent", [](Shown& t) { t.bar->setPercentage(75); }},
        {"bar midpoint", [](Shown& t) { t.bar->setMidpoint(Vec2(0, 0.5f)); }},
        {"child appeared", [](Shown& t) { t.other->addChild(Node::create()); }},
        {"removed", [](Shown& t) { t.sprite->removeFromParent(); }},
        {"children removed", [](Shown& t) { t.scene->removeAllChildren(); }},
        {"z-order", [](Shown& t) { t.scene->reorderChild(t.sprite, 9); }},
        {"view", [](Shown&) { director().setFrameSize(Size(720, 1280)); }},
        {"new scene", [](Shown&) { director().replaceScene(Scene::create()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.change(shown);
        // Exactly one frame: none would leave the change unseen, and a frame in the quiet steps
        // after it would mean that the redraw mark was not cleared.
        EXPECT_EQ(drawnOver(1), 1);
        EXPECT_EQ(drawnOver(30), 0);
    }
}

TEST_F(DirectorDrawingTest, ChangesNobodySeesDrawNothing) {
    const struct {
        const char* name;
        std::function<void(Shown&)> change;
    } cases[] = {
        {"same position", [](Shown& t) { t.sprite->setPosition(t.sprite->getPosition()); }},
        {"same scale", [](Shown& t) { t.sprite->setScale(1); }},
        {"same opacity", [](Shown& t) { t.sprite->setOpacity(255); }},
        {"same visibility", [](Shown& t) { t.sprite->setVisible(true); }},
        {"same frame", [](Shown& t) { t.sprite->setSpriteFrame(t.red.get()); }},
        {"same text", [](Shown& t) { t.label->setString("AB"); }},
        {"same bar extent", [](Shown& t) { t.bar->setPercentage(50); }},
        {"a node outside the scene", [](Shown&) { Sprite::create()->setPosition(5, 5); }},
        {"a hidden node",
         [](Shown& t) {
             t.other->setVisible(false);
             // Moves one further on each call, so this is a real change every time and only the
             // hiding keeps it from being drawn.
             t.other->setPosition(t.other->getPositionX() + 1, 0);
         }},
        {"under a hidden parent",
         [](Shown& t) {
             t.scene->setVisible(false);
             // Alternates between the two frames for the same reason: setting one frame repeatedly
             // would count as no change.
             t.sprite->setSpriteFrame(t.sprite->getSpriteFrame() == t.red.get() ? t.green.get()
                                                                                : t.red.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every frame, as a per-frame update that shows the score does.
        start();
        stepFrames(1);
        // Some cases do change the picture the first time, such as hiding a visible node. That one
        // frame is drawn here, before the counting begins.
        c.change(shown);
        stepFrames(1);
        // Every frame, as a per-frame update that shows the score does.
        shown.scene->schedule([&](float) { c.change(shown); }, 0, "hold");
        // The change is repeated in each of these 60 steps, so even one needless redraw would fail
        // the test.
        EXPECT_EQ(drawnOver(60), 0);
    }
}

TEST_F(DirectorDrawingTest, AFrameAnimationIsDrawnOncePerFrameItShows) {
    // Five frames of 0.2 s: once it runs, each second draws five frames, not sixty.
    std::vector<SpriteFrame*> frames;
    for (Color4B colour : {kRed, kGreen, kBlue, kYellow, kCyan}) frames.push_back(frameOf(colour));
    shown.sprite->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.2f))));
    // The first second contains the start of the animation and is left out of the count.
    stepFrames(60);
    // A picture lasts 0.2 s, or 12 steps, and 60 / 12 = 5. The turn from the last colour to the
    // first counts as a change like the others.
    EXPECT_EQ(drawnOver(60), 5);
    EXPECT_EQ(drawnOver(60), 5);
    // A frame shown again and again (an overlay held on its last picture) draws nothing.
    shown.sprite->stopAllActions();
    stepFrames(1);
    shown.sprite->runAction(
        RepeatForever::create(Animate::create(Animation::create({frames[0], frames[0], frames[0]}, 0.05f))));
    stepFrames(2);
    // A picture time of 0.05 s runs out every 3 steps, about 20 times here, but what follows is
    // the same frame again.
    EXPECT_EQ(drawnOver(60), 0);
}

TEST_F(DirectorDrawingTest, DrawingEveryFrameDrawsStillScenesToo) {
    director().setDrawPolicy(Director::DrawPolicy::EveryFrame);
    EXPECT_EQ(drawnOver(10), 10);
}

TEST_F(DirectorDrawingTest, DrawingOnDemandDrawsTheRunningSceneAndRecordsTheFrame) {
    // With no renderer set the steps draw nothing, and the move has to stay pending until
    // something does draw.
    director().setRenderer(nullptr);
    shown.sprite->setPosition(50, 50);
    EXPECT_EQ(drawnOver(3), 0);
    EXPECT_TRUE(director().needsRedraw());
    director().drawFrame(renderer);
    // Two frames came from the start of the run and one from this direct call, which uses the
    // renderer passed in.
    EXPECT_EQ(renderer.frames, 3);
    EXPECT_EQ(renderer.lastScene, shown.scene);
    // The direct call is recorded under the current step, so the pending change counts as shown.
    EXPECT_EQ(director().getLastDrawnFrame(), director().getFrameCount());
    EXPECT_FALSE(director().needsRedraw());
}

class DirectorDueTest : public EngineTest {};

TEST_F(DirectorDueTest, SaysHowLongNothingIsDue) {
    const struct {
        const char* name;
        std::function<void(Scene&)> start;
        // A running action is due at once even if it only waits, as the 3 s delay shows: actions
        // advance in every frame, while a timer gives its remaining time.
        double due;
    } cases[] = {
        {"nothing", [](Scene&) {}, kNever},
        {"a per-frame update", [](Scene& s) { s.scheduleUpdate(); }, 0},
        {"a timer every frame", [](Scene& s) { s.schedule([](float) {}, 0, "t"); }, 0},
        {"a timer in 2 s", [](Scene& s) { s.scheduleOnce([](float) {}, 2, "t"); }, 2},
        {"the nearer of two timers",
         [](Scene& s) {
             s.scheduleOnce([](float) {}, 2, "a");
             s.schedule([](float) {}, 0.5f, "b");
         },
         0.5},
        {"a running action", [](Scene& s) { s.runAction(DelayTime::create(3)); }, 0},
        {"a queued touch",
         [](Scene&) {
             director().queueTouch(TouchPhase::Began, 0, {1, 1});
         },
         0},
        {"a queued back key", [](Scene&) { director().queueBackKey(); }, 0},
        {"posted work", [](Scene&) { MainQueue::post([] {}); }, 0},
        {"a scene change", [](Scene&) { director().replaceScene(Scene::create()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears timers, actions and queued input left by the previous case, which could otherwise
        // be due sooner.
        director().reset();
        Scene* scene = runNewScene();
        c.start(*scene);
        const double due = director().secondsUntilDue();
        // Infinity minus infinity is not a number, so an endless wait cannot be checked by a
        // difference.
        if (std::isinf(c.due)) {
            EXPECT_TRUE(std::isinf(due)) << due;
        } else {
            EXPECT_NEAR(due, c.due, 1e-6);
        }
        // Posted work sits in a queue outside the director, so it is emptied here; left over, it
        // would make the next case due at once.
        MainQueue::drain();
    }
}

TEST_F(DirectorDueTest, ATimerComesNearerAsFramesPassAndPauseWaitsForInputOnly) {
    Scene* scene = runNewScene();
    scene->scheduleOnce([](float) {}, 1, "t");
    stepFrames(30);
    // Thirty frames have used 0.5 s of the timer's 1 s.
    EXPECT_NEAR(director().secondsUntilDue(), 0.5, 1e-6);
    director().pause();
    // A paused timer does not run down, so it gives no reason to wake. Queued input still does,
    // which makes the wait 0 below.
    EXPECT_TRUE(std::isinf(director().secondsUntilDue()));
    director().queueBackKey();
    EXPECT_EQ(director().secondsUntilDue(), 0);
    // This step takes the key out of the queue, so it cannot affect the last check.
    stepFrames(1);
    director().resume();
    director().stopAnimation();
    // The timer is running again with time left, but with the animation stopped it no longer
    // counts.
    EXPECT_TRUE(std::isinf(director().secondsUntilDue()));
}

TEST(MainQueueWakeUp, EveryPostFromAnyThreadWakesTheMainLoop) {
    // Atomic because the hook runs on whichever thread posts, here also the worker. Being static,
    // it can be used by a lambda without captures, and it is set to 0 below in case the test runs
    // again in the same process.
    static std::atomic<int> wakeUps{0};
    wakeUps = 0;
    MainQueue::setWakeUp([] { ++wakeUps; });
    MainQueue::post([] {});
    std::thread worker([] { MainQueue::post([] {}); });
    worker.join();
    // Without a hook, posting still works but wakes nobody, so the third post leaves the count at
    // 2.
    MainQueue::setWakeUp(nullptr);
    MainQueue::post([] {});
    MainQueue::drain();
    EXPECT_EQ(wakeUps, 2);
}

}  // namespace
}  // namespace engine::testing

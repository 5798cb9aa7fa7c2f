/*
 * Plays animations on a sprite in a running scene, one 1/60 s frame at a time, and checks which
 * picture shows after each step. The helpers make frames that can be told apart, and shownIndex
 * turns the sprite's current picture back into a position in that list. The expected positions
 * come from simple arithmetic on step counts and frame times. Other tests cover an animation
 * inside a sequence, frames looked up by name, and a target that is not a sprite.
 */
#include "engine/render/Animation.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

// Each test starts with a new running scene that holds one sprite, whose 10 x 10 picture belongs
// to no list made by distinctFrames.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Log::setEcho(false);
        // Emptied here so that the log counts in the tests take in only what happens from this
        // point on.
        Log::clearRecent();
        scene = runNewScene();
        sprite = Sprite::createWithSpriteFrame(frameOfSize(10, 10));
        scene->addChild(sprite);
    }
    void TearDown() override {
        // The cache is shared by the whole process; names such as "a.png" would otherwise still
        // resolve in later tests.
        SpriteFrameCache::shared().removeSpriteFrames();
        EngineTest::TearDown();
        Log::setEcho(true);
    }

    // Each call builds its own picture, texture and frame, so two calls with equal sizes still
    // give separate objects.
    static SpriteFrame* frameOfSize(int width, int height) {
        return SpriteFrame::create(
            Texture::createWithSurface(makePicture(width, height, solid(kWhite)), "frame"));
    }
    // `count` distinct frames, frame i of width 10 + i so that the content size shows which it is.
    static std::vector<SpriteFrame*> distinctFrames(int count) {
        std::vector<SpriteFrame*> frames;
        for (int i = 0; i < count; ++i) frames.push_back(frameOfSize(10 + i, 4));
        return frames;
    }
    // Gives the position of the first frame in the list that the sprite is showing, or -1 if it
    // shows none of them, as before the animation's first step.
    [[nodiscard]] int shownIndex(const std::vector<SpriteFrame*>& frames) const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        }
        return -1;
    }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(AnimationTest, TwentySevenFramesOfFiftyMillisecondsCycleEveryOnePointThreeFiveSeconds) {
    const std::vector<SpriteFrame*> frames = distinctFrames(27);
    Animation* animation = Animation::create(frames, 0.05f);
    ASSERT_NE(animation, nullptr);
    // The expected value starts from 0.05f widened to double, because the float is slightly more
    // than 0.05 and a literal 1.35 would miss by more than this comparison allows.
    EXPECT_DOUBLE_EQ(animation->getDuration(), 27 * static_cast<double>(0.05f));
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    // 0.05 s is three frames of 1/60 s: after k frames, frame (k / 3) mod 27 shows, the boundary frame
    // already showing the next picture; frame 0 returns at exactly 81 frames (1.35 s), 162, 243...
    for (int k = 1; k <= 330; ++k) {
        stepFrames(1);
        ASSERT_EQ(shownIndex(frames), (k / 3) % 27) << "after " << k << " frames";
    }
}

TEST_F(AnimationTest, FramesAtChosenTimesAndTheLastStaysAtTheEnd) {
    // 12 frames of 0.04 s, played once (the support item's flash).
    const std::vector<SpriteFrame*> frames = distinctFrames(12);
    // Held by a RefPtr because isDone() is asked after the action has run out.
    const RefPtr<Animate> animate(Animate::create(Animation::create(frames, 0.04f)));
    sprite->runAction(animate.get());
    struct Moment {
        int framesSoFar;
        int expected;
    };
    // After k frames the time is k / 60 s and the frame floor(k / 60 / 0.04) = floor(5k / 12).
    const Moment moments[] = {{1, 0},  {2, 0},   {3, 1},   {11, 4}, {12, 5},
                              {13, 5}, {24, 10}, {28, 11}, {29, 11}};
    int done = 0;
    for (const Moment& m : moments) {
        // The table holds totals since the start, so only the difference is stepped; its rows must
        // stay in rising order.
        stepFrames(m.framesSoFar - done);
        done = m.framesSoFar;
        EXPECT_EQ(shownIndex(frames), m.expected) << "after " << m.framesSoFar << " frames";
    }
    // 12 x 0.04 s is 0.48 s, or 28.8 steps, so step 29 is the first past the end. The formula
    // would give frame 12 there, and the table expects it held at 11.
    EXPECT_TRUE(animate->isDone());
    stepFrames(30);
    EXPECT_EQ(shownIndex(frames), 11);
    // Frame 11 is 10 + 11 = 21 wide, so the sprite has also taken over the size of the last
    // picture.
    EXPECT_EQ(sprite->getContentSize(), Size(21, 4));
}

// With 0.5 s per frame, a single step of 1/60 s is far from the first change; the first picture
// must appear at once, not after its time has passed.
TEST_F(AnimationTest, TheFirstFrameShowsOnTheFirstStep) {
    const std::vector<SpriteFrame*> frames = distinctFrames(3);
    sprite->runAction(Animate::create(Animation::create(frames, 0.5f)));
    EXPECT_EQ(shownIndex(frames), -1) << "an action started in this frame first runs in the next one";
    stepFrames(1);
    EXPECT_EQ(shownIndex(frames), 0);
}

TEST_F(AnimationTest, InASequenceTheNextActionStartsWhenTheLastFrameEnds) {
    const std::vector<SpriteFrame*> frames = distinctFrames(2);
    int calls = 0;
    sprite->runAction(Sequence::create(
        {Animate::create(Animation::create(frames, 0.05f)), CallFunc::create([&calls] { ++calls; })}));
    // Two frames of 0.05 s last 0.1 s, which is six steps. After five the animation is still
    // running, and the sixth must both end it and make the call, with no idle step between.
    stepFrames(5);
    EXPECT_EQ(calls, 0);
    stepFrames(1);  // 0.1 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownIndex(frames), 1);
}

TEST_F(AnimationTest, FramesByNameSkipMissingOnesWithALineEach) {
    SpriteFrameCache::shared().addSpriteFrame(frameOfSize(3, 3), "a.png");
    SpriteFrameCache::shared().addSpriteFrame(frameOfSize(4, 4), "b.png");
    Animation* animation = Animation::createWithFrameNames({"a.png", "gone.png", "b.png"}, 0.1f);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(logLinesWith("gone.png"), 1);
    // The missing name takes up no time: the duration counts the two frames found, not the three
    // names given.
    EXPECT_DOUBLE_EQ(animation->getDuration(), 2 * static_cast<double>(0.1f));
}

TEST_F(AnimationTest, ANodeThatIsNotASpriteIsLeftAlone) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Animate::create(Animation::create(distinctFrames(2), 0.05f)));
    // Ten steps go past the six that the animation lasts, so a complaint repeated on each step
    // would show up in the count.
    stepFrames(10);
    EXPECT_EQ(logLinesWith("not a sprite"), 1);
}

}  // namespace
}  // namespace engine::testing

/*
 * Exercises the shared texture cache: loads by name or path, loads on a worker, and a byte budget
 * beyond which textures let their pixels go but keep their entries. An asynchronous request is
 * decoded by the worker, its completion is posted to the main queue, and the next frame runs it,
 * so tests wait for the worker and then step. The cache and the search paths are shared by the
 * whole process, so the fixture resets them around each test. The budget tests add five small
 * pictures and a headless frame, because drawing is what marks a picture as in use.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/CountedNode.h"

namespace engine::testing {
namespace {

class TextureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Log::setEcho(false);
        Log::clearRecent();
        // Tests add their temporary directory to the shared search paths, so the list is saved
        // here and put back in TearDown.
        savedSearchPaths = FileUtils::shared().getSearchPaths();
        cache().removeAllTextures();
        cache().setBudget(TextureCache::kDefaultBudget);
    }
    void TearDown() override {
        // The order matters: once the worker is done it posts nothing more, the drain then empties
        // the queue, and only after that is the cache cleared. In another order, leftover work
        // could reach the next test.
        cache().waitForWorker();
        MainQueue::drain();
        cache().removeAllTextures();
        cache().setBudget(TextureCache::kDefaultBudget);
        FileUtils::shared().clearSearchPaths();
        // Added back in the saved order, because the order of the paths is the order of the
        // search.
        for (const std::string& path : savedSearchPaths) FileUtils::shared().addSearchPath(path);
        EngineTest::TearDown();
        Log::setEcho(true);
    }
    static TextureCache& cache() { return TextureCache::shared(); }

    // Lets the worker finish, then runs one frame, whose start runs the posted completions.
    static void finishLoading() {
        cache().waitForWorker();
        stepFrames(1);
    }

    // As a member it outlives the test body, so the picture files are still there when a texture
    // has to decode its pixels again.
    TempDir dir;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreSharedByNameAndPath) {
    const std::string path = savePicture(dir, "pic.png", 5, 3, solid(kRed));
    FileUtils::shared().addSearchPath(dir.path());
    Texture* byName = cache().addImage("pic.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(5, 3));
    // The full path leads to the texture that the bare name found through the search path, so both
    // share one entry and the count below stays 1.
    EXPECT_EQ(cache().addImage(path), byName);
    EXPECT_EQ(cache().getTextureForKey("pic.png"), byName);
    EXPECT_EQ(cache().textureCount(), 1u);
    cache().removeTextureForKey("pic.png");
    EXPECT_EQ(cache().getTextureForKey("pic.png"), nullptr);
}

TEST_F(TextureCacheTest, SynchronousFailureIsNullWithOneLine) {
    EXPECT_EQ(cache().addImage(dir.file("nothing.png")), nullptr);
    EXPECT_EQ(Log::recentLines().size(), 1u);
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache().textureCount(), 0u);
}

TEST_F(TextureCacheTest, AsynchronousLoadCompletesOnceOnTheMainThreadInALaterFrame) {
    const std::string path = savePicture(dir, "async.png", 7, 9, solid(kBlue));
    int calls = 0;
    Texture* delivered = nullptr;
    std::thread::id thread;
    cache().addImageAsync(path, [&](Texture* texture) {
        ++calls;
        delivered = texture;
        thread = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0);
    // The request counts as pending here and no longer does once its completion has run.
    EXPECT_EQ(cache().pendingRequests(), 1u);
    cache().waitForWorker();
    EXPECT_EQ(calls, 0) << "completions run only when the main thread drains its queue";
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->getContentSize(), Size(7, 9));
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(cache().getTextureForKey(path), delivered);
    EXPECT_EQ(cache().pendingRequests(), 0u);
    // Three more frames show that the completion was taken off the queue when it ran.
    stepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, FailuresCompleteTooWithNoTextureAndOneLineEach) {
    std::ofstream(dir.file("broken.png"), std::ios::binary) << "not a picture at all";
    std::map<std::string, int> calls;
    std::map<std::string, Texture*> results;
    for (const std::string name : {"missing.png", "broken.png"}) {
        // The name is captured by value because the loop variable is gone by the time the
        // completion runs; the two maps outlive the frame that runs it, so references are enough
        // for them.
        cache().addImageAsync(dir.file(name), [&, name](Texture* texture) {
            ++calls[name];
            results[name] = texture;
        });
    }
    finishLoading();
    EXPECT_EQ(calls["missing.png"], 1);
    EXPECT_EQ(calls["broken.png"], 1);
    // Looking up a key that was never set also gives null, so the counts above are what prove that
    // the completions ran.
    EXPECT_EQ(results["missing.png"], nullptr);
    EXPECT_EQ(results["broken.png"], nullptr);
    EXPECT_EQ(logLinesWith("missing.png"), 1);
    EXPECT_EQ(logLinesWith("broken.png"), 1);
    stepFrames(2);
    EXPECT_EQ(calls["missing.png"] + calls["broken.png"], 2);
}

TEST_F(TextureCacheTest, EveryRequestOfABatchCompletesExactlyOnce) {
    // The splash scene's pattern: many pictures at once, one of them asked for twice, some missing; it
    // counts completions and must reach the number of requests.
    std::vector<std::string> names;
    // Twelve files with widths from 2 to 13, at indices 0 to 11.
    for (int i = 0; i < 12; ++i) {
        names.push_back(savePicture(dir, "p" + std::to_string(i) + ".png", 2 + i, 2, solid(kGreen)));
    }
    // Index 12 repeats picture 3, and 13 and 14 name files that do not exist: 15 requests for 12
    // pictures.
    names.push_back(names[3]);
    names.push_back(dir.file("gone1.png"));
    names.push_back(dir.file("gone2.png"));
    int completions = 0;
    std::vector<Texture*> textures(names.size(), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each completion writes to the slot of its own request, so i is copied while the counter
        // and the vector are shared.
        cache().addImageAsync(names[i], [&, i](Texture* texture) {
            ++completions;
            textures[i] = texture;
        });
    }
    // Steps until all 15 completions have arrived, in however many frames that takes; the limit of
    // 600 turns a lost completion into a failed check instead of an endless loop.
    for (int frame = 0; frame < 600 && completions < static_cast<int>(names.size()); ++frame) finishLoading();
    EXPECT_EQ(completions, static_cast<int>(names.size()));
    EXPECT_EQ(textures[3], textures[12]);
    EXPECT_NE(textures[3], nullptr);
    EXPECT_EQ(textures[13], nullptr);
    // 12 and not 15: the repeated request shares an entry and the two failures add none.
    EXPECT_EQ(cache().textureCount(), 12u);
    stepFrames(2);
    EXPECT_EQ(completions, static_cast<int>(names.size()));
}

TEST_F(TextureCacheTest, AnAlreadyLoadedPictureStillCompletesInALaterFrame) {
    const std::string path = savePicture(dir, "ready.png", 2, 2, solid(kRed));
    Texture* loaded = cache().addImage(path);
    ASSERT_NE(loaded, nullptr);
    int calls = 0;
    cache().addImageAsync(path, [&](Texture* texture) {
        ++calls;
        EXPECT_EQ(texture, loaded);
    });
    // The completion does not run inside addImageAsync even when the texture is ready, so callers
    // see the same order of events whether or not the picture was loaded before.
    EXPECT_EQ(calls, 0);
    // There is no wait for the worker here: the picture is already decoded, so one frame has to be
    // enough.
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, ARequestMadeInACompletionWaitsForTheNextFrame) {
    const std::string first = savePicture(dir, "first.png", 2, 2, solid(kRed));
    int secondCalls = 0;
    // The inner request finds its picture already loaded, so nothing but the rule under test keeps
    // its completion out of the frame that is running the outer one.
    cache().addImageAsync(first,
                          [&](Texture*) { cache().addImageAsync(first, [&](Texture*) { ++secondCalls; }); });
    finishLoading();
    EXPECT_EQ(secondCalls, 0);
    stepFrames(1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(TextureCacheTest, ANodeHeldByACompletionLivesUntilItRuns) {
    const std::string path = savePicture(dir, "keep.png", 2, 2, solid(kRed));
    const int before = CountedNode::alive();
    {
        RefPtr<Node> node(CountedNode::create());
        // The lambda copies the RefPtr, and that copy is the only reference the test leaves once
        // the block ends.
        cache().addImageAsync(path, [node](Texture*) { EXPECT_TRUE(node->getChildren().empty()); });
    }
    // Drops the reference that the pool may still hold from create(), so that the count below
    // depends on the completion alone.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(CountedNode::alive(), before + 1);
    finishLoading();
    // Once it has run, the completion is destroyed together with the reference it captured, and
    // the node goes.
    EXPECT_EQ(CountedNode::alive(), before);
}

// Pictures of 10 x 10 pixels: 400 bytes each.
constexpr std::size_t kPicture = 400;

// Holds five pictures of 400 bytes, a scene to show them in and a 640 x 960 frame to draw them to.
// Budgets are written as multiples of kPicture, so they read as a number of pictures.
class TextureBudgetTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        scene = runNewScene();
        for (int i = 0; i < 5; ++i) {
            // Red is 50 * i and tells the pictures apart in the drawn frame: picture 2 gives 100
            // and picture 4 gives 200. The other channels reach 9 * 20 = 180, so nothing overflows
            // a byte.
            files.push_back(savePicture(dir, "b" + std::to_string(i) + ".png", 10, 10, [i](int x, int y) {
                return Color4B{static_cast<std::uint8_t>(50 * i), static_cast<std::uint8_t>(x * 20),
                               static_cast<std::uint8_t>(y * 20), 255};
            }));
        }
    }
    // Draws a frame of sprites of the given pictures (a step, then the frame on demand).
    void drawFrameOf(const std::vector<int>& pictures) {
        // Sprites of the previous call must go, or their pictures would count as drawn in this
        // frame too.
        scene->removeAllChildren();
        for (int i : pictures) {
            Sprite* sprite = Sprite::createWithTexture(cache().getTextureForKey(file(i)));
            // All sprites lie on the centre of the frame, 40 pixels wide after scaling, so the
            // pixel at (320, 480) belongs to the one added last.
            sprite->setPosition(320, 480);
            sprite->setScale(4);
            scene->addChild(sprite);
        }
        stepFrames(1);
        // This call makes a frame drawn as far as the budget is concerned; steps alone do not
        // count.
        director().drawFrame(frame->renderer());
    }
    // Gives the indices in ascending order, whatever the order of loading or drawing, so expected
    // lists must be sorted.
    [[nodiscard]] std::vector<int> residentPictures() const {
        std::vector<int> resident;
        for (int i = 0; i < static_cast<int>(files.size()); ++i) {
            const Texture* texture = cache().getTextureForKey(file(i));
            if (texture != nullptr && texture->isResident()) resident.push_back(i);
        }
        return resident;
    }

    [[nodiscard]] const std::string& file(int i) const { return files.at(static_cast<std::size_t>(i)); }

    Scene* scene = nullptr;
    std::vector<std::string> files;
    std::unique_ptr<HeadlessTarget> frame = HeadlessTarget::create(Size(640, 960));
};

// SetUp has just set the budget to kDefaultBudget, so this pins the value of that constant:
// 33,554,432 bytes.
TEST_F(TextureBudgetTest, TheDefaultBudgetIs32MiB) { EXPECT_EQ(cache().getBudget(), std::size_t{32} << 20); }

TEST_F(TextureBudgetTest, BeyondTheBudgetTheLeastRecentlyUsedLetTheirPixelsGo) {
    cache().setBudget(3 * kPicture);
    for (int i = 0; i < 3; ++i) ASSERT_NE(cache().addImage(file(i)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cache().residentBytes(), 3 * kPicture);
    drawFrameOf({0});
    drawFrameOf({1});
    // Over the budget: 0 and 1 were drawn in the last two frames drawn and stay; of the others the
    // least recently used goes: 2 (loaded before either was drawn), then 3 (loaded before 4).
    ASSERT_NE(cache().addImage(file(3)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 3}));
    ASSERT_NE(cache().addImage(file(4)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(cache().residentBytes(), 3 * kPicture);
    // Drawing a picture that went decodes it again; 0, drawn longest ago, makes room.
    drawFrameOf({2});
    EXPECT_EQ(residentPictures(), (std::vector<int>{1, 2, 4}));
    // Letting pixels go removes no entry: all five textures are still found by their keys.
    EXPECT_EQ(cache().textureCount(), 5u);
}

TEST_F(TextureBudgetTest, OfPicturesNeverDrawnTheOneLoadedFirstGoesFirst) {
    cache().setBudget(2 * kPicture);
    // The order of loading differs from that of the indices on purpose: with room for two, loading
    // 2 pushes out 3, the oldest, and not 1, the lowest.
    for (int i : {3, 1, 2}) ASSERT_NE(cache().addImage(file(i)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{1, 2}));
    // Loading 0 pushes out 1, then loading 4 pushes out 2.
    for (int i : {0, 4}) ASSERT_NE(cache().addImage(file(i)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 4}));
}

TEST_F(TextureBudgetTest, ThePicturesOfTheLastFramesDrawnStayWhateverTheBudget) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(cache().addImage(file(i)), nullptr);
    // A new budget is applied at once, not at the next load or frame.
    cache().setBudget(0);
    EXPECT_TRUE(residentPictures().empty()) << "a budget of nothing keeps nothing undrawn";
    // Drawing needs the pixels, so all three are decoded again although the budget is 0.
    drawFrameOf({0, 1, 2});
    const Color4B shown = frame->pixelAt(320, 480);
    // Picture 2 was added last and lies on top: 50 * 2 = 100.
    EXPECT_EQ(shown.r, 100);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 2}));
    stepFrames(30);
    // The load succeeds and gives a texture, but with no budget and no drawn frame to protect them
    // its pixels do not stay.
    EXPECT_NE(cache().addImage(file(4)), nullptr);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 2})) << "frames not drawn keep the last picture";
    // Two pictures drawn without 1 and 2 let them go.
    drawFrameOf({0});
    // Setting the same budget again makes the cache trim now. The last two frames drawn are {0, 1,
    // 2} and {0}, so 1 and 2 are still protected.
    cache().setBudget(0);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1, 2})) << "the frame before may be half drawn";
    drawFrameOf({0});
    // Now the last two frames drawn are both {0}, and nothing protects 1 and 2 any longer.
    cache().setBudget(0);
    EXPECT_EQ(residentPictures(), (std::vector<int>{0}));
    drawFrameOf({0, 1, 2});
    EXPECT_EQ(frame->pixelAt(320, 480), shown) << "decoded again, the same pixels";
}

TEST_F(TextureBudgetTest, AScenePastTheBudgetDecodesEachPictureOnceNotEveryFrame) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(cache().addImage(file(i)), nullptr);
    // Room for one: of five pictures never drawn, the one loaded last, 4, keeps its pixels.
    cache().setBudget(kPicture);
    const std::uint64_t before = cache().decodedAgain();
    for (int i = 0; i < 10; ++i) drawFrameOf({4, 3, 2, 1, 0});
    // The first frame decodes 3, 2, 1 and 0; after that all five were in the last frame drawn and
    // stay for the other nine. If the budget won over that rule, the count would grow with every
    // frame.
    EXPECT_EQ(cache().decodedAgain() - before, 4u) << "the four that the budget had let go";
    EXPECT_EQ(residentPictures().size(), 5u);
}

TEST_F(TextureBudgetTest, PreloadingKeepsWhatFitsAndEveryRequestStillCompletesOnce) {
    cache().setBudget(2 * kPicture);
    std::vector<Texture*> delivered(files.size(), nullptr);
    int completions = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        cache().addImageAsync(files[i], [&, i](Texture* texture) {
            ++completions;
            delivered[i] = texture;
        });
    }
    cache().waitForWorker();
    EXPECT_LE(cache().residentBytes(), 2 * kPicture) << "decoded, on their way to the main thread";
    stepFrames(1);
    EXPECT_EQ(completions, 5);
    // Three of the five come without pixels, so their size and opacity must have been noted when
    // the worker decoded them.
    for (Texture* texture : delivered) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSize(), Size(10, 10));
        EXPECT_TRUE(texture->isOpaque());
    }
    // Preloading differs from addImage, where a new picture pushes out an older one: 0 and 1 fill
    // the 800 bytes, and 2, 3 and 4 arrive without pixels.
    EXPECT_EQ(residentPictures(), (std::vector<int>{0, 1})) << "the first that fit, nothing pushed out";
    EXPECT_EQ(cache().residentBytes(), 2 * kPicture);
    // A picture preloaded without its pixels decodes them when drawn.
    drawFrameOf({4});
    EXPECT_TRUE(cache().getTextureForKey(file(4))->isResident());
    EXPECT_EQ(frame->pixelAt(320, 480).r, 200);
    stepFrames(2);
    EXPECT_EQ(completions, 5);
}

}  // namespace
}  // namespace engine::testing

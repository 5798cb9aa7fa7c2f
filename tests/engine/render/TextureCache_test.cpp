#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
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
        savedSearchPaths = FileUtils::shared().getSearchPaths();
        cache().removeAllTextures();
    }
    void TearDown() override {
        cache().waitForWorker();
        MainQueue::drain();
        cache().removeAllTextures();
        FileUtils::shared().clearSearchPaths();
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

    TempDir dir;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreSharedByNameAndPath) {
    const std::string path = savePicture(dir, "pic.png", 5, 3, solid(kRed));
    FileUtils::shared().addSearchPath(dir.path());
    Texture* byName = cache().addImage("pic.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(5, 3));
    EXPECT_EQ(cache().addImage(path), byName);
    EXPECT_EQ(cache().getTextureForKey("pic.png"), byName);
    EXPECT_EQ(cache().textureCount(), 1u);
    cache().removeTextureForKey("pic.png");
    EXPECT_EQ(cache().getTextureForKey("pic.png"), nullptr);
}

TEST_F(TextureCacheTest, SynchronousFailureIsNullWithOneLine) {
    EXPECT_EQ(cache().addImage(dir.file("nothing.png")), nullptr);
    EXPECT_EQ(Log::recentLines().size(), 1u);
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
    stepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, FailuresCompleteTooWithNoTextureAndOneLineEach) {
    std::ofstream(dir.file("broken.png"), std::ios::binary) << "not a picture at all";
    std::map<std::string, int> calls;
    std::map<std::string, Texture*> results;
    for (const std::string name : {"missing.png", "broken.png"}) {
        cache().addImageAsync(dir.file(name), [&, name](Texture* texture) {
            ++calls[name];
            results[name] = texture;
        });
    }
    finishLoading();
    EXPECT_EQ(calls["missing.png"], 1);
    EXPECT_EQ(calls["broken.png"], 1);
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
    for (int i = 0; i < 12; ++i) {
        names.push_back(savePicture(dir, "p" + std::to_string(i) + ".png", 2 + i, 2, solid(kGreen)));
    }
    names.push_back(names[3]);
    names.push_back(dir.file("gone1.png"));
    names.push_back(dir.file("gone2.png"));
    int completions = 0;
    std::vector<Texture*> textures(names.size(), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        cache().addImageAsync(names[i], [&, i](Texture* texture) {
            ++completions;
            textures[i] = texture;
        });
    }
    for (int frame = 0; frame < 600 && completions < static_cast<int>(names.size()); ++frame) finishLoading();
    EXPECT_EQ(completions, static_cast<int>(names.size()));
    EXPECT_EQ(textures[3], textures[12]);
    EXPECT_NE(textures[3], nullptr);
    EXPECT_EQ(textures[13], nullptr);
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
    EXPECT_EQ(calls, 0);
    stepFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, ARequestMadeInACompletionWaitsForTheNextFrame) {
    const std::string first = savePicture(dir, "first.png", 2, 2, solid(kRed));
    int secondCalls = 0;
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
        cache().addImageAsync(path, [node](Texture*) { EXPECT_TRUE(node->getChildren().empty()); });
    }
    AutoreleasePool::shared().drain();
    EXPECT_EQ(CountedNode::alive(), before + 1);
    finishLoading();
    EXPECT_EQ(CountedNode::alive(), before);
}

}  // namespace
}  // namespace engine::testing

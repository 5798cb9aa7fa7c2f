#pragma once
// The application shell's scene fixture: a headless director with the generated assets on the search
// path, the settings store on a fresh directory, the load-time globals and an empty sound record.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/SoundEngine.h"
#include "tests/app/SettingsTestSupport.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameGlobals.h"

namespace apptest {

using testsupport::resetGlobals;

inline bool logContains(const std::string& line) {
    for (const std::string& l : engine::Log::recentLines()) {
        if (l == line) return true;
    }
    return false;
}

class ShellTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::clearRecent();
        resetGlobals();
        engine::FileUtils& files = engine::FileUtils::shared();
        files.clearSearchPaths();
        files.addSearchPath(GLINTMERE_ASSET_DIR);
        files.setWritablePath(directory.str());
        ASSERT_TRUE(store().open(directory.str()));
        engine::SoundEngine::shared().stopBackgroundMusic(true);
        engine::SoundEngine::shared().clearRecord();
    }

    void TearDown() override {
        EngineTest::TearDown();
        // Completions of pictures still being decoded must not outlive the test.
        engine::TextureCache::shared().waitForWorker();
        engine::MainQueue::drain();
        engine::AutoreleasePool::shared().drain();
        store().close();
        resetGlobals();
    }

    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    // One frame, after the picture decoder has finished what it was given, so that completions land
    // in the frame that follows the request on every run.
    static void frame(double dt = engine::testing::kFrame) {
        engine::TextureCache::shared().waitForWorker();
        director().step(dt);
    }

    TemporaryDirectory directory;
};

}  // namespace apptest

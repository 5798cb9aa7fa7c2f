#pragma once
// Headless engine fixture: a clean director with a 640 x 960 frame and design size, stepped frame by
// frame with a fixed time. TearDown resets the director, so nothing a test built outlives it.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

inline constexpr double kFrame = 1.0 / 60;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = director();
        d.reset();
        d.setFrameSize({640, 960});
        d.setDesignResolutionFixedWidth({640, 960});
    }

    void TearDown() override { director().reset(); }

    static Director& director() { return Director::shared(); }

    static void stepFrames(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }

    // A new empty scene, made the running one by one frame.
    static Scene* runNewScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        director().step(kFrame);
        return scene;
    }
};

}  // namespace engine::testing

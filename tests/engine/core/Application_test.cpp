// The application base: the one live instance, launch through run(), and each lifecycle transition
// applied once however often the platform reports it.

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Collects the calls made to an application and to a layer in one shared journal, so that a test
// can compare their order across both objects.
std::vector<std::string>& calls() {
    static std::vector<std::string> journal;
    return journal;
}

class RecordingApplication final : public engine::Application {
public:
    // Construction empties the journal, so whatever a test wants to see must happen after its
    // application is made.
    RecordingApplication() { calls().clear(); }
    bool applicationDidFinishLaunching() override {
        calls().push_back("launch");
        return launches;
    }
    void applicationDidEnterBackground() override { calls().push_back("background"); }
    void applicationWillEnterForeground() override { calls().push_back("foreground"); }

    // Read at each launch, so a test can change the outcome between two runs.
    bool launches = true;
};

class PausingLayer final : public engine::Layer {
public:
    static PausingLayer* create() {
        return engine::createAutoreleased<PausingLayer>([](PausingLayer& layer) {
            if (!layer.init()) return false;
            layer.setKeypadEnabled(true);
            return true;
        });
    }
    void onFocusLost() override { calls().push_back("scene pauses"); }
};

TEST(Application, TheLiveInstanceIsShared) {
    // There is no instance until one is constructed, and its destructor must clear the pointer
    // again, or it would outlive the object on the stack.
    EXPECT_EQ(engine::Application::sharedApplication(), nullptr);
    {
        RecordingApplication application;
        EXPECT_EQ(engine::Application::sharedApplication(), &application);
    }
    EXPECT_EQ(engine::Application::sharedApplication(), nullptr);
}

TEST(Application, RunLaunchesAndGivesTheLaunchsResult) {
    RecordingApplication application;
    EXPECT_TRUE(application.run());
    application.launches = false;
    EXPECT_FALSE(application.run());
    EXPECT_EQ(calls(), (std::vector<std::string>{"launch", "launch"}));
}

TEST(Application, EachTransitionIsAppliedOnce) {
    RecordingApplication application;
    // Launching does not count as entering the foreground, so the journal below has a single
    // foreground entry, from the return.
    ASSERT_TRUE(application.run());

    application.enterForeground();  // already in the foreground
    application.enterBackground();  // focus lost
    application.enterBackground();  // then minimised
    EXPECT_TRUE(application.isInBackground());
    application.enterForeground();
    application.enterForeground();
    EXPECT_FALSE(application.isInBackground());

    EXPECT_EQ(calls(), (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST(Application, TheRunningSceneHearsOfTheBackgroundFirst) {
    engine::Director& director = engine::Director::shared();
    // There is no fixture here to prepare the shared director, so the test resets it before and
    // after; otherwise the pausing layer would stay in the running scene for later tests.
    director.reset();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(PausingLayer::create());
    director.runWithScene(scene);
    // This step lets the scene become the running one before the focus is lost.
    director.step(1.0 / 60);
    RecordingApplication application;
    ASSERT_TRUE(application.run());

    application.enterBackground();
    application.enterBackground();

    // The scene can still pause itself before the application reacts, and the repeated call
    // reaches neither of them again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"launch", "scene pauses", "background"}));
    director.reset();
}

}  // namespace

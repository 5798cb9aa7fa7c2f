// The application base: the one live instance, launch through run(), and each lifecycle transition
// applied once however often the platform reports it.

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return launches;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    bool launches = true;
    std::vector<std::string> calls;
};

TEST(Application, TheLiveInstanceIsShared) {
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
    EXPECT_EQ(application.calls, (std::vector<std::string>{"launch", "launch"}));
}

TEST(Application, EachTransitionIsAppliedOnce) {
    RecordingApplication application;
    ASSERT_TRUE(application.run());

    application.enterForeground();  // already in the foreground
    application.enterBackground();  // focus lost
    application.enterBackground();  // then minimised
    EXPECT_TRUE(application.isInBackground());
    application.enterForeground();
    application.enterForeground();
    EXPECT_FALSE(application.isInBackground());

    EXPECT_EQ(application.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

}  // namespace

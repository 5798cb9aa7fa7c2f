// Start-up: the screen classification and the extra height, what launch sets up, and the background
// and foreground transitions with the stored music setting.

#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/Globals.h"
#include "app/SplashScene.h"
#include "engine/actions/ReducedFlashing.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "tests/app/ShellTest.h"

namespace {

// Checks what launch leaves behind and how the application goes to the background and returns. A
// table drives the two functions that turn a frame size into a tablet flag and an extra design
// height, and the launch tests then find the same results in the globals after run(). The
// transition tests call run() first, so that a splash and a running loop exist for
// enterBackground() to stop and enterForeground() to start again. Director, sound engine, settings
// store and globals are shared objects, so a test sets the state it depends on before the call it
// checks.
struct FrameCase {
    const char* name;
    engine::Size frame;
    bool tablet;
    float extraHeight;
};

// The height comes from scaling the frame to the design width of 640 and taking off 960: 720 x
// 1280 gives 640 * 1280 / 720 - 960 = 177.78, while 1536 x 2048 gives 853.33 - 960 = -106.67, so a
// squat screen has a negative extra height. The last row is one float step wider than 1536: it
// loses the tablet flag, although its height still agrees within the tolerance.
const FrameCase kFrames[] = {
    {"DesignSize", {640, 960}, false, 0.0f},
    {"TallPhone", {720, 1280}, false, 177.78f},
    {"PortraitTablet", {1536, 2048}, true, -106.67f},
    {"SmallTablet", {768, 1024}, true, -106.67f},
    {"WideTablet", {1200, 1920}, false, 64.0f},
    {"Phone800x1280", {800, 1280}, false, 64.0f},
    {"NearlyThreeByFour", {std::nextafter(1536.0f, 2000.0f), 2048}, false, -106.67f},
};

class StartUpArithmetic : public ::testing::TestWithParam<FrameCase> {};

TEST_P(StartUpArithmetic, ClassifiesTheScreenAndCentresTheLayout) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(isTabletFrame(c.frame), c.tablet);
    EXPECT_NEAR(extraDesignHeight(c.frame), c.extraHeight, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUpArithmetic, ::testing::ValuesIn(kFrames),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Compared exactly, without the table's tolerance: at 640 x 960 the layout must not shift even by
// a rounding error.
TEST(StartUpArithmetic, TheDesignSizeHasNoExtraHeightAtAll) {
    EXPECT_EQ(extraDesignHeight({640, 960}), 0.0f);
}

class GameApplicationTest : public apptest::ShellTest {
protected:
    GameApplication application;
};

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndRunsTheSplash) {
    director().setFrameSize({720, 1280});
    // This scale and the interval below differ from the values expected after launch (1 and 1/60),
    // so the checks fail if run() leaves them alone.
    director().setContentScaleFactor(2);
    director().setAnimationInterval(0.5);
    engine::Analytics::shared().clearRecord();

    EXPECT_TRUE(application.run());
    director().step(engine::testing::kFrame);

    EXPECT_TRUE(apptest::logContains("SCREEN SIZE: 720.000000 - 1280.000000"));
    EXPECT_EQ(director().getDesignResolution(), engine::Size(640, 960));
    EXPECT_NEAR(director().getVisibleSize().height, 640.0f * 1280 / 720, 0.01f);
    EXPECT_EQ(director().getContentScaleFactor(), 1.0f);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(isIpad);
    EXPECT_EQ(extraSize.width, 0.0f);
    EXPECT_EQ(extraSize.height, extraDesignHeight({720, 1280}));

    engine::Scene* running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildren().size(), 1u);
    auto* splash = dynamic_cast<SplashScene*>(running->getChildren().front());
    ASSERT_NE(splash, nullptr);
    // The extra height is known before the first scene lays itself out.
    ASSERT_FALSE(splash->getChildren().empty());
    // With 177.78 extra, the picture sits at 88.89 + 480 = 568.89; a splash laid out before
    // extraSize was set would be at 480.
    EXPECT_EQ(splash->getChildren().front()->getPosition().y, extraDesignHeight({720, 1280}) / 2 + 480);
    EXPECT_TRUE(engine::Analytics::shared().hasSession());
}

TEST_F(GameApplicationTest, LaunchOnATabletSetsTheFlag) {
    director().setFrameSize({1536, 2048});
    ASSERT_TRUE(application.run());
    EXPECT_TRUE(isIpad);
    EXPECT_NEAR(extraSize.height, -106.67f, 0.005f);
}

TEST_F(GameApplicationTest, TheStoredSettingTurnsReducedFlashingOn) {
    engine::setReducedFlashing(false);
    ASSERT_TRUE(application.run());
    EXPECT_FALSE(engine::isReducedFlashing()) << "off by default";
    // The same application object is launched twice: the setting has to be read on each run(), not
    // once per process.
    store().setBool("GLINTMERE_REDUCED_FLASH_SETTING_KEY", true);
    ASSERT_TRUE(application.run());
    EXPECT_TRUE(engine::isReducedFlashing());
    // The switch is shared by the whole process, so it is put back for the tests that follow.
    engine::setReducedFlashing(false);
}

TEST_F(GameApplicationTest, TheBackgroundStopsTheLoopAndPausesTheMusic) {
    ASSERT_TRUE(application.run());
    director().step(engine::testing::kFrame);
    engine::SoundEngine::shared().playBackgroundMusic("menu_bg.ogg", true);

    application.enterBackground();

    EXPECT_FALSE(director().isAnimating());
    EXPECT_TRUE(director().isPaused());
    EXPECT_TRUE(engine::SoundEngine::shared().isMusicPaused());
    const auto frames = director().getFrameCount();
    director().step(engine::testing::kFrame);
    EXPECT_EQ(director().getFrameCount(), frames) << "no frame runs in the background";
}

struct ForegroundCase {
    const char* name;
    std::optional<bool> storedMusic;
    bool musicOnInMemory;
    bool musicResumes;
};

// In each row the value in memory is the opposite of the expected outcome, so a decision taken
// from isMusicOn instead of the store fails all three. A missing key counts as on.
const ForegroundCase kForegroundCases[] = {
    {"NothingStoredResumes", std::nullopt, false, true},
    {"StoredOnResumes", true, false, true},
    {"StoredOffStaysPausedWhateverMemorySays", false, true, false},
};

class GameApplicationForeground : public GameApplicationTest,
                                  public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(GameApplicationForeground, FollowsTheStoredMusicSetting) {
    ASSERT_TRUE(application.run());
    director().step(engine::testing::kFrame);
    engine::SoundEngine::shared().playBackgroundMusic("menu_bg.ogg", true);
    application.enterBackground();
    if (GetParam().storedMusic) {
        // Written after the music was paused, so a value remembered from launch would wrongly
        // resume it in the stored-off row.
        store().setBool("GLINTMERE_MUSIC_SETTING_KEY", *GetParam().storedMusic);
        ASSERT_TRUE(store().flush());
    }
    // Set after run(), because creating the splash fills this global from the store and would
    // overwrite it.
    isMusicOn = GetParam().musicOnInMemory;

    application.enterForeground();

    EXPECT_TRUE(director().isAnimating());
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(engine::SoundEngine::shared().isMusicPaused(), !GetParam().musicResumes);
    const auto frames = director().getFrameCount();
    director().step(engine::testing::kFrame);
    EXPECT_EQ(director().getFrameCount(), frames + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameApplicationForeground, ::testing::ValuesIn(kForegroundCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Pausing must not nest: after two reports of the background, a single return has to resume both
// the music and the director.
TEST_F(GameApplicationTest, ATransitionIsAppliedOnceWhenReportedTwice) {
    ASSERT_TRUE(application.run());
    engine::SoundEngine::shared().playBackgroundMusic("menu_bg.ogg", true);
    application.enterBackground();
    application.enterBackground();
    application.enterForeground();
    EXPECT_FALSE(engine::SoundEngine::shared().isMusicPaused());
    EXPECT_FALSE(director().isPaused());
}

}  // namespace

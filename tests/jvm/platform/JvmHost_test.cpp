// The desktop Java host as the launcher runs it: host events on game time, ending the game, the
// game-services records on disk, and which links it would open.

#include "platform/JvmHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "platform/CoreAdNetwork.h"
#include "platform/CoreMultiplayer.h"
#include "platform/CoreMultiplayerWrapper.h"
#include "platform/HostBridge.h"
#include "platform/NativeUtils.h"
#include "tests/jvm/JvmTestHost.h"

namespace {

using jvmtest::kProbe;
using jvmtest::kStoreProbe;

// Records the displayed and closed events in order while it is the registered delegate. Threads
// are not recorded, as these tests are about the frame in which an event arrives.
class AdEvents final : public CoreAdNetworkDelegate {
public:
    AdEvents() { CoreAdNetwork::sharedObject()->setDelegate(this); }
    ~AdEvents() { CoreAdNetwork::sharedObject()->clearDelegateIf(this); }
    AdEvents(const AdEvents&) = delete;
    AdEvents& operator=(const AdEvents&) = delete;

    void onInterstitialAdDisplayed(bool displayed) override {
        seen.emplace_back(displayed ? "displayed" : "not displayed");
    }
    void onInterstitialAdClosed() override { seen.emplace_back("closed"); }

    std::vector<std::string> seen;
};

// Counts successful sign-ins, so that a test can tell one event from none or from several.
class SignIn final : public CoreMultiplayerDelegate {
public:
    SignIn() { CoreMultiplayer::sharedObject()->setDelegate(this); }
    ~SignIn() { CoreMultiplayer::sharedObject()->clearDelegateIf(this); }
    SignIn(const SignIn&) = delete;
    SignIn& operator=(const SignIn&) = delete;

    void onSignInSuccessed() override { ++successes; }
    int successes = 0;
};

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, which the
// JSON checks of the callers then reject.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs each test on a stretch of game time of its own and plays frames by hand. The JVM, its
// records and its clock are shared by the whole process, so SetUp brings them to a known point and
// TearDown puts the ads mode back.
class DesktopHostJvm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::ensureJvm());
        engine::MainQueue::drain();
        // Game time only moves forward in a process: each test starts well after the last.
        static double base = 0.0;
        // The base is static because the fixture object is new for each test: the first test
        // starts at 1000, the second at 2000.
        base += 1000.0;
        now = base;
        // The jump makes host events left by an earlier test due now, and the drain after it
        // delivers them before this test has a listener.
        JvmHost::tick(now);
        engine::MainQueue::drain();
        CoreAdNetwork::sharedObject()->initAd("banner-unit", "interstitial-unit", "NETWORKKEY", 0);
        CoreMultiplayer::sharedObject()->registerCallbackHandlers();
    }
    // The mode lives in the JVM and outlasts the fixture, so a test that chose "simulate" would
    // otherwise change the ads of the tests after it.
    void TearDown() override { HostBridge::jniCommonVoidCall("setAdsMode", kProbe, "none"); }

    // One frame as the launcher runs it: the host's due events, then the start of the frame.
    void frameAt(double gameTime) {
        now = gameTime;
        // The tick must come before the drain: it lets due host events into the queue, and the
        // drain delivers them in the same frame. The other way round they would arrive one frame
        // late.
        JvmHost::tick(now);
        engine::MainQueue::drain();
    }

    // Game time of the latest tick, in seconds. Tests derive their next frame from it.
    double now = 0.0;
};

TEST_F(DesktopHostJvm, WithAdsNoneAnInterstitialIsReportedNotDisplayedAtTheNextFrame) {
    AdEvents events;
    EXPECT_TRUE(CoreAdNetwork::sharedObject()->showInterstitialAd()) << "the request reached the host";
    // A drain without a tick must deliver nothing, which shows that the event is held back by the
    // host's clock and not merely by the queue.
    engine::MainQueue::drain();
    EXPECT_TRUE(events.seen.empty()) << "host events wait for the next tick";
    frameAt(now + 1.0 / 60);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"not displayed"}));
    // Ten seconds later there is still one event: an interstitial that was not displayed gets no
    // closed event either.
    frameAt(now + 10.0);
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(DesktopHostJvm, WithAdsSimulateAnInterstitialClosesTwoSecondsOfGameTimeLater) {
    HostBridge::jniCommonVoidCall("setAdsMode", kProbe, "simulate");
    AdEvents events;
    // Kept apart because frameAt moves now forward, while the offsets below all count from the
    // request.
    const double shownAt = now;
    EXPECT_TRUE(CoreAdNetwork::sharedObject()->showInterstitialAd());
    frameAt(shownAt + 1.0 / 60);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed"}));
    frameAt(shownAt + 1.99);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed"}));
    // The limit is inclusive, and the two seconds run from the request, not from the frame that
    // reported the display. Counted from that frame, the close would be due at about 2.017 and
    // would be missing here.
    frameAt(shownAt + 2.0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "closed"}));
}

TEST_F(DesktopHostJvm, BannerIsAFlag) {
    CoreAdNetwork::sharedObject()->showBannerAd();
    // The flag is read back from the Java side, so the check covers the trip through the bridge as
    // well.
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("bannerVisible", jvmtest::kAdProbe));
    CoreAdNetwork::sharedObject()->hideBannerAd();
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("bannerVisible", jvmtest::kAdProbe));
}

TEST_F(DesktopHostJvm, SignInSucceedsAtTheNextFrame) {
    SignIn listener;
    CoreMultiplayer::sharedObject()->signIn();
    // The state changes at once, but the event waits for the next tick. A listener must therefore
    // be ready to see isSignedIn true before onSignInSuccessed has been called.
    EXPECT_TRUE(CoreMultiplayer::sharedObject()->isSignedIn());
    EXPECT_EQ(listener.successes, 0);
    frameAt(now + 1.0 / 60);
    EXPECT_EQ(listener.successes, 1);
}

TEST_F(DesktopHostJvm, ExitAndExitGameAskTheLauncherToEnd) {
    // The flag belongs to the process, not to the fixture, so it must still be unset when this
    // test begins.
    EXPECT_FALSE(JvmHost::hostExitRequested());
    HostBridge::jniCommonVoidCall("exitGame", NativeUtils::kActivityClass, "Confirm");
    // Asking to exit only raises a flag for the launcher to act on; the process and the JVM go on
    // running, as the calls below show.
    EXPECT_TRUE(JvmHost::hostExitRequested());
    EXPECT_TRUE(jvmtest::logContains("HOST: exit requested (Confirm)"));
    NativeUtils::exit();
    EXPECT_TRUE(jvmtest::logContains("HOST: exit requested"));
}

TEST_F(DesktopHostJvm, DeviceServicesTheDesktopLacksGiveHarmlessAnswers) {
    EXPECT_FALSE(NativeUtils::checkInstalled("com.example.other"));
    NativeUtils::vibrate();
    NativeUtils::confirmExit();
    // ensureJvm turns link opening off, so the log line is what the test can observe of the
    // request.
    NativeUtils::openURL("https://example.com/glintmere");
    EXPECT_TRUE(jvmtest::logContains("HOST: open link: https://example.com/glintmere"));
}

TEST_F(DesktopHostJvm, OnlyWebLinksWouldBeHandedToTheSystemOpener) {
    struct LinkCase {
        const char* url;
        bool opened;
    };
    const LinkCase cases[] = {
        {"https://play.google.com/store/apps/details?id=com.kestrilo.game.glintmere", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example", false},
        {"https://", false},
        {"https://exa mple.com/", false},
        {"", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.url);
        // The Java check is asked directly, as this JVM opens no links and the outcome could not
        // be seen otherwise.
        EXPECT_EQ(HostBridge::jniCommonBoolCall("isWebLink", jvmtest::kLinkProbe, c.url), c.opened);
    }
    // The same refusal seen from the game's side: the logged message differs from the one for an
    // accepted link.
    NativeUtils::openURL("file:///etc/passwd");
    EXPECT_TRUE(jvmtest::logContains("HOST: not a web link, not opened: file:///etc/passwd"));
}

TEST_F(DesktopHostJvm, ScoresAndAchievementsAreKeptInTheWritableDirectory) {
    CoreMultiplayer::sharedObject()->submitScore("lb-file", 1234);
    CoreMultiplayer::sharedObject()->unlockAchievement("ach-file");
    CoreMultiplayer::sharedObject()->increaseAchievement("ach-counted", 3.0f);
    // The save is requested explicitly so that the file is up to date before it is read on the
    // next line.
    HostBridge::jniCommonVoidCall("saveShared", kStoreProbe);

    const auto saved = nlohmann::json::parse(readFile(jvmtest::dataDirectory() + "/game-services.json"));
    EXPECT_EQ(saved["leaderboards"]["lb-file"], 1234);
    EXPECT_EQ(saved["achievements"]["ach-file"]["unlocked"], true);
    // The 3.0f given above is stored as the whole number 3, under "steps", while an unlocked
    // achievement is marked under "unlocked".
    EXPECT_EQ(saved["achievements"]["ach-counted"]["steps"], 3);
}

TEST_F(DesktopHostJvm, ShowingTheLeaderboardsPrintsThemAsATable) {
    CoreMultiplayer::sharedObject()->submitScore("lb-table", 4321);
    // The capture works on the process's standard output descriptor, so it also catches what Java
    // prints.
    testing::internal::CaptureStdout();
    CoreMultiplayer::sharedObject()->showLeaderboards();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("LEADERBOARD"), std::string::npos) << printed;
    EXPECT_NE(printed.find("lb-table"), std::string::npos) << printed;
    EXPECT_NE(printed.find("4321"), std::string::npos) << printed;
}

TEST_F(DesktopHostJvm, ACorruptGameServicesFileIsKeptAsideAndNotOverwritten) {
    const std::string directory = jvmtest::makeTempDirectory();
    // With an empty name the file below would be placed in the root directory.
    ASSERT_FALSE(directory.empty());
    const std::string file = directory + "/game-services.json";
    // The JSON is cut off in the middle of a number. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before the host reads them.
    std::ofstream(file) << "{\"leaderboards\": {\"lb\": 12";

    EXPECT_EQ(HostBridge::jniCommonIntCall("leaderboardsIn", kStoreProbe, directory.c_str()), 0);
    EXPECT_TRUE(jvmtest::logContains("game services file unreadable"));
    // The copy must match byte for byte, so that whatever the damaged file still holds can be
    // recovered by hand.
    EXPECT_EQ(readFile(file + ".corrupt"), "{\"leaderboards\": {\"lb\": 12");

    // The next save writes a fresh, valid file holding the new score, and the check after it shows
    // that the copy set aside has not been replaced. The L suffix selects the overload for a
    // string and a long.
    HostBridge::jniCommonVoidCall("submitIn", kStoreProbe, directory.c_str(), 77L);
    EXPECT_EQ(nlohmann::json::parse(readFile(file))["leaderboards"]["board"], 77);
    EXPECT_EQ(readFile(file + ".corrupt"), "{\"leaderboards\": {\"lb\": 12");
    std::filesystem::remove_all(directory);
}

// The game's side and the host jar name each method and signature separately: a facade call whose
// name or signature drifted from the Java class would silently do nothing.
TEST_F(DesktopHostJvm, EveryFacadeCallFindsItsMethodOnTheDesktopHost) {
    // There is no terminating zero, so the length 2 has to be passed along when it is sent.
    static char message[] = {'h', 'i'};
    CoreMultiplayer& services = *CoreMultiplayer::sharedObject();
    // The loop at the end examines every recent line, and tests of missing methods log such lines
    // on purpose, so older lines have to go first.
    engine::Log::clearRecent();
    testing::internal::CaptureStdout();

    NativeUtils::vibrate();
    NativeUtils::confirmExit();
    (void)NativeUtils::checkInstalled("com.example.other");
    NativeUtils::openURL("https://example.com/");
    CoreAdNetwork::sharedObject()->showBannerAd();
    CoreAdNetwork::sharedObject()->hideBannerAd();
    services.signIn();
    services.signOut();
    // Read right after signOut, so false shows that the sign-out took effect; signIn alone makes
    // it true at once.
    const bool signedIn = services.isSignedIn();
    services.showAchievements();
    services.showLeaderboards();
    services.submitScore("lb-reach", 5);
    services.unlockAchievement("ach-reach");
    services.increaseAchievement("ach-reach", 1.0f);
    services.clearAllScores();
    services.clearAllAchievements();
    services.configMatch(2, 4);
    services.startQuickMatch(1L);
    services.invitePlayers();
    services.invitePlayers("p1");
    services.showInvitations();
    services.acceptInvitation("inv");
    services.sendMessage(1, "hello");
    services.sendMessage(1, message, 2);
    services.leaveMatch();
    const std::string playerName = CoreMultiplayerWrapper::getPlayerName();

    // The capture ends before the first check, so that failure messages go to the real output.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(signedIn);
    EXPECT_EQ(playerName, "Player");
    EXPECT_NE(printed.find("ACHIEVEMENT"), std::string::npos) << printed;
    EXPECT_NE(printed.find("LEADERBOARD"), std::string::npos) << printed;
    // Each text is logged by the host method itself, which proves that the call arrived. Matches
    // for a real-time match call include the method's name, so one call cannot stand in for
    // another.
    for (const char* reached :
         {"HOST: vibrate", "HOST: exit confirmation asked", "HOST: installed check for com.example.other",
          "HOST: open link: https://example.com/", "HOST: game services: signed in",
          "HOST: game services: signed out", "configRoom: no real-time", "startQuickMatch: no real-time",
          "invitePlayers: no real-time", "showInvitations: no real-time", "acceptInvitation: no real-time",
          "sendMessage: no real-time", "leaveMatch: no real-time"}) {
        EXPECT_TRUE(jvmtest::logContains(reached)) << reached;
    }
    // The opposite check covers the calls that have no line of their own above: a failed lookup or
    // an exception leaves a log line. The "no real-time" messages do not trip it, because there a
    // method name stands between the prefix and the "no".
    for (const std::string& line : engine::Log::recentLines()) {
        EXPECT_EQ(line.find("HOST: no "), std::string::npos) << line;
        EXPECT_EQ(line.find(" threw"), std::string::npos) << line;
    }
}

TEST_F(DesktopHostJvm, ASecondJvmIsRefusedWithALogLine) {
    JvmHostOptions options;
    options.classPath = {std::string(GLINTMERE_BUILD_DIR) + "/" + JvmHost::kJarName};
    // The refusal must leave the first JVM untouched, which the next check confirms; the tests
    // that follow still use it.
    EXPECT_FALSE(JvmHost::start(options));
    EXPECT_TRUE(JvmHost::isRunning());
    EXPECT_TRUE(jvmtest::logContains("a JVM was already started"));
}

}  // namespace

namespace {

// In a fresh process of its own (the "threadsafe" style re-runs the executable), as the launcher runs
// it at the end: the host saves its records, and the game is left with no host.
TEST(JvmHostShutdown, SavesTheRecordsAndLeavesTheGameWithNoHost) {
    // Shutting the host down in this process would take it from the other tests. The re-run child
    // also starts without a JVM, which the start below needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the step that failed: 10 for the start, 11 for a host still attached, 12
    // for a record missing from the file, 13 for a call absent from the journal, 14 for a second
    // start that was accepted. The file is parsed without exceptions, so bad JSON ends in code 12
    // and not in a crash.
    EXPECT_EXIT(
        {
            const std::string directory = jvmtest::makeTempDirectory();
            JvmHostOptions options;
            options.classPath = {std::string(GLINTMERE_BUILD_DIR) + "/" + JvmHost::kJarName};
            options.writableDirectory = directory;
            if (directory.empty() || !JvmHost::start(options)) std::exit(10);
            CoreMultiplayer::sharedObject()->registerCallbackHandlers();
            CoreMultiplayer::sharedObject()->submitScore("lb-shutdown", 55);
            JvmHost::shutdown();
            if (JvmHost::isRunning() || HostBridge::backend() != nullptr) std::exit(11);
            const auto saved =
                nlohmann::json::parse(readFile(directory + "/game-services.json"), nullptr, false);
            if (saved.is_discarded() || saved["leaderboards"]["lb-shutdown"] != 55) std::exit(12);
            // Calls still go to the journal and do nothing.
            CoreMultiplayer::sharedObject()->showLeaderboards();
            if (HostBridge::journal().back().method != "showLeaderboards") std::exit(13);
            if (JvmHost::start(options)) std::exit(14);
            std::filesystem::remove_all(directory);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// The ad network facade: the host calls behind it, and its handlers telling the current delegate.

#include "platform/CoreAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CoreAdNetworkWrapper.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"
#include "tests/platform/HostCallArgs.h"
#include "tests/support/RecordingHost.h"

namespace {

using namespace hostargs;

// Exercises the shared CoreAdNetwork object in both directions. Outgoing requests are compared
// with the calls kept by the recording host, including class path, method name, signature and
// arguments; incoming events are produced by calling the static handlers directly, as a host
// would. The delegate pointer lives in the shared object and outlasts a test, so the fixture
// clears it after each one.
constexpr const char* kAdNetwork = "com/kestrilo/vorezez/CoreAdNetwork";

// Keeps one word per event in order of arrival. The flag of the first event chooses between two
// words, so a flag passed on wrongly shows up in the list.
class AdEvents final : public CoreAdNetworkDelegate {
public:
    void onInterstitialAdDisplayed(bool displayed) override {
        seen.emplace_back(displayed ? "displayed" : "failed");
    }
    void onInterstitialAdClicked() override { seen.emplace_back("clicked"); }
    void onInterstitialAdClosed() override { seen.emplace_back("closed"); }
    std::vector<std::string> seen;
};

class CoreAdNetworkTest : public ::testing::Test {
protected:
    // The delegates are local to the test bodies, so a pointer left behind would lead the next
    // test's events to a dead object.
    void TearDown() override { CoreAdNetwork::sharedObject()->setDelegate(nullptr); }
    // GoogleTest builds a new fixture for each test, so every test starts with an empty list of
    // calls.
    ScopedRecordingHost host;
};

TEST_F(CoreAdNetworkTest, InitAdPassesTheThreeTextsAndTheThreeHandlersInOrder) {
    // The last argument, 77, is not among the six that the host is expected to receive.
    CoreAdNetwork::sharedObject()->initAd("ca-app-pub-1/2", "ca-app-pub-1/3", "KEY29", 77);
    const HostCall expected{
        kAdNetwork,
        "initAd",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
        {text("ca-app-pub-1/2"), text("ca-app-pub-1/3"), text("KEY29"),
         i64(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback)),
         i64(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback)),
         i64(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback))}};
    // Asserting the count first keeps the index below valid and rules out any additional call.
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0], expected);
}

TEST_F(CoreAdNetworkTest, TheStateDumpShowsTheUnitIdentifiersButNotTheNetworkKey) {
    CoreAdNetwork::sharedObject()->initAd("ca-app-pub-1/2", "ca-app-pub-1/3", "SECRETKEY", 0);
    // The latest journal entry is the call just made, whatever came before it.
    const nlohmann::json args = HostBridge::journalJson().back()["args"];
    EXPECT_EQ(args[0], "ca-app-pub-1/2");
    EXPECT_EQ(args[1], "ca-app-pub-1/3");
    EXPECT_EQ(args[2], "<redacted>");
    // The whole dump is searched, not only the third argument, so the key must not turn up in any
    // other field either.
    EXPECT_EQ(HostBridge::journalJson().dump().find("SECRETKEY"), std::string::npos);
    // The handlers' addresses change from process to process; the dump is the same in each.
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(args[i], "<handler>") << i;
    // The host itself gets the key.
    EXPECT_EQ(host->calls().back().args[2], text("SECRETKEY"));
}

TEST_F(CoreAdNetworkTest, BannerAndInterstitialAreVoidCallsOnTheAdNetworkClass) {
    CoreAdNetwork::sharedObject()->showBannerAd();
    CoreAdNetwork::sharedObject()->hideBannerAd();
    // The host method returns nothing, so the true result only says that the request reached the
    // host, not that an ad was shown.
    EXPECT_TRUE(CoreAdNetwork::sharedObject()->showInterstitialAd());
    // Comparing whole lists checks the order of the three calls and that nothing else was sent.
    const std::vector<HostCall> expected = {
        {kAdNetwork, "showBannerAd", "()V", {}},
        {kAdNetwork, "hideBannerAd", "()V", {}},
        {kAdNetwork, "showInterstitialAd", "()V", {}},
    };
    EXPECT_EQ(host->calls(), expected);
}

// A host that cannot carry the request out sends no report: the caller is told so at once.
TEST_F(CoreAdNetworkTest, AnInterstitialRequestThatDoesNotReachTheHostSaysSo) {
    // With this answer a host is attached but the request counts as not carried out. Removing the
    // backend below is the other way to get false.
    host->answer(kAdNetwork, "showInterstitialAd", "()V", std::monostate{});
    EXPECT_FALSE(CoreAdNetwork::sharedObject()->showInterstitialAd());
    HostBridge::setBackend(nullptr);
    EXPECT_FALSE(CoreAdNetwork::sharedObject()->showInterstitialAd()) << "no host attached";
}

// Handlers look up the delegate when an event arrives. The event before the switch reaches only
// the first object, and the three after it only the second.
TEST_F(CoreAdNetworkTest, HandlersTellTheCurrentDelegateOnly) {
    AdEvents first;
    AdEvents second;
    CoreAdNetwork::sharedObject()->setDelegate(&first);
    CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(false);
    CoreAdNetwork::sharedObject()->setDelegate(&second);
    CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(true);
    CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback();
    CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback();
    EXPECT_EQ(first.seen, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(second.seen, (std::vector<std::string>{"displayed", "clicked", "closed"}));
}

// Passing means that the handlers return without following the null pointer; the last check shows
// they registered nothing either.
TEST_F(CoreAdNetworkTest, WithNoDelegateHandlersDoNothing) {
    CoreAdNetwork::sharedObject()->setDelegate(nullptr);
    CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback(true);
    CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback();
    EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), nullptr);
}

// The call compares before it clears, so an object can withdraw itself without knowing whether
// another has taken its place.
TEST_F(CoreAdNetworkTest, ClearDelegateIfForgetsOnlyTheCurrentDelegate) {
    AdEvents oldScene;
    AdEvents newScene;
    CoreAdNetwork::sharedObject()->setDelegate(&newScene);
    // The old scene goes away after the new one registered: the new one stays.
    CoreAdNetwork::sharedObject()->clearDelegateIf(&oldScene);
    EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), &newScene);
    CoreAdNetwork::sharedObject()->clearDelegateIf(&newScene);
    EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), nullptr);
}

}  // namespace

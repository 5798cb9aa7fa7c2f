// Interstitial events from the Java host: which handler longs the host holds, and how events reach
// (or do not reach) the game's delegate.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainQueue.h"
#include "platform/CoreAdNetwork.h"
#include "platform/CoreAdNetworkWrapper.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"
#include "tests/jvm/JvmTestHost.h"

namespace {

using jvmtest::kAdProbe;

// Listens from construction to destruction and records each event together with the thread that
// delivered it; the two vectors grow in step. Copying is deleted because the shared object is
// given this object's address, which a copy would not have.
class AdEvents final : public CoreAdNetworkDelegate {
public:
    AdEvents() { CoreAdNetwork::sharedObject()->setDelegate(this); }
    ~AdEvents() { CoreAdNetwork::sharedObject()->clearDelegateIf(this); }
    AdEvents(const AdEvents&) = delete;
    AdEvents& operator=(const AdEvents&) = delete;

    void onInterstitialAdDisplayed(bool displayed) override {
        note(displayed ? "displayed" : "not displayed");
    }
    void onInterstitialAdClicked() override { note("clicked"); }
    void onInterstitialAdClosed() override { note("closed"); }

    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;

private:
    void note(const char* event) {
        seen.emplace_back(event);
        threads.push_back(std::this_thread::get_id());
    }
};

class AdNetworkJvm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::ensureJvm());
        // Events left over from an earlier test are run here, before the test body creates its
        // listener, so they cannot show up in its results. initAd then gives the host its handlers
        // again.
        engine::MainQueue::drain();
        CoreAdNetwork::sharedObject()->setDelegate(nullptr);
        CoreAdNetwork::sharedObject()->initAd("banner-unit", "interstitial-unit", "NETWORKKEY", 0);
    }
};

TEST_F(AdNetworkJvm, InitAdHandsTheHostTheThreeHandlersInOrder) {
    // The probe answers with the handler longs as decimal text joined by commas, so a swapped pair
    // fails as surely as a wrong address.
    const std::string expected =
        std::to_string(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback)) + "," +
        std::to_string(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdClickedCallback)) + "," +
        std::to_string(handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdClosedCallback));
    EXPECT_EQ(HostBridge::jniCommonStringCall("registered", kAdProbe), expected);
}

TEST_F(AdNetworkJvm, EventsFromAHostThreadReachTheDelegateOnTheMainThreadAfterDrain) {
    AdEvents events;
    HostBridge::jniCommonVoidCall("allFromThread", kAdProbe);
    // The events have been raised on the host's thread by now, but they are only queued; nothing
    // may reach the delegate before the drain.
    EXPECT_TRUE(events.seen.empty()) << "events must wait for the main thread";

    engine::MainQueue::drain();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"displayed", "clicked", "closed"}));
    for (const std::thread::id& thread : events.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

// The listener is in place and the queue is drained, so an empty list means the zero handler
// stopped the events, not a missing delegate.
TEST_F(AdNetworkJvm, EventsWithAHandlerLongOfZeroAreIgnored) {
    AdEvents events;
    HostBridge::jniCommonVoidCall("allWithZero", kAdProbe);
    engine::MainQueue::drain();
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(AdNetworkJvm, AnEventWithAnotherHandlersAddressIsDropped) {
    AdEvents events;
    HostBridge::jniCommonVoidCall("closedWithWrongHandler", kAdProbe);
    engine::MainQueue::drain();
    EXPECT_TRUE(events.seen.empty());
    // The log line shows that the event did arrive and was refused for its address; an empty list
    // alone would also fit an event that was never sent.
    EXPECT_TRUE(jvmtest::logContains("interstitial closed with an unknown handler address"));
}

// SetUp has cleared the delegate, so the drain runs the events with nobody to call. The test holds
// if that passes without a crash and no delegate has appeared.
TEST_F(AdNetworkJvm, WithNoDelegateEventsAreDropped) {
    HostBridge::jniCommonVoidCall("allFromThread", kAdProbe);
    engine::MainQueue::drain();
    EXPECT_EQ(CoreAdNetwork::sharedObject()->getDelegate(), nullptr);
}

TEST_F(AdNetworkJvm, AnEventThatArrivesForADelegateGoneBeforeTheFrameReachesNobody) {
    {
        // The inner scope orders the steps: the event is queued while this listener is registered,
        // and the listener is destroyed before the queue is drained.
        AdEvents gone;
        HostBridge::jniCommonVoidCall(
            "displayed", kAdProbe,
            handlerAddress(&CoreAdNetworkHandlers::nativeInterstitialAdDisplayedCallback));
    }
    // The posted event runs after its scene went away: it must not touch it (ASan would see it).
    engine::MainQueue::drain();

    // A listener that registers later must not inherit the old event: the first drain has used it
    // up.
    AdEvents next;
    engine::MainQueue::drain();
    EXPECT_TRUE(next.seen.empty());
}

}  // namespace

// Game-services events from the Java host, and the calls that reach the desktop's game-services
// records.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainQueue.h"
#include "platform/CoreMultiplayer.h"
#include "platform/CoreMultiplayerWrapper.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"
#include "tests/jvm/JvmTestHost.h"

namespace {

using jvmtest::kMultiplayerProbe;
using jvmtest::kStoreProbe;

// Turns each game-services event into one line of text, arguments included, so that a whole
// sequence can be compared with a list of strings. It is the registered delegate for as long as it
// lives, and it notes the delivering thread beside each line.
class ServiceEvents final : public CoreMultiplayerDelegate {
public:
    ServiceEvents() { CoreMultiplayer::sharedObject()->setDelegate(this); }
    ~ServiceEvents() { CoreMultiplayer::sharedObject()->clearDelegateIf(this); }
    ServiceEvents(const ServiceEvents&) = delete;
    ServiceEvents& operator=(const ServiceEvents&) = delete;

    void onSignInSuccessed() override { note("onSignInSuccessed"); }
    void onSignInFailed() override { note("onSignInFailed"); }
    void onConnectedToMatch() override { note("onConnectedToMatch"); }
    void onLeftMatch() override { note("onLeftMatch"); }
    void onMatchConnected() override { note("onMatchConnected"); }
    void onPlayerDeclined(const char* player) override { note("onPlayerDeclined " + std::string(player)); }
    void onPlayerInvitedToMatch(const char* player) override {
        note("onPlayerInvitedToMatch " + std::string(player));
    }
    void onPlayerJoined(const char* player) override { note("onPlayerJoined " + std::string(player)); }
    // The brackets make an empty player name visible: the probe's event is expected as
    // "onPlayerLeft []".
    void onPlayerLeft(const char* player) override { note("onPlayerLeft [" + std::string(player) + "]"); }
    void onInvitationReceived(const char* invitation, const char* inviter) override {
        note("onInvitationReceived " + std::string(invitation) + " " + inviter);
    }
    void onMessageReceived(const char* bytes, int length) override {
        std::string shown = "onMessageReceived";
        // The length decides how many bytes are read, so a zero byte does not end the message. The
        // cast keeps high bytes positive: 0xFF is shown as 255, where a signed char would give -1.
        for (int i = 0; i < length; ++i) shown += " " + std::to_string(static_cast<unsigned char>(bytes[i]));
        note(shown);
    }
    void onShowCustomWaitingUI() override { note("onShowCustomWaitingUI"); }
    void onReliableMessageSent(int status, int token, const char* recipient) override {
        note("onReliableMessageSent " + std::to_string(status) + " " + std::to_string(token) + " " +
             recipient);
    }

    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;

private:
    void note(std::string event) {
        seen.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};

class MultiplayerJvm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::ensureJvm());
        // Draining comes first so that events of an earlier test are gone before a new listener
        // registers. The handlers are then registered again, since the host needs their addresses
        // to send events back.
        engine::MainQueue::drain();
        CoreMultiplayer::sharedObject()->setDelegate(nullptr);
        CoreMultiplayer::sharedObject()->registerCallbackHandlers();
    }
};

TEST_F(MultiplayerJvm, TheHostHoldsThe13HandlersInRegistrationOrder) {
    const CoreMultiplayerHandlerSet h = CoreMultiplayerHandlers::all();
    // The order is part of the contract with the Java side, which takes the handlers as 13 longs
    // told apart only by position. Note that onInvitationReceived comes after
    // onShowCustomWaitingUI here, although the probe raises its event before the message event.
    const long inOrder[] = {
        handlerAddress(&CoreMultiplayerHandlers::onSignInSuccessed),
        handlerAddress(&CoreMultiplayerHandlers::onSignInFailed),
        handlerAddress(&CoreMultiplayerHandlers::onConnectedToMatch),
        handlerAddress(&CoreMultiplayerHandlers::onLeftMatch),
        handlerAddress(&CoreMultiplayerHandlers::onMatchConnected),
        handlerAddress(&CoreMultiplayerHandlers::onPlayerDeclined),
        handlerAddress(&CoreMultiplayerHandlers::onPlayerInvitedToMatch),
        handlerAddress(&CoreMultiplayerHandlers::onPlayerJoined),
        handlerAddress(&CoreMultiplayerHandlers::onPlayerLeft),
        handlerAddress(&CoreMultiplayerHandlers::onMessageReceived),
        handlerAddress(&CoreMultiplayerHandlers::onShowCustomWaitingUI),
        handlerAddress(&CoreMultiplayerHandlers::onInvitationReceived),
        handlerAddress(&CoreMultiplayerHandlers::onReliableMessageSent),
    };
    std::string expected;
    for (long address : inOrder) {
        // Zero is the value for which events are ignored, so a handler with that address could not
        // be reached.
        ASSERT_NE(address, 0);
        if (!expected.empty()) expected += ",";
        expected += std::to_string(address);
    }
    EXPECT_EQ(HostBridge::jniCommonStringCall("registered", kMultiplayerProbe), expected);
    // Ties the set returned by all() to the list above: index 11 is the twelfth entry,
    // onInvitationReceived.
    EXPECT_EQ(handlerAddress(h.onInvitationReceived), inOrder[11]);
}

TEST_F(MultiplayerJvm, EventsFromAHostThreadReachEachSlotOnTheMainThreadAfterDrain) {
    ServiceEvents events;
    HostBridge::jniCommonVoidCall("allFromThread", kMultiplayerProbe);
    // Checked before the drain, because afterwards a direct call from the host's thread could not
    // be told from a queued one by the list of events alone.
    EXPECT_TRUE(events.seen.empty()) << "events must wait for the main thread";

    engine::MainQueue::drain();
    // The inviter's name holds a two-byte and a four-byte UTF-8 character. JNI's own modified
    // UTF-8 would write the second, which lies beyond U+FFFF, as six bytes, so this entry also
    // checks the conversion. The message 1 0 255 checks a zero and a high byte.
    const std::vector<std::string> expected = {
        "onSignInSuccessed",
        "onSignInFailed",
        "onConnectedToMatch",
        "onLeftMatch",
        "onMatchConnected",
        "onPlayerDeclined declining",
        "onPlayerInvitedToMatch invited",
        "onPlayerJoined joining",
        "onPlayerLeft []",
        "onInvitationReceived inv-9 \xC3\x89mile \xF0\x9F\x8E\xB2",
        "onMessageReceived 1 0 255",
        "onShowCustomWaitingUI",
        "onReliableMessageSent 0 12 peer",
    };
    EXPECT_EQ(events.seen, expected);
    // The drain runs on the test's thread, which stands for the main thread here.
    for (const std::thread::id& thread : events.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

// Counterpart of the ad test: with a listener registered and the queue drained, a handler long of
// zero must still lead to no call.
TEST_F(MultiplayerJvm, EventsWithAHandlerLongOfZeroAreIgnored) {
    ServiceEvents events;
    HostBridge::jniCommonVoidCall("allWithZero", kMultiplayerProbe);
    engine::MainQueue::drain();
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(MultiplayerJvm, WithNoDelegateEventsAreDropped) {
    HostBridge::jniCommonVoidCall("allFromThread", kMultiplayerProbe);
    engine::MainQueue::drain();
    EXPECT_EQ(CoreMultiplayer::sharedObject()->getDelegate(), nullptr);
}

TEST_F(MultiplayerJvm, IncreaseAchievementBy1Point9StepsIncrementsBy1) {
    // The float is cut to whole steps, not rounded: 1.9 adds 1, where rounding would add 2. The
    // second call adds 1 more, giving 2. The counts hold only while no other test raises
    // "ach-steps", since the records are shared by the process.
    CoreMultiplayer::sharedObject()->increaseAchievement("ach-steps", 1.9f);
    EXPECT_EQ(HostBridge::jniCommonIntCall("steps", kStoreProbe, "ach-steps"), 1);
    CoreMultiplayer::sharedObject()->increaseAchievement("ach-steps", 1.0f);
    EXPECT_EQ(HostBridge::jniCommonIntCall("steps", kStoreProbe, "ach-steps"), 2);
}

TEST_F(MultiplayerJvm, TheHostKeepsTheBestScoreOfALeaderboard) {
    CoreMultiplayer::sharedObject()->submitScore("lb-best", 1200);
    // The lower score comes second on purpose: a host that kept the latest score would answer 900.
    CoreMultiplayer::sharedObject()->submitScore("lb-best", 900);
    EXPECT_EQ(HostBridge::jniCommonIntCall("bestScore", kStoreProbe, "lb-best"), 1200);
}

}  // namespace

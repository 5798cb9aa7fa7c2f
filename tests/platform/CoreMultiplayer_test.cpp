// The game-services facade: every operation's host call, the registration of the 13 handlers, the
// step truncation, and the handlers telling the current delegate what their slot takes.

#include "platform/CoreMultiplayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/CoreMultiplayerWrapper.h"
#include "platform/HandlerAddress.h"
#include "platform/HostBridge.h"
#include "tests/platform/HostCallArgs.h"
#include "tests/support/RecordingHost.h"

namespace {

using namespace hostargs;

// Checks the shared CoreMultiplayer object from both ends: each operation must become one exact
// host call, and each handler called by the host must reach the current delegate. The object is
// made on first use and then registers its handlers, so tests that count calls touch it before
// they attach a recording host. The delegate is shared state as well; there is no fixture to reset
// it, so a test that sets one also removes it.
constexpr const char* kServices = "com/kestrilo/core/multiplayer/CoreMultiplayerActivity";

// The first call in a process may itself produce a host call, the registration, so where it is
// made matters to a test that counts calls.
CoreMultiplayer& services() { return *CoreMultiplayer::sharedObject(); }

TEST(CoreMultiplayerTest, EachOperationCallsItsHostMethodWithItsSignature) {
    // Static, so that the lambdas below can use it without capturing it. The closing zero is part
    // of the three bytes sent, not a terminator to be dropped.
    static char message[] = {'h', 'i', 0};
    struct Case {
        std::function<void()> call;
        HostCall expected;
    };
    // Overloads such as invitePlayers and sendMessage share a method name on the host, so the
    // signature alone tells their rows apart. Scores travel as 64-bit values, and the row with -1
    // shows that a negative one is passed on unchanged.
    const Case cases[] = {
        {[] { services().signIn(); }, {kServices, "signInGGS", "()V", {}}},
        {[] { services().signOut(); }, {kServices, "signOutGGS", "()V", {}}},
        {[] { (void)services().isSignedIn(); }, {kServices, "isSignedIn", "()Z", {}}},
        {[] { services().showAchievements(); }, {kServices, "showAchievements", "()V", {}}},
        {[] { services().showLeaderboards(); }, {kServices, "showLeaderboards", "()V", {}}},
        {[] { services().submitScore("lb-id", 2000000000); },
         {kServices, "submitScore", "(Ljava/lang/String;J)V", {text("lb-id"), i64(2000000000)}}},
        {[] { services().submitScore("lb-id", -1); },
         {kServices, "submitScore", "(Ljava/lang/String;J)V", {text("lb-id"), i64(-1)}}},
        {[] { services().clearAllScores(); }, {kServices, "clearAllScores", "()V", {}}},
        {[] { services().unlockAchievement("ach-id"); },
         {kServices, "unlockAchievement", "(Ljava/lang/String;)V", {text("ach-id")}}},
        {[] { services().increaseAchievement("ach-id", 1.0f); },
         {kServices, "incrementAchievement", "(Ljava/lang/String;I)V", {text("ach-id"), i32(1)}}},
        {[] { services().clearAllAchievements(); }, {kServices, "clearAllAchievements", "()V", {}}},
        {[] { services().configMatch(2, 4); }, {kServices, "configRoom", "(II)V", {i32(2), i32(4)}}},
        {[] { services().startQuickMatch(9L); }, {kServices, "startQuickMatch", "(J)V", {i64(9)}}},
        {[] { services().invitePlayers(); }, {kServices, "invitePlayers", "()V", {}}},
        {[] { services().invitePlayers("p1"); },
         {kServices, "invitePlayers", "(Ljava/lang/String;)V", {text("p1")}}},
        {[] { services().showInvitations(); }, {kServices, "showInvitations", "()V", {}}},
        {[] { services().acceptInvitation("inv"); },
         {kServices, "acceptInvitation", "(Ljava/lang/String;)V", {text("inv")}}},
        {[] { services().sendMessage(3, "hello"); },
         {kServices, "sendMessage", "(ILjava/lang/String;)V", {i32(3), text("hello")}}},
        {[] { services().sendMessage(3, message, 3); },
         {kServices, "sendMessage", "(I[BI)V", {i32(3), bytes({'h', 'i', 0}), i32(3)}}},
        {[] { services().leaveMatch(); }, {kServices, "leaveMatch", "()V", {}}},
        {[] { (void)CoreMultiplayerWrapper::getPlayerName(); },
         {kServices, "getPlayerName", "()Ljava/lang/String;", {}}},
    };
    // Without this line the first row could record registerCallbacks next to its own call and fail
    // the count of one.
    services();  // registration happens before the recording starts
    for (const Case& c : cases) {
        // A new host for each row, so the only recorded call belongs to that row.
        ScopedRecordingHost host;
        c.call();
        ASSERT_EQ(host->calls().size(), 1u);
        EXPECT_EQ(host->calls()[0], c.expected);
    }
}

TEST(CoreMultiplayerTest, TheFirstUseRegistersTheHandlersOnce) {
    // A fresh process (the "threadsafe" style re-runs the executable), since the instance lives for
    // the whole run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process can report back only through its exit code: 0 when two uses led to exactly
    // one registration and no other call, otherwise 1.
    EXPECT_EXIT(
        {
            ScopedRecordingHost host;
            CoreMultiplayer::sharedObject();
            CoreMultiplayer::sharedObject();
            std::exit(host->callsTo("registerCallbacks").size() == 1 && host->calls().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CoreMultiplayerTest, RegistrationHandsTheHostThe13HandlersInOrder) {
    services();  // made without a host: the registration below is the one recorded
    ScopedRecordingHost host;
    // Calling this directly registers again even though the object already exists, which lets the
    // test record it without a new process.
    services().registerCallbackHandlers();
    std::vector<HostArg> handlers;
    // The host gets thirteen plain numbers with no names, so position is the only link between an
    // event and its handler. Two entries swapped here or in the registration would send events to
    // the wrong function.
    for (long address : {handlerAddress(&CoreMultiplayerHandlers::onSignInSuccessed),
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
                         handlerAddress(&CoreMultiplayerHandlers::onReliableMessageSent)}) {
        handlers.push_back(i64(address));
    }
    const HostCall expected{kServices, "registerCallbacks", "(JJJJJJJJJJJJJ)V", handlers};
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0], expected);
    // The dump shows where they are as nothing in particular: it differs from process to process.
    const nlohmann::json args = HostBridge::journalJson().back()["args"];
    // The count is asserted first because the loop below would pass on an empty list.
    ASSERT_EQ(args.size(), 13u);
    for (const nlohmann::json& arg : args) EXPECT_EQ(arg, "<handler>");
}

TEST(CoreMultiplayerTest, IncreaseAchievementPassesWholeStepsTruncated) {
    struct Case {
        float steps;
        std::int32_t passed;
    };
    // Fractions are cut towards zero, so -1.5 gives -1 where rounding down would give -2.
    // Not-a-number becomes 0, and values beyond the 32-bit range stop at its ends: 1e10 is passed
    // as 2147483647. A plain cast would be undefined for those inputs.
    const Case cases[] = {
        {1.9f, 1},
        {1.0f, 1},
        {0.5f, 0},
        {-1.5f, -1},
        {std::nanf(""), 0},
        {1e10f, std::numeric_limits<std::int32_t>::max()},
        {-1e10f, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    services();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ScopedRecordingHost host;
        services().increaseAchievement("ach", c.steps);
        // A call is expected even when nothing is left after truncation: 0.5 still reaches the
        // host, as 0 steps.
        ASSERT_EQ(host->calls().size(), 1u);
        EXPECT_EQ(host->calls()[0].args, (std::vector<HostArg>{text("ach"), i32(c.passed)}));
    }
}

TEST(CoreMultiplayerTest, IsSignedInAndThePlayerNameAreTheHostsAnswers) {
    services();
    ScopedRecordingHost host;
    // With no answer prepared, the host's silence reads as not signed in and, on the next line, as
    // an empty name.
    EXPECT_FALSE(services().isSignedIn());
    EXPECT_EQ(CoreMultiplayerWrapper::getPlayerName(), "");
    // Answers are matched by class, method and signature together, so all three must be those the
    // facade uses.
    host->answer(kServices, "isSignedIn", "()Z", true);
    host->answer(kServices, "getPlayerName", "()Ljava/lang/String;", std::optional<std::string>("Ada"));
    // The same questions now give different results, so neither answer was remembered from the
    // first time.
    EXPECT_TRUE(services().isSignedIn());
    EXPECT_EQ(CoreMultiplayerWrapper::getPlayerName(), "Ada");
}

// Writes each event as a number followed by the arguments the delegate received. The numbers
// follow the order of calls in the next test, not the registration order: the invitation is 9
// here, though it stands twelfth among the registered handlers.
class ServiceEvents final : public CoreMultiplayerDelegate {
public:
    void onSignInSuccessed() override { seen.emplace_back("0"); }
    void onSignInFailed() override { seen.emplace_back("1"); }
    void onConnectedToMatch() override { seen.emplace_back("2"); }
    void onLeftMatch() override { seen.emplace_back("3"); }
    void onMatchConnected() override { seen.emplace_back("4"); }
    void onPlayerDeclined(const char* player) override { seen.push_back(std::string("5 ") + player); }
    void onPlayerInvitedToMatch(const char* player) override { seen.push_back(std::string("6 ") + player); }
    void onPlayerJoined(const char* player) override { seen.push_back(std::string("7 ") + player); }
    void onPlayerLeft(const char* player) override { seen.push_back(std::string("8 ") + player); }
    void onInvitationReceived(const char* invitation, const char* inviter) override {
        seen.push_back(std::string("9 ") + invitation + " " + inviter);
    }
    void onMessageReceived(const char* bytes, int length) override {
        // Built from pointer and length, so zero bytes inside a message are kept and no terminator
        // is needed.
        seen.push_back("10 " + std::string(bytes, static_cast<std::size_t>(length)));
    }
    void onShowCustomWaitingUI() override { seen.emplace_back("11"); }
    void onReliableMessageSent(int status, int token, const char* recipient) override {
        seen.push_back("12 " + std::to_string(status) + " " + std::to_string(token) + " " + recipient);
    }
    std::vector<std::string> seen;
};

// Handlers may get more than the delegate is told. The name given to onSignInSuccessed and the
// room given to the player events are dropped, so onPlayerDeclined with "room" and "p5" arrives as
// "5 p5".
TEST(CoreMultiplayerTest, EachHandlerForwardsWhatItsSlotTakes) {
    ServiceEvents events;
    services().setDelegate(&events);
    CoreMultiplayerHandlers::onSignInSuccessed("Ada");
    CoreMultiplayerHandlers::onSignInFailed();
    CoreMultiplayerHandlers::onConnectedToMatch("room", "me");
    CoreMultiplayerHandlers::onLeftMatch(1, "room");
    CoreMultiplayerHandlers::onMatchConnected(2, "room");
    CoreMultiplayerHandlers::onPlayerDeclined("room", "p5");
    CoreMultiplayerHandlers::onPlayerInvitedToMatch("room", "p6");
    CoreMultiplayerHandlers::onPlayerJoined("room", "p7");
    CoreMultiplayerHandlers::onPlayerLeft("room", "p8");
    CoreMultiplayerHandlers::onInvitationReceived("inv", "p9");
    // Four bytes with a zero in the middle: code that treated the message as a C string would
    // deliver only "ab".
    CoreMultiplayerHandlers::onMessageReceived("ab\0c", 4);
    CoreMultiplayerHandlers::onShowCustomWaitingUI();
    CoreMultiplayerHandlers::onReliableMessageSent(0, 7, "p12");
    // The listener is local to this test, so it has to be withdrawn before the shared object
    // outlives it.
    services().clearDelegateIf(&events);

    // The message entry needs its explicit length of 7, three characters of "10 " and four bytes
    // of message; without it the text would end at the inner zero.
    const std::vector<std::string> expected = {"0",
                                               "1",
                                               "2",
                                               "3",
                                               "4",
                                               "5 p5",
                                               "6 p6",
                                               "7 p7",
                                               "8 p8",
                                               "9 inv p9",
                                               std::string("10 ab\0c", 7),
                                               "11",
                                               "12 0 7 p12"};
    EXPECT_EQ(events.seen, expected);
}

TEST(CoreMultiplayerTest, WithNoDelegateOrAfterClearDelegateIfEventsAreDropped) {
    ServiceEvents events;
    ServiceEvents other;
    services().setDelegate(&events);
    // An object that is not the current delegate changes nothing by withdrawing.
    services().clearDelegateIf(&other);
    EXPECT_EQ(services().getDelegate(), &events);
    services().clearDelegateIf(&events);
    EXPECT_EQ(services().getDelegate(), nullptr);
    CoreMultiplayerHandlers::onSignInSuccessed("Ada");
    CoreMultiplayerHandlers::onPlayerJoined("room", "p7");
    // The listener still exists at this point, so an empty list shows that the two events were
    // dropped and not merely sent elsewhere unseen.
    EXPECT_TRUE(events.seen.empty());
}

}  // namespace

// The bridge without a JVM: what each member journals and hands to the backend, and the defaults
// when no host answers.

#include "platform/HostBridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/platform/HostCallArgs.h"
#include "tests/support/RecordingHost.h"

namespace {

using namespace hostargs;

// JNI writes class names with slashes where Java source has dots.
constexpr const char* kClass = "org/example/Host";

// One overload of the bridge: name labels a failure, call invokes the overload, and expected is
// the record it must leave.
struct MemberCase {
    const char* name;
    std::function<void()> call;
    HostCall expected;
};

// The argument types alone choose the overload and so the signature, which makes the literal
// suffixes matter: 7u selects (I), -3L selects (J) and 0.25f selects (F). Unsigned values keep
// their bits when they become a Java int, so 4294967295u is expected as -1. A null text needs its
// cast where a bare nullptr would not say which overload is meant.
std::vector<MemberCase> everyMember() {
    // Static, so the lambdas can use it without a capture and it still exists when they run after
    // this function has returned. The three bytes cover a zero, which must not end the data, and
    // 0xFF, which must arrive as 255 even where char is signed.
    static const char kBytes[] = {0, static_cast<char>(0xFF), 'A'};
    return {
        {"()V", [] { HostBridge::jniCommonVoidCall("m", kClass); }, {kClass, "m", "()V", {}}},
        {"()Z", [] { (void)HostBridge::jniCommonBoolCall("m", kClass); }, {kClass, "m", "()Z", {}}},
        {"()F", [] { (void)HostBridge::jniCommonFloatCall("m", kClass); }, {kClass, "m", "()F", {}}},
        {"()Ljava/lang/String;",
         [] { (void)HostBridge::jniCommonStringCall("m", kClass); },
         {kClass, "m", "()Ljava/lang/String;", {}}},
        {"(I)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, 4294967295u); },
         {kClass, "m", "(I)V", {i32(-1)}}},
        {"(I)Z",
         [] { (void)HostBridge::jniCommonBoolCall("m", kClass, 7u); },
         {kClass, "m", "(I)Z", {i32(7)}}},
        {"(II)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, 1u, 2u); },
         {kClass, "m", "(II)V", {i32(1), i32(2)}}},
        {"(J)V", [] { HostBridge::jniCommonVoidCall("m", kClass, -3L); }, {kClass, "m", "(J)V", {i64(-3)}}},
        {"(F)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, 0.25f); },
         {kClass, "m", "(F)V", {real(0.25f)}}},
        {"(Ljava/lang/String;)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, "a"); },
         {kClass, "m", "(Ljava/lang/String;)V", {text("a")}}},
        {"(Ljava/lang/String;)V null",
         [] { HostBridge::jniCommonVoidCall("m", kClass, static_cast<const char*>(nullptr)); },
         {kClass, "m", "(Ljava/lang/String;)V", {nullText()}}},
        {"(Ljava/lang/String;)Z",
         [] { (void)HostBridge::jniCommonBoolCall("m", kClass, "a"); },
         {kClass, "m", "(Ljava/lang/String;)Z", {text("a")}}},
        {"(Ljava/lang/String;)I",
         [] { (void)HostBridge::jniCommonIntCall("m", kClass, "a"); },
         {kClass, "m", "(Ljava/lang/String;)I", {text("a")}}},
        {"(Ljava/lang/String;Z)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, "a", true); },
         {kClass, "m", "(Ljava/lang/String;Z)V", {text("a"), flag(true)}}},
        {"(Ljava/lang/String;Z)I",
         [] { (void)HostBridge::jniCommonIntCall("m", kClass, "a", false); },
         {kClass, "m", "(Ljava/lang/String;Z)I", {text("a"), flag(false)}}},
        {"(Ljava/lang/String;I)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, "a", 5); },
         {kClass, "m", "(Ljava/lang/String;I)V", {text("a"), i32(5)}}},
        {"(Ljava/lang/String;J)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, "a", 5L); },
         {kClass, "m", "(Ljava/lang/String;J)V", {text("a"), i64(5)}}},
        {"(ILjava/lang/String;)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, 5, "a"); },
         {kClass, "m", "(ILjava/lang/String;)V", {i32(5), text("a")}}},
        {"(I[BI)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, 5, kBytes, 3); },
         {kClass, "m", "(I[BI)V", {i32(5), bytes({0, 0xFF, 'A'}), i32(3)}}},
        {"(JJJJJJJJJJJJJ)V",
         [] {
             // Thirteen different values, so a dropped or swapped position shows up in the
             // comparison.
             HostBridge::jniCommonVoidCall("m", kClass, 1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L, 9L, 10L, 11L, 12L,
                                           13L);
         },
         {kClass,
          "m",
          "(JJJJJJJJJJJJJ)V",
          {i64(1), i64(2), i64(3), i64(4), i64(5), i64(6), i64(7), i64(8), i64(9), i64(10), i64(11), i64(12),
           i64(13)}}},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
         [] { HostBridge::jniCommonVoidCall("m", kClass, "a", "b", nullptr, 1L, 2L, 3L); },
         {kClass,
          "m",
          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
          {text("a"), text("b"), nullText(), i64(1), i64(2), i64(3)}}},
    };
}

// The backend and the journal are static state of HostBridge. Each test starts with no backend and
// an empty journal, and the backend found at the start is put back afterwards.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = HostBridge::backend();
        HostBridge::setBackend(nullptr);
        HostBridge::clearJournal();
    }
    // Runs after the test body's locals are gone, so a ScopedRecordingHost declared in a test has
    // already ended when the earlier backend returns.
    void TearDown() override { HostBridge::setBackend(previous_); }

private:
    std::shared_ptr<HostBackend> previous_;
};

TEST_F(HostBridgeTest, EveryMemberIsJournaledWithItsSignatureAndTypedArgumentsWithNoHost) {
    for (const MemberCase& c : everyMember()) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a size of 1 proves the overload made one record and no
        // more.
        HostBridge::clearJournal();
        c.call();
        const std::vector<HostCall> journal = HostBridge::journal();
        // Stops the test before journal[0] is read from an empty vector.
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0], c.expected);
    }
}

TEST_F(HostBridgeTest, TheBackendReceivesExactlyWhatIsJournaled) {
    // Replaces the missing backend from SetUp for the length of this test.
    ScopedRecordingHost host;
    std::vector<HostCall> expected;
    for (const MemberCase& c : everyMember()) {
        c.call();
        expected.push_back(c.expected);
    }
    // Both lists are compared whole with the same expectation, so order, number, signature and
    // argument types must agree between host and journal.
    EXPECT_EQ(host->calls(), expected);
    EXPECT_EQ(HostBridge::journal(), expected);
}

TEST_F(HostBridgeTest, WithNoHostEveryResultIsTheDefault) {
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("m", kClass));
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("m", kClass, 1u));
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("m", kClass, "a"));
    EXPECT_EQ(HostBridge::jniCommonFloatCall("m", kClass), 0.0f);
    EXPECT_EQ(HostBridge::jniCommonStringCall("m", kClass), "");
    EXPECT_EQ(HostBridge::jniCommonIntCall("m", kClass, "a"), 0);
    EXPECT_EQ(HostBridge::jniCommonIntCall("m", kClass, "a", true), 0);
    // The seven calls above found no host but are journaled all the same; a default result does
    // not mean that a call was skipped.
    EXPECT_EQ(HostBridge::journal().size(), 7u);
}

TEST_F(HostBridgeTest, ScriptedResultsComeBackAndAResultOfAnotherTypeGivesTheDefault) {
    // Answers are looked up by class, method name and signature together. The C++ type of the last
    // argument fixes the type of the answer, which is why the texts and integers are spelled out
    // as std::optional<std::string> and std::int32_t.
    ScopedRecordingHost host;
    host->answer(kClass, "signedIn", "()Z", true);
    host->answer(kClass, "name", "()Ljava/lang/String;", std::optional<std::string>("Ada"));
    // A Java null. The caller receives an empty string and so can't tell it from an empty text or
    // from a missing host.
    host->answer(kClass, "none", "()Ljava/lang/String;", std::optional<std::string>());
    host->answer(kClass, "scale", "()F", 1.5f);
    host->answer(kClass, "count", "(Ljava/lang/String;)I", std::int32_t{12});
    // An integer 1 for a method that returns a boolean. It is not converted to true; the mismatch
    // gives the default, false.
    host->answer(kClass, "wrong", "()Z", std::int32_t{1});

    EXPECT_TRUE(HostBridge::jniCommonBoolCall("signedIn", kClass));
    EXPECT_EQ(HostBridge::jniCommonStringCall("name", kClass), "Ada");
    EXPECT_EQ(HostBridge::jniCommonStringCall("none", kClass), "");
    EXPECT_EQ(HostBridge::jniCommonFloatCall("scale", kClass), 1.5f);
    EXPECT_EQ(HostBridge::jniCommonIntCall("count", kClass, "x"), 12);
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("wrong", kClass));
    // The same name with another signature is another method.
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("signedIn", kClass, "x"));
}

TEST_F(HostBridgeTest, BytesThatCannotBeReadAreRefusedWithALogLine) {
    ScopedRecordingHost host;
    const char data[] = {1, 2};
    // A negative length and a null pointer with a positive length are the two unreadable inputs
    // tried here.
    HostBridge::jniCommonVoidCall("send", kClass, 1, data, -1);
    HostBridge::jniCommonVoidCall("send", kClass, 1, static_cast<const char*>(nullptr), 4);
    // The refusal comes before the call is recorded, so neither the host nor the journal sees it.
    EXPECT_TRUE(host->calls().empty());
    EXPECT_TRUE(HostBridge::journal().empty());
    const std::vector<std::string> lines = engine::Log::recentLines();
    // back() on an empty vector is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(lines.empty());
    // The last line belongs to the second refusal, hence the 4 bytes. The log is not cleared at
    // the start of this test, so only its end is checked.
    EXPECT_NE(lines.back().find("org/example/Host.send refused: 4 bytes"), std::string::npos) << lines.back();
}

TEST_F(HostBridgeTest, TheJournalAsJsonKeepsTypesAndIsAlwaysValidUtf8) {
    // 0x80 is negative where char is signed. The journal must show it as the unsigned 128, not as
    // -128.
    const char data[] = {7, static_cast<char>(0x80)};
    HostBridge::jniCommonVoidCall("send", kClass, 3, data, 2);
    // The text ends in a lead byte with no continuation byte. It must come out as U+FFFD, because
    // a JSON text can't carry the broken byte.
    HostBridge::jniCommonVoidCall("submit", kClass, "bad \xC3", 42L);
    HostBridge::jniCommonVoidCall("m", kClass, static_cast<const char*>(nullptr), true);
    HostBridge::jniCommonVoidCall("m", kClass, 0.5f);

    const nlohmann::json journal = HostBridge::journalJson();
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"class": "org/example/Host", "method": "send", "signature": "(I[BI)V", "args": [3, [7, 128], 2]},
        {"class": "org/example/Host", "method": "submit", "signature": "(Ljava/lang/String;J)V",
         "args": ["bad \ufffd", 42]},
        {"class": "org/example/Host", "method": "m", "signature": "(Ljava/lang/String;Z)V", "args": [null, true]},
        {"class": "org/example/Host", "method": "m", "signature": "(F)V", "args": [0.5]}
    ])");
    EXPECT_EQ(journal, expected);
    // dump() throws on invalid UTF-8 by default, so this checks that the journal can be written
    // out and not only compared.
    EXPECT_NO_THROW((void)journal.dump());
}

TEST_F(HostBridgeTest, TheJournalKeepsTheLastThousandCallsAndCountsEveryOneByMethod) {
    // With the exit call below, 1201 calls are made. The journal keeps the newest 1000, so the
    // first 201, with the values 0 to 200, drop out and 201 becomes the oldest argument left.
    for (int i = 0; i < 1200; ++i) HostBridge::jniCommonVoidCall("vibrate", kClass, static_cast<unsigned>(i));
    HostBridge::jniCommonVoidCall("exit", kClass);
    const std::vector<HostCall> journal = HostBridge::journal();
    ASSERT_EQ(journal.size(), 1000u);
    EXPECT_EQ(journal.front().args, (std::vector<HostArg>{std::int32_t{201}}));
    EXPECT_EQ(journal.back().method, "exit");
    EXPECT_EQ(HostBridge::journalJson().size(), 1000u);
    // The counts are kept apart from the limited list: vibrate still stands at 1200 although only
    // 999 of its calls remain in the journal.
    EXPECT_EQ(HostBridge::journalCounts(),
              (std::map<std::string, std::uint64_t>{{"exit", 1}, {"vibrate", 1200}}));
    // Clearing resets the counts together with the list.
    HostBridge::clearJournal();
    EXPECT_TRUE(HostBridge::journalCounts().empty());
}

TEST_F(HostBridgeTest, ClearJournalForgetsEarlierCalls) {
    HostBridge::jniCommonVoidCall("first", kClass);
    HostBridge::clearJournal();
    HostBridge::jniCommonVoidCall("second", kClass);
    const std::vector<HostCall> journal = HostBridge::journal();
    // The count of 1 shows that recording goes on after a clear and that the first call does not
    // return.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, "second");
}

}  // namespace

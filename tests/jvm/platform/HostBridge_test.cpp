// Every HostBridge member against a real JVM: what the Java side receives and what comes back.

#include "platform/HostBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/Jni.h"
#include "tests/jvm/JvmTestHost.h"

namespace {

using jvmtest::kProbe;

// Clears the probe's record of its last call before each test, so that lastCall cannot report a
// call made by an earlier one.
class HostBridgeJvm : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(jvmtest::ensureJvm());
        HostBridge::jniCommonVoidCall("reset", kProbe);
    }
};

// One row of the table below: a label for failure messages, the call to make, and the text the
// probe must report for it.
struct CallCase {
    const char* name;
    std::function<void()> call;
    const char* received;
};

// The C++ argument types choose the overload, and with it the JNI signature that Java is asked
// for. The probe answers with the type letters it was called with and the values; a string is
// followed by its length in UTF-16 units. A call that took the wrong overload therefore differs in
// its letters even if the values agree.
TEST_F(HostBridgeJvm, EveryMemberPassesItsArgumentsAsItsSignatureSays) {
    // The leading zero would cut the data short if it were treated as a C string, and 0xFF must
    // come out as -1, since Java bytes are signed.
    const char bytes[] = {0, static_cast<char>(0xFF), 'A'};
    // Some expected values are worth working out. 4294967295u has all 32 bits set, which a Java
    // int reads as -1. 1L << 40 is 1099511627776 and would be lost in 32 bits. The text with the
    // length 8 has six characters of one unit each and one beyond U+FFFF that takes two.
    const CallCase cases[] = {
        {"()V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe); }, "voidCall()"},
        {"(I)V keeps the bits of an unsigned",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 4294967295u); }, "voidCall(I -1)"},
        {"(II)V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 3u, 4u); }, "voidCall(II 3 4)"},
        {"(J)V widens with the sign", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, -5L); },
         "voidCall(J -5)"},
        {"(J)V beyond 32 bits", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 1L << 40); },
         "voidCall(J 1099511627776)"},
        {"(F)V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 1.5f); }, "voidCall(F 1.5)"},
        {"(Ljava/lang/String;)V as UTF-16, with a character beyond U+FFFF",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, "na\xC3\xAFve \xF0\x9F\x8E\xB2"); },
         "voidCall(S 'na\xC3\xAFve \xF0\x9F\x8E\xB2'/8)"},
        {"(Ljava/lang/String;)V with a malformed byte",
         [] {
             // The literal is split because "\xFFb" would be read as one hex escape, b being a hex
             // digit. The lone 0xFF is not valid UTF-8 and arrives as U+FFFD, so the text still
             // has three characters.
             HostBridge::jniCommonVoidCall("voidCall", kProbe,
                                           "a\xFF"
                                           "b");
         },
         "voidCall(S 'a\xEF\xBF\xBD"
         "b'/3)"},
        {"(Ljava/lang/String;)V with a null text",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, static_cast<const char*>(nullptr)); },
         "voidCall(S null)"},
        {"(Ljava/lang/String;Z)V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, "t", true); },
         "voidCall(SZ 't'/1 true)"},
        {"(Ljava/lang/String;I)V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, "t", -7); },
         "voidCall(SI 't'/1 -7)"},
        {"(Ljava/lang/String;J)V",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, "t", 9000000000L); },
         "voidCall(SJ 't'/1 9000000000)"},
        {"(ILjava/lang/String;)V", [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 2, "t"); },
         "voidCall(IS 2 't'/1)"},
        {"(I[BI)V copies the bytes, zero included",
         [&bytes] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 6, bytes, 3); },
         "voidCall(I[BI 6 [0, -1, 65] 3)"},
        {"(I[BI)V with no bytes",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, 6, static_cast<const char*>(nullptr), 0); },
         "voidCall(I[BI 6 [] 0)"},
        {"(JJJJJJJJJJJJJ)V in order",
         [] {
             // Thirteen different values show a swapped pair, and the negative last one shows that
             // the sign survives. This is the shape in which the multiplayer handlers are
             // registered.
             HostBridge::jniCommonVoidCall("voidCall", kProbe, 1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L, 9L, 10L, 11L,
                                           12L, -13L);
         },
         "voidCall(13J [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -13])"},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
         [] { HostBridge::jniCommonVoidCall("voidCall", kProbe, "a", nullptr, "ccc", 1L, -2L, 1L << 33); },
         "voidCall(SSSJJJ 'a'/1 null 'ccc'/3 1 -2 8589934592)"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reset for each row, a call that never arrived would be compared with the text
        // of the row before.
        HostBridge::jniCommonVoidCall("reset", kProbe);
        c.call();
        EXPECT_EQ(jvmtest::lastCall(), c.received);
    }
}

TEST_F(HostBridgeJvm, TheLoadHookAsksForJni14AndAttachesTheBridge) {
    JavaVM* vm = jni::vm();
    ASSERT_NE(vm, nullptr);
    // The backend is taken away first, so the successful call at the end proves that JNI_OnLoad
    // attached it again. Later tests in the process depend on that too, because the backend is
    // shared.
    HostBridge::setBackend(nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(jni::vm(), vm);
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("boolCall", kProbe));
}

TEST_F(HostBridgeJvm, CallsFromAThreadTheJvmDidNotStartAreCarriedOut) {
    bool answered = false;
    // A native thread has no JNI environment until it is attached to the JVM, which the bridge
    // must see to by itself. The join comes before the read of answered, so the two threads do not
    // race.
    std::thread other([&answered] { answered = HostBridge::jniCommonBoolCall("boolCall", kProbe); });
    other.join();
    EXPECT_TRUE(answered);
}

TEST_F(HostBridgeJvm, ResultsComeBackConverted) {
    EXPECT_TRUE(HostBridge::jniCommonVoidCall("voidCall", kProbe)) << "a void call that ran says so";
    EXPECT_TRUE(HostBridge::jniCommonVoidCall("voidCall", kProbe, "t", true));
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("boolCall", kProbe));
    // 2.5 is exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(HostBridge::jniCommonFloatCall("floatCall", kProbe), 2.5f);
    EXPECT_EQ(HostBridge::jniCommonStringCall("stringCall", kProbe), "na\xC3\xAFve \xF0\x9F\x8E\xB2");
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("boolCall", kProbe, 7u));
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("boolCall", kProbe, 8u));
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("boolCall", kProbe, "yes"));
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("boolCall", kProbe, "no"));
    // The answer 2 is the number of UTF-16 units in this single character; its UTF-8 form has four
    // bytes. A null text gives -1, which sets it apart from an empty one.
    EXPECT_EQ(HostBridge::jniCommonIntCall("intCall", kProbe, "\xF0\x9F\x8E\xB2"), 2);
    EXPECT_EQ(HostBridge::jniCommonIntCall("intCall", kProbe, static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(HostBridge::jniCommonIntCall("intCall", kProbe, "x", true), 41);
    EXPECT_EQ(HostBridge::jniCommonIntCall("intCall", kProbe, "x", false), 40);
    EXPECT_EQ(jvmtest::lastCall(), "intCall(SZ 'x'/1 false)");
}

TEST_F(HostBridgeJvm, NullStringResultIsEmptyText) {
    EXPECT_EQ(HostBridge::jniCommonStringCall("nullStringCall", kProbe), "");
    // A failed call gives empty text as well. The record of the call shows that the method ran and
    // that the empty text stands for its null result.
    EXPECT_EQ(jvmtest::lastCall(), "nullStringCall()");
}

// Each result type has its own default: false, 0.0, empty text or 0. Callers cannot tell such a
// default from a real answer, except for the void call, whose false says that the host was not
// reached.
TEST_F(HostBridgeJvm, MissingClassOrMethodReturnsDefaultsAndLeavesNoPendingException) {
    const char* missingClass = "glintmere/test/NoSuchProbe";
    EXPECT_FALSE(HostBridge::jniCommonVoidCall("voidCall", missingClass)) << "it did not reach the host";
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("boolCall", missingClass));
    EXPECT_EQ(HostBridge::jniCommonFloatCall("floatCall", missingClass), 0.0f);
    EXPECT_EQ(HostBridge::jniCommonStringCall("stringCall", missingClass), "");
    EXPECT_EQ(HostBridge::jniCommonIntCall("intCall", missingClass, "x"), 0);
    EXPECT_TRUE(jvmtest::logContains("no class glintmere/test/NoSuchProbe"));

    // The probe has boolCall()Z, but no boolCall(Ljava/lang/String;Z)... and no method of this name.
    EXPECT_EQ(HostBridge::jniCommonIntCall("boolCall", kProbe, "x", true), 0);
    EXPECT_FALSE(HostBridge::jniCommonVoidCall("noSuchMethod", kProbe));
    EXPECT_TRUE(jvmtest::logContains("no static method glintmere/test/HostProbe.noSuchMethod()V"));

    // A pending exception would make this next call fail or abort the JVM.
    EXPECT_TRUE(HostBridge::jniCommonBoolCall("boolCall", kProbe));
}

TEST_F(HostBridgeJvm, JavaExceptionIsLoggedAndClearedAndGivesTheDefault) {
    EXPECT_FALSE(HostBridge::jniCommonVoidCall("throwingCall", kProbe)) << "a call that threw did not run";
    EXPECT_TRUE(jvmtest::logContains("probe failure"));
    // The probe noted the call before it threw, so the false above comes from the exception and
    // not from a failed lookup.
    EXPECT_EQ(jvmtest::lastCall(), "throwingCall()");
    EXPECT_FALSE(HostBridge::jniCommonBoolCall("throwingBoolCall", kProbe));
    EXPECT_TRUE(jvmtest::logContains("probe bool failure"));
    EXPECT_EQ(HostBridge::jniCommonStringCall("throwingStringCall", kProbe), "");
    EXPECT_TRUE(jvmtest::logContains("java.lang.IllegalStateException: probe string failure"));
    // JNI does not allow ordinary calls while an exception is pending, so a correct answer here
    // shows that the last one was cleared.
    EXPECT_EQ(HostBridge::jniCommonFloatCall("floatCall", kProbe), 2.5f);
}

}  // namespace

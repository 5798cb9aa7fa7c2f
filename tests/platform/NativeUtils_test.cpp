// The device services of NativeUtils as host calls on the game's activity class.

#include "platform/NativeUtils.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/HostCallArgs.h"
#include "tests/support/RecordingHost.h"

namespace {

using namespace hostargs;

// The class that each expected call must name, in JNI's slash form.
constexpr const char* kActivity = "com/kestrilo/game/glintmere/Glintmere";

TEST(NativeUtilsTest, EachServiceIsOneCallOnTheActivityClass) {
    struct Case {
        std::function<void()> call;
        HostCall expected;
    };
    // Each row pairs a service with its complete host call, so a changed method name, signature or
    // argument fails here. The URL has a query to show that it is passed on unaltered.
    const Case cases[] = {
        {[] { NativeUtils::exit(); }, {kActivity, "exit", "()V", {}}},
        {[] { NativeUtils::openURL("https://example.com/a?b=c"); },
         {kActivity, "openURL", "(Ljava/lang/String;)V", {text("https://example.com/a?b=c")}}},
        {[] { NativeUtils::vibrate(); }, {kActivity, "vibrate", "()V", {}}},
        {[] { NativeUtils::confirmExit(); }, {kActivity, "confirmExit", "()V", {}}},
        {[] { (void)NativeUtils::checkInstalled("com.example.game"); },
         {kActivity, "checkInstalled", "(Ljava/lang/String;)Z", {text("com.example.game")}}},
    };
    for (const Case& c : cases) {
        // A new host for each case keeps earlier calls out of the count, so a size of 1 means that
        // the service made a single call.
        ScopedRecordingHost host;
        c.call();
        ASSERT_EQ(host->calls().size(), 1u);
        EXPECT_EQ(host->calls()[0], c.expected);
    }
}

TEST(NativeUtilsTest, CheckInstalledGivesTheHostsAnswerAndFalseWithoutOne) {
    ScopedRecordingHost host;
    // No answer is scripted yet, so the bridge falls back to false: an unanswered question reads
    // as not installed.
    EXPECT_FALSE(NativeUtils::checkInstalled("com.example.game"));
    // The same host now has an answer. The second check must return it, which also shows that the
    // earlier false was not remembered.
    host->answer(kActivity, "checkInstalled", "(Ljava/lang/String;)Z", true);
    EXPECT_TRUE(NativeUtils::checkInstalled("com.example.game"));
}

}  // namespace

/*
 * Follows analytics entries from logging to disk: they wait in a queue in memory until a dispatch
 * appends them to analytics.jsonl, one JSON object per line, under the shared writable path.
 * Beside that queue runs a record of views and events, which dispatching does not empty and which
 * keeps only the latest 1000. The fixture points the writable path at a temporary directory, and
 * the tests read the file back from there. A failed dispatch leaves the queue as it was, so a
 * later one can still write it.
 */
#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace {

using nlohmann::json;

class AnalyticsTest : public servicestest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils::shared().setWritablePath(directory.str());
    }
    void TearDown() override {
        // The shared FileUtils outlives this fixture while the temporary directory does not, so
        // the path is changed back before the directory goes away.
        engine::FileUtils::shared().setWritablePath("");
        ServicesTest::TearDown();
    }

    // Every line of the file, parsed; a line that is not JSON fails the test.
    std::vector<json> lines() const {
        std::vector<json> parsed;
        std::istringstream in(servicestest::readText(directory.file("analytics.jsonl")));
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, a bad line gives a discarded value instead of a throw.
            // It is reported and still added, so indexes into the result keep matching line
            // numbers in the file.
            json value = json::parse(line, nullptr, false);
            EXPECT_FALSE(value.is_discarded()) << "not JSON: " << line;
            parsed.push_back(value);
        }
        return parsed;
    }

    servicestest::TemporaryDirectory directory;
    engine::Analytics analytics;
};

TEST_F(AnalyticsTest, DispatchAppendsOneJsonLinePerViewAndEvent) {
    analytics.startSession();
    analytics.logScreenView("Main Menu");
    analytics.logEvent("Cross promotion: Interstitial Ads", "Show", "com.kestrilo.game.other", 3);
    // Starting a session queues an entry of its own, which makes three with the view and the
    // event.
    EXPECT_EQ(analytics.queuedCount(), 3u);
    EXPECT_FALSE(std::filesystem::exists(directory.file("analytics.jsonl")))
        << "nothing is written before a dispatch";
    ASSERT_TRUE(analytics.dispatch());
    EXPECT_EQ(analytics.queuedCount(), 0u);

    const auto written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["type"], "session_start");
    const json session = written[0]["session"];
    ASSERT_TRUE(session.is_string());
    EXPECT_EQ(written[1]["type"], "screen_view");
    EXPECT_EQ(written[1]["name"], "Main Menu");
    EXPECT_EQ(written[1]["session"], session);
    EXPECT_EQ(written[2]["type"], "event");
    EXPECT_EQ(written[2]["category"], "Cross promotion: Interstitial Ads");
    EXPECT_EQ(written[2]["action"], "Show");
    EXPECT_EQ(written[2]["label"], "com.kestrilo.game.other");
    EXPECT_EQ(written[2]["value"], 3);
    EXPECT_EQ(written[2]["session"], session);
    // Sequence numbers are compared only with each other, and session identifiers only for
    // equality, so neither the starting number nor the identifier's format is fixed here.
    EXPECT_LT(written[1]["sequence"].get<long>(), written[2]["sequence"].get<long>());
    EXPECT_TRUE(written[2]["time"].is_number_integer());
}

TEST_F(AnalyticsTest, LaterDispatchesAppendAndAnEmptyQueueWritesNothing) {
    analytics.logScreenView("Game Classic");
    ASSERT_TRUE(analytics.dispatch());
    // Dispatching an empty queue counts as success but adds no line, so the file ends up with 1 +
    // 0 + 2 = 3.
    ASSERT_TRUE(analytics.dispatch());
    analytics.logEvent("Game", "Level up", "Classic", 2);
    analytics.logEvent("Game", "Level up", "Classic", 3);
    ASSERT_TRUE(analytics.dispatch());
    const auto written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["name"], "Game Classic");
    EXPECT_TRUE(written[0]["session"].is_null()) << "a view before any session has none";
    EXPECT_EQ(written[2]["value"], 3);
}

TEST_F(AnalyticsTest, TextsThatNeedEscapingOrAreNotUtf8StayOneValidLine) {
    const std::string awkward = "quote \" backslash \\ newline \n tab \t and a \x01 control";
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue, and 0xFF never occurs in UTF-8.
    // The JSON library's dump throws on such text by default, so it has to be repaired both for
    // the file and for the record.
    const std::string notUtf8 = std::string("pkg.") + char(0xC3) + char(0x28) + char(0xFF) + ".x";
    analytics.logEvent(awkward, "Show", notUtf8, -7);
    analytics.logScreenView(notUtf8);
    ASSERT_TRUE(analytics.dispatch());

    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["category"], awkward);
    const std::string label = written[0]["label"];
    EXPECT_EQ(label.rfind("pkg.", 0), 0u);
    EXPECT_NE(label.find("\xEF\xBF\xBD"), std::string::npos) << "bad bytes become U+FFFD";
    EXPECT_EQ(written[0]["value"], -7);

    // The record goes into the state dump: it must serialise too.
    for (const auto& record : analytics.record()) EXPECT_NO_THROW((void)record.toJson().dump());
}

TEST_F(AnalyticsTest, TheRecordKeepsEveryViewAndEventInOrderAcrossDispatches) {
    analytics.startSession();
    analytics.logScreenView("Main Menu");
    ASSERT_TRUE(analytics.dispatch());
    analytics.logEvent("Ads", "Click", "banner", 0);
    analytics.logScreenView("Game Arcade");

    const auto record = analytics.record();
    // The session start is queued for the file but is not part of the record, hence three entries
    // and not four. The recorded form also leaves out session, sequence and time, which lets whole
    // objects be compared.
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].toJson(), (json{{"type", "screen_view"}, {"name", "Main Menu"}}));
    EXPECT_EQ(
        record[1].toJson(),
        (json{
            {"type", "event"}, {"category", "Ads"}, {"action", "Click"}, {"label", "banner"}, {"value", 0}}));
    EXPECT_EQ(record[2].name, "Game Arcade");
    analytics.clearRecord();
    EXPECT_TRUE(analytics.record().empty());
    // Clearing the record ends the session as well.
    EXPECT_FALSE(analytics.hasSession());
}

TEST_F(AnalyticsTest, AFailedDispatchLogsOneLineAndLosesNothing) {
    servicestest::writeText(directory.file("a-file"), "x");
    // A path that runs through a regular file can be neither created nor opened as a directory, so
    // the write has to fail whatever the user's permissions.
    engine::FileUtils::shared().setWritablePath(directory.file("a-file") + "/inside");
    analytics.logScreenView("Main Menu");
    analytics.logEvent("Game", "Over", "Classic", 1200);
    // Clears earlier log lines so that the count below covers this one dispatch.
    engine::Log::clearRecent();
    EXPECT_FALSE(analytics.dispatch());
    EXPECT_EQ(servicestest::logLinesContaining("ANALYTICS").size(), 1u);
    EXPECT_EQ(analytics.queuedCount(), 2u);

    engine::FileUtils::shared().setWritablePath(directory.str());
    ASSERT_TRUE(analytics.dispatch());
    const auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["value"], 1200);
}

TEST_F(AnalyticsTest, EventsFromSeveralThreadsAreAllWrittenAndCounted) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 500; ++i) analytics.logEvent("Ads", "Displayed", std::to_string(t), i);
        });
    }
    // Joining first makes the screen view the last entry for certain, which the check on the
    // record's end depends on.
    for (auto& thread : threads) thread.join();
    analytics.logScreenView("Main Menu");
    ASSERT_TRUE(analytics.dispatch());
    // Four threads of 500 events and one view make 2001 lines. The record drops its oldest entries
    // beyond 1000, but the counts, kept by event category or view name, still include the dropped
    // ones: 2000 for "Ads".
    EXPECT_EQ(lines().size(), 2001u) << "the file keeps every one";
    const auto record = analytics.record();
    ASSERT_EQ(record.size(), 1000u) << "the record keeps the last 1000";
    EXPECT_EQ(record.back().name, "Main Menu");
    EXPECT_EQ(analytics.recordCounts(),
              (std::map<std::string, std::uint64_t>{{"Ads", 2000}, {"Main Menu", 1}}));
    analytics.clearRecord();
    EXPECT_TRUE(analytics.recordCounts().empty());
}

}  // namespace

#pragma once
// The analytics client. Screen views and events queue in memory; `dispatch()` appends them as JSON
// lines to `analytics.jsonl` in the writable directory, which keeps them all. For tests and the
// launcher's state dump the client keeps the last 1000 views and events, and a count of every one since
// start by screen name or event category. Any thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/BoundedRecord.h"

namespace engine {

struct AnalyticsRecord {
    enum class Kind { ScreenView, Event };
    Kind kind = Kind::Event;
    // The screen's name for a view.
    std::string name;
    std::string category;
    std::string action;
    std::string label;
    long value = 0;

    // {"type": "screen_view", "name"} or {"type": "event", "category", "action", "label", "value"}.
    [[nodiscard]] nlohmann::json toJson() const;
};

class Analytics final {
public:
    static Analytics& shared();

    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void startSession();
    void logScreenView(const std::string& name);
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  long value);
    // Appends the queue to the file; on failure logs one line and keeps the queue for the next dispatch.
    bool dispatch();

    // The last views and events, oldest first.
    [[nodiscard]] std::vector<AnalyticsRecord> record() const;
    // Every view and event since start: screen name or event category to count.
    [[nodiscard]] std::map<std::string, std::uint64_t> recordCounts() const;
    [[nodiscard]] std::size_t queuedCount() const;
    [[nodiscard]] bool hasSession() const;
    // Empties the record and the queue and ends the session (tests).
    void clearRecord();

private:
    // Queues the record's line (with the session, a sequence number and the time) and keeps it.
    void add(AnalyticsRecord record);
    void enqueue(std::string line);

    mutable std::mutex mutex_;
    BoundedRecord<AnalyticsRecord> record_;
    std::vector<std::string> queue_;
    std::string sessionId_;
    long sequence_ = 0;
};

}  // namespace engine

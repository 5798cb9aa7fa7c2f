#pragma once
// The analytics client. Screen views and events queue in memory; `dispatch()` appends them as JSON
// lines to `analytics.jsonl` in the writable directory. A record of every view and event since start is
// kept for tests and the launcher's state dump. Any thread.

#include <cstddef>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

    [[nodiscard]] std::vector<AnalyticsRecord> record() const;
    [[nodiscard]] std::size_t queuedCount() const;
    [[nodiscard]] bool hasSession() const;
    // Empties the record and the queue and ends the session (tests).
    void clearRecord();

private:
    // Queues the record's line (with the session, a sequence number and the time) and keeps it.
    void add(AnalyticsRecord record);
    void enqueue(std::string line);

    mutable std::mutex mutex_;
    std::vector<AnalyticsRecord> record_;
    std::vector<std::string> queue_;
    std::string sessionId_;
    long sequence_ = 0;
};

}  // namespace engine

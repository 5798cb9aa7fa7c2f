/*
 * Turns screen views and events into JSON lines and holds them in memory until dispatch appends
 * them to a file in the writable path. The log functions clean their text and build a record; add
 * then stamps it with session, sequence and time, queues the line and keeps the record with a
 * count. One mutex guards the queue, the session, the sequence and the record. Call startSession
 * first if the lines are to carry a session id.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

// Labels can come from outside (a catalogue's package names): bytes that are not UTF-8 become U+FFFD,
// so that every line written and every state dump stays valid JSON.
std::string validText(const std::string& text) {
    // Dumping with the replace handler does the repair, and parsing undoes the quoting: the bytes
    // a, 0xFF, b come back as a, U+FFFD, b. The default handler would throw on such text when the
    // line is dumped.
    const std::string quoted =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

long long nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string newSessionId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id;
    // Sixteen hex digits of 4 bits each make a 64-bit id.
    for (int i = 0; i < 16; ++i) id.push_back("0123456789abcdef"[nibble(device)]);
    return id;
}

bool appendAll(const std::string& path, const std::string& text) {
    // Append mode puts each write at the end of the file; a new file can be read and written by
    // its owner alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        // May take fewer bytes than offered: if 60 of 100 are written, the loop goes on with the
        // remaining 40. An interrupted call is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Closing stands first so that it also happens after a failed write; a failing close counts as
    // a failure too.
    return (::close(fd) == 0) && ok;
}

}  // namespace

nlohmann::json AnalyticsRecord::toJson() const {
    if (kind == Kind::ScreenView) return {{"type", "screen_view"}, {"name", name}};
    return {
        {"type", "event"}, {"category", category}, {"action", action}, {"label", label}, {"value", value}};
}

Analytics& Analytics::shared() {
    static Analytics analytics;
    return analytics;
}

// Call with mutex_ held, as startSession and add do.
void Analytics::enqueue(std::string line) { queue_.push_back(std::move(line)); }

void Analytics::startSession() {
    std::lock_guard lock(mutex_);
    // A later session replaces the id, but the sequence runs on across sessions.
    sessionId_ = newSessionId();
    nlohmann::json line = {{"type", "session_start"}, {"session", sessionId_}, {"time", nowMilliseconds()}};
    enqueue(line.dump());
}

void Analytics::logScreenView(const std::string& name) {
    AnalyticsRecord record;
    record.kind = AnalyticsRecord::Kind::ScreenView;
    record.name = validText(name);
    add(std::move(record));
}

void Analytics::logEvent(const std::string& category, const std::string& action, const std::string& label,
                         long value) {
    AnalyticsRecord record;
    record.kind = AnalyticsRecord::Kind::Event;
    record.category = validText(category);
    record.action = validText(action);
    record.label = validText(label);
    record.value = value;
    add(std::move(record));
}

void Analytics::add(AnalyticsRecord record) {
    std::lock_guard lock(mutex_);
    nlohmann::json line = record.toJson();
    // Null marks a line logged before a session has begun.
    line["session"] = sessionId_.empty() ? nlohmann::json(nullptr) : nlohmann::json(sessionId_);
    line["sequence"] = ++sequence_;
    line["time"] = nowMilliseconds();
    enqueue(line.dump());
    // Taken before the record is moved away below. Screen views are counted by name, events by
    // category.
    const std::string countKey =
        record.kind == AnalyticsRecord::Kind::ScreenView ? record.name : record.category;
    record_.add(std::move(record), countKey);
}

bool Analytics::dispatch() {
    std::lock_guard lock(mutex_);
    // Nothing to send is a success, and the file is not touched.
    if (queue_.empty()) return true;
    std::string text;
    for (const std::string& line : queue_) {
        text += line;
        text += '\n';
    }
    const std::string path = FileUtils::shared().getWritablePath() + kFileName;
    if (!appendAll(path, text)) {
        log("ANALYTICS: cannot append to %s (%s); %zu lines wait for the next dispatch", path.c_str(),
            std::strerror(errno), queue_.size());
        return false;
    }
    // Reached after a complete append; on failure the lines stay queued in their order.
    queue_.clear();
    return true;
}

std::vector<AnalyticsRecord> Analytics::record() const {
    // The result is built before the lock is released.
    std::lock_guard lock(mutex_);
    return record_.entries();
}

std::map<std::string, std::uint64_t> Analytics::recordCounts() const {
    std::lock_guard lock(mutex_);
    return record_.counts();
}

std::size_t Analytics::queuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool Analytics::hasSession() const {
    std::lock_guard lock(mutex_);
    return !sessionId_.empty();
}

void Analytics::clearRecord() {
    std::lock_guard lock(mutex_);
    record_.clear();
    // Lines not yet dispatched are dropped; those already in the file stay.
    queue_.clear();
    sessionId_.clear();
    sequence_ = 0;
}

}  // namespace engine

#pragma once
// The recording stand-in for the Java host: scene and facade tests run the game's host calls against
// it with no JVM. It records every call it is given and answers with scripted results: unless a test
// scripted one, a void method runs (HostVoid) and any other gives nothing (std::monostate, so the
// bridge's default); a scripted std::monostate is a call that fails in the host. A reaction scripted
// for a method runs after each of its calls, as a host's answering event would be sent.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/HostBackend.h"
#include "platform/HostCall.h"

class RecordingHost final : public HostBackend {
public:
    HostResult call(const HostCall& call) override;

    // Every later call of this static method answers `result`.
    void answer(const std::string& className, const std::string& method, const std::string& signature,
                HostResult result);
    // After every later call of this method name, `reaction` runs (on the calling thread, the call
    // recorded and no lock held); a second reaction replaces the first, an empty one removes it.
    void react(const std::string& method, std::function<void()> reaction);
    [[nodiscard]] std::vector<HostCall> calls() const;
    // The calls of one method name, in order.
    [[nodiscard]] std::vector<HostCall> callsTo(const std::string& method) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::map<std::tuple<std::string, std::string, std::string>, HostResult> answers_;
    std::map<std::string, std::function<void()>> reactions_;
};

// A recording host as the bridge's backend for one scope, with the journal cleared at its start; the
// backend that was there before comes back at its end.
class ScopedRecordingHost final {
public:
    ScopedRecordingHost();
    ~ScopedRecordingHost();
    ScopedRecordingHost(const ScopedRecordingHost&) = delete;
    ScopedRecordingHost& operator=(const ScopedRecordingHost&) = delete;

    RecordingHost& operator*() const { return *host_; }
    RecordingHost* operator->() const { return host_.get(); }

private:
    std::shared_ptr<RecordingHost> host_;
    std::shared_ptr<HostBackend> previous_;
};

// Failed expectations show a call as its journal line.
inline void PrintTo(const HostCall& call, std::ostream* out) { *out << call.toJson().dump(); }

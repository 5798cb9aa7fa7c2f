/*
 * Keeps a list of the host calls it gets and, under one mutex, looks up a scripted result and
 * reaction before it runs the reaction and returns the result. Results are found by class, method
 * and signature together, reactions by method name alone. The scoped wrapper puts such a host
 * behind the bridge and restores the former backend.
 */
#include "tests/support/RecordingHost.h"

#include <utility>

#include "platform/HostBridge.h"

HostResult RecordingHost::call(const HostCall& call) {
    HostResult result;
    // Copied out under the lock and run after it: the mutex is not recursive, so a reaction that
    // called the host again would otherwise deadlock.
    std::function<void()> reaction;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        // A scripted result is looked for first, so even a signature such as "(I)V" can be made to
        // fail.
        const auto found = answers_.find({call.className, call.method, call.signature});
        if (found != answers_.end()) {
            result = found->second;
        } else if (!call.signature.empty() && call.signature.back() == 'V') {
            result = HostVoid{};
        }
        const auto reacting = reactions_.find(call.method);
        if (reacting != reactions_.end()) reaction = reacting->second;
    }
    // The reaction may call the host again.
    if (reaction) reaction();
    return result;
}

void RecordingHost::react(const std::string& method, std::function<void()> reaction) {
    std::lock_guard lock(mutex_);
    if (reaction) {
        reactions_[method] = std::move(reaction);
    } else {
        reactions_.erase(method);
    }
}

void RecordingHost::answer(const std::string& className, const std::string& method,
                           const std::string& signature, HostResult result) {
    std::lock_guard lock(mutex_);
    answers_[{className, method, signature}] = std::move(result);
}

std::vector<HostCall> RecordingHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<HostCall> RecordingHost::callsTo(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<HostCall> matching;
    for (const HostCall& call : calls_) {
        if (call.method == method) matching.push_back(call);
    }
    return matching;
}

void RecordingHost::clear() {
    std::lock_guard lock(mutex_);
    // Scripted answers and reactions stay in force.
    calls_.clear();
}

ScopedRecordingHost::ScopedRecordingHost()
    : host_(std::make_shared<RecordingHost>()), previous_(HostBridge::backend()) {
    HostBridge::clearJournal();
    HostBridge::setBackend(host_);
}

ScopedRecordingHost::~ScopedRecordingHost() { HostBridge::setBackend(previous_); }

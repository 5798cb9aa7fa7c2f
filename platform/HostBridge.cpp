/*
 * Turns typed calls into HostCall records and hands them to whichever backend is attached. A
 * public call converts its arguments, pairs them with the JNI signature of its overload and goes
 * through dispatch, which journals the record and then runs the backend outside the lock; small
 * helpers map the result to a bool, number or text. Backend, journal and dump marks share one
 * mutex-guarded state. Marks are applied when journalJson builds its output, so they also cover
 * calls already recorded.
 */
#include "platform/HostBridge.h"

#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "engine/base/BoundedRecord.h"
#include "engine/base/Log.h"

namespace {

struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<HostBackend> backend;
    engine::BoundedRecord<HostCall> journal;
    std::set<std::tuple<std::string, std::string, std::size_t>> redacted;
    std::set<std::tuple<std::string, std::string, std::size_t>> handlers;
};

// Built on first use, so a static initializer in another file can already set marks or make calls.
BridgeState& state() {
    static BridgeState s;
    return s;
}

// Null and "" stay distinct: null gives nullopt, "" gives a present, empty string.
HostArg text(const char* value) {
    return value != nullptr ? std::optional<std::string>(value) : std::optional<std::string>();
}

// The bits are kept: 4294967295u becomes -1, which is how a Java int with those bits reads.
HostArg int32(unsigned int value) { return static_cast<std::int32_t>(value); }
HostArg int32(int value) { return static_cast<std::int32_t>(value); }
HostArg int64(long value) { return static_cast<std::int64_t>(value); }

// A null class or method name is recorded as empty text, because std::string cannot be built from
// null; signature has no such check and must not be null. The call is journaled before it runs, so
// one that fails or finds no backend is still recorded.
HostResult dispatch(const char* method, const char* classPath, const char* signature,
                    std::vector<HostArg> args) {
    HostCall call{classPath != nullptr ? classPath : "", method != nullptr ? method : "", signature,
                  std::move(args)};
    std::shared_ptr<HostBackend> backend;
    {
        BridgeState& s = state();
        std::lock_guard lock(s.mutex);
        s.journal.add(call, call.method);
        // This copy keeps the backend alive through the call even if setBackend replaces it
        // meanwhile.
        backend = s.backend;
    }
    // The lock is not held across the call: the host may take its time, and a test backend may look
    // at the journal.
    return backend != nullptr ? backend->call(call) : HostResult{};
}

// Only HostVoid counts; std::monostate, or a value from a non-void method, gives false.
bool ranOnHost(const HostResult& result) { return std::holds_alternative<HostVoid>(result); }

// The held type must be exactly T: a std::int32_t result read as bool gives the fallback, with no
// conversion.
template <class T>
T resultOr(const HostResult& result, T fallback) {
    if (const T* value = std::get_if<T>(&result)) return *value;
    return fallback;
}

// A failed call, a null Java string and an empty one all come out as "".
std::string textResult(const HostResult& result) {
    if (const auto* value = std::get_if<std::optional<std::string>>(&result)) return value->value_or("");
    return "";
}

}  // namespace

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath) {
    return ranOnHost(dispatch(method, classPath, "()V", {}));
}

bool HostBridge::jniCommonBoolCall(const char* method, const char* classPath) {
    return resultOr(dispatch(method, classPath, "()Z", {}), false);
}

float HostBridge::jniCommonFloatCall(const char* method, const char* classPath) {
    return resultOr(dispatch(method, classPath, "()F", {}), 0.0f);
}

std::string HostBridge::jniCommonStringCall(const char* method, const char* classPath) {
    return textResult(dispatch(method, classPath, "()Ljava/lang/String;", {}));
}

// The void overloads with a single value take unsigned int, long, float or text, not int, so a
// plain int such as 5 is ambiguous; the caller's type picks the signature.
bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, unsigned int value) {
    return ranOnHost(dispatch(method, classPath, "(I)V", {int32(value)}));
}

bool HostBridge::jniCommonBoolCall(const char* method, const char* classPath, unsigned int value) {
    return resultOr(dispatch(method, classPath, "(I)Z", {int32(value)}), false);
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, unsigned int first,
                                   unsigned int second) {
    return ranOnHost(dispatch(method, classPath, "(II)V", {int32(first), int32(second)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, long value) {
    return ranOnHost(dispatch(method, classPath, "(J)V", {int64(value)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, float value) {
    return ranOnHost(dispatch(method, classPath, "(F)V", {value}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, const char* value) {
    return ranOnHost(dispatch(method, classPath, "(Ljava/lang/String;)V", {text(value)}));
}

bool HostBridge::jniCommonBoolCall(const char* method, const char* classPath, const char* value) {
    return resultOr(dispatch(method, classPath, "(Ljava/lang/String;)Z", {text(value)}), false);
}

int HostBridge::jniCommonIntCall(const char* method, const char* classPath, const char* value) {
    return resultOr<std::int32_t>(dispatch(method, classPath, "(Ljava/lang/String;)I", {text(value)}), 0);
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, const char* value, bool flag) {
    return ranOnHost(dispatch(method, classPath, "(Ljava/lang/String;Z)V", {text(value), flag}));
}

int HostBridge::jniCommonIntCall(const char* method, const char* classPath, const char* value, bool flag) {
    return resultOr<std::int32_t>(dispatch(method, classPath, "(Ljava/lang/String;Z)I", {text(value), flag}),
                                  0);
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, const char* value, int number) {
    return ranOnHost(dispatch(method, classPath, "(Ljava/lang/String;I)V", {text(value), int32(number)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, const char* value,
                                   long number) {
    return ranOnHost(dispatch(method, classPath, "(Ljava/lang/String;J)V", {text(value), int64(number)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, int number, const char* value) {
    return ranOnHost(dispatch(method, classPath, "(ILjava/lang/String;)V", {int32(number), text(value)}));
}

// The byte count travels twice, as the array's size and as the last int, so both must agree; a
// null pointer with length 0 is accepted and sends an empty array. A refused call returns before
// dispatch and leaves a log line but no journal entry.
bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, int number, const char* bytes,
                                   int length) {
    if (length < 0 || (bytes == nullptr && length > 0)) {
        engine::log("HOST: %s.%s refused: %d bytes at %p", classPath != nullptr ? classPath : "",
                    method != nullptr ? method : "", length, static_cast<const void*>(bytes));
        return false;
    }
    HostBytes copy;
    if (length > 0) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
        copy.data.assign(first, first + length);
    }
    return ranOnHost(dispatch(method, classPath, "(I[BI)V", {int32(number), std::move(copy), int32(length)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, long a1, long a2, long a3,
                                   long a4, long a5, long a6, long a7, long a8, long a9, long a10, long a11,
                                   long a12, long a13) {
    return ranOnHost(dispatch(method, classPath, "(JJJJJJJJJJJJJ)V",
                              {int64(a1), int64(a2), int64(a3), int64(a4), int64(a5), int64(a6), int64(a7),
                               int64(a8), int64(a9), int64(a10), int64(a11), int64(a12), int64(a13)}));
}

bool HostBridge::jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                   const char* text2, const char* text3, long value1, long value2,
                                   long value3) {
    return ranOnHost(
        dispatch(method, classPath, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V",
                 {text(text1), text(text2), text(text3), int64(value1), int64(value2), int64(value3)}));
}

// The old backend's reference is released under the lock, so a backend's destructor must not call
// HostBridge; a call in flight holds its own reference.
void HostBridge::setBackend(std::shared_ptr<HostBackend> backend) {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend);
}

std::shared_ptr<HostBackend> HostBridge::backend() {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    return s.backend;
}

std::vector<HostCall> HostBridge::journal() {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    return s.journal.entries();
}

std::map<std::string, std::uint64_t> HostBridge::journalCounts() {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    return s.journal.counts();
}

// Copies everything under the lock and edits the copies outside it, so the stored calls keep their
// real arguments and journal() still returns them.
nlohmann::json HostBridge::journalJson() {
    std::vector<HostCall> calls;
    std::set<std::tuple<std::string, std::string, std::size_t>> redacted;
    std::set<std::tuple<std::string, std::string, std::size_t>> handlers;
    {
        BridgeState& s = state();
        std::lock_guard lock(s.mutex);
        calls = s.journal.entries();
        redacted = s.redacted;
        handlers = s.handlers;
    }
    nlohmann::json out = nlohmann::json::array();
    for (HostCall& call : calls) {
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            // Null text is replaced too, so the dump does not show that it was null; a marked
            // argument of another type is left as it is.
            if (redacted.count({call.className, call.method, i}) != 0 &&
                std::holds_alternative<std::optional<std::string>>(call.args[i])) {
                call.args[i] = std::optional<std::string>("<redacted>");
            }
            // Replaces an argument of whatever type, and wins when an index carries both marks.
            if (handlers.count({call.className, call.method, i}) != 0)
                call.args[i] = std::optional<std::string>("<handler>");
        }
        out.push_back(call.toJson());
    }
    return out;
}

// The names are matched exactly against the recorded ones and must not be null here. Marking the
// same argument twice has no further effect.
void HostBridge::redactInJournal(const char* classPath, const char* method, std::size_t argIndex) {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    s.redacted.insert({classPath, method, argIndex});
}

void HostBridge::markHandlersInJournal(const char* classPath, const char* method, std::size_t firstArg,
                                       std::size_t count) {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    // With firstArg 0 and count 13 this marks indexes 0 to 12; a count of 0 marks none.
    for (std::size_t i = firstArg; i < firstArg + count; ++i) s.handlers.insert({classPath, method, i});
}

// The marks and the backend stay in place.
void HostBridge::clearJournal() {
    BridgeState& s = state();
    std::lock_guard lock(s.mutex);
    s.journal.clear();
}

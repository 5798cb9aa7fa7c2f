#pragma once
// Static calls of static methods of the host's Java classes, by class path, method name and JNI
// signature. Each member takes the method name first and the class path second, converts its
// arguments, and returns the host's result or, when the class or method is missing or the host threw,
// the default (false, 0, 0.0f, empty text). A void member says whether the call reached the host: true
// when the method ran, false with no host attached, a missing class or method, or a Java exception, so
// that a caller waiting for the host's answer to a call knows when none can come. Every call is journaled, in
// order, whether or not a host is attached: the journal keeps the last 1000 calls and counts every call since
// launch by method name. Call from the game's main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/HostBackend.h"
#include "platform/HostCall.h"

class HostBridge final {
public:
    // "()V", "()Z", "()F", "()Ljava/lang/String;"
    static bool jniCommonVoidCall(const char* method, const char* classPath);
    static bool jniCommonBoolCall(const char* method, const char* classPath);
    static float jniCommonFloatCall(const char* method, const char* classPath);
    static std::string jniCommonStringCall(const char* method, const char* classPath);

    // "(I)V", "(I)Z", "(II)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, unsigned int value);
    static bool jniCommonBoolCall(const char* method, const char* classPath, unsigned int value);
    static bool jniCommonVoidCall(const char* method, const char* classPath, unsigned int first,
                                  unsigned int second);
    // "(J)V": widened with its sign.
    static bool jniCommonVoidCall(const char* method, const char* classPath, long value);
    // "(F)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, float value);

    // Texts are UTF-8; a null text reaches the host as a Java null.
    // "(Ljava/lang/String;)V", "(Ljava/lang/String;)Z", "(Ljava/lang/String;)I"
    static bool jniCommonVoidCall(const char* method, const char* classPath, const char* text);
    static bool jniCommonBoolCall(const char* method, const char* classPath, const char* text);
    static int jniCommonIntCall(const char* method, const char* classPath, const char* text);
    // "(Ljava/lang/String;Z)V", "(Ljava/lang/String;Z)I"
    static bool jniCommonVoidCall(const char* method, const char* classPath, const char* text, bool flag);
    static int jniCommonIntCall(const char* method, const char* classPath, const char* text, bool flag);
    // "(Ljava/lang/String;I)V", "(Ljava/lang/String;J)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, const char* text, int value);
    static bool jniCommonVoidCall(const char* method, const char* classPath, const char* text, long value);
    // "(ILjava/lang/String;)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, int value, const char* text);
    // "(I[BI)V": the bytes are copied into a new Java byte array of `length` elements.
    static bool jniCommonVoidCall(const char* method, const char* classPath, int value, const char* bytes,
                                  int length);
    // "(JJJJJJJJJJJJJ)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, long a1, long a2, long a3,
                                  long a4, long a5, long a6, long a7, long a8, long a9, long a10, long a11,
                                  long a12, long a13);
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJJ)V"
    static bool jniCommonVoidCall(const char* method, const char* classPath, const char* text1,
                                  const char* text2, const char* text3, long value1, long value2,
                                  long value3);

    // The backend that carries the calls out; null means none (every call does nothing).
    static void setBackend(std::shared_ptr<HostBackend> backend);
    [[nodiscard]] static std::shared_ptr<HostBackend> backend();

    // The last calls since launch (or since the last clear), oldest first.
    [[nodiscard]] static std::vector<HostCall> journal();
    // Every call since launch (or since the last clear): method name to count.
    [[nodiscard]] static std::map<std::string, std::uint64_t> journalCounts();
    // The same as a JSON array of {"class", "method", "signature", "args"}, for the state dump. Text
    // arguments marked with redactInJournal show as "<redacted>": the dump leaves the process.
    [[nodiscard]] static nlohmann::json journalJson();
    // Marks argument `argIndex` of every call of this method as account data the dump must not show.
    static void redactInJournal(const char* classPath, const char* method, std::size_t argIndex);
    // Marks `count` arguments from `firstArg` on as native handlers' addresses, which the dump shows as
    // "<handler>": they differ from process to process while the game's state does not, and two runs
    // of the same input (a replay and its recording) dump the same.
    static void markHandlersInJournal(const char* classPath, const char* method, std::size_t firstArg,
                                      std::size_t count);
    static void clearJournal();
};

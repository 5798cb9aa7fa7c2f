#pragma once
// The JNI plumbing shared by the bridge, the exported native methods and the desktop host: the
// recorded JVM, the calling thread's environment, strings both ways, and pending exceptions.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace jni {

// Recorded by JNI_OnLoad (or by the desktop host that created the JVM). Any thread.
void setVm(JavaVM* vm);
[[nodiscard]] JavaVM* vm();
// The calling thread's environment, attaching the thread (as a daemon) when it is not attached yet;
// null when no JVM is recorded or the attach failed.
[[nodiscard]] JNIEnv* env();

// A new local Java string from UTF-8 text (malformed bytes become U+FFFD); null when out of memory.
[[nodiscard]] jstring newString(JNIEnv* env, std::string_view text);
// The string as UTF-8 text; nullopt for a Java null.
[[nodiscard]] std::optional<std::string> toString(JNIEnv* env, jstring value);

// When an exception is pending: logs "<context>: <exception>" in one line, clears it, and returns true.
bool clearException(JNIEnv* env, const char* context);

// Runs a block in its own local-reference frame. The game's main thread never returns to Java, so
// local references made there would otherwise live for the whole run.
class LocalFrame final {
public:
    LocalFrame(JNIEnv* env, jint capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    [[nodiscard]] bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace jni

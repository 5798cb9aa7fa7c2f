/*
 * Holds the process's JavaVM and gives each thread its JNI environment, converts text between
 * UTF-8 and Java strings, and turns a pending Java exception into a log line. setVm must run
 * first: until then env() returns null. The string functions and LocalFrame clear exceptions
 * through clearException, so a failure does not stay pending for the next JNI call.
 */
#include "platform/Jni.h"

#include <atomic>

#include "engine/base/Log.h"
#include "platform/Utf8.h"

namespace jni {
namespace {

std::atomic<JavaVM*>& recordedVm() {
    static std::atomic<JavaVM*> vm{nullptr};
    return vm;
}

}  // namespace

void setVm(JavaVM* vm) { recordedVm().store(vm); }

JavaVM* vm() { return recordedVm().load(); }

JNIEnv* env() {
    JavaVM* machine = vm();
    if (machine == nullptr) return nullptr;
    void* found = nullptr;
    // An attached thread gets its existing environment here, so the attach below runs only for a
    // detached one.
    const jint status = machine->GetEnv(&found, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(found);
    if (status != JNI_EDETACHED) {
        engine::log("HOST: no JNI environment on this thread (status %d)", static_cast<int>(status));
        return nullptr;
    }
    // As a daemon: a thread the JVM did not start must not hold up its shutdown.
    if (machine->AttachCurrentThreadAsDaemon(&found, nullptr) != JNI_OK) {
        engine::log("HOST: could not attach this thread to the JVM");
        return nullptr;
    }
    return static_cast<JNIEnv*>(found);
}

// Goes through UTF-16 because JNI's own UTF-8 form encodes characters above U+FFFF differently;
// U+1F600 is one character but two units. Gives null on failure.
jstring newString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf8::toUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring value =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (value == nullptr) clearException(env, "HOST: could not make a Java string");
    return value;
}

std::optional<std::string> toString(JNIEnv* env, jstring value) {
    if (value == nullptr) return std::nullopt;
    const jsize length = env->GetStringLength(value);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(value, 0, length, reinterpret_cast<jchar*>(units.data()));
    // A failed read gives empty text, keeping nullopt for a Java null.
    if (clearException(env, "HOST: could not read a Java string")) return std::string();
    return utf8::fromUtf16(units);
}

bool clearException(JNIEnv* env, const char* context) {
    if (env->ExceptionCheck() == JNI_FALSE) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the calls below, since FindClass and most other JNI functions must not run
    // with an exception pending.
    env->ExceptionClear();
    std::string description = "an exception";
    if (thrown != nullptr) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID describe =
            throwable != nullptr ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (describe != nullptr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, describe));
            // Read by hand, not with toString(), which would call back into clearException if the
            // read failed.
            if (env->ExceptionCheck() == JNI_FALSE && text != nullptr) {
                const jsize length = env->GetStringLength(text);
                std::u16string units(static_cast<std::size_t>(length), u'\0');
                env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
                description = utf8::fromUtf16(units);
            }
            if (text != nullptr) env->DeleteLocalRef(text);
        }
        // Describing the exception must not leave one of its own behind.
        env->ExceptionClear();
        if (throwable != nullptr) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(thrown);
    }
    engine::log("%s: %s", context, description.c_str());
    return true;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
    if (!pushed_) clearException(env, "HOST: out of local references");
}

LocalFrame::~LocalFrame() {
    // Popping after a failed push would free the caller's frame instead.
    if (pushed_) env_->PopLocalFrame(nullptr);
}

}  // namespace jni

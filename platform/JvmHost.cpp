/*
 * Runs a Java host inside the desktop process: start creates the JVM and calls the host class,
 * tick hands it the game time, and shutdown takes the bridge off it and destroys the JVM. They
 * share one HostState under its mutex, where a non-null desktopHost means that start succeeded and
 * Java may be called. The two exported functions go the other way, from Java into the game. They
 * leave HostState alone, so the host can call them from within start, tick or shutdown while the
 * mutex is held.
 */
#include "platform/JvmHost.h"

#include <dlfcn.h>
#include <jni.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/HostBridge.h"
#include "platform/Jni.h"

namespace {

// The exported functions at the end of the file carry this class path in their names, so the two
// must change together.
constexpr const char* kDesktopHostClass = "com/kestrilo/desktop/DesktopHost";

// vm is set once the JVM exists, desktopHost only after the host's own start method returned. A
// failed start can therefore leave vm set and desktopHost null, and shutdown copes with that mix.
struct HostState {
    std::mutex mutex;
    bool used = false;  // HotSpot makes one JVM per process, even after it was destroyed
    JavaVM* vm = nullptr;
    jclass desktopHost = nullptr;  // global reference
    jmethodID tick = nullptr;
    jmethodID shutdown = nullptr;
};

HostState& state() {
    static HostState s;
    return s;
}

// Kept apart from HostState because the host may ask for the exit during a tick, when the mutex is
// already held by the same thread; locking it again would deadlock.
std::atomic<bool>& exitRequested() {
    static std::atomic<bool> requested{false};
    return requested;
}

// The game's own library file, which the host loads so that its native methods bind to the game.
std::string gameLibraryPath() {
    Dl_info info{};
    // Given the address of this very function, dladdr names the file that this code was linked
    // into.
    if (dladdr(reinterpret_cast<void*>(&gameLibraryPath), &info) == 0 || info.dli_fname == nullptr) return "";
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

// clearException logs a pending exception together with the text, so the text is logged alone only
// when there was no exception or no environment. It returns false so that start can return its
// result directly.
bool fail(JNIEnv* env, const char* what) {
    if (env == nullptr || !jni::clearException(env, what)) engine::log("%s", what);
    engine::log("HOST: the Java host did not start; the game runs with no host");
    return false;
}

}  // namespace

bool JvmHost::start(const JvmHostOptions& options) {
    HostState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.used) return fail(nullptr, "HOST: a JVM was already started in this process");
    if (options.adsMode != "none" && options.adsMode != "simulate") {
        engine::log("HOST: unknown ads mode \"%s\"", options.adsMode.c_str());
        return fail(nullptr, "HOST: the ads mode is none or simulate");
    }
    if (options.classPath.empty()) return fail(nullptr, "HOST: no host jar given");
    std::string classPath;
    for (const std::string& jar : options.classPath) {
        // The JVM itself silently ignores class path entries that do not exist, so without this
        // test a missing jar would show up only later as a missing class.
        if (!std::filesystem::is_regular_file(jar)) {
            engine::log("HOST: no host jar at %s", jar.c_str());
            return fail(nullptr, "HOST: a host jar is missing");
        }
        if (!classPath.empty()) classPath += ':';
        classPath += jar;
    }
    const std::string library = gameLibraryPath();
    if (library.empty()) return fail(nullptr, "HOST: the game's library file is unknown");

    std::vector<std::string> settings = {
        "-Djava.class.path=" + classPath,
        "-Dglintmere.library=" + library,
        "-Dglintmere.dataDir=" + options.writableDirectory,
        "-Dglintmere.ads=" + options.adsMode,
        std::string("-Dglintmere.openLinks=") + (options.openLinks ? "true" : "false"),
        "-Djava.awt.headless=true",
        // The launcher keeps its own handling of SIGINT and SIGTERM.
        "-Xrs",
        "-Xmx64m",
        "-XX:+UseSerialGC",
    };
    // The options point into the strings of settings, which must stay unchanged and alive until
    // JNI_CreateJavaVM returns.
    std::vector<JavaVMOption> vmOptions(settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        vmOptions[i].optionString = settings[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    // Set before the attempt, so a failed creation also rules out a later start, whereas the
    // refusals above leave another try open.
    s.used = true;
    JavaVM* vm = nullptr;
    void* created = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, &created, &args);
    if (status != JNI_OK) {
        engine::log("HOST: the JVM could not be created (status %d)", static_cast<int>(status));
        return fail(nullptr, "HOST: no JVM");
    }
    auto* env = static_cast<JNIEnv*>(created);
    jni::setVm(vm);
    s.vm = vm;

    jclass host = env->FindClass(kDesktopHostClass);
    jmethodID startMethod = host != nullptr ? env->GetStaticMethodID(host, "start", "()V") : nullptr;
    jmethodID tickMethod = host != nullptr ? env->GetStaticMethodID(host, "tick", "(D)V") : nullptr;
    jmethodID shutdownMethod = host != nullptr ? env->GetStaticMethodID(host, "shutdown", "()V") : nullptr;
    if (startMethod == nullptr || tickMethod == nullptr || shutdownMethod == nullptr) {
        return fail(env, "HOST: the host jar lacks the desktop host");
    }
    // Loads the game's library into the JVM: its load hook attaches the bridge to this JVM.
    env->CallStaticVoidMethod(host, startMethod);
    if (env->ExceptionCheck() != JNI_FALSE) {
        // The load hook may have installed the backend before the host threw, so it is taken out
        // again. The JVM stays up until shutdown.
        HostBridge::setBackend(nullptr);
        return fail(env, "HOST: the desktop host failed to start");
    }
    // The global reference outlives this call, and it keeps the class loaded, on which the stored
    // method ids depend.
    s.desktopHost = static_cast<jclass>(env->NewGlobalRef(host));
    env->DeleteLocalRef(host);
    s.tick = tickMethod;
    s.shutdown = shutdownMethod;
    return true;
}

bool JvmHost::isRunning() {
    HostState& s = state();
    std::lock_guard lock(s.mutex);
    return s.desktopHost != nullptr;
}

// Does nothing before a successful start or after shutdown. The mutex is held while Java runs, so
// code reached from here on this thread must not call back into isRunning, tick or shutdown.
void JvmHost::tick(double gameTimeSeconds) {
    HostState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.desktopHost == nullptr) return;
    JNIEnv* env = jni::env();
    if (env == nullptr) return;
    env->CallStaticVoidMethod(s.desktopHost, s.tick, static_cast<jdouble>(gameTimeSeconds));
    jni::clearException(env, "HOST: a host event failed");
}

// The order matters: the bridge is detached first so that no new call goes to a JVM that is
// stopping, then the host is called and its reference released while the environment still works.
// A second call finds vm null and returns.
void JvmHost::shutdown() {
    HostState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.vm == nullptr) return;
    HostBridge::setBackend(nullptr);
    if (JNIEnv* env = jni::env(); env != nullptr && s.desktopHost != nullptr) {
        env->CallStaticVoidMethod(s.desktopHost, s.shutdown);
        jni::clearException(env, "HOST: the host failed to shut down");
        env->DeleteGlobalRef(s.desktopHost);
    }
    s.desktopHost = nullptr;
    // Waits until the JVM's other non-daemon threads have ended, so a host thread left running
    // would block here.
    s.vm->DestroyJavaVM();
    s.vm = nullptr;
    jni::setVm(nullptr);
}

bool JvmHost::hostExitRequested() { return exitRequested().load(); }

extern "C" {

// Only raises a flag that hostExitRequested reads; nothing lowers it again.
JNIEXPORT void JNICALL Java_com_kestrilo_desktop_DesktopHost_nativeRequestExit(JNIEnv* /*env*/,
                                                                               jclass /*host*/) {
    exitRequested().store(true);
}

JNIEXPORT void JNICALL Java_com_kestrilo_desktop_DesktopHost_nativeLog(JNIEnv* env, jclass /*host*/,
                                                                       jstring line) {
    // A null line is logged as an empty one.
    engine::log("HOST: %s", jni::toString(env, line).value_or("").c_str());
}

}  // extern "C"

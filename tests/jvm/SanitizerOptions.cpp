// The sanitizer settings a process with a JVM needs, built into the JVM test executable so that they
// hold however it is started (ctest, or by hand). HotSpot uses SIGSEGV for its own purposes (null
// checks, safepoint polls) and must keep that signal, and it keeps allocations until exit that
// LeakSanitizer would report as leaks.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

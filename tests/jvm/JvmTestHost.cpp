/*
 * Starts one JVM for the whole test process and gives tests the means to observe it. The first
 * ensureJvm call creates the shared data directory and boots the host there; later calls return
 * the remembered result. Tests then read back what Java received through lastCall, or search the
 * recent log lines.
 */
#include "tests/jvm/JvmTestHost.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/HostBridge.h"
#include "platform/JvmHost.h"

namespace jvmtest {

std::string makeTempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/glintmere-jvm-XXXXXX";
    // mkdtemp replaces the X's in place and needs a zero-terminated, writable buffer, hence the
    // copy. A failure is reported as an empty string.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made != nullptr ? std::string(made) : std::string();
}

const std::string& dataDirectory() {
    static const std::string directory = makeTempDirectory();
    return directory;
}

bool ensureJvm() {
    // The static initializer runs once, so a failed start is remembered too and is not tried
    // again.
    static const bool running = [] {
        JvmHostOptions options;
        options.classPath = {std::string(GLINTMERE_BUILD_DIR) + "/" + JvmHost::kJarName,
                             std::string(GLINTMERE_BUILD_DIR) + "/glintmere-jvm-tests.jar"};
        options.writableDirectory = dataDirectory();
        options.adsMode = "none";
        options.openLinks = false;
        return JvmHost::start(options);
    }();
    return running;
}

std::string lastCall() { return HostBridge::jniCommonStringCall("lastCall", kProbe); }

bool logContains(std::string_view text) {
    for (const std::string& line : engine::Log::recentLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace jvmtest

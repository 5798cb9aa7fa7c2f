#pragma once
// The desktop's Java host for the launcher: starts a JVM with the host jar, loads the game's library
// into it so that the host's native methods resolve to the game, and lets the host's pending events
// (sign-in, interstitials) fire on game time. Keeps every JNI detail inside platform/.
//
// Start it before the game makes its first host call: the game-services facade registers its event
// handlers with whatever host is attached when it is first used. One JVM per process: after
// shutdown() a new start() fails.

#include <string>
#include <vector>

struct JvmHostOptions final {
    // The host jar (glintmere-host.jar, built next to the launcher) and any further jars.
    std::vector<std::string> classPath;
    // Where the host keeps its records (the game-services file); normally FileUtils' writable path.
    std::string writableDirectory;
    // "none": every interstitial is reported as not displayed; "simulate": displayed, and closed 2 s
    // of game time later.
    std::string adsMode = "none";
    // False for headless runs: links are logged instead of opened in a browser.
    bool openLinks = true;
};

class JvmHost final {
public:
    // Failure is one log line; the game then runs with no host.
    [[nodiscard]] static bool start(const JvmHostOptions& options);
    [[nodiscard]] static bool isRunning();
    // Once a frame, before the director's step: fires the host events due by this game time. Their
    // effects reach the game at the start of that frame.
    static void tick(double gameTimeSeconds);
    // Lets the host save its records and stops the JVM; the bridge goes back to no host.
    static void shutdown();
    // True once the host has been asked to end the application (NativeUtils::exit, "exitGame").
    [[nodiscard]] static bool hostExitRequested();

    static constexpr const char* kJarName = "glintmere-host.jar";
};

#pragma once
// The one JVM of a JVM test process, started on first use with the desktop host's jar and the probes'
// jar, in a writable directory of its own. Links are never opened.

#include <string>
#include <string_view>

namespace jvmtest {

constexpr const char* kProbe = "glintmere/test/HostProbe";
constexpr const char* kAdProbe = "com/kestrilo/vorezez/AdNetworkProbe";
constexpr const char* kMultiplayerProbe = "com/kestrilo/core/multiplayer/MultiplayerProbe";
constexpr const char* kStoreProbe = "com/kestrilo/desktop/StoreProbe";
constexpr const char* kLinkProbe = "com/kestrilo/game/glintmere/LinkProbe";

// True when the JVM runs (starting it the first time); tests ASSERT on it.
[[nodiscard]] bool ensureJvm();
[[nodiscard]] const std::string& dataDirectory();
// A fresh directory under $TMPDIR for one test.
[[nodiscard]] std::string makeTempDirectory();

// What the probe's last method received, read back through the bridge.
[[nodiscard]] std::string lastCall();
[[nodiscard]] bool logContains(std::string_view text);

}  // namespace jvmtest

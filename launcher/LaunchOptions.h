#pragma once
// The launcher's command line. Parsing is strict: any mistake is one line naming the option.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace launcher {

enum class HostMode { Jvm, None };
enum class AdsMode { None, Simulate };

struct LaunchOptions {
    int frameWidth = 640;
    int frameHeight = 960;
    // --size was given (a window then shows that frame rather than one of its own size).
    bool sizeGiven = false;
    // Resolved: true when no window opens (--headless, or --script or --replay without --window).
    bool headless = false;
    std::optional<std::string> scriptPath;  // "-" is standard input
    std::optional<std::string> recordPath;
    std::optional<std::string> replayPath;
    bool reducedFlash = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<long> seed;
    HostMode host = HostMode::Jvm;
    AdsMode ads = AdsMode::None;
    // --host and --ads were given (a replay otherwise takes its recording's).
    bool hostGiven = false;
    bool adsGiven = false;
    std::optional<std::string> configPath;
    // Draw (and in a window show) every frame. Otherwise a headless run draws only for screenshots and
    // a window only frames in which something on screen changed.
    bool drawEveryFrame = false;
    bool help = false;
};

struct OptionError {
    std::string message;  // names the option, e.g. "--size: expected WxH, got '12'"
};

// `arguments` excludes the program name.
[[nodiscard]] std::variant<LaunchOptions, OptionError> parseLaunchOptions(
    const std::vector<std::string>& arguments);

[[nodiscard]] std::string usageText();

}  // namespace launcher

#pragma once
// Everything a run needs, read and checked before the game starts, so that a mistake in the options,
// the script or the recording stops it cleanly, with one line and nothing run: the script and the
// recording parsed whole, the folders and files the options name, the recording's file opened.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "launcher/LaunchOptions.h"
#include "launcher/Recorder.h"
#include "launcher/Replay.h"
#include "launcher/Script.h"

namespace launcher {

struct StartupError {
    int status;  // 2 for a mistake in what was given, 1 when the game cannot start
    std::string message;
};

struct Plan {
    // As given, with a replay's frame size in place of the default.
    LaunchOptions options;
    std::string scriptName;
    std::vector<ScriptLine> script;
    std::optional<Replay> replay;
    std::unique_ptr<Recorder> recorder;
    std::filesystem::path assets;
    std::filesystem::path config;
    std::filesystem::path hostJar;
};

[[nodiscard]] std::variant<Plan, StartupError> makePlan(const LaunchOptions& options);

}  // namespace launcher

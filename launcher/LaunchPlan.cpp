/*
 * Turns the parsed options into a Plan, or into the first StartupError met. makePlan copies the
 * options into the plan, then lets readScript and readReplay fill it in; readReplay overwrites the
 * size, host and ads with the recording's, so later code must read plan.options and not the
 * options passed in. Folders and files follow, with defaults beside the executable. The
 * recording's file is opened last, so a check that fails earlier leaves no new one behind.
 */
#include "launcher/LaunchPlan.h"

#include <unistd.h>

#include <algorithm>

#include "engine/services/FileUtils.h"
#include "platform/JvmHost.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

// Far beyond any script a person or a tool writes; /dev/zero or an endless pipe stops here.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
// An hour of busy play records a few megabytes.
constexpr std::size_t kMaxReplayBytes = std::size_t{64} << 20;

// Asks the kernel through /proc/self/exe, so the default assets, configuration and jar are found
// whatever directory the program is started from. If the link cannot be read, the current
// directory stands in.
fs::path executableDirectory() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error);
    return self.parent_path();
}

struct ScriptText {
    std::string text;
    // The script passed kMaxScriptBytes; `text` is what came before.
    bool tooLarge = false;
};

std::optional<ScriptText> readScriptText(const std::string& path) {
    // A directory opens, but is no script.
    const engine::BoundedRead read = path == "-" ? engine::readAtMost(STDIN_FILENO, kMaxScriptBytes)
                                                 : engine::readAtMost(path, kMaxScriptBytes);
    // An empty script is no failure: it gives an empty text, and nullopt is kept for input that
    // could not be read.
    if (read.status == engine::BoundedRead::Status::CannotRead) return std::nullopt;
    return ScriptText{std::string(read.bytes.begin(), read.bytes.end()),
                      read.status == engine::BoundedRead::Status::TooLarge};
}

std::optional<StartupError> readScript(Plan& plan) {
    const std::string& path = *plan.options.scriptPath;
    auto text = readScriptText(path);
    if (!text) return StartupError{2, "--script: cannot read '" + path + "'"};
    // Set before anything can call failed, which puts this name in its message.
    plan.scriptName = path == "-" ? "standard input" : path;
    const auto failed = [&](long long line, const std::string& message) {
        return StartupError{2,
                            "script " + plan.scriptName + " line " + std::to_string(line) + ": " + message};
    };
    if (text->tooLarge)
        return failed(std::count(text->text.begin(), text->text.end(), '\n') + 1,
                      "the script is larger than 16 MiB");
    auto parsed = parseScript(text->text);
    if (auto* failure = std::get_if<ScriptError>(&parsed)) return failed(failure->line, failure->message);
    plan.script = std::get<std::vector<ScriptLine>>(std::move(parsed));
    if (!plan.options.replayPath) return std::nullopt;
    // Beside a replay a script watches: input of its own would make the run another one.
    for (const ScriptLine& step : plan.script) {
        // The whole script is checked here, so a forbidden step near its end stops the launch
        // before the first frame.
        if (!onlyWatches(step.command))
            return failed(step.line, "only wait, frames, screenshot, dump and quit may run beside --replay");
    }
    return std::nullopt;
}

std::optional<StartupError> readReplay(Plan& plan) {
    const std::string& path = *plan.options.replayPath;
    const engine::BoundedRead read = engine::readAtMost(path, kMaxReplayBytes);
    if (read.status == engine::BoundedRead::Status::CannotRead)
        return StartupError{2, "--replay: cannot read '" + path + "'"};
    const std::string text(read.bytes.begin(), read.bytes.end());
    const auto failed = [&](long long line, const std::string& message) {
        return StartupError{2, "replay " + path + " line " + std::to_string(line) + ": " + message};
    };
    if (read.status == engine::BoundedRead::Status::TooLarge)
        return failed(std::count(text.begin(), text.end(), '\n') + 1, "the recording is larger than 64 MiB");
    auto parsed = parseReplay(text);
    if (auto* failure = std::get_if<ScriptError>(&parsed)) return failed(failure->line, failure->message);
    plan.replay = std::get<Replay>(std::move(parsed));
    const ReplayHeader& header = plan.replay->header;
    const LaunchOptions& options = plan.options;
    // Compared before the recorded size is copied into the options below; after that the two would
    // agree whatever was asked.
    if (options.sizeGiven &&
        (options.frameWidth != header.frameWidth || options.frameHeight != header.frameHeight)) {
        return failed(header.sizeLine, "recorded at " + std::to_string(header.frameWidth) + "x" +
                                           std::to_string(header.frameHeight) + ", but --size asks for " +
                                           std::to_string(options.frameWidth) + "x" +
                                           std::to_string(options.frameHeight));
    }
    // Gives nullopt when the option was not given, the recording names no value, or the two agree.
    // With --host jvm over a recording made with none, the message ends "recorded with --host
    // none, but --host jvm was given".
    const auto given = [&](bool asked, const char* value, const std::optional<std::string>& recorded,
                           int line, const char* option) -> std::optional<StartupError> {
        if (!asked || !recorded || *recorded == value) return std::nullopt;
        return failed(line, "recorded with " + std::string(option) + " " + *recorded + ", but " + option +
                                " " + value + " was given");
    };
    if (auto error = given(options.hostGiven, options.host == HostMode::Jvm ? "jvm" : "none", header.host,
                           header.hostLine, "--host"))
        return error;
    if (auto error = given(options.adsGiven, options.ads == AdsMode::Simulate ? "simulate" : "none",
                           header.ads, header.adsLine, "--ads"))
        return error;
    // A recording that names no host or ads leaves the option as it was. A host other than "jvm"
    // becomes None.
    if (header.host) plan.options.host = *header.host == "jvm" ? HostMode::Jvm : HostMode::None;
    if (header.ads) plan.options.ads = *header.ads == "simulate" ? AdsMode::Simulate : AdsMode::None;
    // Both sides are optional, so a recording without a seed also clashes with, say, --seed 7.
    if (options.seed && options.seed != header.seed)
        return failed(header.seedLine,
                      "recorded with another seed than --seed " + std::to_string(*options.seed));
    plan.options.frameWidth = header.frameWidth;
    plan.options.frameHeight = header.frameHeight;
    return std::nullopt;
}

}  // namespace

std::variant<Plan, StartupError> makePlan(const LaunchOptions& options) {
    Plan plan{options, {}, {}, {}, {}, {}, {}, {}};
    const fs::path here = executableDirectory();
    std::error_code error;

    if (options.scriptPath) {
        if (auto failure = readScript(plan)) return *failure;
    }
    if (options.replayPath) {
        if (auto failure = readReplay(plan)) return *failure;
    }

    plan.assets = options.assetsDir ? fs::path(*options.assetsDir) : here / "assets";
    // A named folder that is missing is fatal; a missing default one passes here and is logged
    // when the services are prepared.
    if (options.assetsDir && !fs::is_directory(plan.assets, error)) {
        return StartupError{2, "--assets: '" + *options.assetsDir + "' is not a directory"};
    }

    plan.config = options.configPath ? fs::path(*options.configPath) : here / "glintmere.json";
    if (options.configPath && !fs::is_regular_file(plan.config, error)) {
        return StartupError{2, "--config: cannot read '" + *options.configPath + "'"};
    }

    if (options.dataDir) {
        fs::create_directories(*options.dataDir, error);
        // The directory's existence decides, not the error of the call above, which this call
        // overwrites.
        if (!fs::is_directory(*options.dataDir, error)) {
            return StartupError{2, "--data-dir: cannot make the directory '" + *options.dataDir + "'"};
        }
    }

    plan.hostJar = here / JvmHost::kJarName;
    if (options.recordPath) {
        std::string reason;
        plan.recorder = Recorder::create(*options.recordPath, reason);
        if (!plan.recorder)
            return StartupError{2, "--record: cannot write '" + *options.recordPath + "': " + reason};
    }
    return plan;
}

}  // namespace launcher
